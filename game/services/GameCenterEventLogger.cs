// GameCenterEventLogger: while enabled, writes one log entry for every event of GameCenterManager
// (a list: a heading, then one entry per record). Two enabled loggers log everything twice.
using System.Collections.Generic;

public class GameCenterEventLogger : GameServiceEventLogger
{
    protected override string ManagerName { get { return "GameCenterManager"; } }

    protected override Subscription[] Subscriptions()
    {
        return new[]
        {
            Text("loadPlayerDataFailed", h => GameCenterManager.loadPlayerDataFailed += h,
                 h => GameCenterManager.loadPlayerDataFailed -= h),
            Records<GameCenterPlayer>("playerDataLoaded", h => GameCenterManager.playerDataLoaded += h,
                                      h => GameCenterManager.playerDataLoaded -= h),
            Plain("playerLoggedOut", h => GameCenterManager.playerLoggedOut += h,
                  h => GameCenterManager.playerLoggedOut -= h),
            Plain("playerAuthenticated", h => GameCenterManager.playerAuthenticated += h,
                  h => GameCenterManager.playerAuthenticated -= h),
            Text("playerFailedToAuthenticate", h => GameCenterManager.playerFailedToAuthenticate += h,
                 h => GameCenterManager.playerFailedToAuthenticate -= h),
            Text("loadCategoryTitlesFailed", h => GameCenterManager.loadCategoryTitlesFailed += h,
                 h => GameCenterManager.loadCategoryTitlesFailed -= h),
            Records<GameCenterLeaderboard>("categoriesLoaded", h => GameCenterManager.categoriesLoaded += h,
                                           h => GameCenterManager.categoriesLoaded -= h),
            Text("reportScoreFailed", h => GameCenterManager.reportScoreFailed += h,
                 h => GameCenterManager.reportScoreFailed -= h),
            Text("reportScoreFinished", h => GameCenterManager.reportScoreFinished += h,
                 h => GameCenterManager.reportScoreFinished -= h),
            Text("retrieveScoresFailed", h => GameCenterManager.retrieveScoresFailed += h,
                 h => GameCenterManager.retrieveScoresFailed -= h),
            Records<GameCenterScore>("scoresLoaded", h => GameCenterManager.scoresLoaded += h,
                                     h => GameCenterManager.scoresLoaded -= h),
            Text("retrieveScoresForPlayerIdFailed", h => GameCenterManager.retrieveScoresForPlayerIdFailed += h,
                 h => GameCenterManager.retrieveScoresForPlayerIdFailed -= h),
            Records<GameCenterScore>("scoresForPlayerIdLoaded", h => GameCenterManager.scoresForPlayerIdLoaded += h,
                                     h => GameCenterManager.scoresForPlayerIdLoaded -= h),
            Text("reportAchievementFailed", h => GameCenterManager.reportAchievementFailed += h,
                 h => GameCenterManager.reportAchievementFailed -= h),
            Text("reportAchievementFinished", h => GameCenterManager.reportAchievementFinished += h,
                 h => GameCenterManager.reportAchievementFinished -= h),
            Text("loadAchievementsFailed", h => GameCenterManager.loadAchievementsFailed += h,
                 h => GameCenterManager.loadAchievementsFailed -= h),
            Records<GameCenterAchievement>("achievementsLoaded", h => GameCenterManager.achievementsLoaded += h,
                                           h => GameCenterManager.achievementsLoaded -= h),
            Text("resetAchievementsFailed", h => GameCenterManager.resetAchievementsFailed += h,
                 h => GameCenterManager.resetAchievementsFailed -= h),
            Plain("resetAchievementsFinished", h => GameCenterManager.resetAchievementsFinished += h,
                  h => GameCenterManager.resetAchievementsFinished -= h),
            Text("retrieveAchievementMetadataFailed", h => GameCenterManager.retrieveAchievementMetadataFailed += h,
                 h => GameCenterManager.retrieveAchievementMetadataFailed -= h),
            Records<GameCenterAchievementMetadata>("achievementMetadataLoaded",
                                                   h => GameCenterManager.achievementMetadataLoaded += h,
                                                   h => GameCenterManager.achievementMetadataLoaded -= h),
        };
    }
}
