// Managed side of the script-manager and wrapper tests: what scripts see of engine objects,
// called from the native tests with wrappers the engine made.
using System;
using OrvikEngine;

namespace OrvikManagerTests
{
    public static class WrapperChecks
    {
        static object s_Held;

        // Keeps one object reachable from managed code (null lets it go).
        public static void Hold(object o)
        {
            s_Held = o;
        }

        public static bool IsEngineObject(object o)
        {
            return o is OrvikEngine.Object;
        }

        public static bool IsMonoBehaviourType(Type type)
        {
            return type == typeof(MonoBehaviour);
        }

        public static bool SameReference(object a, object b)
        {
            return object.ReferenceEquals(a, b);
        }

        public static bool EqualsNull(OrvikEngine.Object o)
        {
            return o == null;
        }

        public static bool IsTrue(OrvikEngine.Object o)
        {
            return o;
        }

        public static bool AreEqual(OrvikEngine.Object a, OrvikEngine.Object b)
        {
            return a == b;
        }

        public static bool AreUnequal(OrvikEngine.Object a, OrvikEngine.Object b)
        {
            return a != b;
        }

        public static bool EqualsObject(OrvikEngine.Object a, object b)
        {
            return a.Equals(b);
        }

        // "name:<name>", or the exception's type and message.
        public static string NameOrException(OrvikEngine.Object o)
        {
            try
            {
                return "name:" + o.name;
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ":" + e.Message;
            }
        }
    }
}
