// A game-service reporter that records its reports in order.
using System.Collections.Generic;
using System.Globalization;

namespace GameCoreTests
{
    public class RecordingReporter : IGameCenterReporter
    {
        public readonly List<string> Reports = new List<string>();

        public void ReportEventScore(EventEnum gameEvent, float value)
        {
            Reports.Add("score " + gameEvent + " " + value.ToString(CultureInfo.InvariantCulture));
        }

        public void ReportScore(float total)
        {
            Reports.Add("total " + total.ToString(CultureInfo.InvariantCulture));
        }

        public void ReportEventAchievements(int tier)
        {
            Reports.Add("tier " + tier);
        }

        public void ReportAchievementTriple()
        {
            Reports.Add("triple");
        }

        public void ReportNetworkWin()
        {
            Reports.Add("win");
        }

        public void ReportCompetitionAchievement(int tier)
        {
            Reports.Add("competition " + tier);
        }
    }
}
