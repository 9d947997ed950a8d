// The one game clock: the engine's, unless a test put its own in place. Main thread only.
public static class GameClock
{
    static IGameClock s_Current;

    public static IGameClock Current
    {
        get
        {
            if (s_Current == null)
                s_Current = new EngineClock();
            return s_Current;
        }
        internal set { s_Current = value; }
    }
}
