// Script classes for the animation event tests: receivers of every parameter kind, a receiver
// that keeps its AnimationEvent past the call, one that destroys what it animates, and a second
// receiver to show the order among components.
using System;
using System.Collections;
using System.Globalization;
using OrvikEngine;

namespace ScriptFixture
{
    public class AnimationEventReceiver : MonoBehaviour
    {
        static AnimationEvent s_Kept;

        static string F(float value) { return value.ToString("R", CultureInfo.InvariantCulture); }

        void NoParameters() { CallLog.Add("none"); }
        void TakesInt(int value) { CallLog.Add("int " + value); }
        void TakesFloat(float value) { CallLog.Add("float " + F(value)); }
        void TakesString(string value) { CallLog.Add("string " + value); }
        void TakesEnum(SendMessageOptions value) { CallLog.Add("enum " + (int)value); }
        void TakesObject(OrvikEngine.Object value) { CallLog.Add("object " + (value == null ? "null" : value.name)); }
        void TakesTwo(int a, int b) { CallLog.Add("two"); }
        void TakesDouble(double value) { CallLog.Add("double"); }
        void Throws() { throw new InvalidOperationException("event failed"); }
        string ReturnsText() { CallLog.Add("text"); return "not a routine"; }

        IEnumerator Routine()
        {
            CallLog.Add("routine");
            yield return null;
            CallLog.Add("routine resumed");
        }

        void TakesEvent(AnimationEvent evt)
        {
            CallLog.Add("event " + F(evt.floatParameter) + " " + evt.animationState.name + " " + evt.functionName);
            try
            {
                evt.floatParameter = 1;
            }
            catch (OrvikException e)
            {
                CallLog.Add(e.Message);
            }
            s_Kept = evt;
        }

        // What reading the kept event raises.
        public static string ReadKept()
        {
            try
            {
                return F(s_Kept.floatParameter);
            }
            catch (NullReferenceException e)
            {
                return e.Message;
            }
        }

        void DestroySelf() { CallLog.Add("destroy"); TestHooks.DestroyImmediate(gameObject); }
    }

    public class SecondEventReceiver : MonoBehaviour
    {
        void NoParameters() { CallLog.Add("second"); }
        void Throws() { CallLog.Add("second"); }
        void TakesTwo(int value) { CallLog.Add("second " + value); }
    }
}
