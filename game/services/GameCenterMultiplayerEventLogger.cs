// GameCenterMultiplayerEventLogger: while enabled, writes one log entry for every event of
// GameCenterMultiplayerManager (a list of scores: one entry per score, no heading). Two enabled
// loggers log everything twice.
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public class GameCenterMultiplayerEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        GameCenterMultiplayerManager.friendRequestComposerFinished += OnFriendRequestComposerFinished;
        GameCenterMultiplayerManager.matchmakerFoundMatch += OnMatchmakerFoundMatch;
        GameCenterMultiplayerManager.matchmakerCancelled += OnMatchmakerCancelled;
        GameCenterMultiplayerManager.playerConnectedToMatch += OnPlayerConnectedToMatch;
        GameCenterMultiplayerManager.playerDisconnectedFromMatch += OnPlayerDisconnectedFromMatch;
        GameCenterMultiplayerManager.inviteReceived += OnInviteReceived;
        GameCenterMultiplayerManager.playerSpeaking += OnPlayerSpeaking;
        GameCenterMultiplayerManager.playerSilent += OnPlayerSilent;
        GameCenterMultiplayerManager.matchRequestFinished += OnMatchRequestFinished;
        GameCenterMultiplayerManager.matchRequestFailed += OnMatchRequestFailed;
        GameCenterMultiplayerManager.playerGroupActivityFound += OnPlayerGroupActivityFound;
        GameCenterMultiplayerManager.playerGroupActivityFailed += OnPlayerGroupActivityFailed;
        GameCenterMultiplayerManager.allActivityFound += OnAllActivityFound;
        GameCenterMultiplayerManager.allActivityFailed += OnAllActivityFailed;
        GameCenterMultiplayerManager.addPlayersToMatchFailed += OnAddPlayersToMatchFailed;
        GameCenterMultiplayerManager.retrieveMatchBestScoresFailed += OnRetrieveMatchBestScoresFailed;
        GameCenterMultiplayerManager.matchFailed += OnMatchFailed;
        GameCenterMultiplayerManager.matchBestScoresLoaded += OnMatchBestScoresLoaded;
    }

    void OnDisable()
    {
        GameCenterMultiplayerManager.friendRequestComposerFinished -= OnFriendRequestComposerFinished;
        GameCenterMultiplayerManager.matchmakerFoundMatch -= OnMatchmakerFoundMatch;
        GameCenterMultiplayerManager.matchmakerCancelled -= OnMatchmakerCancelled;
        GameCenterMultiplayerManager.playerConnectedToMatch -= OnPlayerConnectedToMatch;
        GameCenterMultiplayerManager.playerDisconnectedFromMatch -= OnPlayerDisconnectedFromMatch;
        GameCenterMultiplayerManager.inviteReceived -= OnInviteReceived;
        GameCenterMultiplayerManager.playerSpeaking -= OnPlayerSpeaking;
        GameCenterMultiplayerManager.playerSilent -= OnPlayerSilent;
        GameCenterMultiplayerManager.matchRequestFinished -= OnMatchRequestFinished;
        GameCenterMultiplayerManager.matchRequestFailed -= OnMatchRequestFailed;
        GameCenterMultiplayerManager.playerGroupActivityFound -= OnPlayerGroupActivityFound;
        GameCenterMultiplayerManager.playerGroupActivityFailed -= OnPlayerGroupActivityFailed;
        GameCenterMultiplayerManager.allActivityFound -= OnAllActivityFound;
        GameCenterMultiplayerManager.allActivityFailed -= OnAllActivityFailed;
        GameCenterMultiplayerManager.addPlayersToMatchFailed -= OnAddPlayersToMatchFailed;
        GameCenterMultiplayerManager.retrieveMatchBestScoresFailed -= OnRetrieveMatchBestScoresFailed;
        GameCenterMultiplayerManager.matchFailed -= OnMatchFailed;
        GameCenterMultiplayerManager.matchBestScoresLoaded -= OnMatchBestScoresLoaded;
    }

    void OnFriendRequestComposerFinished()
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: friendRequestComposerFinished");
    }

    void OnMatchmakerFoundMatch(int count)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: matchmakerFoundMatch " + count.ToString(CultureInfo.InvariantCulture));
    }

    void OnMatchmakerCancelled()
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: matchmakerCancelled");
    }

    void OnPlayerConnectedToMatch(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: playerConnectedToMatch " + text);
    }

    void OnPlayerDisconnectedFromMatch(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: playerDisconnectedFromMatch " + text);
    }

    void OnInviteReceived()
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: inviteReceived");
    }

    void OnPlayerSpeaking(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: playerSpeaking " + text);
    }

    void OnPlayerSilent(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: playerSilent " + text);
    }

    void OnMatchRequestFinished(int count)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: matchRequestFinished " + count.ToString(CultureInfo.InvariantCulture));
    }

    void OnMatchRequestFailed(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: matchRequestFailed " + text);
    }

    void OnPlayerGroupActivityFound(int count)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: playerGroupActivityFound " + count.ToString(CultureInfo.InvariantCulture));
    }

    void OnPlayerGroupActivityFailed(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: playerGroupActivityFailed " + text);
    }

    void OnAllActivityFound(int count)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: allActivityFound " + count.ToString(CultureInfo.InvariantCulture));
    }

    void OnAllActivityFailed(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: allActivityFailed " + text);
    }

    void OnAddPlayersToMatchFailed(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: addPlayersToMatchFailed " + text);
    }

    void OnRetrieveMatchBestScoresFailed(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: retrieveMatchBestScoresFailed " + text);
    }

    void OnMatchFailed(string text)
    {
        Debug.ReportMessage("GameCenterMultiplayerManager: matchFailed " + text);
    }

    void OnMatchBestScoresLoaded(List<GameCenterScore> records)
    {
        foreach (GameCenterScore record in records)
            Debug.ReportMessage(record.ToString());
    }
}
