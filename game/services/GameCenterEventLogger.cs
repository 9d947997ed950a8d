// GameCenterEventLogger: while enabled, writes one log entry for every event of GameCenterManager
// (a list: a heading, then one entry per record). Two enabled loggers log everything twice.
using System.Collections.Generic;
using OrvikEngine;

public class GameCenterEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        GameCenterManager.loadPlayerDataFailed += OnLoadPlayerDataFailed;
        GameCenterManager.playerDataLoaded += OnPlayerDataLoaded;
        GameCenterManager.playerLoggedOut += OnPlayerLoggedOut;
        GameCenterManager.playerAuthenticated += OnPlayerAuthenticated;
        GameCenterManager.playerFailedToAuthenticate += OnPlayerFailedToAuthenticate;
        GameCenterManager.loadCategoryTitlesFailed += OnLoadCategoryTitlesFailed;
        GameCenterManager.categoriesLoaded += OnCategoriesLoaded;
        GameCenterManager.reportScoreFailed += OnReportScoreFailed;
        GameCenterManager.reportScoreFinished += OnReportScoreFinished;
        GameCenterManager.retrieveScoresFailed += OnRetrieveScoresFailed;
        GameCenterManager.scoresLoaded += OnScoresLoaded;
        GameCenterManager.retrieveScoresForPlayerIdFailed += OnRetrieveScoresForPlayerIdFailed;
        GameCenterManager.scoresForPlayerIdLoaded += OnScoresForPlayerIdLoaded;
        GameCenterManager.reportAchievementFailed += OnReportAchievementFailed;
        GameCenterManager.reportAchievementFinished += OnReportAchievementFinished;
        GameCenterManager.loadAchievementsFailed += OnLoadAchievementsFailed;
        GameCenterManager.achievementsLoaded += OnAchievementsLoaded;
        GameCenterManager.resetAchievementsFailed += OnResetAchievementsFailed;
        GameCenterManager.resetAchievementsFinished += OnResetAchievementsFinished;
        GameCenterManager.retrieveAchievementMetadataFailed += OnRetrieveAchievementMetadataFailed;
        GameCenterManager.achievementMetadataLoaded += OnAchievementMetadataLoaded;
    }

    void OnDisable()
    {
        GameCenterManager.loadPlayerDataFailed -= OnLoadPlayerDataFailed;
        GameCenterManager.playerDataLoaded -= OnPlayerDataLoaded;
        GameCenterManager.playerLoggedOut -= OnPlayerLoggedOut;
        GameCenterManager.playerAuthenticated -= OnPlayerAuthenticated;
        GameCenterManager.playerFailedToAuthenticate -= OnPlayerFailedToAuthenticate;
        GameCenterManager.loadCategoryTitlesFailed -= OnLoadCategoryTitlesFailed;
        GameCenterManager.categoriesLoaded -= OnCategoriesLoaded;
        GameCenterManager.reportScoreFailed -= OnReportScoreFailed;
        GameCenterManager.reportScoreFinished -= OnReportScoreFinished;
        GameCenterManager.retrieveScoresFailed -= OnRetrieveScoresFailed;
        GameCenterManager.scoresLoaded -= OnScoresLoaded;
        GameCenterManager.retrieveScoresForPlayerIdFailed -= OnRetrieveScoresForPlayerIdFailed;
        GameCenterManager.scoresForPlayerIdLoaded -= OnScoresForPlayerIdLoaded;
        GameCenterManager.reportAchievementFailed -= OnReportAchievementFailed;
        GameCenterManager.reportAchievementFinished -= OnReportAchievementFinished;
        GameCenterManager.loadAchievementsFailed -= OnLoadAchievementsFailed;
        GameCenterManager.achievementsLoaded -= OnAchievementsLoaded;
        GameCenterManager.resetAchievementsFailed -= OnResetAchievementsFailed;
        GameCenterManager.resetAchievementsFinished -= OnResetAchievementsFinished;
        GameCenterManager.retrieveAchievementMetadataFailed -= OnRetrieveAchievementMetadataFailed;
        GameCenterManager.achievementMetadataLoaded -= OnAchievementMetadataLoaded;
    }

    void OnLoadPlayerDataFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: loadPlayerDataFailed " + text);
    }

    void OnPlayerDataLoaded(List<GameCenterPlayer> records)
    {
        Debug.ReportMessage("GameCenterManager: playerDataLoaded");
        foreach (GameCenterPlayer record in records)
            Debug.ReportMessage(record.ToString());
    }

    void OnPlayerLoggedOut()
    {
        Debug.ReportMessage("GameCenterManager: playerLoggedOut");
    }

    void OnPlayerAuthenticated()
    {
        Debug.ReportMessage("GameCenterManager: playerAuthenticated");
    }

    void OnPlayerFailedToAuthenticate(string text)
    {
        Debug.ReportMessage("GameCenterManager: playerFailedToAuthenticate " + text);
    }

    void OnLoadCategoryTitlesFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: loadCategoryTitlesFailed " + text);
    }

    void OnCategoriesLoaded(List<GameCenterLeaderboard> records)
    {
        Debug.ReportMessage("GameCenterManager: categoriesLoaded");
        foreach (GameCenterLeaderboard record in records)
            Debug.ReportMessage(record.ToString());
    }

    void OnReportScoreFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: reportScoreFailed " + text);
    }

    void OnReportScoreFinished(string text)
    {
        Debug.ReportMessage("GameCenterManager: reportScoreFinished " + text);
    }

    void OnRetrieveScoresFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: retrieveScoresFailed " + text);
    }

    void OnScoresLoaded(List<GameCenterScore> records)
    {
        Debug.ReportMessage("GameCenterManager: scoresLoaded");
        foreach (GameCenterScore record in records)
            Debug.ReportMessage(record.ToString());
    }

    void OnRetrieveScoresForPlayerIdFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: retrieveScoresForPlayerIdFailed " + text);
    }

    void OnScoresForPlayerIdLoaded(List<GameCenterScore> records)
    {
        Debug.ReportMessage("GameCenterManager: scoresForPlayerIdLoaded");
        foreach (GameCenterScore record in records)
            Debug.ReportMessage(record.ToString());
    }

    void OnReportAchievementFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: reportAchievementFailed " + text);
    }

    void OnReportAchievementFinished(string text)
    {
        Debug.ReportMessage("GameCenterManager: reportAchievementFinished " + text);
    }

    void OnLoadAchievementsFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: loadAchievementsFailed " + text);
    }

    void OnAchievementsLoaded(List<GameCenterAchievement> records)
    {
        Debug.ReportMessage("GameCenterManager: achievementsLoaded");
        foreach (GameCenterAchievement record in records)
            Debug.ReportMessage(record.ToString());
    }

    void OnResetAchievementsFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: resetAchievementsFailed " + text);
    }

    void OnResetAchievementsFinished()
    {
        Debug.ReportMessage("GameCenterManager: resetAchievementsFinished");
    }

    void OnRetrieveAchievementMetadataFailed(string text)
    {
        Debug.ReportMessage("GameCenterManager: retrieveAchievementMetadataFailed " + text);
    }

    void OnAchievementMetadataLoaded(List<GameCenterAchievementMetadata> records)
    {
        Debug.ReportMessage("GameCenterManager: achievementMetadataLoaded");
        foreach (GameCenterAchievementMetadata record in records)
            Debug.ReportMessage(record.ToString());
    }
}
