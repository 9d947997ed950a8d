// The one touch source: the engine's, unless a test put its own in place. Main thread only.
public static class TouchSource
{
    static ITouchSource s_Current;

    public static ITouchSource Current
    {
        get
        {
            if (s_Current == null)
                s_Current = new EngineTouchSource();
            return s_Current;
        }
        internal set { s_Current = value; }
    }
}
