// The game service of the platform, through the game-service bindings: requests go to
// GameCenterBinding, answers come from GameCenterManager's events. Where the platform has no
// game service the binding answers false and does nothing. Main thread only.
using System;
using System.Collections.Generic;

public class BindingGameCenterService : IGameCenterService
{
    public bool IsAvailable { get { return GameCenterBinding.isGameCenterAvailable(); } }
    public bool IsPlayerAuthenticated { get { return GameCenterBinding.isPlayerAuthenticated(); } }

    public event Action PlayerAuthenticated
    {
        add { GameCenterManager.playerAuthenticated += value; }
        remove { GameCenterManager.playerAuthenticated -= value; }
    }

    public event Action<List<GameCenterAchievement>> AchievementsLoaded
    {
        add { GameCenterManager.achievementsLoaded += value; }
        remove { GameCenterManager.achievementsLoaded -= value; }
    }

    public event Action<string> AchievementReported
    {
        add { GameCenterManager.reportAchievementFinished += value; }
        remove { GameCenterManager.reportAchievementFinished -= value; }
    }

    public event Action<string> AchievementReportFailed
    {
        add { GameCenterManager.reportAchievementFailed += value; }
        remove { GameCenterManager.reportAchievementFailed -= value; }
    }

    public void AuthenticateLocalPlayer()
    {
        GameCenterBinding.authenticateLocalPlayer();
    }

    public void ReportScore(long score, string leaderboardId)
    {
        GameCenterBinding.reportScore(score, leaderboardId);
    }

    public void ReportAchievement(string achievementId, float percentComplete)
    {
        GameCenterBinding.reportAchievement(achievementId, percentComplete);
    }

    public void GetAchievements()
    {
        GameCenterBinding.getAchievements();
    }

    public void ShowLeaderboard(int timeScope)
    {
        GameCenterBinding.showLeaderboardWithTimeScope(timeScope);
    }

    public void ShowAchievements()
    {
        GameCenterBinding.showAchievements();
    }
}
