// The discus's flow: which athlete states end an attempt, what the acting device records and
// sends for it, and that the watching device records nothing.
using System.Collections.Generic;
using Common.InGame;
using DiscusEvent;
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

    [TestFixture]
    public class DiscusFlowTests : GameCoreFixture
    {
        DiscusControllerDouble m_Controller;
        DiscusScoring m_Results;
        DiscusFlow m_Flow;

        [SetUp]
        public void MakeFlow()
        {
            m_Controller = new DiscusControllerDouble();
            m_Results = new DiscusScoring();
            m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            m_Results.AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt>();
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            Scene.Add(m_Results, SceneLocator.FlowTag);
            m_Flow = new DiscusFlow();
            m_Flow.Start();
            m_Flow.AttemptCount = 2;
        }

        [Test]
        public void EndingStatesRecordTheAttemptUnderItsNumber()
        {
            ForEachCase(new object[][]
            {
                // state, outcome, distance, recorded, success
                new object[] { PlayerStateEnum.Landed, ThrowOutcome.Valid, 52.3f, true, true },
                new object[] { PlayerStateEnum.Landed, ThrowOutcome.OutOfSector, 41.2f, true, false },
                new object[] { PlayerStateEnum.Dropped, ThrowOutcome.EarlyLift, 0.0f, true, false },
                new object[] { PlayerStateEnum.NoRelease, ThrowOutcome.NotLifted, 0.0f, true, false },
                new object[] { PlayerStateEnum.ValidThrow, ThrowOutcome.Valid, 52.3f, false, false },
                new object[] { PlayerStateEnum.Release, ThrowOutcome.Valid, 52.3f, false, false },
            }, c =>
            {
                GameSession.Instance.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
                m_Controller.Outcome = (ThrowOutcome)c[1];
                m_Controller.Distance = (float)c[2];
                m_Controller.SetState((PlayerStateEnum)c[0]);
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
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            PeerSessionDouble session = new PeerSessionDouble();
            PeerSession.Current = session;
            TestDiscusStateMachine machine = new TestDiscusStateMachine();
            machine.Attach(new TestPeer(), m_Flow, null);
            Scene.Add(machine, SceneLocator.FlowTag);
            DiscusFlow flow = new DiscusFlow();
            flow.Start();
            flow.AttemptCount = 3;
            m_Flow.OnDestroy();
            flow.SetLocalTurn(false);
            m_Controller.SetState(PlayerStateEnum.Dropped);
            Assert.AreEqual(0, m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
            Assert.AreEqual(0, session.Sent.Count);
            flow.SetLocalTurn(true);
            m_Controller.Distance = 38.5f;
            m_Controller.Outcome = ThrowOutcome.Valid;
            m_Controller.SetState(PlayerStateEnum.Landed);
            Assert.IsTrue(m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne][3].Success);
            CollectionAssert.AreEqual(new[] { "Discus|Athlete|PlayerMessage|3|True|38.5|PlayerOne" }, session.Texts());
        }

        [Test]
        public void TwoDevicesOpenThePeerLinkWhenTheHudIsReady()
        {
            GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
            PeerSession.Current = new PeerSessionDouble();
            TestPeer peer = new TestPeer();
            TestDiscusStateMachine machine = new TestDiscusStateMachine();
            machine.Attach(peer, m_Flow, null);
            machine.Controller = m_Controller;
            HudDouble hud = new HudDouble();
            Scene.Add(machine, SceneLocator.FlowTag);
            Scene.Add(hud, DisciplineSceneTags.Hud);
            m_Flow.OnDestroy();
            DiscusFlow flow = new DiscusFlow();
            flow.Start();
            peer.OnPeerMessage("Discus|Athlete|PlayerState|Spin");
            Assert.AreEqual(0, m_Controller.States.Count, "not linked before the HUD is ready");
            hud.Ready();
            peer.OnPeerMessage("Discus|Athlete|PlayerState|Spin");
            CollectionAssert.AreEqual(new[] { PlayerStateEnum.Spin }, m_Controller.States);
        }
    }
}
