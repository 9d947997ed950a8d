// The peer session until the game service is there: ending it only logs. Main thread only.
public class LoggingPeerSession : IPeerSession
{
    public void InvalidateSession()
    {
        GameLog.Print("Game: no peer session to end");
    }
}
