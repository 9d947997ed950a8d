// The one peer session of the game: the game service's, once it is there; until then ending it
// only logs. Tests put their own in place. Main thread only.
public static class PeerSession
{
    static readonly ProcessWide<IPeerSession> s_Current = new ProcessWide<IPeerSession>(() => new LoggingPeerSession());

    public static IPeerSession Current
    {
        get { return s_Current.Current; }
        internal set { s_Current.Current = value; }
    }
}
