// The one preferences store of the game: the engine's user preferences, created on first use;
// tests put an in-memory store in its place. Main thread only.
public static class Preferences
{
    static readonly ProcessWide<IPreferences> s_Store = new ProcessWide<IPreferences>(() => new PlayerPrefsStore());

    public static IPreferences Store
    {
        get { return s_Store.Current; }
        internal set { s_Store.Current = value; }
    }
}
