// The game service's peer session: requests go to GameKitBinding (the picker without online
// peers), the peer notices come from GameKitManager's events, and only the receivers allowed here
// through GameKitReceivers get the peer's messages. Where the platform has no peer session the
// binding does nothing. Main thread only.
using System;

public class GameKitPeerSession : IPeerSession
{
    public event Action<string> PeerConnected
    {
        add { GameKitManager.peerConnected += value; }
        remove { GameKitManager.peerConnected -= value; }
    }

    public event Action<string> PeerDisconnected
    {
        add { GameKitManager.peerDisconnected += value; }
        remove { GameKitManager.peerDisconnected -= value; }
    }

    // The manager empties its connected list when the picker is cancelled, then raises this.
    public event Action PeerListCleared
    {
        add { GameKitManager.peerPickerCancelled += value; }
        remove { GameKitManager.peerPickerCancelled -= value; }
    }

    public void InvalidateSession()
    {
        GameKitBinding.invalidateSession();
    }

    public void ShowPeerPicker(bool includeOnline)
    {
        GameKitBinding.showPeerPicker(includeOnline);
    }

    public void SendMessage(string objectName, string methodName, string text, bool reliable)
    {
        GameKitBinding.sendMessage(objectName, methodName, text, reliable);
    }

    public void AllowReceiver(string objectName, string methodName)
    {
        GameKitReceivers.Allow(objectName, methodName);
    }
}
