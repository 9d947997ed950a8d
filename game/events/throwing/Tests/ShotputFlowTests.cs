// The shot put's flow: which athlete states end an attempt, what the acting device records and
// sends for it, and that the watching device records nothing.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using ShotputEvent;

namespace ThrowingEventTests
{
    // A shot put controller that stores what it is told and raises its state changes.
    public class ShotputAttemptDouble : ShotputControllerDouble, IShotputAttempt
    {
        public float Distance { get; set; }
        public Transform AthleteTransform { get { return null; } }
        public Transform MarkerTransform { get { return null; } }
        public Transform FocusTransform { get { return null; } }
        public Vector3 ReleasePosition { get { return Vector3.Zero; } }
        public bool Thrown { get { return false; } }
        public void SetDistance(float distance) { Distance = distance; }
        public string ResultText { get { return string.Empty; } }
        public float Progress { get { return 0.0f; } }
        public ValueSuccessAttempt AttemptResult() { return new ValueSuccessAttempt(Distance, Outcome == ThrowOutcome.Valid); }
        public void Release(float angle, float power) { Calls.Add("Release"); }
        public void Drop(float power) { Calls.Add("Drop"); }
    }

    [TestFixture]
    public class ShotputFlowTests : GameCoreFixture
    {
        ShotputAttemptDouble m_Controller;
        ShotputScoring m_Results;
        ShotputFlow m_Flow;

        [SetUp]
        public void MakeFlow()
        {
            m_Controller = new ShotputAttemptDouble();
            m_Results = new ShotputScoring();
            m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne] = new Dictionary<int, ValueSuccessAttempt>();
            m_Results.AttemptTables[CurrentPlayerEnum.PlayerTwo] = new Dictionary<int, ValueSuccessAttempt>();
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            Scene.Add(m_Results, SceneLocator.FlowTag);
            m_Flow = new ShotputFlow();
            m_Flow.Start();
            m_Flow.AttemptCount = 2;
        }

        [Test]
        public void EndingStatesRecordTheAttemptUnderItsNumber()
        {
            ForEachCase(new object[][]
            {
                // state, outcome, distance, recorded, success
                new object[] { PlayerStateEnum.Landed, ThrowOutcome.Valid, 18.3f, true, true },
                new object[] { PlayerStateEnum.Landed, ThrowOutcome.OutOfSector, 16.2f, true, false },
                new object[] { PlayerStateEnum.Dropped, ThrowOutcome.EarlyLift, 0.0f, true, false },
                new object[] { PlayerStateEnum.NoRelease, ThrowOutcome.NotLifted, 0.0f, true, false },
                new object[] { PlayerStateEnum.ValidThrow, ThrowOutcome.Valid, 18.3f, false, false },
                new object[] { PlayerStateEnum.Release, ThrowOutcome.Lifted, 0.0f, false, false },
            }, c =>
            {
                GameSession.Instance.CurrentPlayer = CurrentPlayerEnum.PlayerTwo;
                m_Controller.SetOutcome((ThrowOutcome)c[1]);
                m_Controller.Distance = (float)c[2];
                m_Controller.SetState((PlayerStateEnum)c[0]);
                Dictionary<int, ValueSuccessAttempt> table = m_Results.AttemptTables[CurrentPlayerEnum.PlayerTwo];
                Assert.AreEqual((bool)c[3], table.ContainsKey(2));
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
            TestShotputStateMachine machine = new TestShotputStateMachine();
            machine.Attach(new TestPeer(), m_Flow, null);
            Scene.Add(machine, SceneLocator.FlowTag);
            ShotputFlow flow = new ShotputFlow();
            flow.Start();
            flow.AttemptCount = 3;
            m_Flow.OnDestroy();
            flow.SetLocalTurn(false);
            m_Controller.SetState(PlayerStateEnum.Dropped);
            Assert.AreEqual(0, m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
            Assert.AreEqual(0, session.Sent.Count);
            flow.SetLocalTurn(true);
            m_Controller.Distance = 18.5f;
            m_Controller.SetOutcome(ThrowOutcome.Valid);
            m_Controller.SetState(PlayerStateEnum.Landed);
            Assert.IsTrue(m_Results.AttemptTables[CurrentPlayerEnum.PlayerOne][3].Success);
            CollectionAssert.AreEqual(new[] { "Shotput|Athlete|PlayerMessage|3|True|18.5|PlayerOne" }, session.Texts());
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
                GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
                GameSession.Instance.NetworkTurn = (int)c[0];
                PeerSession.Current = new PeerSessionDouble();
                TestShotputStateMachine machine = new TestShotputStateMachine();
                machine.Attach(new TestPeer(), m_Flow, null);
                Scene.Add(machine, SceneLocator.FlowTag);
                HudDouble hud = new HudDouble();
                Scene.Add(hud, DisciplineSceneTags.Hud);
                m_Flow.OnDestroy();
                ShotputFlow flow = new ShotputFlow();
                flow.Start();
                hud.Ready();
                Assert.AreEqual((GameState)c[1], flow.CurrentState);
            });
        }

        [Test]
        public void ATaggedObjectWithoutTheRoleFindsNothing()
        {
            Scene.Add(new ThrowFlowDouble(), DisciplineSceneTags.Hud);
            Assert.IsNull(ShotputLocator.FindHud());
            Assert.IsNull(ShotputLocator.FindAudio());
            Assert.IsNull(ShotputLocator.FindRelay());
            Assert.IsNotNull(ShotputLocator.FindController());
        }
    }
}
