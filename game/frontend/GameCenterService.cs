// The one game service of the run, through which the reporter and the menu reach the platform's:
// the game-service bindings'. Tests put their own in place. Main thread only.
public static class GameCenterService
{
    static readonly ProcessWide<IGameCenterService> s_Current =
        new ProcessWide<IGameCenterService>(() => new BindingGameCenterService());

    public static IGameCenterService Current
    {
        get { return s_Current.Current; }
        internal set { s_Current.Current = value; }
    }
}
