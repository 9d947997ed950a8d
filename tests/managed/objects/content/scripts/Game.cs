// Scripts of the object tests' level: a marker that records the messages it receives, a mover, and
// a scriptable object.
using System.Collections.Generic;
using OrvikEngine;

namespace Game
{
    public class Marker : MonoBehaviour
    {
        // "<game object>.<message>" per call, in call order.
        public static List<string> Received = new List<string>();
        // A handler named here destroys its own game object at once.
        public static string DestroyOwnerOn = "";

        void Ping()
        {
            Received.Add(gameObject.name + ".Ping");
            if (DestroyOwnerOn == gameObject.name)
                DestroyImmediate(gameObject);
        }

        void Count(object value)
        {
            Received.Add(gameObject.name + ".Count " + value);
        }
    }

    public class Mover : MonoBehaviour
    {
        public Vector3 velocity = new Vector3(1f, 0f, 0f);
    }

    public class GameSettings : ScriptableObject
    {
        public static int Awakened;

        void Awake()
        {
            ++Awakened;
        }
    }

    // Not a scriptable object: CreateInstance refuses it.
    public class NotSettings : MonoBehaviour
    {
    }
}
