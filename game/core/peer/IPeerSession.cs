// This device's peer session with the other device: ending it, the peer picker, sending texts to
// a named object of the peer, which objects may receive them here, and the notices that a peer
// joined or left (with the peer's identifier) or that the list of connected peers was emptied.
// Main thread only.
using System;

public interface IPeerSession
{
    // Ends the session with the other device.
    void InvalidateSession();
    // Opens the platform's peer picker; includeOnline is the picker's option of online peers.
    void ShowPeerPicker(bool includeOnline);
    // Asks the peer to call methodName(text) on its object named objectName; reliable or not.
    void SendMessage(string objectName, string methodName, string text, bool reliable);
    // Lets the peer's messages reach methodName on this device's object named objectName; no
    // other receiver gets any.
    void AllowReceiver(string objectName, string methodName);
    event Action<string> PeerConnected;
    event Action<string> PeerDisconnected;
    event Action PeerListCleared;
}
