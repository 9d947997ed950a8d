// Settling, the automatic advances and pausing, over simulated frames of 1/30 s.
using Common.InGame;
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class TimingTests : GameCoreFixture
    {
        [Test]
        public void SettlingLastsHalfASecondOfGameTime()
        {
            PlainFlow flow = PlainFlow.Started(new RelayDouble());
            flow.SetGameState(GameState.Presentation);
            Assert.IsTrue(flow.Settling);
            Clock.Frames(14, FrameSeconds);
            Assert.IsTrue(flow.Settling, "at 0.47 s");
            Clock.Frames(2, FrameSeconds);
            Assert.IsFalse(flow.Settling, "at 0.53 s");
        }

        [Test]
        public void TheFirstSettleRoutineToEndClearsTheFlag()
        {
            PlainFlow flow = PlainFlow.Started(new RelayDouble());
            flow.SetGameState(GameState.Presentation);
            Clock.Frames(9, FrameSeconds);
            flow.SetGameState(GameState.AttemptOver);
            Clock.Frames(7, FrameSeconds);
            Assert.IsFalse(flow.Settling, "the first routine ended, though the second still waits");
            Assert.AreEqual(1, Clock.RunningCount);
        }

        [Test]
        public void WelcomeMovesOnAfterOneFixedStep()
        {
            PlainFlow flow = PlainFlow.Started(new RelayDouble());
            flow.AdvanceGameState();
            Assert.AreEqual(GameState.Welcome, flow.CurrentState);
            // A frame shorter than the fixed step runs none: the flow waits for the step.
            Clock.Frame(0.01);
            Assert.AreEqual(GameState.Welcome, flow.CurrentState);
            Clock.Frame(0.01);
            Assert.AreEqual(1, Clock.FixedStepCount);
            Assert.AreEqual(GameState.Presentation, flow.CurrentState);
        }

        [Test]
        public void AttemptStartMovesOnAtTheNextFrame()
        {
            PlainFlow flow = PlainFlow.Started(new RelayDouble());
            flow.SetGameState(GameState.Presentation);
            flow.AdvanceGameState();
            Assert.AreEqual(GameState.AttemptStart, flow.CurrentState);
            Clock.Frame(FrameSeconds);
            Assert.AreEqual(GameState.GetReady, flow.CurrentState);
            Assert.AreEqual(1, flow.AttemptCount);
        }

        [Test]
        public void ADeviceWithoutTheTurnWaitsForThePeer()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            RelayDouble relay = new RelayDouble();
            PlainFlow flow = PlainFlow.Started(relay);
            relay.Flow = flow;
            flow.SetLocalTurn(false);
            flow.AdvanceGameState();
            Clock.Frames(30, FrameSeconds);
            Assert.AreEqual(GameState.Welcome, flow.CurrentState);
            relay.OnPeerGameState("Presentation");
            Assert.AreEqual(GameState.Presentation, flow.CurrentState);
        }

        [Test]
        public void RequestsWaitForSettlingAndTheTurn()
        {
            PlainFlow flow = PlainFlow.Started(new RelayDouble());
            flow.SetGameState(GameState.Presentation);
            flow.RequestAdvance();
            Assert.AreEqual(GameState.Presentation, flow.CurrentState, "while settling");
            Clock.Frames(16, FrameSeconds);
            flow.RequestAdvance();
            Assert.AreEqual(GameState.AttemptStart, flow.CurrentState);
        }

        [Test]
        public void PausingRaisesOnceAndStopsTheFrameWork()
        {
            CountingBehaviour behaviour = new CountingBehaviour();
            behaviour.Update();
            behaviour.SetPaused(true);
            behaviour.SetPaused(true);
            behaviour.Update();
            behaviour.Update();
            Assert.AreEqual(1, behaviour.Updates);
            CollectionAssert.AreEqual(new[] { true }, behaviour.PauseEvents);
            behaviour.SetPaused(false);
            behaviour.Update();
            Assert.AreEqual(2, behaviour.Updates);
            CollectionAssert.AreEqual(new[] { true, false }, behaviour.PauseEvents);
        }

        [Test]
        public void TheFlowPausesEveryGameBehaviourOfTheScene()
        {
            PlainFlow flow = PlainFlow.Started(new RelayDouble());
            CountingBehaviour first = new CountingBehaviour();
            CountingBehaviour second = new CountingBehaviour();
            Scene.Add(flow);
            Scene.Add(first);
            Scene.Add(second);
            flow.SetPaused(true);
            Assert.IsTrue(flow.Paused);
            Assert.IsTrue(first.Paused && second.Paused);
            Assert.AreEqual(GameState.Initial, flow.CurrentState, "pausing changes no state");
            flow.SetPaused(false);
            Assert.IsFalse(first.Paused || second.Paused || flow.Paused);
        }
    }
}
