// Script classes for the script-asset and behaviour tests: method signatures the method table
// keeps or drops, one class of each script type, and readers of text assets.
using System;
using System.Collections;
using System.Runtime.CompilerServices;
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

    // What the life-cycle scripts were called with, in order.
    public static class CallLog
    {
        public static string s_Text = "";

        public static void Add(string call)
        {
            s_Text += call + ";";
        }
    }

    public static class TestHooks
    {
        // Registered by the native test: destroys the object at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(OrvikEngine.Object target);

        public static void SetEnabled(Behaviour behaviour, bool value)
        {
            behaviour.enabled = value;
        }

        public static bool GetEnabled(Behaviour behaviour)
        {
            return behaviour.enabled;
        }

        public static bool SetAndGetUseGUILayout(MonoBehaviour behaviour, bool value)
        {
            behaviour.useGUILayout = value;
            return behaviour.useGUILayout;
        }
    }

    public class LifeCycle : MonoBehaviour
    {
        void Awake() { CallLog.Add("A.Awake"); }
        void OnEnable() { CallLog.Add("A.OnEnable"); }
        void Start() { CallLog.Add("A.Start"); }
        void FixedUpdate() { CallLog.Add("A.FixedUpdate"); }
        void Update() { CallLog.Add("A.Update"); }
        void LateUpdate() { CallLog.Add("A.LateUpdate"); }
        void OnDisable() { CallLog.Add("A.OnDisable"); }
        void OnDestroy() { CallLog.Add("A.OnDestroy"); }
    }

    public class LifeCycleWithoutOnEnable : MonoBehaviour
    {
        void Awake() { CallLog.Add("B.Awake"); }
        void Start() { CallLog.Add("B.Start"); }
        void Update() { CallLog.Add("B.Update"); }
        void OnDisable() { CallLog.Add("B.OnDisable"); }
    }

    public class ThrowingUpdate : MonoBehaviour
    {
        void Update()
        {
            CallLog.Add("T.Update");
            throw new InvalidOperationException("update failed");
        }
    }

    public class DestroysItselfOnDestroy : MonoBehaviour
    {
        void Awake() { CallLog.Add("D.Awake"); }
        void OnDestroy()
        {
            CallLog.Add("D.OnDestroy");
            TestHooks.DestroyImmediate(this);
        }
    }

    // The benchmark's script: an Update that does nothing.
    public class EmptyUpdate : MonoBehaviour
    {
        void Update() {}
    }
}
