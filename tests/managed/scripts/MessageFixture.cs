// Script classes for the message tests: receivers of every argument kind, handlers that destroy
// or deactivate through a test hook, and the managed cast the engine's conversions must match.
using System;
using System.Collections;
using System.Globalization;
using System.Runtime.CompilerServices;
using OrvikEngine;

namespace ScriptFixture
{
    public static class MessageHooks
    {
        // The test's reaction to a receiver (named by its game object): destroy or deactivate.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Delivered(string what);

        public static int CastFloat(float value) { return (int)value; }
        public static int CastDouble(double value) { return (int)value; }
        public static object BoxFloat(float value) { return value; }
        public static object BoxDouble(double value) { return value; }
        public static object BoxInt(int value) { return value; }
        public static object BoxLong(long value) { return value; }
    }

    public class MessageReceiver : MonoBehaviour
    {
        // Arrays as [a,b], null as "null".
        static string Text(object value)
        {
            if (value == null)
                return "null";
            object[] array = value as object[];
            if (array == null)
                return value.GetType().Name + " " + Convert.ToString(value, CultureInfo.InvariantCulture);
            string text = "[";
            for (int i = 0; i < array.Length; ++i)
                text += (i > 0 ? "," : "") + Text(array[i]);
            return text + "]";
        }

        void TakesInt(int value) { CallLog.Add("int " + value); }
        void TakesFloat(float value) { CallLog.Add("float " + value.ToString("R", CultureInfo.InvariantCulture)); }
        void TakesDouble(double value) { CallLog.Add("double " + value.ToString("R", CultureInfo.InvariantCulture)); }
        void TakesLong(long value) { CallLog.Add("long " + value); }
        void TakesString(string value) { CallLog.Add("string " + value); }
        void TakesObject(object value) { CallLog.Add("object " + Text(value)); }
        void TakesBehaviour(MonoBehaviour value) { CallLog.Add("behaviour " + (value == this)); }
        void TakesTwo(int a, int b) { CallLog.Add("two"); }
        void NoParameters() { CallLog.Add("none"); }
        void Throws(int value) { throw new InvalidOperationException("handler failed " + value); }
        IEnumerator Routine(int value)
        {
            CallLog.Add("routine " + value);
            yield return null;
            CallLog.Add("routine resumed");
        }
        void Hook()
        {
            CallLog.Add("hook " + name);
            MessageHooks.Delivered(name);
        }
        void Ping() { CallLog.Add("ping " + name); }
        void Receive(string text) { MessageHooks.Delivered(text); }

        void OnApplicationPause(bool paused) { CallLog.Add("pause " + paused); }
        void OnWillRenderObject() { CallLog.Add("render"); }
        void OnLevelWasLoaded(int level) { CallLog.Add("level " + level); }
        void OnJointBreak(float force) { CallLog.Add("break " + force.ToString("R", CultureInfo.InvariantCulture)); }
        IEnumerator OnBecameVisible()
        {
            CallLog.Add("visible");
            yield return null;
            CallLog.Add("visible resumed");
        }
    }

    // A second receiver class, so that a game object can hold behaviours of two scripts.
    public class OtherReceiver : MonoBehaviour
    {
        void Ping() { CallLog.Add("other " + name); }
        void Hook() { CallLog.Add("other hook " + name); }
    }
}
