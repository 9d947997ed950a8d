// The game-service reporter on an engine object over a recording service: the numbers the score
// reports send, the sign-in and the held achievements loaded, tiers reported until confirmed, the
// groups' progress, the banner of a confirmed achievement, and malformed identifiers.
using System.Collections.Generic;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace FrontendTests
{
    [TestFixture]
    public class GameCenterReporterTests : GameCoreFixture
    {
        RecordingGameCenterService service;
        GameCenterReporter reporter;
        readonly List<GameObject> made = new List<GameObject>();

        [SetUp]
        public void WakeReporter()
        {
            service = new RecordingGameCenterService();
            GameCenterService.Current = service;
            reporter = Wake();
        }

        [TearDown]
        public void DestroyReporter()
        {
            foreach (GameObject o in made)
            {
                if (o)
                    Object.DestroyImmediate(o);
            }
            made.Clear();
            foreach (Object banner in Object.FindObjectsOfType(typeof(AchievementBanner)))
                Object.DestroyImmediate(((AchievementBanner)banner).gameObject);
            GameCenterService.Current = null;
        }

        GameCenterReporter Wake()
        {
            GameObject holder = new GameObject("GameCenterReporter");
            made.Add(holder);
            return (GameCenterReporter)holder.AddComponent(typeof(GameCenterReporter));
        }

        // A banner prefab stand-in: an inactive object, so its copies do not run.
        GameObject MakeBannerTemplate()
        {
            GameObject template = new GameObject("BannerTemplate");
            made.Add(template);
            template.AddComponent(typeof(GUITexture));
            template.AddComponent(typeof(AchievementBanner));
            template.active = false;
            return template;
        }

        static int BannerCount()
        {
            return Object.FindObjectsOfType(typeof(AchievementBanner)).Length;
        }

        [Test]
        public void ScoresAreSentInHundredthsAndTotalsInWholePoints()
        {
            ForEachCase(new object[][] {
                new object[] { EventEnum.HundredMetres, 10.534f, "score 1053 100m" },
                new object[] { EventEnum.Discus, -1.5f, "score -150 discus" },
                new object[] { EventEnum.Javelin, 0.125f, "score 12 javelin" },
                new object[] { EventEnum.Javelin, 0.375f, "score 38 javelin" },
                new object[] { null, 4500.9f, "score 4500 decathlon" },
                new object[] { null, -3.7f, "score -3 decathlon" },
            }, c =>
            {
                // The reporter's wake made the service's reports the default.
                ScoreReports.Current = null;
                service.Calls.Clear();
                if (c[0] == null)
                    ScoreReports.Current.ReportScore((float)c[1]);
                else
                    ScoreReports.Current.ReportEventScore((EventEnum)c[0], (float)c[1]);
                CollectionAssert.AreEqual(new[] { (string)c[2] }, service.Calls);
            });
        }

        // Every leaderboard and achievement the reporter can send is one of the catalogue the data
        // build copies into the Data folder, and the reporter can send every one of it: the
        // service refuses identifiers its catalogue lacks.
        [Test]
        public void EveryBoardAndAchievementSentIsOneOfTheBuiltCatalogue()
        {
            string catalogue = System.IO.File.ReadAllText(System.IO.Path.Combine(Application.dataPath,
                                                                                 "GameService.json"));
            int achievementsAt = catalogue.IndexOf("\"achievements\"", System.StringComparison.Ordinal);
            Assert.Greater(achievementsAt, 0, "the catalogue lists achievements after its boards");
            List<string> catalogueBoards = Identifiers(catalogue.Substring(0, achievementsAt));
            List<string> catalogueAchievements = Identifiers(catalogue.Substring(achievementsAt));

            service.RaiseAuthenticated();
            var boards = new SortedSet<string>(System.StringComparer.Ordinal);
            var achievements = new SortedSet<string>(System.StringComparer.Ordinal);
            System.Action collect = () =>
            {
                foreach (string call in service.Calls)
                {
                    string[] words = call.Split(' ');
                    if (words[0] == "score")
                        boards.Add(words[2]);
                    else if (words[0] == "achievement")
                        achievements.Add(words[1]);
                }
                service.Calls.Clear();
            };
            for (int e = 0; e < 10; ++e)
            {
                GameSession.Instance.CurrentEvent = (EventEnum)e;
                reporter.ReportEventScore((EventEnum)e, 10f);
                for (int tier = 1; tier <= 3; ++tier)
                    reporter.ReportEventAchievements(tier);
            }
            reporter.ReportScore(5000f);
            for (int tier = 1; tier <= 3; ++tier)
                reporter.ReportCompetitionAchievement(tier);
            collect();
            // A group reports one tier per call until the service confirms it.
            for (int tier = 1; tier <= 3; ++tier)
            {
                reporter.ReportAchievementTriple();
                reporter.ReportNetworkWin();
                string[] sent = service.Calls.ToArray();
                collect();
                foreach (string call in sent)
                    service.RaiseReported(call.Split(' ')[1]);
            }
            collect();

            CollectionAssert.AreEquivalent(catalogueBoards, boards);
            CollectionAssert.AreEquivalent(catalogueAchievements, achievements);
            Assert.AreEqual(11, boards.Count);
            Assert.AreEqual(39, achievements.Count);
        }

        // The values of the "identifier" keys of a piece of the catalogue, in order.
        static List<string> Identifiers(string json)
        {
            const string key = "\"identifier\"";
            var found = new List<string>();
            for (int at = json.IndexOf(key, System.StringComparison.Ordinal); at >= 0;
                 at = json.IndexOf(key, at + key.Length, System.StringComparison.Ordinal))
            {
                int start = json.IndexOf('"', json.IndexOf(':', at + key.Length)) + 1;
                found.Add(json.Substring(start, json.IndexOf('"', start) - start));
            }
            return found;
        }

        [Test]
        public void WithoutTheServiceScoresOnlyLog()
        {
            service.Available = false;
            service.Calls.Clear();
            Log.Clear();
            reporter.ReportEventScore(EventEnum.Hurdles, 13.2f);
            GameCenterReporter.SendScore(3000f);
            CollectionAssert.IsEmpty(service.Calls);
            CollectionAssert.Contains(Log, "Game service: not available; the score is not reported");
            CollectionAssert.Contains(Log, "Game service: not available; the total is not reported");
            Assert.AreEqual("Game service: Hurdles result 13.2 as 1320", Log[0]);
        }

        [Test]
        public void SignInLoadsTheHeldAchievementsSkippingMalformedOnes()
        {
            CollectionAssert.AreEqual(new[] { "authenticate" }, service.Calls, "woken unsigned, it signs the player in");
            service.Calls.Clear();
            service.RaiseAuthenticated();
            Assert.IsTrue(reporter.achievementsRequested);
            CollectionAssert.AreEqual(new[] { "get achievements" }, service.Calls);
            reporter.bannerPrefab = MakeBannerTemplate();
            Log.Clear();
            service.RaiseLoaded("100m_bronze", "nounderscore", "unknown_gold",
                                "100m_gold", "duel_silver", "a_b_c",
                                "decathlon_bronze");
            GameCenterSupport.AchievmentEvent hundred = reporter.eventAchievements[EventEnum.HundredMetres];
            Assert.IsTrue(hundred.tier1Reported && hundred.tier3Reported, "both tiers of one event held");
            Assert.IsFalse(hundred.tier2Reported);
            Assert.IsTrue(reporter.groupA.tier2Reported);
            Assert.IsTrue(reporter.competitionAchievements.tier1Reported, "entries after the malformed ones count");
            Assert.IsFalse(reporter.groupB.tier1Reported || reporter.eventAchievements[EventEnum.Discus].tier1Reported);
            Assert.AreEqual(3, Log.FindAll(line => line.StartsWith("Game service: skipped the malformed achievement")).Count);
            Assert.AreEqual(0, BannerCount(), "loading shows no banner");

            // Already signed in when a reporter wakes: it asks for the achievements at once.
            service.Calls.Clear();
            Wake();
            CollectionAssert.AreEqual(new[] { "get achievements" }, service.Calls);
        }

        [Test]
        public void ASignInCompletedWhileWakingAsksForTheAchievementsOnce()
        {
            RecordingGameCenterService signsInAtOnce = new RecordingGameCenterService { SignsInAtOnce = true };
            GameCenterService.Current = signsInAtOnce;
            Wake();
            CollectionAssert.AreEqual(new[] { "authenticate", "get achievements" }, signsInAtOnce.Calls);
        }

        [Test]
        public void ATierIsReportedOnEveryCallUntilTheServiceConfirmsIt()
        {
            service.RaiseAuthenticated();
            GameSession.Instance.CurrentEvent = EventEnum.Longjump;
            service.Calls.Clear();
            reporter.ReportEventAchievements(2);
            reporter.ReportEventAchievements(2);
            reporter.ReportEventAchievements(0);
            reporter.ReportEventAchievements(4);
            reporter.ReportCompetitionAchievement(3);
            CollectionAssert.AreEqual(new[] { "achievement longjump_silver 100",
                                              "achievement longjump_silver 100",
                                              "achievement decathlon_gold 100" }, service.Calls);
            service.RaiseReported("longjump_silver");
            service.RaiseReported("decathlon_gold");
            service.Calls.Clear();
            Log.Clear();
            reporter.ReportEventAchievements(2);
            reporter.ReportCompetitionAchievement(3);
            CollectionAssert.IsEmpty(service.Calls, "held tiers only log");
            CollectionAssert.AreEqual(new[] { "Game service: longjump_silver already held",
                                              "Game service: decathlon_gold already held" }, Log);
        }

        [Test]
        public void EachGroupCallReportsProgressTowardsTheFirstTierNotHeld()
        {
            service.RaiseAuthenticated();
            service.RaiseLoaded("duel_bronze", "victory_bronze", "victory_silver",
                                "victory_gold");
            service.Calls.Clear();
            reporter.ReportAchievementTriple();
            reporter.ReportNetworkWin();
            CollectionAssert.AreEqual(new[] { "achievement duel_silver 0.1" }, service.Calls,
                                      "one report, none once every tier is held");
            service.RaiseReported("duel_silver");
            service.Calls.Clear();
            reporter.ReportAchievementTriple();
            CollectionAssert.AreEqual(new[] { "achievement duel_gold 0.05" }, service.Calls);
            service.Calls.Clear();
            reporter.groupA = new GameCenterSupport.AchievmentEvent();
            reporter.ReportAchievementTriple();
            CollectionAssert.AreEqual(new[] { "achievement duel_bronze 0.2" }, service.Calls);
        }

        [Test]
        public void AConfirmedAchievementShowsABannerAndAMalformedOneNothing()
        {
            service.RaiseAuthenticated();
            reporter.bannerPrefab = MakeBannerTemplate();
            service.RaiseReported("100m_gold");
            Object[] banners = Object.FindObjectsOfType(typeof(AchievementBanner));
            Assert.AreEqual(1, banners.Length);
            Assert.AreEqual("Achievement Unlocked\n100 Metres: Gold", ((AchievementBanner)banners[0]).text);
            Assert.IsTrue(reporter.eventAchievements[EventEnum.HundredMetres].tier3Reported);

            // A confirmed lower tier keeps the higher one held.
            service.RaiseReported("100m_bronze");
            Assert.IsTrue(reporter.eventAchievements[EventEnum.HundredMetres].tier3Reported);
            Assert.AreEqual(2, BannerCount());

            Log.Clear();
            service.RaiseReported("nothing_gold");
            service.RaiseReported(null);
            Assert.AreEqual(2, BannerCount(), "no banner for malformed ones");
            Assert.AreEqual(2, Log.FindAll(line => line.StartsWith("Game service: ignored the malformed achievement")).Count);
            service.RaiseFailed("no network");
            CollectionAssert.Contains(Log, "Game service: an achievement report failed: no network");
        }

        [Test]
        public void EveryIdentifierSentNamesItsOwnGroupAndTier()
        {
            service.RaiseAuthenticated();
            List<string> ids = GameCenterReporter.AchievementIds();
            Assert.AreEqual(39, ids.Count);
            foreach (string id in ids)
                Assert.AreEqual(1, id.Split('_').Length - 1, id);
            service.RaiseLoaded(ids.ToArray());
            Assert.IsFalse(Log.Exists(line => line.Contains("malformed")));
            List<GameCenterSupport.AchievmentEvent> records =
                new List<GameCenterSupport.AchievmentEvent>(reporter.eventAchievements.Values) {
                    reporter.competitionAchievements, reporter.groupA, reporter.groupB };
            foreach (GameCenterSupport.AchievmentEvent record in records)
                Assert.IsTrue(record.tier1Reported && record.tier2Reported && record.tier3Reported);
            Assert.AreEqual(11, new HashSet<string>(GameCenterReporter.LeaderboardIds()).Count);
            SceneLocator.Scene = new EngineSceneQuery();
            Assert.AreSame(reporter, SceneLocator.FindGameCenterReporter(), "the scoring finds it");
        }

        [Test]
        public void TheBannerTextNamesTheHighestTierWord()
        {
            ForEachCase(new object[][] {
                new object[] { "gold", "Gold" },
                new object[] { "silverandgold", "Gold" },
                new object[] { "bronze", "Bronze" },
                new object[] { "silver", "Silver" },
                new object[] { "none", "" },
            }, c => Assert.AreEqual("Achievement Unlocked\nTitle: " + c[1], GameCenterReporter.BannerText("Title", (string)c[0])));
        }
    }
}
