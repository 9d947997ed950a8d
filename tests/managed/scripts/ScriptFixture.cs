// Script classes for the script-asset and behaviour tests: method signatures the method table
// keeps or drops, one class of each script type, and readers of text assets.
using System;
using System.Collections;
using OrvikEngine;

namespace ScriptFixture
{
    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start() { yield return null; }
    }

    public class PlainStart : MonoBehaviour
    {
        void Start() {}
    }

    public class UpdateWithParameter : MonoBehaviour
    {
        void Update(int frame) {}
    }

    public class CoroutineUpdate : MonoBehaviour
    {
        IEnumerator Update() { yield return null; }
    }

    public class CollisionWithCollider : MonoBehaviour
    {
        void OnCollisionEnter(Collider other) {}
    }

    public class CollisionWithObject : MonoBehaviour
    {
        void OnCollisionEnter(object other) {}
    }

    public class TriggerWithComponent : MonoBehaviour
    {
        void OnTriggerEnter(Component other) {}
    }

    public class TriggerWithRigidbody : MonoBehaviour
    {
        void OnTriggerEnter(Rigidbody other) {}
    }

    public class PauseWithBool : MonoBehaviour
    {
        void OnApplicationPause(bool paused) {}
    }

    public class PauseWithInt : MonoBehaviour
    {
        void OnApplicationPause(int paused) {}
    }

    public class RenderImageWithOneParameter : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source) {}
    }

    public class BaseBehaviour : MonoBehaviour
    {
        void Awake() {}
        public void Update() {}
        static void FixedUpdate() {}
    }

    public class DerivedBehaviour : BaseBehaviour
    {
        new void Update() {}
    }

    public abstract class AbstractBehaviour : MonoBehaviour
    {
        void Update() {}
    }

    public class Settings : ScriptableObject
    {
    }

    public class NotAScript
    {
    }

    public static class TextAssetReader
    {
        public static string Text(TextAsset asset)
        {
            try
            {
                return asset.text;
            }
            catch (NullReferenceException)
            {
                return "NullReferenceException";
            }
        }

        public static byte[] Bytes(TextAsset asset)
        {
            return asset.bytes;
        }

        public static string Describe(TextAsset asset)
        {
            return asset.ToString();
        }
    }
}
