// GameKitManager: receives the game-service client's reports about the local peer session, sent to
// the object "GameKitManager", keeps the connected and available peers, and raises each report as a
// static event. The lists change first, whether or not anyone listens; they keep duplicates.
//
// Threads: handlers on the main thread (the only ones touching the lists); subscribing and
// unsubscribing from any (under the class's lock); raising reads the list without it.
using System;
using System.Collections.Generic;
using OrvikEngine;

public class GameKitManager : MonoBehaviour
{
    public static List<string> connectedPeers = new List<string>();
    public static List<string> availablePeers = new List<string>();

    public static bool hasConnectedPeers
    {
        get { return connectedPeers.Count > 0; }
    }

    static Action<string> s_peerConnected;
    public static event Action<string> peerConnected
    {
        add { lock (typeof(GameKitManager)) s_peerConnected += value; }
        remove { lock (typeof(GameKitManager)) s_peerConnected -= value; }
    }

    static Action s_peerPickerCancelled;
    public static event Action peerPickerCancelled
    {
        add { lock (typeof(GameKitManager)) s_peerPickerCancelled += value; }
        remove { lock (typeof(GameKitManager)) s_peerPickerCancelled -= value; }
    }

    static Action<string> s_peerDisconnected;
    public static event Action<string> peerDisconnected
    {
        add { lock (typeof(GameKitManager)) s_peerDisconnected += value; }
        remove { lock (typeof(GameKitManager)) s_peerDisconnected -= value; }
    }

    static Action<string> s_peerAvailable;
    public static event Action<string> peerAvailable
    {
        add { lock (typeof(GameKitManager)) s_peerAvailable += value; }
        remove { lock (typeof(GameKitManager)) s_peerAvailable -= value; }
    }

    static Action<string> s_peerUnavailable;
    public static event Action<string> peerUnavailable
    {
        add { lock (typeof(GameKitManager)) s_peerUnavailable += value; }
        remove { lock (typeof(GameKitManager)) s_peerUnavailable -= value; }
    }

    static Action<string> s_connectionWithPeerFailed;
    public static event Action<string> connectionWithPeerFailed
    {
        add { lock (typeof(GameKitManager)) s_connectionWithPeerFailed += value; }
        remove { lock (typeof(GameKitManager)) s_connectionWithPeerFailed -= value; }
    }

    static Action<string> s_connectionRequestReceived;
    public static event Action<string> connectionRequestReceived
    {
        add { lock (typeof(GameKitManager)) s_connectionRequestReceived += value; }
        remove { lock (typeof(GameKitManager)) s_connectionRequestReceived -= value; }
    }

    static Action<string> s_voiceChatStarted;
    public static event Action<string> voiceChatStarted
    {
        add { lock (typeof(GameKitManager)) s_voiceChatStarted += value; }
        remove { lock (typeof(GameKitManager)) s_voiceChatStarted -= value; }
    }

    static Action<string> s_voiceChatStopped;
    public static event Action<string> voiceChatStopped
    {
        add { lock (typeof(GameKitManager)) s_voiceChatStopped += value; }
        remove { lock (typeof(GameKitManager)) s_voiceChatStopped -= value; }
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        gameObject.name = "GameKitManager";
    }

    public void didConnectToPeer(string peerId)
    {
        connectedPeers.Add(peerId);
        Action<string> handlers = s_peerConnected;
        if (handlers != null)
            handlers(peerId);
    }

    public void peerPickerDidCancel(string text)
    {
        connectedPeers.Clear();
        Action handlers = s_peerPickerCancelled;
        if (handlers != null)
            handlers();
    }

    public void peerDidDisconnect(string peerId)
    {
        connectedPeers.Remove(peerId);
        Action<string> handlers = s_peerDisconnected;
        if (handlers != null)
            handlers(peerId);
    }

    public void peerDidBecameAvailable(string peerId)
    {
        availablePeers.Add(peerId);
        Action<string> handlers = s_peerAvailable;
        if (handlers != null)
            handlers(peerId);
    }

    public void peerDidBecameUnavailable(string peerId)
    {
        availablePeers.Remove(peerId);
        Action<string> handlers = s_peerUnavailable;
        if (handlers != null)
            handlers(peerId);
    }

    public void acceptConnectionWithPeerDidFail(string peerId)
    {
        Action<string> handlers = s_connectionWithPeerFailed;
        if (handlers != null)
            handlers(peerId);
    }

    public void didReceiveConnectionRequestFromPeer(string peerId)
    {
        Action<string> handlers = s_connectionRequestReceived;
        if (handlers != null)
            handlers(peerId);
    }

    public void voiceChatServiceDidStart(string peerId)
    {
        Action<string> handlers = s_voiceChatStarted;
        if (handlers != null)
            handlers(peerId);
    }

    public void voiceChatServiceDidStop(string peerId)
    {
        Action<string> handlers = s_voiceChatStopped;
        if (handlers != null)
            handlers(peerId);
    }
}
