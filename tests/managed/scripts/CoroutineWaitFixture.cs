// Script classes for coroutines that wait for asynchronous operations, download requests and the
// on-screen keyboard. The request and keyboard stand-ins keep a native pointer in their first field,
// as the engine's handle classes do.
using System;
using System.Collections;
using OrvikEngine;

namespace ScriptFixture
{
    public class StandInRequest
    {
        public IntPtr m_Ptr;

        public StandInRequest(IntPtr request) { m_Ptr = request; }
    }

    public class StandInKeyboard
    {
        public IntPtr m_Ptr;

        public StandInKeyboard(IntPtr keyboard) { m_Ptr = keyboard; }
    }

    public class Waiter : MonoBehaviour
    {
        public IEnumerator WaitFor(object awaited, string tag)
        {
            CallLog.Add(tag + " waits");
            yield return awaited;
            CallLog.Add(tag + " resumed");
        }

        public IEnumerator Forever() { while (true) yield return null; }

        void Update() { CallLog.Add("U"); }
    }

    public static class WaitHooks
    {
        public static void Start(Waiter waiter, object awaited, string tag)
        {
            waiter.StartCoroutine(waiter.WaitFor(awaited, tag));
        }

        // Two coroutines yield one unload; only the first waits for it.
        public static void UnloadTwice(Waiter waiter)
        {
            AsyncOperation unload = Resources.UnloadUnusedAssets();
            waiter.StartCoroutine(waiter.WaitFor(unload, "first"));
            waiter.StartCoroutine(waiter.WaitFor(unload, "second"));
        }

        public static object Request(IntPtr request) { return new StandInRequest(request); }
        public static object Keyboard(IntPtr keyboard) { return new StandInKeyboard(keyboard); }
        // A keyboard object that never opened a keyboard: its native record is null.
        public static object EngineKeyboard()
        {
            return System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(iPhoneKeyboard));
        }

        public static string Describe(AsyncOperation operation)
        {
            return operation.isDone + " " + operation.progress + " " + operation.priority;
        }

        public static int SetPriority(AsyncOperation operation, int priority)
        {
            operation.priority = priority;
            return operation.priority;
        }

        // Handles of coroutines that wait a frame, forever; nothing keeps them.
        public static void StartForgotten(Waiter waiter, int count)
        {
            for (int i = 0; i < count; ++i)
                waiter.StartCoroutine(waiter.Forever());
        }

        // Queues the finalizers of what nothing keeps; the finalizer thread runs them meanwhile.
        public static void Collect() { GC.Collect(); }
        public static void WaitForFinalizers() { GC.WaitForPendingFinalizers(); }
    }
}
