// GameCenterMultiplayerBinding: the scripts' calls into the game-service client for matches, their
// messages and voice chat, forwarded as GameCenterBinding forwards (only where the service is).
// Identifier lists travel joined with ","; a send answers "" or the client's error text. Answers
// that take time come to GameCenterMultiplayerManager. A behaviour class used only through its
// static calls.
//
// Threads: main thread.
using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvikEngine;

public class GameCenterMultiplayerBinding : MonoBehaviour
{
    public static void showMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(minPlayers, maxPlayers);
    }

    public static void showMatchmakerWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerShowMatchmakerWithFilters(minPlayers, maxPlayers, playerGroup, playerAttributes);
    }

    public static void showFriendRequestController()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerShowFriendRequestController();
    }

    public static string sendMessageToAllPeers(string objectName, string methodName, string parameter, bool reliable)
    {
        if (!GameServicePlatform.IsGameCenter)
            return "";
        return _gameCenterMultiplayerSendMessageToAllPeers(objectName, methodName, parameter, reliable);
    }

    public static string sendMessageToPeers(List<string> playerIds, string objectName, string methodName, string parameter, bool reliable)
    {
        if (!GameServicePlatform.IsGameCenter)
            return "";
        return _gameCenterMultiplayerSendMessageToPeers(JoinIdentifiers(playerIds), objectName, methodName, parameter, reliable);
    }

    public static string sendRawMessageToAllPeers(string objectName, string methodName, byte[] data, bool reliable)
    {
        if (!GameServicePlatform.IsGameCenter)
            return "";
        return _gameCenterMultiplayerSendRawMessageToAllPeers(objectName, methodName, data, data == null ? 0 : data.Length, reliable);
    }

    public static string sendRawMessageToPeers(List<string> playerIds, string objectName, string methodName, byte[] data, bool reliable)
    {
        if (!GameServicePlatform.IsGameCenter)
            return "";
        return _gameCenterMultiplayerSendRawMessageToPeers(JoinIdentifiers(playerIds), objectName, methodName, data, data == null ? 0 : data.Length, reliable);
    }

    public static List<string> getAllConnectedPlayerIds()
    {
        if (!GameServicePlatform.IsGameCenter)
            return new List<string>();
        return SplitIdentifiers(_gameCenterGetAllConnectedPlayerIds());
    }

    public static void disconnectFromMatch()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerDisconnectFromMatch();
    }

    public static bool isVOIPAllowed()
    {
        if (!GameServicePlatform.IsGameCenter)
            return false;
        return _gameCenterMultiplayerIsVOIPAllowed();
    }

    public static void enableVoiceChat(bool enable)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerEnableVoiceChat(enable);
    }

    public static void closeAllOpenVoiceChats()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerCloseAllOpenVoiceChats();
    }

    public static void addAndStartVoiceChatChannel(string channel)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerAddAndStartVoiceChatChannel(channel);
    }

    public static void startVoiceChat(string channel, bool start)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerStartVoiceChat(channel, start);
    }

    public static void enableMicrophone(string channel, bool enable)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerEnableMicrophone(channel, enable);
    }

    public static void setVolume(string channel, float volume)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerSetVolume(channel, volume);
    }

    public static void setMute(string channel, string playerId, bool mute)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerSetMute(channel, playerId, mute);
    }

    public static void receiveUpdates(string channel, bool receive)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerReceiveUpdates(channel, receive);
    }

    public static void findMatchProgrammaticallyWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(minPlayers, maxPlayers);
    }

    public static void findMatchProgrammaticallyWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(minPlayers, maxPlayers, playerGroup, playerAttributes);
    }

    public static void cancelProgrammaticMatchRequest()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerCancelProgrammaticMatchRequest();
    }

    public static void findAllActivity()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterMultiplayerFindAllActivity();
    }

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerShowMatchmakerWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerShowFriendRequestController();

    [DllImport("__Internal")]
    static extern string _gameCenterMultiplayerSendMessageToAllPeers(string objectName, string methodName, string parameter, [MarshalAs(UnmanagedType.I1)] bool reliable);

    [DllImport("__Internal")]
    static extern string _gameCenterMultiplayerSendMessageToPeers(string playerIds, string objectName, string methodName, string parameter, [MarshalAs(UnmanagedType.I1)] bool reliable);

    [DllImport("__Internal")]
    static extern string _gameCenterMultiplayerSendRawMessageToAllPeers(string objectName, string methodName, byte[] data, int length, [MarshalAs(UnmanagedType.I1)] bool reliable);

    [DllImport("__Internal")]
    static extern string _gameCenterMultiplayerSendRawMessageToPeers(string playerIds, string objectName, string methodName, byte[] data, int length, [MarshalAs(UnmanagedType.I1)] bool reliable);

    [DllImport("__Internal")]
    static extern string _gameCenterGetAllConnectedPlayerIds();

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerDisconnectFromMatch();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool _gameCenterMultiplayerIsVOIPAllowed();

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerEnableVoiceChat([MarshalAs(UnmanagedType.I1)] bool enable);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerCloseAllOpenVoiceChats();

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerAddAndStartVoiceChatChannel(string channel);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerStartVoiceChat(string channel, [MarshalAs(UnmanagedType.I1)] bool start);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerEnableMicrophone(string channel, [MarshalAs(UnmanagedType.I1)] bool enable);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerSetVolume(string channel, float volume);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerSetMute(string channel, string playerId, [MarshalAs(UnmanagedType.I1)] bool mute);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerReceiveUpdates(string channel, [MarshalAs(UnmanagedType.I1)] bool receive);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int minPlayers, int maxPlayers);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes);

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerCancelProgrammaticMatchRequest();

    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerFindAllActivity();

    static string JoinIdentifiers(List<string> identifiers)
    {
        return GameServicePlatform.JoinIdentifiers(identifiers);
    }

    static List<string> SplitIdentifiers(string joined)
    {
        return GameServicePlatform.SplitIdentifiers(joined);
    }
}
