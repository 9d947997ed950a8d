// The process-wide reporter that every score report goes to. Main thread only.
public static class ScoreReports
{
    static IGameCenterReporter s_Current;

    public static IGameCenterReporter Current
    {
        get
        {
            if (s_Current == null)
                s_Current = new LoggingScoreReporter();
            return s_Current;
        }
        internal set { s_Current = value; }
    }
}
