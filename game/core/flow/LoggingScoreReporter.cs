// The process-wide reporter until the game service is there: each report becomes a log line.
// Main thread only.
using System.Globalization;

public class LoggingScoreReporter : IGameCenterReporter
{
    public void ReportEventScore(EventEnum gameEvent, float value)
    {
        GameLog.Print("Game service: score " + value.ToString(CultureInfo.InvariantCulture) + " for " + gameEvent);
    }

    public void ReportScore(float total)
    {
        GameLog.Print("Game service: competition score " + total.ToString(CultureInfo.InvariantCulture));
    }

    public void ReportEventAchievements(int tier)
    {
        GameLog.Print("Game service: event achievement tier " + tier.ToString(CultureInfo.InvariantCulture));
    }

    public void ReportAchievementTriple()
    {
        GameLog.Print("Game service: two-device play");
    }

    public void ReportNetworkWin()
    {
        GameLog.Print("Game service: two-device win");
    }

    public void ReportCompetitionAchievement(int tier)
    {
        GameLog.Print("Game service: competition achievement tier " + tier.ToString(CultureInfo.InvariantCulture));
    }
}
