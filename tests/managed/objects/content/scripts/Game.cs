// Scripts of the object tests' level: a marker that records the messages it receives, a mover, a
// scriptable object, a behaviour with a bad signature, the classes the add-component tests add by
// type and by name, and receivers of the joint-break, controller-hit and collision messages.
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

    // A scriptable object that no level object uses.
    public class SpareSettings : ScriptableObject
    {
        public int value = 7;
    }

    // Used by a level object; its Update takes a parameter, which the engine refuses.
    public class BadSignature : MonoBehaviour
    {
        void Update(int frames) {}
    }

    // Counts OnValidate and Awake calls, per class.
    public class Validated : MonoBehaviour
    {
        public static Dictionary<string, int> Validations = new Dictionary<string, int>();
        public static Dictionary<string, int> Awakenings = new Dictionary<string, int>();

        static void Count(Dictionary<string, int> counts, string name)
        {
            int count;
            counts.TryGetValue(name, out count);
            counts[name] = count + 1;
        }

        void Awake() { Count(Awakenings, GetType().Name); }
        void OnValidate() { Count(Validations, GetType().Name); }
    }

    public class Helper : Validated
    {
    }

    [RequiredComponents(typeof(Helper))]
    public class Needy : Validated
    {
    }

    public abstract class AbstractShape : MonoBehaviour
    {
    }

    // A component class of the scripts that is no behaviour.
    public class LooseBehaviour : Behaviour
    {
    }

    // Counts "OnJointBreak" messages, with the last breaking force.
    public class JointBreakCounter : MonoBehaviour
    {
        public int breaks;
        public float lastForce;

        void OnJointBreak(float force)
        {
            ++breaks;
            lastForce = force;
        }
    }

    // Keeps each hit "OnControllerColliderHit" receives; with destroyTouched it tries to destroy the
    // touched game object at once from the handler.
    public class ControllerHitRecorder : MonoBehaviour
    {
        public List<ControllerColliderHit> hits = new List<ControllerColliderHit>();
        public bool destroyTouched;

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            hits.Add(hit);
            if (destroyTouched)
                DestroyImmediate(hit.gameObject);
        }
    }

    // Keeps each Collision "OnCollisionEnter" receives.
    public class CollisionRecorder : MonoBehaviour
    {
        public List<Collision> entered = new List<Collision>();

        void OnCollisionEnter(Collision collision)
        {
            entered.Add(collision);
        }
    }
}
