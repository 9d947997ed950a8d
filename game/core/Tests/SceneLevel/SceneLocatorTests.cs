// The game core's engine look-ups over a built level (run with orvik-managed-tests --data): the
// flow-tagged object with its flow and results, a reporter behaviour, game behaviours paused at
// once, and a relay that passes a message up by an object's name.
using NUnit.Framework;
using OrvikEngine;
using SceneFixture;

namespace GameCoreSceneTests
{
    [TestFixture]
    public class SceneLocatorTests
    {
        [Test]
        public void FindsTheFlowResultsAndReporter()
        {
            IGameFlow flow = SceneLocator.FindGameFlow();
            Assert.IsInstanceOf<SceneFlow>(flow);
            Assert.AreEqual("Flow", ((SceneFlow)flow).gameObject.name);
            Assert.IsInstanceOf<SceneRecords>(SceneLocator.FindEventResults());
            Assert.IsInstanceOf<SceneReporter>(SceneLocator.FindGameCenterReporter());
        }

        [Test]
        public void MissingTagsAndComponentsFindNothing()
        {
            EngineSceneQuery scene = new EngineSceneQuery();
            Assert.IsNull(scene.FindComponentWithTag(SceneLocator.FlythroughTag, typeof(IGameFlow)));
            Assert.IsNull(scene.FindComponentWithTag(SceneLocator.FlowTag, typeof(IGameCenterReporter)));
            Assert.IsNull(scene.FindComponentWithTag("NoSuchTag", typeof(IGameFlow)));
        }

        [Test]
        public void PausingReachesEveryGameBehaviour()
        {
            GameBehaviour[] behaviours = SceneLocator.FindGameBehaviours();
            Assert.AreEqual(4, behaviours.Length, "flow, results, the idle behaviour and the flythroughs");
            SceneFlow flow = (SceneFlow)SceneLocator.FindGameFlow();
            flow.SetPaused(true);
            foreach (GameBehaviour behaviour in behaviours)
                Assert.IsTrue(behaviour.Paused, behaviour.GetType().Name);
            flow.SetPaused(false);
            foreach (GameBehaviour behaviour in behaviours)
                Assert.IsFalse(behaviour.Paused, behaviour.GetType().Name);
        }

        [Test]
        public void RelayPassesTheNamedObjectsMessageUp()
        {
            MessageCatcher.Received.Clear();
            NameMessageRelay relay = (NameMessageRelay)GameObject.Find("Foot").GetComponent(typeof(NameMessageRelay));
            relay.Relay(GameObject.Find("TakeOffMarker"));
            relay.Relay(GameObject.Find("Athlete"));
            CollectionAssert.AreEqual(new[] { "OnTakeOff" }, MessageCatcher.Received);
        }
    }
}
