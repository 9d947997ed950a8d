// The local game service headless, through the facades, the client's pump and the managers'
// events: authentication, scores ranked by each board's order and time scope, the 32-bit limit,
// achievements across runs, the full-screen views over the player's pause, a store that cannot
// be opened. Each test is a new run over a store of its own.
using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using OrvikEngine;

namespace GameServiceBindingTests
{
    // Records the pause messages its game object gets.
    public class PauseRecorder : MonoBehaviour
    {
        public List<bool> pauses = new List<bool>();

        void OnApplicationPause(bool paused)
        {
            pauses.Add(paused);
        }
    }

    [TestFixture]
    public class LocalServiceTests : ServiceFixture
    {
        string folder;
        readonly List<string> events = new List<string>();
        List<GameCenterScore> scores;
        List<GameCenterAchievement> achievements;

        void OnAuthenticated() { events.Add("authenticated"); }
        void OnAuthenticationFailed(string error) { events.Add("authentication failed"); }
        void OnScoreFinished(string category) { events.Add("score " + category); }
        void OnScoreFailed(string category) { events.Add("score failed " + category); }
        void OnAchievementFinished(string identifier) { events.Add("achievement " + identifier); }
        void OnAchievementFailed(string error) { events.Add("achievement failed"); }
        void OnScores(List<GameCenterScore> loaded) { scores = loaded; }
        void OnScoresFailed(string error) { events.Add("scores failed " + error); }
        void OnAchievements(List<GameCenterAchievement> loaded) { achievements = loaded; }

        [SetUp]
        public void NewRun()
        {
            folder = Path.Combine(Path.GetTempPath(), "orvik-service-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            events.Clear();
            scores = null;
            achievements = null;
            GameServicePlatform.Read = () => GameServicePlatform.kServicePlatform;
            OrvikTestSupport.GameService.Configure("Tester", Path.Combine(folder, "store.sqlite"), "");
            Make("Service").AddComponent<GameCenterManager>();
            GameCenterManager.playerAuthenticated += OnAuthenticated;
            GameCenterManager.playerFailedToAuthenticate += OnAuthenticationFailed;
            GameCenterManager.reportScoreFinished += OnScoreFinished;
            GameCenterManager.reportScoreFailed += OnScoreFailed;
            GameCenterManager.reportAchievementFinished += OnAchievementFinished;
            GameCenterManager.reportAchievementFailed += OnAchievementFailed;
            GameCenterManager.scoresLoaded += OnScores;
            GameCenterManager.retrieveScoresFailed += OnScoresFailed;
            GameCenterManager.achievementsLoaded += OnAchievements;
        }

        [TearDown]
        public void EndRun()
        {
            GameCenterManager.playerAuthenticated -= OnAuthenticated;
            GameCenterManager.playerFailedToAuthenticate -= OnAuthenticationFailed;
            GameCenterManager.reportScoreFinished -= OnScoreFinished;
            GameCenterManager.reportScoreFailed -= OnScoreFailed;
            GameCenterManager.reportAchievementFinished -= OnAchievementFinished;
            GameCenterManager.reportAchievementFailed -= OnAchievementFailed;
            GameCenterManager.scoresLoaded -= OnScores;
            GameCenterManager.retrieveScoresFailed -= OnScoresFailed;
            GameCenterManager.achievementsLoaded -= OnAchievements;
            OrvikTestSupport.GameService.Configure("", "", "");
            Directory.Delete(folder, true);
        }

        void Authenticate()
        {
            GameCenterBinding.authenticateLocalPlayer();
            Assert.IsFalse(GameCenterBinding.isPlayerAuthenticated(), "answers wait for the pump");
            Answer();
        }

        List<GameCenterScore> Retrieve(string category)
        {
            scores = null;
            GameCenterBinding.retrieveScoresForCategory(false, 2, 1, 10, category);
            Answer();
            Assert.IsNotNull(scores, string.Join("; ", events.ToArray()));
            return scores;
        }

        [Test]
        public void AuthenticationNamesThePlayerAndLoadsItsAchievements()
        {
            Authenticate();
            CollectionAssert.AreEqual(new[] {"authenticated"}, events);
            Assert.IsNotNull(achievements);
            CollectionAssert.IsEmpty(achievements);
            Assert.IsTrue(GameCenterBinding.isPlayerAuthenticated());
            Assert.AreEqual("Tester", GameCenterBinding.playerAlias());
            StringAssert.StartsWith("G:", GameCenterBinding.playerIdentifier());
        }

        [Test]
        public void ScoresRankEachPlayersBestInTheBoardsOrder()
        {
            Authenticate();
            GameCenterBinding.reportScore(1053, "highjump");
            GameCenterBinding.reportScore(1010, "100m");
            GameCenterBinding.reportScore(998, "100m");
            Answer();
            CollectionAssert.AreEqual(new[] {"authenticated", "score highjump", "score 100m", "score 100m"}, events);

            List<GameCenterScore> high = Retrieve("highjump");
            Assert.AreEqual(1, high.Count);
            Assert.AreEqual(1053, high[0].value);
            Assert.AreEqual(1, high[0].rank);
            Assert.AreEqual("Tester", high[0].alias);
            Assert.AreEqual(GameCenterBinding.playerIdentifier(), high[0].playerId);
            Assert.AreEqual("1053", high[0].formattedValue);
            Assert.Less(Math.Abs((DateTime.UtcNow - high[0].date).TotalMinutes), 10.0);

            // A race ranks the lower time.
            List<GameCenterScore> race = Retrieve("100m");
            Assert.AreEqual(1, race.Count);
            Assert.AreEqual(998, race[0].value);

            // Every time scope holds a score made now; a board without scores answers "[]".
            foreach (int scope in new[] {0, 1})
            {
                scores = null;
                GameCenterBinding.retrieveScoresForCategory(true, scope, 1, 1, "100m");
                Answer();
                Assert.AreEqual(998, scores[0].value, "scope " + scope);
            }
            CollectionAssert.IsEmpty(Retrieve("discus"));
        }

        [Test]
        public void AScoreBeyond32BitsIsRefusedAndKeepsTheListReadable()
        {
            Authenticate();
            GameCenterBinding.reportScore(2147483648L, "highjump");
            GameCenterBinding.reportScore(-2147483649L, "highjump");
            GameCenterBinding.reportScore(5, "no such board");
            GameCenterBinding.reportScore(2147483647L, "highjump");
            Answer();
            CollectionAssert.AreEqual(new[] {"authenticated", "score failed highjump", "score failed highjump",
                                             "score failed no such board", "score highjump"},
                                      events);
            StringAssert.Contains("does not fit 32 bits", OrvikTestSupport.EngineLog.Take());
            Assert.AreEqual(int.MaxValue, Retrieve("highjump")[0].value);

            scores = null;
            GameCenterBinding.retrieveScoresForCategory(false, 2, 0, 10, "highjump");
            Answer();
            Assert.IsNull(scores);
            StringAssert.StartsWith("scores failed", events[events.Count - 1]);
        }

        [Test]
        public void AnAchievementKeepsItsHighestPercentIntoTheNextRun()
        {
            Authenticate();
            GameCenterBinding.reportAchievement("highjump_gold", 100f);
            GameCenterBinding.reportAchievement("highjump_gold", 40f);
            GameCenterBinding.reportAchievement("highjump_silver", 50f);
            GameCenterBinding.reportAchievement("nothing_known", 100f);
            Answer();
            CollectionAssert.AreEqual(new[] {"authenticated", "achievement highjump_gold", "achievement highjump_gold",
                                             "achievement highjump_silver", "achievement failed"},
                                      events);

            // A second run over the same store.
            OrvikTestSupport.GameService.Configure("Tester", Path.Combine(folder, "store.sqlite"), "");
            achievements = null;
            Authenticate();
            Assert.AreEqual(2, achievements.Count);
            Assert.AreEqual("highjump_gold", achievements[0].identifier);
            Assert.IsTrue(achievements[0].completed);
            Assert.AreEqual(100f, achievements[0].percentComplete);
            Assert.AreEqual("highjump_silver", achievements[1].identifier);
            Assert.IsFalse(achievements[1].completed);
            Assert.AreEqual(50f, achievements[1].percentComplete);
        }

        [Test]
        public void WithoutACatalogueAnyIdentifierGoes()
        {
            OrvikTestSupport.GameService.Configure("Tester", Path.Combine(folder, "store.sqlite"),
                                                   Path.Combine(folder, "none.json"));
            Authenticate();
            GameCenterBinding.reportScore(3, "anything");
            GameCenterBinding.reportAchievement("any_thing", 100f);
            Answer();
            CollectionAssert.AreEqual(new[] {"authenticated", "score anything", "achievement any_thing"}, events);
            Assert.AreEqual(3, Retrieve("anything")[0].value);
        }

        [Test]
        public void AStoreThatCannotBeOpenedFailsTheAuthentication()
        {
            // A folder where the database file should be.
            string store = Path.Combine(folder, "store.sqlite");
            Directory.CreateDirectory(store);
            OrvikTestSupport.GameService.Configure("Tester", store, "");
            Authenticate();
            CollectionAssert.AreEqual(new[] {"authentication failed"}, events);
            Assert.IsFalse(GameCenterBinding.isPlayerAuthenticated());
            StringAssert.Contains("cannot open the store", OrvikTestSupport.EngineLog.Take());
            GameCenterBinding.reportScore(1, "highjump");
            Answer();
            CollectionAssert.AreEqual(new[] {"authentication failed", "score failed highjump"}, events);
        }

        [Test]
        public void AViewPausesThePlayerUntilTheNextTouchOrKey()
        {
            PauseRecorder recorder = Make("Recorder").AddComponent<PauseRecorder>();
            Authenticate();
            Assert.IsFalse(OrvikTestSupport.GameService.Touch(), "no view: the game gets the touch");

            GameCenterBinding.showAchievements();
            Assert.AreEqual(0, recorder.pauses.Count, "the view opens at the pump");
            Answer();
            CollectionAssert.AreEqual(new[] {true}, recorder.pauses);
            Assert.IsTrue(OrvikTestSupport.GameService.Touch());
            CollectionAssert.AreEqual(new[] {true, false}, recorder.pauses);

            GameCenterBinding.showLeaderboardWithTimeScope(2);
            Answer();
            Assert.IsTrue(OrvikTestSupport.GameService.Key(32, false), "a key's release is taken but does not close");
            Assert.AreEqual(3, recorder.pauses.Count);
            Assert.IsTrue(OrvikTestSupport.GameService.Key(32, true));
            CollectionAssert.AreEqual(new[] {true, false, true, false}, recorder.pauses);
            Assert.IsFalse(OrvikTestSupport.GameService.Key(32, false));
        }
    }
}
