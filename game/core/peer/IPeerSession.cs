// This device's peer session with the other device: ending it, sending texts to a named object
// of the peer, and the notices that a peer joined or left (with the peer's identifier).
// Main thread only.
using System;

public interface IPeerSession
{
    // Ends the session with the other device.
    void InvalidateSession();
    // Asks the peer to call methodName(text) on its object named objectName; reliable or not.
    void SendMessage(string objectName, string methodName, string text, bool reliable);
    event Action<string> PeerConnected;
    event Action<string> PeerDisconnected;
}
