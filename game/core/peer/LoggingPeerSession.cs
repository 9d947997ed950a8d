// The peer session until the game service is there: ending it and the picker log, sending logs
// once and delivers nothing, nothing is received, and no peer ever joins or leaves.
// Main thread only.
using System;

public class LoggingPeerSession : IPeerSession
{
    bool m_SendReported;

    public event Action<string> PeerConnected { add { } remove { } }
    public event Action<string> PeerDisconnected { add { } remove { } }
    public event Action PeerListCleared { add { } remove { } }

    public void InvalidateSession()
    {
        GameLog.Print("Game: no peer session to end");
    }

    public void ShowPeerPicker(bool includeOnline)
    {
        GameLog.Print("Game: no peer session; there are no peers to pick");
    }

    public void SendMessage(string objectName, string methodName, string text, bool reliable)
    {
        if (m_SendReported)
            return;
        m_SendReported = true;
        GameLog.Print("Game: no peer session; messages to the other device are not sent");
    }

    public void AllowReceiver(string objectName, string methodName)
    {
    }
}
