// Engine operations the game reaches by name: editor-only parts of the engine's managed API that
// the player does not offer. A missing one logs one line and the caller does without.
// Main thread only.
using System;
using System.Collections.Generic;
using System.Reflection;

internal static class EngineCalls
{
    static readonly HashSet<string> s_Reported = new HashSet<string>();

    // The public static method typeName.method(parameters) of the engine's assembly, or null.
    public static MethodInfo FindStatic(string typeName, string method, params Type[] parameters)
    {
        Type type = typeof(OrvikEngine.Object).Assembly.GetType("OrvikEngine." + typeName, false);
        MethodInfo found = type != null ? type.GetMethod(method, BindingFlags.Public | BindingFlags.Static, null,
                                                         parameters, null)
                                        : null;
        if (found == null && s_Reported.Add(typeName + "." + method))
            GameLog.Print("Game: the engine offers no OrvikEngine." + typeName + "." + method);
        return found;
    }
}
