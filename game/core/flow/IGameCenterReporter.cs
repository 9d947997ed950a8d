// The game service's reports. Scores go to one process-wide reporter (ScoreReports); the
// achievement reports need a reporter behaviour in the scene. Main thread only.
public interface IGameCenterReporter
{
    // A discipline's result to its leaderboard.
    void ReportEventScore(EventEnum gameEvent, float value);
    // A competition total to the competition's leaderboard.
    void ReportScore(float total);
    // The current event's achievement of the tier (1 to 3); 0 reports nothing.
    void ReportEventAchievements(int tier);
    // Progress of the two-device play achievements.
    void ReportAchievementTriple();
    // Progress of the two-device win achievements.
    void ReportNetworkWin();
    // The competition-score achievement of the tier (1 to 3).
    void ReportCompetitionAchievement(int tier);
}
