// The game's log lines: written as engine log entries, or to standard output on an engine
// without them. Tests put a sink in between. Main thread only.
using System;

public static class GameLog
{
    static Action<object> s_EngineLog;
    static bool s_Bound;

    // Receives every line instead of the engine while set (tests).
    internal static Action<string> Sink;

    public static void Print(string message)
    {
        if (Sink != null)
        {
            Sink(message);
            return;
        }
        if (!s_Bound)
        {
            s_Bound = true;
            s_EngineLog = EngineCalls.BindStatic<Action<object>>("Debug", "Log", typeof(object));
        }
        if (s_EngineLog != null)
            s_EngineLog(message);
        else
            Console.WriteLine(message);
    }
}
