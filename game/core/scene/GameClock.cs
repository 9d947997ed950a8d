// The one game clock: the engine's, unless a test put its own in place. Main thread only.
public static class GameClock
{
    static readonly ProcessWide<IGameClock> s_Current = new ProcessWide<IGameClock>(() => new EngineClock());

    public static IGameClock Current
    {
        get { return s_Current.Current; }
        internal set { s_Current.Current = value; }
    }
}
