// The spin throws' flow, for the discus and the shot put alike: which athlete states end an
// attempt, what the acting device records and sends for it, that the watching device records
// nothing, the link to the peer at the HUD's readiness, and the taps that move the game on.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;

namespace ThrowingEventTests
{
    // A HUD that says it is ready when the test tells it.
    public class HudDouble : IEventHud
    {
        public event System.Action HudReady;
        public void Ready() { HudReady(); }
    }

    public abstract class SpinThrowFlowFixture<TController, TState, TOutcome, TFlow> : GameCoreFixture
        where TController : class, IDisciplineController<TState>
        where TState : struct
        where TOutcome : struct
        where TFlow : SpinThrowFlow<TController, TState>, new()
    {
        protected SpinThrowControllerDouble<TState, TOutcome> m_Controller;
        ThrowScoring m_Results;
        TFlow m_Flow;

        protected abstract SpinThrowControllerDouble<TState, TOutcome> MakeController();
        protected abstract ThrowScoring MakeScoring();
        // The discipline's relay on the peer's link, relaying to the test's controller.
        protected abstract SpinThrowStateMachine MakeMachine(TestPeer peer, IGameFlow flow);
        // The discipline's name on the wire.
        protected abstract string Channel { get; }

        [SetUp]
        public void MakeFlow()
        {
            m_Controller = MakeController();
            m_Results = MakeScoring();
            m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            m_Results.AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt>();
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            Scene.Add(m_Results, SceneLocator.FlowTag);
            m_Flow = new TFlow();
            m_Flow.Start();
            m_Flow.AttemptCount = 2;
        }

        // Two-device play with the relay in the scene, for a new flow: the set-up's lets go.
        void LinkTwoDevices(TestPeer peer)
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            Scene.Add(MakeMachine(peer, m_Flow), SceneLocator.FlowTag);
            m_Flow.OnDestroy();
        }

        [Test]
        public void EndingStatesRecordTheAttemptUnderItsNumber()
        {
            ForEachCase(new object[][]
            {
                // state, outcome, distance, recorded, success
                new object[] { "Landed", "Valid", 18.3f, true, true },
                new object[] { "Landed", "OutOfSector", 16.2f, true, false },
                new object[] { "Dropped", "EarlyLift", 0.0f, true, false },
                new object[] { "NoRelease", "NotLifted", 0.0f, true, false },
                new object[] { "ValidThrow", "Valid", 18.3f, false, false },
                new object[] { "Release", "Valid", 18.3f, false, false },
            }, c =>
            {
                GameSession.Instance.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
                m_Controller.SetOutcome((string)c[1]);
                m_Controller.Distance = (float)c[2];
                m_Controller.SetState((string)c[0]);
                Dictionary<int, ValueSuccessAttempt> table = m_Results.AttemptTables[CurrentPlayerEnum.PlayerTwo];
                Assert.AreEqual((bool)c[3], table.ContainsKey(2));
                Assert.AreEqual(0, m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
                if (!(bool)c[3])
                    return;
                Assert.AreEqual((float)c[2], table[2].Value);
                Assert.AreEqual((bool)c[4], table[2].Success);
            });
        }

        [Test]
        public void OnlyTheActingDeviceRecordsAndSends()
        {
            PeerSessionDouble session = new PeerSessionDouble();
            PeerSession.Current = session;
            LinkTwoDevices(new TestPeer());
            TFlow flow = new TFlow();
            flow.Start();
            flow.AttemptCount = 3;
            flow.SetLocalTurn(false);
            m_Controller.SetState("Dropped");
            Assert.AreEqual(0, m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
            Assert.AreEqual(0, session.Sent.Count);
            flow.SetLocalTurn(true);
            m_Controller.Distance = 38.5f;
            m_Controller.SetOutcome("Valid");
            m_Controller.SetState("Landed");
            Assert.IsTrue(m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne][3].Success);
            CollectionAssert.AreEqual(new[] { Channel + "|Athlete|PlayerMessage|3|True|38.5|PlayerOne" }, session.Texts());
        }

        [Test]
        public void TwoDevicesOpenThePeerLinkWhenTheHudIsReady()
        {
            PeerSession.Current = new PeerSessionDouble();
            TestPeer peer = new TestPeer();
            LinkTwoDevices(peer);
            HudDouble hud = new HudDouble();
            Scene.Add(hud, DisciplineSceneTags.Hud);
            TFlow flow = new TFlow();
            flow.Start();
            peer.OnPeerMessage(Channel + "|Athlete|PlayerState|Spin");
            Assert.AreEqual(0, m_Controller.States.Count, "not linked before the HUD is ready");
            hud.Ready();
            peer.OnPeerMessage(Channel + "|Athlete|PlayerState|Spin");
            CollectionAssert.AreEqual(new[] { "Spin" }, m_Controller.Calls);
        }

        [Test]
        public void InTwoDevicePlayOnlyTheFirstTurnMovesOnWhenTheHudIsReady()
        {
            ForEachCase(new object[][]
            {
                // network turn, state after the HUD is ready
                new object[] { 0, GameState.Welcome },
                new object[] { 1, GameState.Initial },
            }, c =>
            {
                GameSession.Instance.NetworkTurn = (int)c[0];
                PeerSession.Current = new PeerSessionDouble();
                LinkTwoDevices(new TestPeer());
                HudDouble hud = new HudDouble();
                Scene.Add(hud, DisciplineSceneTags.Hud);
                TFlow flow = new TFlow();
                flow.Start();
                hud.Ready();
                Assert.AreEqual((GameState)c[1], flow.CurrentState);
            });
        }

        [Test]
        public void ATapMovesOnOnlyThePresentationTheSetPositionAndTheEndOfAnAttempt()
        {
            ForEachCase(new object[][]
            {
                // state tapped in, state after the tap
                new object[] { GameState.Presentation, GameState.AttemptStart },
                new object[] { GameState.AttemptStart, GameState.AttemptStart },
                new object[] { GameState.GetReady, GameState.InAction },
                new object[] { GameState.InAction, GameState.InAction },
                new object[] { GameState.AttemptOver, GameState.AttemptStart },
            }, c =>
            {
                m_Flow.SetGameState((GameState)c[0]);
                m_Flow.Settling = false;
                m_Flow.RequestAdvance();
                Assert.AreEqual((GameState)c[1], m_Flow.CurrentState);
            });
        }

        [Test]
        public void ATapWithinHalfASecondOfANewStateIsIgnored()
        {
            m_Flow.SetGameState(GameState.Presentation);
            Clock.Frames(14, FrameSeconds);
            m_Flow.RequestAdvance();
            Assert.AreEqual(GameState.Presentation, m_Flow.CurrentState, "0.47 s in");
            Clock.Frames(2, FrameSeconds);
            m_Flow.RequestAdvance();
            Assert.AreEqual(GameState.AttemptStart, m_Flow.CurrentState, "0.53 s in");
        }
    }

    [TestFixture]
    public class DiscusFlowTests : SpinThrowFlowFixture<DiscusEvent.IDiscusController, DiscusEvent.PlayerStateEnum,
                                                        DiscusEvent.ThrowOutcome, DiscusEvent.DiscusFlow>
    {
        protected override SpinThrowControllerDouble<DiscusEvent.PlayerStateEnum, DiscusEvent.ThrowOutcome> MakeController()
        {
            return new DiscusControllerDouble();
        }

        protected override ThrowScoring MakeScoring() { return new DiscusEvent.DiscusScoring(); }
        protected override string Channel { get { return "Discus"; } }

        protected override SpinThrowStateMachine MakeMachine(TestPeer peer, IGameFlow flow)
        {
            TestDiscusStateMachine machine = new TestDiscusStateMachine();
            machine.Attach(peer, flow, null);
            machine.Controller = (DiscusControllerDouble)m_Controller;
            return machine;
        }
    }

    [TestFixture]
    public class ShotputFlowTests : SpinThrowFlowFixture<ShotputEvent.IShotputController, ShotputEvent.PlayerStateEnum,
                                                         ShotputEvent.ThrowOutcome, ShotputEvent.ShotputFlow>
    {
        protected override SpinThrowControllerDouble<ShotputEvent.PlayerStateEnum, ShotputEvent.ThrowOutcome> MakeController()
        {
            return new ShotputControllerDouble();
        }

        protected override ThrowScoring MakeScoring() { return new ShotputEvent.ShotputScoring(); }
        protected override string Channel { get { return "Shotput"; } }

        protected override SpinThrowStateMachine MakeMachine(TestPeer peer, IGameFlow flow)
        {
            TestShotputStateMachine machine = new TestShotputStateMachine();
            machine.Attach(peer, flow, null);
            machine.Controller = (ShotputControllerDouble)m_Controller;
            return machine;
        }

        [Test]
        public void ATaggedObjectWithoutTheRoleFindsNothing()
        {
            Scene.Add(new ThrowFlowDouble(), DisciplineSceneTags.Hud);
            Assert.IsNull(ShotputEvent.ShotputLocator.FindHud());
            Assert.IsNull(ShotputEvent.ShotputLocator.FindAudio());
            Assert.IsNull(ShotputEvent.ShotputLocator.FindRelay());
            Assert.IsNotNull(ShotputEvent.ShotputLocator.FindController());
        }
    }
}
