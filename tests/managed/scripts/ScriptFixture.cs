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

    // Prints the frame table of the coroutine waits.
    public class YieldTable : MonoBehaviour
    {
        IEnumerator Start()
        {
            CallLog.Add("start");
            yield return null;
            CallLog.Add("null");
            yield return new WaitForSeconds(0.05f);
            CallLog.Add("seconds");
            yield return new WaitForFixedUpdate();
            CallLog.Add("fixed");
            yield return new WaitForEndOfFrame();
            CallLog.Add("end");
            yield return StartCoroutine(Inner());
            CallLog.Add("after inner");
        }

        IEnumerator Inner()
        {
            CallLog.Add("inner");
            yield return null;
            CallLog.Add("inner resumed");
        }

        void FixedUpdate() { CallLog.Add("F"); }
        void Update() { CallLog.Add("U"); }
        void LateUpdate() { CallLog.Add("L"); }
    }

    // For the resume benchmark: one coroutine that waits a frame, forever.
    public class CoroutineLoop : MonoBehaviour
    {
        IEnumerator Loop() { while (true) yield return null; }
    }

    public class CoroutineHost : MonoBehaviour
    {
        public static Coroutine s_Held;

        public IEnumerator Never() { CallLog.Add("never"); yield break; }
        IEnumerator A() { while (true) { CallLog.Add("A"); yield return null; } }
        IEnumerator B() { while (true) { CallLog.Add("B"); yield return null; } }
        IEnumerator Tagged(string tag) { CallLog.Add(tag); yield return null; CallLog.Add(tag + " again"); }
        public IEnumerator Forever() { while (true) yield return null; }
        public IEnumerator Once() { CallLog.Add("once"); yield return null; CallLog.Add("once done"); }
        public IEnumerator Throws() { CallLog.Add("T"); yield return null; throw new InvalidOperationException("boom"); }
        public IEnumerator ZeroSeconds() { yield return new WaitForSeconds(0); CallLog.Add("zero"); }
        public IEnumerator WaitFor(Coroutine awaited, string tag) { yield return awaited; CallLog.Add(tag); }
        public IEnumerator YieldsNumber() { yield return 5; CallLog.Add("number"); }
    }

    public class InvokeHost : MonoBehaviour
    {
        public bool m_InvokeInUpdate;

        void a() { CallLog.Add("a"); }
        void b() { CallLog.Add("b"); }

        void Update()
        {
            if (!m_InvokeInUpdate)
                return;
            m_InvokeInUpdate = false;
            CallLog.Add("U");
            Invoke("a", 0);
        }
    }

    public static class InvokeHooks
    {
        // The exception's message, or "" when the call raised none.
        public static string Repeat(InvokeHost host, string name, float delay, float rate)
        {
            try
            {
                host.InvokeRepeating(name, delay, rate);
                return "";
            }
            catch (OrvikException e)
            {
                return e.Message;
            }
        }

        public static void Once(InvokeHost host, string name, float delay) { host.Invoke(name, delay); }
        public static void Cancel(InvokeHost host, string name) { host.CancelInvoke(name); }
        public static void CancelAll(InvokeHost host) { host.CancelInvoke(); }
        public static bool IsInvoking(InvokeHost host, string name) { return name == null ? host.IsInvoking() : host.IsInvoking(name); }
        public static void InvokeInUpdate(InvokeHost host) { host.m_InvokeInUpdate = true; }
    }

    public static class CoroutineHooks
    {
        public static bool StartNeverIsNull(CoroutineHost host) { return host.StartCoroutine(host.Never()) == null; }

        public static void StartByName(CoroutineHost host, string name, object value)
        {
            if (value == null)
                host.StartCoroutine(name);
            else
                host.StartCoroutine(name, value);
        }

        public static void Stop(CoroutineHost host, string name) { host.StopCoroutine(name); }

        public static void Start(CoroutineHost host, string which)
        {
            switch (which)
            {
                case "Throws": host.StartCoroutine(host.Throws()); break;
                case "ZeroSeconds": host.StartCoroutine(host.ZeroSeconds()); break;
                case "YieldsNumber": host.StartCoroutine(host.YieldsNumber()); break;
                case "Hold": CoroutineHost.s_Held = host.StartCoroutine(host.Once()); break;
                case "WaitHeld": host.StartCoroutine(host.WaitFor(CoroutineHost.s_Held, "waited")); break;
                case "TwoWaiters":
                {
                    Coroutine once = host.StartCoroutine(host.Once());
                    host.StartCoroutine(host.WaitFor(once, "first"));
                    host.StartCoroutine(host.WaitFor(once, "second"));
                    break;
                }
            }
        }

        public static void DropHeld() { CoroutineHost.s_Held = null; }

        // Handles of waiting coroutines that nothing keeps, for the finalizer thread to release.
        public static void StartForgotten(CoroutineHost host, int count)
        {
            for (int i = 0; i < count; ++i)
                host.StartCoroutine(host.Forever());
        }

        public static void CollectAndFinalize()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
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

    // One GUI pass per call: logs the event's kind and the first control ID; Control consumes the
    // event, Alt leaves the pass early and Shift throws a real error.
    public class GUIPasses : MonoBehaviour
    {
        void OnGUI()
        {
            Event e = Event.currentEvent;
            int id = GUIUtility.GetControlID(GUIFocusKind.Clickable);
            CallLog.Add("OnGUI " + (int)e.storedKind + " " + (id > 0 ? "id" : id.ToString()));
            if (e.controlHeld)
                e.Consume();
            if (e.altHeld)
                GUIUtility.AbortGUIPass();
            if (e.shiftHeld)
                throw new InvalidOperationException("GUI fault");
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

    // Kept, but not called through a direct thunk: it returns a value.
    public class ValueUpdate : MonoBehaviour
    {
        int Update()
        {
            CallLog.Add("V.Update");
            return 1;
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

    // Image effects: each call logs its name and both textures' instance IDs (0 for null).
    public class RenderImageFirst : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            CallLog.Add("first " + RenderImageLog.Id(source) + " " + RenderImageLog.Id(destination));
        }
    }

    public class RenderImageSecond : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            CallLog.Add("second " + RenderImageLog.Id(source) + " " + RenderImageLog.Id(destination));
            throw new InvalidOperationException("effect failed");
        }
    }

    public static class RenderImageLog
    {
        public static int Id(RenderTexture texture)
        {
            return (object)texture == null ? 0 : texture.GetInstanceID();
        }
    }
}
