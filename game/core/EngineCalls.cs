// Engine operations the game reaches by name: parts of the engine's managed API that a build of
// the engine may not offer yet. Each is looked up once; a missing one logs one line and the
// caller takes its fallback. Main thread only.
using System;
using System.Collections.Generic;
using System.Reflection;

internal static class EngineCalls
{
    static readonly HashSet<string> s_Reported = new HashSet<string>();

    // The public static method typeName.method(parameters) of the engine's assembly, or null.
    public static MethodInfo FindStatic(string typeName, string method, params Type[] parameters)
    {
        return Find(typeName, method, BindingFlags.Public | BindingFlags.Static, parameters);
    }

    // Whether the engine's assembly has the class at all (no log line).
    public static bool HasType(string typeName)
    {
        return typeof(OrvikEngine.Object).Assembly.GetType("OrvikEngine." + typeName, false) != null;
    }

    // A delegate of type T bound to the static method, or null.
    public static T BindStatic<T>(string typeName, string method, params Type[] parameters) where T : class
    {
        MethodInfo found = FindStatic(typeName, method, parameters);
        if (found == null)
            return null;
        try
        {
            return Delegate.CreateDelegate(typeof(T), found) as T;
        }
        catch (ArgumentException)
        {
            ReportMissing(typeName + "." + method + " (unexpected signature)");
            return null;
        }
    }

    static MethodInfo Find(string typeName, string method, BindingFlags flags, Type[] parameters)
    {
        Type type = typeof(OrvikEngine.Object).Assembly.GetType("OrvikEngine." + typeName, false);
        MethodInfo found = type != null ? type.GetMethod(method, flags, null, parameters, null) : null;
        if (found == null)
            ReportMissing("OrvikEngine." + typeName + "." + method);
        return found;
    }

    static void ReportMissing(string what)
    {
        if (s_Reported.Add(what))
            Console.WriteLine("Game: the engine offers no " + what + "; using a stand-in");
    }
}
