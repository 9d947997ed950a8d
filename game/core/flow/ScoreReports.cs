// The process-wide reporter that every score report goes to: the game service's once the front
// end has put its reports in place at start, until then one that logs. Main thread only.
using System;

public static class ScoreReports
{
    static Func<IGameCenterReporter> s_MakeDefault = MakeLogging;
    static IGameCenterReporter s_Current;
    static bool s_CurrentIsDefault;

    public static IGameCenterReporter Current
    {
        get
        {
            if (s_Current == null)
            {
                s_Current = s_MakeDefault();
                s_CurrentIsDefault = true;
            }
            return s_Current;
        }
        internal set
        {
            s_Current = value;
            s_CurrentIsDefault = false;
        }
    }

    // What the reports go to when nobody put a reporter in place; null restores the logging one.
    // A default already made is replaced; a reporter put in place stays.
    internal static void UseDefault(Func<IGameCenterReporter> make)
    {
        s_MakeDefault = make ?? MakeLogging;
        if (s_CurrentIsDefault)
            s_Current = null;
    }

    static IGameCenterReporter MakeLogging()
    {
        return new LoggingScoreReporter();
    }
}
