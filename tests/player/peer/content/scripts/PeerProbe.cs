// Plays one side of a peer scenario through the game-service client's entry points and prints what
// arrives: ORVIK_TEST_PEER_SCENARIO names it ("session", "vanish", "escape", "match") and
// ORVIK_TEST_PEER_ROLE the side ("sender" or "receiver"). The same behaviour stands in for the two
// manager objects and for the object that peers' messages are addressed to.
using System;
using System.Runtime.InteropServices;
using OrvikEngine;

public class PeerProbe : MonoBehaviour
{
    static string s_Scenario = Environment.GetEnvironmentVariable("ORVIK_TEST_PEER_SCENARIO") ?? "";
    static bool s_Sender = Environment.GetEnvironmentVariable("ORVIK_TEST_PEER_ROLE") == "sender";
    static bool s_Started;
    static bool s_Done;
    static bool s_LastUnreliable;

    void Start()
    {
        if (s_Started)
            return;
        s_Started = true;
        _gameKitAllowReceiver("Receiver", "OnMessage");
        _gameKitAllowReceiver("RawReceiver", "OnBytes");
        if (s_Scenario == "match")
        {
            uint group = uint.Parse(Environment.GetEnvironmentVariable("ORVIK_TEST_PEER_GROUP") ?? "1");
            _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(2, 2, group, 0);
        }
        else
        {
            _gameKitShowPeerPicker(false);
        }
        Console.WriteLine("PeerProbe started");
    }

    static void Print(string line)
    {
        Console.WriteLine("PeerProbe " + line);
    }

    // GameKitManager's messages.
    void didConnectToPeer(string peer)
    {
        Print("connected " + (peer.Length > 0 ? "to a peer" : "to nobody"));
        if (!s_Sender)
            return;
        if (s_Scenario == "vanish")
        {
            Print("vanishing");
            Console.Out.Flush();
            kill(getpid(), 9);
        }
        if (s_Scenario != "session")
            return;
        Send(true, "Receiver", "OnMessage", "hello");
        Send(true, "Receiver", "OnMessage", null);
        Send(true, "Receiver", "Steal", "secret");
        Send(true, "Elsewhere", "OnMessage", "secret");
        for (int i = 1; i <= 100; ++i)
            Send(false, "Receiver", "OnMessage", "u" + i);
        Send(true, "Receiver", "OnMessage", "done");
    }

    static void Send(bool reliable, string objectName, string method, string text)
    {
        string error = _gameKitSendMessage(reliable, objectName, method, text);
        if (error != "")
            Print("send failed: " + error);
    }

    void peerDidDisconnect(string peer)
    {
        Print("disconnected");
        Application.Quit();
    }

    void peerPickerDidCancel(string nothing)
    {
        Print("picker cancelled");
        Application.Quit();
    }

    void peerDidBecameAvailable(string peer) {}
    void peerDidBecameUnavailable(string peer) {}

    // GameCenterMultiplayerManager's messages.
    void findMatchProgramaticallyFinishedWithExpectedPlayerCount(string expected)
    {
        Print("matched, expecting " + expected);
        if (!s_Sender)
            return;
        byte[] bytes = {1, 2, 3};
        for (int i = 0; i < 2; ++i)
            Print("raw send: [" + _gameCenterMultiplayerSendRawMessageToAllPeers("RawReceiver", "OnBytes", bytes, bytes.Length, true) + "]");
        _gameCenterMultiplayerSendRawMessageToAllPeers("RawReceiver", "Other", bytes, bytes.Length, true);
        _gameCenterMultiplayerSendMessageToAllPeers("Receiver", "OnMessage", "done", true);
    }

    void playerDidConnectToMatch(string player) { Print("player joined"); }

    void playerDidDisconnectFromMatch(string player)
    {
        Print("player left");
        Application.Quit();
    }

    // What peers address.
    void OnMessage(string text)
    {
        Print(text == null ? "received null" : text == "" ? "received an empty text" : "received " + text);
        if (s_Scenario == "match" && text == "done")
        {
            _gameCenterMultiplayerDisconnectFromMatch();
            return;
        }
        s_Done |= text == "done";
        s_LastUnreliable |= text == "u100";
        if (s_Done && s_LastUnreliable)
        {
            s_Done = false;
            _gameKitInvalidateSession();
        }
    }

    void Steal(string text)
    {
        Print("stolen " + text);
    }

    [DllImport("__Internal")]
    static extern void _gameKitShowPeerPicker([MarshalAs(UnmanagedType.I1)] bool includeOnline);
    [DllImport("__Internal")]
    static extern string _gameKitSendMessage([MarshalAs(UnmanagedType.I1)] bool reliable, string objectName, string methodName, string parameter);
    [DllImport("__Internal")]
    static extern void _gameKitInvalidateSession();
    [DllImport("__Internal")]
    static extern void _gameKitAllowReceiver(string objectName, string methodName);
    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int minPlayers, int maxPlayers, uint playerGroup, uint playerAttributes);
    [DllImport("__Internal")]
    static extern string _gameCenterMultiplayerSendRawMessageToAllPeers(string objectName, string methodName, byte[] bytes, int length, [MarshalAs(UnmanagedType.I1)] bool reliable);
    [DllImport("__Internal")]
    static extern string _gameCenterMultiplayerSendMessageToAllPeers(string objectName, string methodName, string parameter, [MarshalAs(UnmanagedType.I1)] bool reliable);
    [DllImport("__Internal")]
    static extern void _gameCenterMultiplayerDisconnectFromMatch();
    [DllImport("libc")]
    static extern int getpid();
    [DllImport("libc")]
    static extern int kill(int pid, int signal);
}
