// The one peer session of the game: the game service's. Tests put their own in place. Main thread
// only.
public static class PeerSession
{
    static readonly ProcessWide<IPeerSession> s_Current = new ProcessWide<IPeerSession>(() => new GameKitPeerSession());

    public static IPeerSession Current
    {
        get { return s_Current.Current; }
        internal set { s_Current.Current = value; }
    }
}
