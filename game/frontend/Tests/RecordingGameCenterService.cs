// A game service that records each request in order ("score 1053 100m", "achievement
// ID 100", "authenticate", "get achievements") and raises the service's answers on demand.
using System;
using System.Collections.Generic;
using System.Globalization;

namespace FrontendTests
{
    public class RecordingGameCenterService : IGameCenterService
    {
        public bool Available = true;
        public bool Authenticated;
        public bool SignsInAtOnce;
        public readonly List<string> Calls = new List<string>();

        public bool IsAvailable { get { return Available; } }
        public bool IsPlayerAuthenticated { get { return Authenticated; } }

        public event Action PlayerAuthenticated;
        public event Action<List<GameCenterAchievement>> AchievementsLoaded;
        public event Action<string> AchievementReported;
        public event Action<string> AchievementReportFailed;

        public void AuthenticateLocalPlayer()
        {
            Calls.Add("authenticate");
            if (SignsInAtOnce)
                RaiseAuthenticated();
        }
        public void ReportScore(long score, string leaderboardId) { Calls.Add("score " + score + " " + leaderboardId); }
        public void ReportAchievement(string achievementId, float percentComplete)
        {
            Calls.Add("achievement " + achievementId + " " + percentComplete.ToString(CultureInfo.InvariantCulture));
        }
        public void GetAchievements() { Calls.Add("get achievements"); }
        public void ShowLeaderboard(int timeScope) { Calls.Add("leaderboard " + timeScope); }
        public void ShowAchievements() { Calls.Add("achievements"); }

        public void RaiseAuthenticated()
        {
            Authenticated = true;
            if (PlayerAuthenticated != null)
                PlayerAuthenticated();
        }

        public void RaiseLoaded(params string[] identifiers)
        {
            List<string> records = new List<string>();
            foreach (string identifier in identifiers)
                records.Add("{\"identifier\":\"" + identifier + "\",\"hidden\":false,\"completed\":true," +
                            "\"percentComplete\":100,\"lastReportedDate\":0}");
            List<GameCenterAchievement> loaded = GameCenterAchievement.fromJSON("[" + string.Join(",", records.ToArray()) + "]");
            if (AchievementsLoaded != null)
                AchievementsLoaded(loaded);
        }

        public void RaiseReported(string identifier)
        {
            if (AchievementReported != null)
                AchievementReported(identifier);
        }

        public void RaiseFailed(string error)
        {
            if (AchievementReportFailed != null)
                AchievementReportFailed(error);
        }
    }
}
