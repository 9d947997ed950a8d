// GameCenterMultiplayerManager: receives the game-service client's answers about matches, activity
// and voice chat in a match, sent to the object "GameCenterMultiplayerManager", and raises each as a
// static event. Counts are parsed and lists read before, and whether or not, anyone listens.
// matchDidFail and retrieveMatchesBestScoresDidLoad are answers our client never sends.
//
// Threads: handlers on the main thread; subscribing and unsubscribing from any (under the class's
// lock); raising reads the list without it.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public class GameCenterMultiplayerManager : MonoBehaviour
{
    static Action s_friendRequestComposerFinished;
    public static event Action friendRequestComposerFinished
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_friendRequestComposerFinished += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_friendRequestComposerFinished -= value; }
    }

    static Action<int> s_matchmakerFoundMatch;
    public static event Action<int> matchmakerFoundMatch
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerFoundMatch += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerFoundMatch -= value; }
    }

    static Action s_matchmakerCancelled;
    public static event Action matchmakerCancelled
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerCancelled += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchmakerCancelled -= value; }
    }

    static Action<string> s_playerConnectedToMatch;
    public static event Action<string> playerConnectedToMatch
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerConnectedToMatch += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerConnectedToMatch -= value; }
    }

    static Action<string> s_playerDisconnectedFromMatch;
    public static event Action<string> playerDisconnectedFromMatch
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerDisconnectedFromMatch += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerDisconnectedFromMatch -= value; }
    }

    static Action s_inviteReceived;
    public static event Action inviteReceived
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_inviteReceived += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_inviteReceived -= value; }
    }

    static Action<string> s_playerSpeaking;
    public static event Action<string> playerSpeaking
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerSpeaking += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerSpeaking -= value; }
    }

    static Action<string> s_playerSilent;
    public static event Action<string> playerSilent
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerSilent += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerSilent -= value; }
    }

    static Action<int> s_matchRequestFinished;
    public static event Action<int> matchRequestFinished
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchRequestFinished += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchRequestFinished -= value; }
    }

    static Action<string> s_matchRequestFailed;
    public static event Action<string> matchRequestFailed
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchRequestFailed += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchRequestFailed -= value; }
    }

    static Action<int> s_playerGroupActivityFound;
    public static event Action<int> playerGroupActivityFound
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerGroupActivityFound += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerGroupActivityFound -= value; }
    }

    static Action<string> s_playerGroupActivityFailed;
    public static event Action<string> playerGroupActivityFailed
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_playerGroupActivityFailed += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_playerGroupActivityFailed -= value; }
    }

    static Action<int> s_allActivityFound;
    public static event Action<int> allActivityFound
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_allActivityFound += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_allActivityFound -= value; }
    }

    static Action<string> s_allActivityFailed;
    public static event Action<string> allActivityFailed
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_allActivityFailed += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_allActivityFailed -= value; }
    }

    static Action<string> s_addPlayersToMatchFailed;
    public static event Action<string> addPlayersToMatchFailed
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_addPlayersToMatchFailed += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_addPlayersToMatchFailed -= value; }
    }

    static Action<string> s_retrieveMatchBestScoresFailed;
    public static event Action<string> retrieveMatchBestScoresFailed
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_retrieveMatchBestScoresFailed += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_retrieveMatchBestScoresFailed -= value; }
    }

    static Action<string> s_matchFailed;
    public static event Action<string> matchFailed
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchFailed += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchFailed -= value; }
    }

    static Action<List<GameCenterScore>> s_matchBestScoresLoaded;
    public static event Action<List<GameCenterScore>> matchBestScoresLoaded
    {
        add { lock (typeof(GameCenterMultiplayerManager)) s_matchBestScoresLoaded += value; }
        remove { lock (typeof(GameCenterMultiplayerManager)) s_matchBestScoresLoaded -= value; }
    }

    void Awake()
    {
        gameObject.name = "GameCenterMultiplayerManager";
        DontDestroyOnLoad(this);
    }

    public void friendRequestComposeViewControllerDidFinish(string text)
    {
        Action handlers = s_friendRequestComposerFinished;
        if (handlers != null)
            handlers();
    }

    public void matchmakerFoundMatchWithExpectedPlayerCount(string text)
    {
        int count = int.Parse(text, NumberStyles.Integer, CultureInfo.InvariantCulture);
        Action<int> handlers = s_matchmakerFoundMatch;
        if (handlers != null)
            handlers(count);
    }

    public void matchmakerWasCancelled(string text)
    {
        Action handlers = s_matchmakerCancelled;
        if (handlers != null)
            handlers();
    }

    public void playerDidConnectToMatch(string text)
    {
        Action<string> handlers = s_playerConnectedToMatch;
        if (handlers != null)
            handlers(text);
    }

    public void playerDidDisconnectFromMatch(string text)
    {
        Action<string> handlers = s_playerDisconnectedFromMatch;
        if (handlers != null)
            handlers(text);
    }

    public void inviteRequestReceived(string text)
    {
        Action handlers = s_inviteReceived;
        if (handlers != null)
            handlers();
    }

    public void playerIsSpeaking(string text)
    {
        Action<string> handlers = s_playerSpeaking;
        if (handlers != null)
            handlers(text);
    }

    public void playerIsSilent(string text)
    {
        Action<string> handlers = s_playerSilent;
        if (handlers != null)
            handlers(text);
    }

    public void findMatchProgramaticallyFinishedWithExpectedPlayerCount(string text)
    {
        int count = int.Parse(text, NumberStyles.Integer, CultureInfo.InvariantCulture);
        Action<int> handlers = s_matchRequestFinished;
        if (handlers != null)
            handlers(count);
    }

    public void findMatchProgramaticallyFailed(string text)
    {
        Action<string> handlers = s_matchRequestFailed;
        if (handlers != null)
            handlers(text);
    }

    public void findAllActivityForPlayerGroupFinished(string text)
    {
        int count = int.Parse(text, NumberStyles.Integer, CultureInfo.InvariantCulture);
        Action<int> handlers = s_playerGroupActivityFound;
        if (handlers != null)
            handlers(count);
    }

    public void findAllActivityForPlayerGroupFailed(string text)
    {
        Action<string> handlers = s_playerGroupActivityFailed;
        if (handlers != null)
            handlers(text);
    }

    public void findAllActivityFinished(string text)
    {
        int count = int.Parse(text, NumberStyles.Integer, CultureInfo.InvariantCulture);
        Action<int> handlers = s_allActivityFound;
        if (handlers != null)
            handlers(count);
    }

    public void findAllActivityFailed(string text)
    {
        Action<string> handlers = s_allActivityFailed;
        if (handlers != null)
            handlers(text);
    }

    public void addPlayersToCurrentMatchFailed(string text)
    {
        Action<string> handlers = s_addPlayersToMatchFailed;
        if (handlers != null)
            handlers(text);
    }

    public void retrieveMatchesBestScoresDidFail(string text)
    {
        Action<string> handlers = s_retrieveMatchBestScoresFailed;
        if (handlers != null)
            handlers(text);
    }

    public void matchDidFail(string text)
    {
        Action<string> handlers = s_matchFailed;
        if (handlers != null)
            handlers(text);
    }

    public void retrieveMatchesBestScoresDidLoad(string text)
    {
        List<GameCenterScore> records = GameCenterScore.fromJSON(text);
        Action<List<GameCenterScore>> handlers = s_matchBestScoresLoaded;
        if (handlers != null)
            handlers(records);
    }
}
