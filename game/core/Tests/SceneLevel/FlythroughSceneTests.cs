// The flythrough scene of the built level: two controllers under the parent names beside their
// paths and one under another parent, with the values the level gives them, run by the tagged
// manager as the flow's state changes.
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using SceneFixture;

namespace GameCoreSceneTests
{
    [TestFixture]
    public class FlythroughSceneTests
    {
        static FlythoughController Controller(string objectName)
        {
            return (FlythoughController)GameObject.Find(objectName).GetComponent(typeof(FlythoughController));
        }

        [Test]
        public void TheLevelsFlythroughsKeepTheirValuesAndRunByTheirParentsNames()
        {
            FlythoughController presentation = Controller("PresentationCamera");
            FlythoughController set = Controller("SetCamera");
            Assert.AreEqual(8f, presentation.duration);
            Assert.IsFalse(presentation.loop);
            Assert.AreEqual(6f, presentation.limit);
            Assert.AreEqual(10f, set.duration, "unset values keep their defaults");
            Assert.IsTrue(set.loop);
            Assert.IsTrue(presentation.finished && set.finished);

            SceneFlythroughs manager = (SceneFlythroughs)SceneLocator.FindFlythroughManager();
            IGameFlow flow = SceneLocator.FindGameFlow();
            if (manager.Flow == null)
                manager.Start();
            Assert.AreEqual(2, manager.Flythroughs.Count, "the other parent's controller is left out");
            Assert.AreSame(presentation, manager.Flythroughs[GameState.Presentation]);
            Assert.AreSame(set, manager.Flythroughs[GameState.GetReady]);

            manager.OnGameStateChanged(GameState.Presentation);
            Assert.IsFalse(presentation.finished);
            manager.OnGameStateChanged(GameState.GetReady);
            Assert.IsTrue(presentation.finished, "the presentation halts");
            Assert.IsFalse(set.finished);
            Assert.AreEqual(0f, Vector3.Distance(set.path.PointAt(0f), set.transform.position), 1e-4f,
                            "the set flythrough restarts at its path's start");
            Assert.AreEqual(new Vector3(50f, 1f, 0f).ToString(), set.transform.position.ToString());
            Assert.AreSame(set.transform, manager.ActiveCamera);
            Assert.AreEqual("PresentationPath", presentation.path.name, "each finds the path beside it");
            Assert.AreEqual("SetPath", set.path.name);
            Assert.IsNotNull(flow);
            manager.OnGameStateChanged(GameState.InAction);
        }
    }
}
