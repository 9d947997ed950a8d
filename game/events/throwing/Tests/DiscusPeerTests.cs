// The discus's peer link: the spin throws' link tests on the discus's channel, and what the acting
// device sends, in order, for a whole attempt and the watching device's replay of it.
using System.Collections.Generic;
using Common.InGame;
using DiscusEvent;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;

namespace ThrowingEventTests
{
    public class TestDiscusStateMachine : DiscusStateMachine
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
    public class DiscusPeerTests : SpinThrowPeerFixture<PlayerStateEnum, ThrowOutcome>
    {
        protected override SpinThrowStateMachine MakeMachine(TestPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            TestDiscusStateMachine machine = new TestDiscusStateMachine();
            machine.Attach(peer, flow, interpolation);
            return machine;
        }

        protected override SpinThrowControllerDouble<PlayerStateEnum, ThrowOutcome> MakeControllerDouble()
        {
            return new DiscusControllerDouble();
        }

        protected override void Control(SpinThrowStateMachine machine, SpinThrowControllerDouble<PlayerStateEnum, ThrowOutcome> controller)
        {
            ((DiscusStateMachine)machine).Controller = (DiscusControllerDouble)controller;
        }

        protected override ThrowScoring MakeScoring() { return new DiscusScoring(); }
        protected override string Channel { get { return "Discus"; } }

        // An acting controller relaying through this machine.
        TestDiscusController ActingController(ThrowFlowDouble flow, SpinInputDouble input)
        {
            TestDiscusController controller = new TestDiscusController();
            controller.Start();
            controller.Flow = flow;
            flow.GameStateChanged += controller.OnGameStateChanged;
            controller.Input = input;
            return controller;
        }

        [Test]
        public void AnAttemptIsReplayedOnTheWatchingDevice()
        {
            AthleteModifiers.Instance.Reset(0);
            SpinInputDouble input = new SpinInputDouble();
            TestDiscusController acting = ActingController(m_Flow, input);
            acting.StateMachine = (DiscusStateMachine)m_Machine;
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
            acting.SetState(PlayerStateEnum.Release);
            while (!acting.Thrown)
                Clock.Frame(FrameSeconds);
            acting.Last.Land(new Vector3(0.0f, 0.0f, 45.0f));
            while (acting.State != PlayerStateEnum.AttemptDone)
                Clock.Frame(FrameSeconds);

            List<string> sent = m_Session.Texts();
            List<string> reliable = new List<string>();
            foreach (string text in sent)
            {
                if (!text.Contains("|AthleteState|"))
                    reliable.Add(text);
            }
            Assert.AreEqual(8, reliable.Count, sent.Count + ": " + string.Join("\n", sent.ToArray()));
            CollectionAssert.AreEqual(new[]
            {
                "Discus|Athlete|PlayerState|Ready", "Discus|Athlete|PlayerState|Spin", "Discus|Athlete|PlayerState|Release",
            }, reliable.GetRange(0, 3));
            StringAssert.StartsWith("Discus|Athlete|Signal|False|0|", reliable[3]);
            CollectionAssert.AreEqual(new[]
            {
                "Discus|Athlete|PlayerState|Flight", "Discus|Athlete|PlayerState|Landed",
                "Discus|Athlete|PlayerState|ValidThrow", "Discus|Athlete|PlayerState|AttemptDone",
            }, reliable.GetRange(4, 4));
            Assert.IsTrue(sent.Exists(t => t.StartsWith("Discus|Athlete|AthleteState|3|")), "the release's progress");

            // The other device: its own controller, flow and link, fed the same texts.
            ThrowFlowDouble otherFlow = new ThrowFlowDouble { LocalTurn = false };
            TestDiscusController watching = ActingController(otherFlow, new SpinInputDouble());
            TestPeer otherPeer = new TestPeer();
            TestDiscusStateMachine other = new TestDiscusStateMachine();
            other.Attach(otherPeer, otherFlow, new NetworkInterpolationBase());
            other.Controller = watching;
            other.SetPeerSessionActive(true);
            watching.StateMachine = other;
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
            Assert.AreEqual(1, watching.Made.Count, "its own discus");
            Assert.AreEqual(acting.Last.Force, watching.Last.Force);
            Assert.AreEqual(0, otherFlow.Advances, "the acting device advances the flow");
        }
    }
}
