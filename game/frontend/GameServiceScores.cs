// The game's score reports once the game-service reporter has woken: scores go straight to the
// service (each checking whether it is there), achievements to the reporter of the run.
// Main thread only.
using OrvikEngine;

public class GameServiceScores : IGameCenterReporter
{
    public void ReportEventScore(EventEnum gameEvent, float value)
    {
        GameCenterReporter.SendEventScore(gameEvent, value);
    }

    public void ReportScore(float total)
    {
        GameCenterReporter.SendScore(total);
    }

    public void ReportEventAchievements(int tier)
    {
        GameCenterReporter reporter = Reporter();
        if (reporter != null)
            reporter.ReportEventAchievements(tier);
    }

    public void ReportAchievementTriple()
    {
        GameCenterReporter reporter = Reporter();
        if (reporter != null)
            reporter.ReportAchievementTriple();
    }

    public void ReportNetworkWin()
    {
        GameCenterReporter reporter = Reporter();
        if (reporter != null)
            reporter.ReportNetworkWin();
    }

    public void ReportCompetitionAchievement(int tier)
    {
        GameCenterReporter reporter = Reporter();
        if (reporter != null)
            reporter.ReportCompetitionAchievement(tier);
    }

    static GameCenterReporter Reporter()
    {
        GameCenterReporter reporter = (GameCenterReporter)Object.FindObjectOfType(typeof(GameCenterReporter));
        if (reporter == null)
            GameLog.Print("Game service: no reporter; the achievement is not reported");
        return reporter;
    }
}
