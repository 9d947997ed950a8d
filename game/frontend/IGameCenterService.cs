// The platform's game service as the front end uses it: the local player's sign-in, scores to
// leaderboards, achievements, the service's own leaderboard and achievement screens, and the
// answers that arrive later as events. Main thread only.
using System;
using System.Collections.Generic;

public interface IGameCenterService
{
    // Whether the service exists on this device.
    bool IsAvailable { get; }
    bool IsPlayerAuthenticated { get; }
    // Starts the sign-in; success arrives as PlayerAuthenticated.
    void AuthenticateLocalPlayer();
    void ReportScore(long score, string leaderboardId);
    // The outcome arrives as AchievementReported or AchievementReportFailed.
    void ReportAchievement(string achievementId, float percentComplete);
    // The player's achievements arrive as AchievementsLoaded.
    void GetAchievements();
    // The platform's value of the screen's time scope.
    void ShowLeaderboard(int timeScope);
    void ShowAchievements();

    event Action PlayerAuthenticated;
    event Action<List<GameCenterAchievement>> AchievementsLoaded;
    // The identifier of an achievement whose report the service confirmed.
    event Action<string> AchievementReported;
    // An error text.
    event Action<string> AchievementReportFailed;
}
