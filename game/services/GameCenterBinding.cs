// GameCenterBinding: the scripts' calls into the game-service client for the player, leaderboards and
// achievements. Each forwards its arguments to one native entry point of the client and answers
// with its result, but only on the platform that has the service (GameServicePlatform); elsewhere it
// does nothing and answers the default. Answers that take time come to GameCenterManager.
//
// Threads: main thread.
using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvikEngine;

public static class GameCenterBinding
{
    public static bool isGameCenterAvailable()
    {
        if (!GameServicePlatform.IsGameCenter)
            return false;
        return _gameCenterIsGameCenterAvailable();
    }

    public static void authenticateLocalPlayer()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterAuthenticateLocalPlayer();
    }

    public static bool isPlayerAuthenticated()
    {
        if (!GameServicePlatform.IsGameCenter)
            return false;
        return _gameCenterIsPlayerAuthenticated();
    }

    public static string playerAlias()
    {
        if (!GameServicePlatform.IsGameCenter)
            return "";
        return _gameCenterPlayerAlias();
    }

    public static string playerIdentifier()
    {
        if (!GameServicePlatform.IsGameCenter)
            return "";
        return _gameCenterPlayerIdentifier();
    }

    public static bool isUnderage()
    {
        if (!GameServicePlatform.IsGameCenter)
            return false;
        return _gameCenterIsUnderage();
    }

    public static void retrieveFriends()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterRetrieveFriends();
    }

    public static void loadPlayerData(List<string> playerIds)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterLoadPlayerData(JoinIdentifiers(playerIds));
    }

    public static void loadLeaderboardCategoryTitles()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterLoadLeaderboardCategoryTitles();
    }

    public static void reportScore(long score, string leaderboardId)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterReportScore(score, leaderboardId);
    }

    public static void showLeaderboardWithTimeScope(int timeScope)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterShowLeaderboardWithTimeScope(timeScope);
    }

    public static void showLeaderboardWithTimeScopeAndCategoryId(int timeScope, string categoryId)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(timeScope, categoryId);
    }

    public static void retrieveScores(bool friendsOnly, int timeScope, int firstRank, int rankCount)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterRetrieveScores(friendsOnly, timeScope, firstRank, rankCount);
    }

    public static void retrieveScoresForCategory(bool friendsOnly, int timeScope, int firstRank, int rankCount, string categoryId)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterRetrieveScoresForCategory(friendsOnly, timeScope, firstRank, rankCount, categoryId);
    }

    public static void retrieveScoresForPlayerId(string playerId)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterRetrieveScoresForPlayerId(playerId);
    }

    public static void retrieveScoresForPlayerIdAndCategory(string playerId, string categoryId)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterRetrieveScoresForPlayerIdAndCategory(playerId, categoryId);
    }

    public static void reportAchievement(string achievementId, float percentComplete)
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterReportAchievement(achievementId, percentComplete);
    }

    public static void getAchievements()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterGetAchievements();
    }

    public static void resetAchievements()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterResetAchievements();
    }

    public static void showAchievements()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterShowAchievements();
    }

    public static void retrieveAchievementMetadata()
    {
        if (GameServicePlatform.IsGameCenter)
            _gameCenterRetrieveAchievementMetadata();
    }

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool _gameCenterIsGameCenterAvailable();

    [DllImport("__Internal")]
    static extern void _gameCenterAuthenticateLocalPlayer();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool _gameCenterIsPlayerAuthenticated();

    [DllImport("__Internal")]
    static extern string _gameCenterPlayerAlias();

    [DllImport("__Internal")]
    static extern string _gameCenterPlayerIdentifier();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    static extern bool _gameCenterIsUnderage();

    [DllImport("__Internal")]
    static extern void _gameCenterRetrieveFriends();

    [DllImport("__Internal")]
    static extern void _gameCenterLoadPlayerData(string playerIds);

    [DllImport("__Internal")]
    static extern void _gameCenterLoadLeaderboardCategoryTitles();

    [DllImport("__Internal")]
    static extern void _gameCenterReportScore(long score, string leaderboardId);

    [DllImport("__Internal")]
    static extern void _gameCenterShowLeaderboardWithTimeScope(int timeScope);

    [DllImport("__Internal")]
    static extern void _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(int timeScope, string categoryId);

    [DllImport("__Internal")]
    static extern void _gameCenterRetrieveScores([MarshalAs(UnmanagedType.I1)] bool friendsOnly, int timeScope, int firstRank, int rankCount);

    [DllImport("__Internal")]
    static extern void _gameCenterRetrieveScoresForCategory([MarshalAs(UnmanagedType.I1)] bool friendsOnly, int timeScope, int firstRank, int rankCount, string categoryId);

    [DllImport("__Internal")]
    static extern void _gameCenterRetrieveScoresForPlayerId(string playerId);

    [DllImport("__Internal")]
    static extern void _gameCenterRetrieveScoresForPlayerIdAndCategory(string playerId, string categoryId);

    [DllImport("__Internal")]
    static extern void _gameCenterReportAchievement(string achievementId, float percentComplete);

    [DllImport("__Internal")]
    static extern void _gameCenterGetAchievements();

    [DllImport("__Internal")]
    static extern void _gameCenterResetAchievements();

    [DllImport("__Internal")]
    static extern void _gameCenterShowAchievements();

    [DllImport("__Internal")]
    static extern void _gameCenterRetrieveAchievementMetadata();

    static string JoinIdentifiers(List<string> identifiers)
    {
        return GameServicePlatform.JoinIdentifiers(identifiers);
    }

    static List<string> SplitIdentifiers(string joined)
    {
        return GameServicePlatform.SplitIdentifiers(joined);
    }
}
