// GameCenterManager: receives the game-service client's answers about the player, leaderboards and
// achievements, sent to the object "GameCenterManager" through the native message queue, and raises
// each as a static event. List answers are read (and may fail) whether or not anyone listens.
//
// Threads: handlers on the main thread; subscribing and unsubscribing from any (under the class's
// lock); raising reads the list without it.
using System;
using System.Collections.Generic;
using OrvikEngine;

public class GameCenterManager : MonoBehaviour
{
    static Action<string> s_loadPlayerDataFailed;
    public static event Action<string> loadPlayerDataFailed
    {
        add { lock (typeof(GameCenterManager)) s_loadPlayerDataFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_loadPlayerDataFailed -= value; }
    }

    static Action<List<GameCenterPlayer>> s_playerDataLoaded;
    public static event Action<List<GameCenterPlayer>> playerDataLoaded
    {
        add { lock (typeof(GameCenterManager)) s_playerDataLoaded += value; }
        remove { lock (typeof(GameCenterManager)) s_playerDataLoaded -= value; }
    }

    static Action s_playerLoggedOut;
    public static event Action playerLoggedOut
    {
        add { lock (typeof(GameCenterManager)) s_playerLoggedOut += value; }
        remove { lock (typeof(GameCenterManager)) s_playerLoggedOut -= value; }
    }

    static Action s_playerAuthenticated;
    public static event Action playerAuthenticated
    {
        add { lock (typeof(GameCenterManager)) s_playerAuthenticated += value; }
        remove { lock (typeof(GameCenterManager)) s_playerAuthenticated -= value; }
    }

    static Action<string> s_playerFailedToAuthenticate;
    public static event Action<string> playerFailedToAuthenticate
    {
        add { lock (typeof(GameCenterManager)) s_playerFailedToAuthenticate += value; }
        remove { lock (typeof(GameCenterManager)) s_playerFailedToAuthenticate -= value; }
    }

    static Action<string> s_loadCategoryTitlesFailed;
    public static event Action<string> loadCategoryTitlesFailed
    {
        add { lock (typeof(GameCenterManager)) s_loadCategoryTitlesFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_loadCategoryTitlesFailed -= value; }
    }

    static Action<List<GameCenterLeaderboard>> s_categoriesLoaded;
    public static event Action<List<GameCenterLeaderboard>> categoriesLoaded
    {
        add { lock (typeof(GameCenterManager)) s_categoriesLoaded += value; }
        remove { lock (typeof(GameCenterManager)) s_categoriesLoaded -= value; }
    }

    static Action<string> s_reportScoreFailed;
    public static event Action<string> reportScoreFailed
    {
        add { lock (typeof(GameCenterManager)) s_reportScoreFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_reportScoreFailed -= value; }
    }

    static Action<string> s_reportScoreFinished;
    public static event Action<string> reportScoreFinished
    {
        add { lock (typeof(GameCenterManager)) s_reportScoreFinished += value; }
        remove { lock (typeof(GameCenterManager)) s_reportScoreFinished -= value; }
    }

    static Action<string> s_retrieveScoresFailed;
    public static event Action<string> retrieveScoresFailed
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresFailed -= value; }
    }

    static Action<List<GameCenterScore>> s_scoresLoaded;
    public static event Action<List<GameCenterScore>> scoresLoaded
    {
        add { lock (typeof(GameCenterManager)) s_scoresLoaded += value; }
        remove { lock (typeof(GameCenterManager)) s_scoresLoaded -= value; }
    }

    static Action<string> s_retrieveScoresForPlayerIdFailed;
    public static event Action<string> retrieveScoresForPlayerIdFailed
    {
        add { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveScoresForPlayerIdFailed -= value; }
    }

    static Action<List<GameCenterScore>> s_scoresForPlayerIdLoaded;
    public static event Action<List<GameCenterScore>> scoresForPlayerIdLoaded
    {
        add { lock (typeof(GameCenterManager)) s_scoresForPlayerIdLoaded += value; }
        remove { lock (typeof(GameCenterManager)) s_scoresForPlayerIdLoaded -= value; }
    }

    static Action<string> s_reportAchievementFailed;
    public static event Action<string> reportAchievementFailed
    {
        add { lock (typeof(GameCenterManager)) s_reportAchievementFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_reportAchievementFailed -= value; }
    }

    static Action<string> s_reportAchievementFinished;
    public static event Action<string> reportAchievementFinished
    {
        add { lock (typeof(GameCenterManager)) s_reportAchievementFinished += value; }
        remove { lock (typeof(GameCenterManager)) s_reportAchievementFinished -= value; }
    }

    static Action<string> s_loadAchievementsFailed;
    public static event Action<string> loadAchievementsFailed
    {
        add { lock (typeof(GameCenterManager)) s_loadAchievementsFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_loadAchievementsFailed -= value; }
    }

    static Action<List<GameCenterAchievement>> s_achievementsLoaded;
    public static event Action<List<GameCenterAchievement>> achievementsLoaded
    {
        add { lock (typeof(GameCenterManager)) s_achievementsLoaded += value; }
        remove { lock (typeof(GameCenterManager)) s_achievementsLoaded -= value; }
    }

    static Action<string> s_resetAchievementsFailed;
    public static event Action<string> resetAchievementsFailed
    {
        add { lock (typeof(GameCenterManager)) s_resetAchievementsFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_resetAchievementsFailed -= value; }
    }

    static Action s_resetAchievementsFinished;
    public static event Action resetAchievementsFinished
    {
        add { lock (typeof(GameCenterManager)) s_resetAchievementsFinished += value; }
        remove { lock (typeof(GameCenterManager)) s_resetAchievementsFinished -= value; }
    }

    static Action<string> s_retrieveAchievementMetadataFailed;
    public static event Action<string> retrieveAchievementMetadataFailed
    {
        add { lock (typeof(GameCenterManager)) s_retrieveAchievementMetadataFailed += value; }
        remove { lock (typeof(GameCenterManager)) s_retrieveAchievementMetadataFailed -= value; }
    }

    static Action<List<GameCenterAchievementMetadata>> s_achievementMetadataLoaded;
    public static event Action<List<GameCenterAchievementMetadata>> achievementMetadataLoaded
    {
        add { lock (typeof(GameCenterManager)) s_achievementMetadataLoaded += value; }
        remove { lock (typeof(GameCenterManager)) s_achievementMetadataLoaded -= value; }
    }

    void Awake()
    {
        gameObject.name = "GameCenterManager";
        DontDestroyOnLoad(this);
    }

    public void loadPlayerDataDidFail(string text)
    {
        Action<string> handlers = s_loadPlayerDataFailed;
        if (handlers != null)
            handlers(text);
    }

    public void loadPlayerDataDidLoad(string text)
    {
        List<GameCenterPlayer> records = GameCenterPlayer.fromJSON(text);
        Action<List<GameCenterPlayer>> handlers = s_playerDataLoaded;
        if (handlers != null)
            handlers(records);
    }

    public void playerDidLogOut(string text)
    {
        Action handlers = s_playerLoggedOut;
        if (handlers != null)
            handlers();
    }

    public void playerDidAuthenticate(string text)
    {
        Action handlers = s_playerAuthenticated;
        if (handlers != null)
            handlers();
    }

    public void playerAuthenticationFailed(string text)
    {
        Action<string> handlers = s_playerFailedToAuthenticate;
        if (handlers != null)
            handlers(text);
    }

    public void loadCategoryTitlesDidFail(string text)
    {
        Action<string> handlers = s_loadCategoryTitlesFailed;
        if (handlers != null)
            handlers(text);
    }

    public void categoriesDidLoad(string text)
    {
        List<GameCenterLeaderboard> records = GameCenterLeaderboard.fromJSON(text);
        Action<List<GameCenterLeaderboard>> handlers = s_categoriesLoaded;
        if (handlers != null)
            handlers(records);
    }

    public void reportScoreDidFail(string text)
    {
        Action<string> handlers = s_reportScoreFailed;
        if (handlers != null)
            handlers(text);
    }

    public void reportScoreDidFinish(string text)
    {
        Action<string> handlers = s_reportScoreFinished;
        if (handlers != null)
            handlers(text);
    }

    public void retrieveScoresDidFail(string text)
    {
        Action<string> handlers = s_retrieveScoresFailed;
        if (handlers != null)
            handlers(text);
    }

    public void retrieveScoresDidLoad(string text)
    {
        List<GameCenterScore> records = GameCenterScore.fromJSON(text);
        Action<List<GameCenterScore>> handlers = s_scoresLoaded;
        if (handlers != null)
            handlers(records);
    }

    public void retrieveScoresForPlayerIdDidFail(string text)
    {
        Action<string> handlers = s_retrieveScoresForPlayerIdFailed;
        if (handlers != null)
            handlers(text);
    }

    public void retrieveScoresForPlayerIdDidLoad(string text)
    {
        List<GameCenterScore> records = GameCenterScore.fromJSON(text);
        Action<List<GameCenterScore>> handlers = s_scoresForPlayerIdLoaded;
        if (handlers != null)
            handlers(records);
    }

    public void reportAchievementDidFail(string text)
    {
        Action<string> handlers = s_reportAchievementFailed;
        if (handlers != null)
            handlers(text);
    }

    public void reportAchievementDidFinish(string text)
    {
        Action<string> handlers = s_reportAchievementFinished;
        if (handlers != null)
            handlers(text);
    }

    public void loadAchievementsDidFail(string text)
    {
        Action<string> handlers = s_loadAchievementsFailed;
        if (handlers != null)
            handlers(text);
    }

    public void achievementsDidLoad(string text)
    {
        List<GameCenterAchievement> records = GameCenterAchievement.fromJSON(text);
        Action<List<GameCenterAchievement>> handlers = s_achievementsLoaded;
        if (handlers != null)
            handlers(records);
    }

    public void resetAchievementsDidFail(string text)
    {
        Action<string> handlers = s_resetAchievementsFailed;
        if (handlers != null)
            handlers(text);
    }

    public void resetAchievementsDidFinish(string text)
    {
        Action handlers = s_resetAchievementsFinished;
        if (handlers != null)
            handlers();
    }

    public void retrieveAchievementsMetaDataDidFail(string text)
    {
        Action<string> handlers = s_retrieveAchievementMetadataFailed;
        if (handlers != null)
            handlers(text);
    }

    public void achievementMetadataDidLoad(string text)
    {
        List<GameCenterAchievementMetadata> records = GameCenterAchievementMetadata.fromJSON(text);
        Action<List<GameCenterAchievementMetadata>> handlers = s_achievementMetadataLoaded;
        if (handlers != null)
            handlers(records);
    }
}
