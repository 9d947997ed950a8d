// The reporter over the local game service in this process, with the built Data's catalogue and
// banner prefab: a 100 m result is stored on its board, and a tier-1 achievement shows the banner
// once the service confirms it, not before.
using System;
using System.Collections.Generic;
using System.IO;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace FrontendTests
{
    [TestFixture]
    public class LocalServiceReporterTests : GameCoreFixture
    {
        string folder;
        readonly List<GameObject> made = new List<GameObject>();
        List<GameCenterScore> scores;

        void OnScores(List<GameCenterScore> loaded) { scores = loaded; }

        static void Answer()
        {
            OrvikTestSupport.GameService.Pump();
            OrvikTestSupport.GameService.DeliverMessages();
        }

        [SetUp]
        public void StartService()
        {
            folder = Path.Combine(Path.GetTempPath(), "orvik-reporter-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            GameServicePlatform.Read = () => GameServicePlatform.kServicePlatform;
            OrvikTestSupport.GameService.Configure("Tester", Path.Combine(folder, "store.sqlite"),
                                                   Path.Combine(Application.dataPath, "GameService.json"));
            GameCenterService.Current = null;
            GameObject manager = new GameObject("Service");
            made.Add(manager);
            manager.AddComponent(typeof(GameCenterManager));
            GameCenterManager.scoresLoaded += OnScores;
        }

        [TearDown]
        public void StopService()
        {
            GameCenterManager.scoresLoaded -= OnScores;
            foreach (Object banner in Object.FindObjectsOfType(typeof(AchievementBanner)))
                Object.DestroyImmediate(((AchievementBanner)banner).gameObject);
            // The reporter first: it leaves the manager's events.
            for (int i = made.Count - 1; i >= 0; --i)
            {
                if (made[i])
                    Object.DestroyImmediate(made[i]);
            }
            made.Clear();
            OrvikTestSupport.GameService.Configure("", "", "");
            GameServicePlatform.Read = null;
            GameCenterService.Current = null;
            Directory.Delete(folder, true);
        }

        [Test]
        public void AResultIsStoredOnItsBoardAndAConfirmedTierShowsTheBanner()
        {
            GameObject holder = new GameObject("GameCenterReporter");
            made.Add(holder);
            GameCenterReporter reporter = (GameCenterReporter)holder.AddComponent(typeof(GameCenterReporter));
            Assert.IsNotNull(reporter.bannerPrefab, "the built Data's banner prefab");
            Answer(); // signed in
            Answer(); // the held achievements: none
            Assert.IsTrue(reporter.achievementsRequested);

            reporter.ReportEventScore(EventEnum.HundredMetres, 10.534f);
            Answer();
            GameCenterBinding.retrieveScoresForCategory(false, 2, 1, 10, "100m");
            Answer();
            Assert.IsNotNull(scores, string.Join("\n", Log.ToArray()));
            Assert.AreEqual(1, scores.Count);
            Assert.AreEqual(1053, scores[0].value);
            Assert.AreEqual(1, scores[0].rank);

            GameSession.Instance.CurrentEvent = EventEnum.HundredMetres;
            reporter.ReportEventAchievements(1);
            Assert.AreEqual(0, Object.FindObjectsOfType(typeof(AchievementBanner)).Length, "not before it is confirmed");
            Answer();
            Assert.IsTrue(reporter.eventAchievements[EventEnum.HundredMetres].tier1Reported, string.Join("\n", Log.ToArray()));
            Object[] banners = Object.FindObjectsOfType(typeof(AchievementBanner));
            Assert.AreEqual(1, banners.Length);
            StringAssert.EndsWith("Bronze", ((AchievementBanner)banners[0]).text);
            Assert.IsNotNull(((AchievementBanner)banners[0]).skin, "the prefab's skin");
        }
    }
}
