// The one preferences store of the game: the engine's user preferences, created on first use;
// tests put an in-memory store in its place. Main thread only.
public static class Preferences
{
    static IPreferences s_Store;

    public static IPreferences Store
    {
        get
        {
            if (s_Store == null)
                s_Store = new PlayerPrefsStore();
            return s_Store;
        }
        internal set { s_Store = value; }
    }
}
