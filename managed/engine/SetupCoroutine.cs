// Calls a script method by name through reflection, for the engine's invocations whose argument
// does not match the parameter directly: the class library's binder converts it (an int passed
// to a float parameter) or reports the mismatch as an exception the engine logs.
using System;
using System.Reflection;

namespace OrvikEngine
{
    public class SetupCoroutine
    {
        const BindingFlags kInstanceFlags =
            BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
        const BindingFlags kStaticFlags =
            BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;

        // A null argument passes no argument list: only a parameterless method matches.
        static object[] Arguments(object argument)
        {
            return argument == null ? null : new object[] { argument };
        }

        public static object InvokeMember(object target, string name, object argument)
        {
            return target.GetType().InvokeMember(name, kInstanceFlags, null, target, Arguments(argument), null, null,
                                                 null);
        }

        public static object InvokeStatic(Type klass, string name, object argument)
        {
            return klass.InvokeMember(name, kStaticFlags, null, null, Arguments(argument), null, null, null);
        }
    }
}
