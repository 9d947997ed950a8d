// GameKitBinding: the scripts' calls into the game-service client's local peer session, forwarded
// everywhere but the platform without one (GameServicePlatform). The native send calls take the
// reliable flag first. Reports of the session come to GameKitManager.
//
// Threads: main thread.
using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvikEngine;

public static class GameKitBinding
{
    public static void showPeerPicker(bool includeOnline)
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitShowPeerPicker(includeOnline);
    }

    public static void initializeSessionForOnlineOnly()
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitInitializeSessionForOnlineOnly();
    }

    public static void setAutoConnectPeers(bool autoConnect)
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitSetAutoConnectPeers(autoConnect);
    }

    public static List<string> getConnectedPeers()
    {
        if (!GameServicePlatform.IsGameKit)
            return new List<string>();
        return SplitIdentifiers(_gameKitGetConnectedPeers());
    }

    public static string sendMessage(string objectName, string methodName, string parameter, bool reliable)
    {
        if (!GameServicePlatform.IsGameKit)
            return "";
        return _gameKitSendMessage(reliable, objectName, methodName, parameter);
    }

    public static string sendMessageToPeers(List<string> peerIds, string objectName, string methodName, string parameter, bool reliable)
    {
        if (!GameServicePlatform.IsGameKit)
            return "";
        return _gameKitSendMessageToPeers(reliable, JoinIdentifiers(peerIds), objectName, methodName, parameter);
    }

    public static void setSessionMode(int mode)
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitSetSessionMode(mode);
    }

    public static GKSessionMode currentSessionMode()
    {
        if (!GameServicePlatform.IsGameKit)
            return GKSessionMode.Server;
        return (GKSessionMode)_gameKitCurrentSessionMode();
    }

    public static string displayNameForPeer(string peerId)
    {
        if (!GameServicePlatform.IsGameKit)
            return "";
        return _gameKitDisplayNameForPeer(peerId);
    }

    public static void invalidateSession()
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitInvalidateSession();
    }

    public static string connectToPeer(string peerId)
    {
        if (!GameServicePlatform.IsGameKit)
            return "";
        return _gameKitConnectToPeer(peerId);
    }

    public static void acceptConnectionFromPeer(string peerId)
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitAcceptConnectionFromPeer(peerId);
    }

    public static void setVoiceChatEnabled(bool enabled)
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitSetVoiceChatEnabled(enabled);
    }

    public static float getRemoteParticipantVolume()
    {
        if (!GameServicePlatform.IsGameKit)
            return 0f;
        return _gameKitGetRemoteParticipantVolume();
    }

    public static void setRemoteParticipantVolume(float volume)
    {
        if (GameServicePlatform.IsGameKit)
            _gameKitSetRemoteParticipantVolume(volume);
    }

    [DllImport("__Internal")]
    static extern void _gameKitShowPeerPicker([MarshalAs(UnmanagedType.I1)] bool includeOnline);

    [DllImport("__Internal")]
    static extern void _gameKitInitializeSessionForOnlineOnly();

    [DllImport("__Internal")]
    static extern void _gameKitSetAutoConnectPeers([MarshalAs(UnmanagedType.I1)] bool autoConnect);

    [DllImport("__Internal")]
    static extern string _gameKitGetConnectedPeers();

    [DllImport("__Internal")]
    static extern string _gameKitSendMessage([MarshalAs(UnmanagedType.I1)] bool reliable, string objectName, string methodName, string parameter);

    [DllImport("__Internal")]
    static extern string _gameKitSendMessageToPeers([MarshalAs(UnmanagedType.I1)] bool reliable, string peerIds, string objectName, string methodName, string parameter);

    [DllImport("__Internal")]
    static extern void _gameKitSetSessionMode(int mode);

    [DllImport("__Internal")]
    static extern int _gameKitCurrentSessionMode();

    [DllImport("__Internal")]
    static extern string _gameKitDisplayNameForPeer(string peerId);

    [DllImport("__Internal")]
    static extern void _gameKitInvalidateSession();

    [DllImport("__Internal")]
    static extern string _gameKitConnectToPeer(string peerId);

    [DllImport("__Internal")]
    static extern void _gameKitAcceptConnectionFromPeer(string peerId);

    [DllImport("__Internal")]
    static extern void _gameKitSetVoiceChatEnabled([MarshalAs(UnmanagedType.I1)] bool enabled);

    [DllImport("__Internal")]
    static extern float _gameKitGetRemoteParticipantVolume();

    [DllImport("__Internal")]
    static extern void _gameKitSetRemoteParticipantVolume(float volume);

    static string JoinIdentifiers(List<string> identifiers)
    {
        return GameServicePlatform.JoinIdentifiers(identifiers);
    }

    static List<string> SplitIdentifiers(string joined)
    {
        return GameServicePlatform.SplitIdentifiers(joined);
    }
}
