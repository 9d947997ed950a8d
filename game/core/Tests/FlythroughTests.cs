// The flythrough manager over a flow in the scene: which flythrough runs in which state, what
// the event camera is told, and pausing.
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace GameCoreTests
{
    [TestFixture]
    public class FlythroughTests : GameCoreFixture
    {
        BareFlow flow;
        FlythroughDouble presentation;
        FlythroughDouble getReady;
        TableFlythroughs manager;
        List<Transform> told;
        readonly MadeObjects made = new MadeObjects();

        [SetUp]
        public void StartManager()
        {
            flow = new BareFlow();
            Scene.Add(flow, SceneLocator.FlowTag);
            presentation = new FlythroughDouble(made.Make("PresentationCamera"));
            getReady = new FlythroughDouble(made.Make("GetReadyCamera"));
            manager = new TableFlythroughs(new Dictionary<GameState, IFlythroughController> {
                { GameState.Presentation, presentation }, { GameState.GetReady, getReady } });
            Scene.Add(manager, SceneLocator.FlythroughTag);
            manager.Start();
            told = new List<Transform>();
            manager.ActiveCameraChanged += told.Add;
        }

        [TearDown]
        public void DestroyMade()
        {
            made.DestroyAll();
        }

        [Test]
        public void TheLocatorFindsTheManagerByItsTag()
        {
            Assert.AreSame(manager, SceneLocator.FindFlythroughManager());
            Assert.AreSame(flow, manager.Flow);
            Assert.AreEqual(2, manager.Flythroughs.Count);
        }

        [Test]
        public void EachStateStartsItsOwnFlythroughFromThePathsStart()
        {
            flow.SetGameState(GameState.Presentation);
            Assert.AreEqual(1, presentation.Resets);
            Assert.IsFalse(presentation.finished);
            Assert.AreSame(presentation.transform, manager.ActiveCamera);
            Assert.AreEqual(GameState.Presentation, manager.LastState);

            flow.SetGameState(GameState.GetReady);
            Assert.IsTrue(presentation.finished, "the presentation halts where it is");
            Assert.AreEqual(1, presentation.Resets);
            Assert.AreEqual(1, getReady.Resets);
            Assert.IsFalse(getReady.finished);
            Assert.AreSame(getReady.transform, manager.ActiveCamera);
            CollectionAssert.AreEqual(new[] { presentation.transform, getReady.transform }, told);
        }

        [Test]
        public void StatesWithoutAFlythroughLeaveTheCameraToItsOwnPlacement()
        {
            flow.SetGameState(GameState.GetReady);
            flow.SetGameState(GameState.InAction);
            Assert.IsTrue(getReady.finished);
            Assert.IsNull(manager.ActiveCamera);
            Assert.AreEqual(GameState.GetReady, manager.LastState, "kept, so the next change halts it again");
            flow.SetGameState(GameState.AttemptOver);
            CollectionAssert.AreEqual(new[] { getReady.transform, null }, told, "null told once");

            // Back to a state with a flythrough: it restarts from its path's start.
            flow.SetGameState(GameState.GetReady);
            Assert.AreEqual(2, getReady.Resets);
            Assert.IsFalse(getReady.finished);
            Assert.AreEqual(3, told.Count);
        }

        [Test]
        public void PausingHaltsTheCurrentFlythroughAndResumingLetsItGoOn()
        {
            flow.SetGameState(GameState.Presentation);
            flow.SetPaused(true);
            Assert.IsTrue(manager.Paused);
            Assert.IsTrue(presentation.finished);
            flow.SetPaused(false);
            Assert.IsFalse(presentation.finished);
            Assert.AreEqual(1, presentation.Resets, "continues where it stopped");
            Assert.IsTrue(getReady.finished, "other flythroughs stay halted");

            // A pause in a state without a flythrough touches none.
            flow.SetGameState(GameState.InAction);
            flow.SetPaused(true);
            flow.SetPaused(false);
            Assert.IsTrue(presentation.finished);
            Assert.IsTrue(getReady.finished);
        }

        [Test]
        public void ADestroyedCameraCountsAsNone()
        {
            flow.SetGameState(GameState.Presentation);
            Object.DestroyImmediate(presentation.transform.gameObject);
            manager.SetActiveFlythrough(null);
            Assert.AreEqual(1, told.Count, "no change from a destroyed camera to none");
            Assert.IsNull(manager.ActiveCamera);
        }

        [Test]
        public void WithoutAFlowTheManagerStartsAndPausesQuietly()
        {
            SceneLocator.Scene = new SceneDouble();
            TableFlythroughs alone = new TableFlythroughs(new Dictionary<GameState, IFlythroughController> {
                { GameState.Presentation, presentation } });
            alone.Start();
            Assert.IsNull(alone.Flow);
            alone.SetPaused(true);
            CollectionAssert.Contains(Log, "Flythroughs: no game flow in the scene; the cameras stay where they are");
        }
    }
}
