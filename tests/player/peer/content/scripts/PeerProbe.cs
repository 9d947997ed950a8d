// Plays one side of a peer scenario through the game's bindings (GameKitBinding,
// GameCenterMultiplayerBinding, GameKitReceivers and the two managers' events) and prints what
// happens: ORVIK_TEST_PEER_SCENARIO names it ("session", "vanish", "escape", "match",
// "matchmaker") and
// ORVIK_TEST_PEER_ROLE the side ("sender" or "receiver").
using System;
using System.Runtime.InteropServices;
using OrvikEngine;

public class PeerProbe : MonoBehaviour
{
    static readonly string s_Scenario = Environment.GetEnvironmentVariable("ORVIK_TEST_PEER_SCENARIO") ?? "";
    static readonly bool s_Sender = Environment.GetEnvironmentVariable("ORVIK_TEST_PEER_ROLE") == "sender";

    public static void Print(string line)
    {
        Console.WriteLine("PeerProbe " + line);
    }

    void Start()
    {
        GameKitReceivers.Allow("Receiver", "OnMessage");
        GameKitReceivers.Allow("RawReceiver", "OnBytes");
        GameKitManager.peerConnected += OnPeerConnected;
        GameKitManager.peerDisconnected += peer => Quit("disconnected");
        GameKitManager.peerPickerCancelled += () => Quit("picker cancelled");
        GameCenterMultiplayerManager.playerConnectedToMatch += player => Print("player joined");
        GameCenterMultiplayerManager.playerDisconnectedFromMatch += player => Quit("player left");
        GameCenterMultiplayerManager.matchRequestFinished += OnMatched;
        GameCenterMultiplayerManager.matchmakerFoundMatch += OnMatched;
        GameCenterMultiplayerManager.matchmakerCancelled += () => Quit("matchmaker cancelled");
        if (s_Scenario == "match")
            GameCenterMultiplayerBinding.findMatchProgrammaticallyWithFilters(2, 2, 1, 0);
        else if (s_Scenario == "matchmaker")
            GameCenterMultiplayerBinding.showMatchmakerWithFilters(2, 2, 1, 0);
        else
        {
            GameKitBinding.showPeerPicker(false);
        }
        Print("started");
    }

    void OnApplicationPause(bool paused)
    {
        Print(paused ? "paused" : "resumed");
    }

    static void Quit(string why)
    {
        Print(why);
        Application.Quit();
    }

    void OnPeerConnected(string peer)
    {
        Print("connected to " + (GameKitBinding.getConnectedPeers().Contains(peer) ? "a listed peer" : "an unlisted peer"));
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
        string error = GameKitBinding.sendMessage(objectName, method, text, reliable);
        if (error != "")
            Print("send failed: " + error);
    }

    void OnMatched(int expected)
    {
        Print("matched, expecting " + expected);
        if (!s_Sender)
            return;
        byte[] bytes = {1, 2, 3};
        for (int i = 0; i < 2; ++i)
            Print("raw send: [" + GameCenterMultiplayerBinding.sendRawMessageToAllPeers("RawReceiver", "OnBytes", bytes, true) + "]");
        GameCenterMultiplayerBinding.sendRawMessageToAllPeers("RawReceiver", "Other", bytes, true);
        GameCenterMultiplayerBinding.sendMessageToAllPeers("Receiver", "OnMessage", "done", true);
    }

    public static bool InMatch
    {
        get { return s_Scenario == "match" || s_Scenario == "matchmaker"; }
    }

    public static void OnDone()
    {
        if (InMatch)
            GameCenterMultiplayerBinding.disconnectFromMatch();
        else
            GameKitBinding.invalidateSession();
    }

    [DllImport("libc")]
    static extern int getpid();
    [DllImport("libc")]
    static extern int kill(int pid, int signal);
}
