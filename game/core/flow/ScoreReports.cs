// The process-wide reporter that every score report goes to. Main thread only.
public static class ScoreReports
{
    static readonly ProcessWide<IGameCenterReporter> s_Current =
        new ProcessWide<IGameCenterReporter>(() => new LoggingScoreReporter());

    public static IGameCenterReporter Current
    {
        get { return s_Current.Current; }
        internal set { s_Current.Current = value; }
    }
}
