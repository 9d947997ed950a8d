// The game service where there is none: not available, nobody signed in; requests do nothing and
// nothing ever answers. Main thread only.
using System;
using System.Collections.Generic;

public class NoGameCenterService : IGameCenterService
{
    public bool IsAvailable { get { return false; } }
    public bool IsPlayerAuthenticated { get { return false; } }

    public event Action PlayerAuthenticated { add { } remove { } }
    public event Action<List<GameCenterAchievement>> AchievementsLoaded { add { } remove { } }
    public event Action<string> AchievementReported { add { } remove { } }
    public event Action<string> AchievementReportFailed { add { } remove { } }

    public void AuthenticateLocalPlayer() { }
    public void ReportScore(long score, string leaderboardId) { }
    public void ReportAchievement(string achievementId, float percentComplete) { }
    public void GetAchievements() { }
    public void ShowLeaderboard(int timeScope) { }
    public void ShowAchievements() { }
}
