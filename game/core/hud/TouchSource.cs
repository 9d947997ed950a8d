// The one touch source: the engine's, unless a test put its own in place. Main thread only.
public static class TouchSource
{
    static readonly ProcessWide<ITouchSource> s_Current = new ProcessWide<ITouchSource>(() => new EngineTouchSource());

    public static ITouchSource Current
    {
        get { return s_Current.Current; }
        internal set { s_Current.Current = value; }
    }
}
