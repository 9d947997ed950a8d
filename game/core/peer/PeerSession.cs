// The one peer session of the game: the game service's, once it is there; until then ending it
// only logs. Tests put their own in place. Main thread only.
public static class PeerSession
{
    static IPeerSession s_Current;

    public static IPeerSession Current
    {
        get
        {
            if (s_Current == null)
                s_Current = new LoggingPeerSession();
            return s_Current;
        }
        internal set { s_Current = value; }
    }
}
