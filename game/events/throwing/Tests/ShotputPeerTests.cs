// The shot put's peer link: the spin throws' link tests on the shot put's channel, a whole put
// relayed and replayed on a watching controller, and the drop signal on a real controller.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using ShotputEvent;

namespace ThrowingEventTests
{
    public class TestShotputStateMachine : ShotputStateMachine
    {
        public void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = interpolation;
        }

        protected override float LevelTime() { return 3.5f; }
    }

    [TestFixture]
    public class ShotputPeerTests : SpinThrowPeerFixture<PlayerStateEnum, ThrowOutcome>
    {
        protected override SpinThrowStateMachine MakeMachine(TestPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            TestShotputStateMachine machine = new TestShotputStateMachine();
            machine.Attach(peer, flow, interpolation);
            return machine;
        }

        protected override SpinThrowControllerDouble<PlayerStateEnum, ThrowOutcome> MakeControllerDouble()
        {
            return new ShotputControllerDouble();
        }

        protected override void Control(SpinThrowStateMachine machine, SpinThrowControllerDouble<PlayerStateEnum, ThrowOutcome> controller)
        {
            ((ShotputStateMachine)machine).Controller = (ShotputControllerDouble)controller;
        }

        protected override ThrowScoring MakeScoring() { return new ShotputScoring(); }
        protected override string Channel { get { return "Shotput"; } }

        ShotputStateMachine Machine { get { return (ShotputStateMachine)m_Machine; } }

        TestShotputController Controller(ThrowFlowDouble flow, SpinInputDouble input, ShotputStateMachine machine)
        {
            TestShotputController controller = new TestShotputController();
            controller.Start();
            controller.Flow = flow;
            flow.GameStateChanged += controller.OnGameStateChanged;
            controller.Input = input;
            controller.StateMachine = machine;
            return controller;
        }

        [Test]
        public void APutIsReplayedOnTheWatchingDevice()
        {
            SpinInputDouble input = new SpinInputDouble();
            TestShotputController acting = Controller(m_Flow, input, Machine);
            Clock.AddUpdate(acting.Update);
            m_Flow.Raise(GameState.AttemptStart);
            m_Flow.Raise(GameState.InAction);
            acting.SetState(PlayerStateEnum.Spin);
            input.FingerAngle = 90.0f;
            input.SetPhase(SpinInputPhase.Turn4);
            while (input.Phase != SpinInputPhase.ReleaseWindow)
                Clock.Frame(FrameSeconds);
            input.ReleaseX = 512.0f;
            input.ReleaseY = 600.0f;
            acting.SetOutcome(ThrowOutcome.Lifted);
            acting.SetState(PlayerStateEnum.Release);
            while (!acting.Thrown)
                Clock.Frame(FrameSeconds);
            acting.Last.Land(new Vector3(0.0f, 0.0f, 18.0f));
            while (acting.State != PlayerStateEnum.AttemptDone)
                Clock.Frame(FrameSeconds);
            // The flow's result, as it sends it at the landing.
            m_Machine.SendPlayerMessage(1, true, acting.Distance, CurrentPlayerEnum.PlayerOne);
            List<string> sent = m_Session.Texts();
            List<string> reliable = sent.FindAll(t => !t.Contains("|AthleteState|"));
            CollectionAssert.AreEqual(new[]
            {
                "Shotput|Athlete|PlayerState|Ready", "Shotput|Athlete|PlayerState|Spin", "Shotput|Athlete|PlayerState|Release",
            }, reliable.GetRange(0, 3));
            StringAssert.StartsWith("Shotput|Athlete|Signal|False|0|", reliable[3]);
            CollectionAssert.AreEqual(new[]
            {
                "Shotput|Athlete|PlayerState|Flight", "Shotput|Athlete|PlayerState|Landed",
                "Shotput|Athlete|PlayerState|ValidThrow", "Shotput|Athlete|PlayerState|AttemptDone",
                "Shotput|Athlete|PlayerMessage|1|True|18|PlayerOne",
            }, reliable.GetRange(4, 5));

            ThrowFlowDouble otherFlow = new ThrowFlowDouble { LocalTurn = false };
            TestPeer otherPeer = new TestPeer();
            TestShotputStateMachine other = new TestShotputStateMachine();
            other.Attach(otherPeer, otherFlow, new NetworkInterpolationBase());
            TestShotputController watching = Controller(otherFlow, new SpinInputDouble(), other);
            other.Controller = watching;
            ShotputScoring results = new ShotputScoring();
            results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            other.Results = results;
            other.SetPeerSessionActive(true);
            List<PlayerStateEnum> states = new List<PlayerStateEnum>();
            watching.StateChanged += states.Add;
            otherFlow.Raise(GameState.AttemptStart);
            otherFlow.Raise(GameState.InAction);
            int before = m_Session.Sent.Count;
            foreach (string text in sent)
                otherPeer.OnPeerMessage(text);
            Assert.AreEqual(before, m_Session.Sent.Count, "the watching device sends nothing");
            CollectionAssert.AreEqual(new[]
            {
                PlayerStateEnum.Ready, PlayerStateEnum.Spin, PlayerStateEnum.Release, PlayerStateEnum.Flight,
                PlayerStateEnum.Landed, PlayerStateEnum.ValidThrow, PlayerStateEnum.AttemptDone,
            }, states);
            Assert.AreEqual(1, watching.Made, "its own shot");
            Assert.AreEqual(acting.Last.Force, watching.Last.Force);
            Assert.AreEqual(18.0f, results.AttemptTables[CurrentPlayerEnum.PlayerOne][1].Value);
            Assert.AreEqual("18.00 m", watching.ResultText);
            Assert.AreEqual(0, otherFlow.Advances);
        }

        [Test]
        public void ADropSignalMarksTheEarlyLiftAndDropsNeverPuts()
        {
            ThrowFlowDouble watchingFlow = new ThrowFlowDouble { LocalTurn = false };
            TestShotputController watching = Controller(watchingFlow, new SpinInputDouble(), Machine);
            Machine.Controller = watching;
            m_Peer.OnPeerMessage("Shotput|Athlete|Signal|True|0|212.5");
            Assert.AreEqual(ThrowOutcome.EarlyLift, watching.Outcome);
            Assert.AreEqual(1, watching.Made);
            Assert.AreEqual(new Vector3(-3.0f, 0.0f, 10.0f) * (0.3f * 212.5f), watching.Last.Force);
            Assert.AreEqual(string.Empty, watching.ResultText, "a drop is never a put");
        }
    }
}
