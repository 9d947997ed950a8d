// The game-service reporter over the bindings' service, off the service's platform: the binding
// answers that there is no service, and the manager's messages still reach the reporter.
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace FrontendTests
{
    [TestFixture]
    public class BindingGameCenterServiceTests : GameCoreFixture
    {
        GameObject reporterObject;
        GameObject managerObject;

        [TearDown]
        public void DestroyObjects()
        {
            // The reporter first: it leaves the manager's events.
            if (reporterObject)
                Object.DestroyImmediate(reporterObject);
            if (managerObject)
                Object.DestroyImmediate(managerObject);
            GameCenterService.Current = null;
            GameServicePlatform.Read = null;
        }

        [Test]
        public void TheManagersAnswersReachTheReporterThroughTheDefaultService()
        {
            // A platform without the service (the player's own platform has the local one).
            GameServicePlatform.Read = () => 0;
            GameCenterService.Current = null;
            Assert.IsInstanceOf<BindingGameCenterService>(GameCenterService.Current);
            Assert.IsFalse(GameCenterService.Current.IsAvailable, "not the service's platform");
            reporterObject = new GameObject("Reporter");
            GameCenterReporter reporter = (GameCenterReporter)reporterObject.AddComponent(typeof(GameCenterReporter));
            managerObject = new GameObject("Manager");
            GameCenterManager manager = (GameCenterManager)managerObject.AddComponent(typeof(GameCenterManager));
            Log.Clear();
            reporter.ReportEventScore(EventEnum.HundredMetres, 10.534f);
            CollectionAssert.Contains(Log, "Game service: not available; the score is not reported");

            manager.playerDidAuthenticate("");
            Assert.IsTrue(reporter.achievementsRequested);
            manager.achievementsDidLoad("[{\"identifier\":\"duel_bronze\",\"hidden\":false,\"completed\":true," +
                                        "\"percentComplete\":100,\"lastReportedDate\":0}]");
            Assert.IsTrue(reporter.groupA.tier1Reported);
            manager.reportAchievementDidFinish("400m_silver");
            Assert.IsTrue(reporter.eventAchievements[EventEnum.FourHundred].tier2Reported);
            manager.reportAchievementDidFail("offline");
            CollectionAssert.Contains(Log, "Game service: an achievement report failed: offline");

            // A reporter gone hears nothing more.
            Object.DestroyImmediate(reporterObject);
            Log.Clear();
            manager.reportAchievementDidFail("later");
            CollectionAssert.IsEmpty(Log);
        }
    }
}
