// The game's log lines, written as engine log entries. Tests put a sink in between.
// Main thread only.
using System;

public static class GameLog
{
    // Receives every line instead of the engine while set (tests).
    internal static Action<string> Sink;

    public static void Print(string message)
    {
        if (Sink != null)
            Sink(message);
        else
            OrvikEngine.Debug.ReportMessage(message);
    }
}
