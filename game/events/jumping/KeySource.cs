// The one key source: the engine's, unless a test put its own in place. Main thread only.
public static class KeySource
{
    static readonly ProcessWide<IKeySource> s_Current = new ProcessWide<IKeySource>(() => new EngineKeySource());

    public static IKeySource Current
    {
        get { return s_Current.Current; }
        internal set { s_Current.Current = value; }
    }
}
