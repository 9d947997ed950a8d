// The pole vault's flow with its controller, bar and records: a vault from the HUD's start to its
// record, a watching device that records nothing itself, and an acting device's vault replayed on
// a watching one.
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using PolevaultEvent;

namespace JumpingEventTests
{
    [TestFixture]
    public class PolevaultFlowTests : JumpingFixture
    {
        PolevaultFlow m_Flow;
        PolevaultScoring m_Scoring;
        PolevaultTestController m_Controller;
        BarDouble m_Bar;
        PlainRoles m_Hud;
        PolevaultStateMachine m_Machine;
        TestPeer m_Peer;
        PeerSessionDouble m_Link;
        List<PlayerStateEnum> m_States;

        void BuildScene(GameModeEnum mode)
        {
            GameSession session = GameSession.Instance;
            session.CurrentEvent = EventEnum.Polevault;
            session.GameMode = mode;
            session.PlayType = PlayTypeEnum.SingleEvent;
            m_Flow = new PolevaultFlow();
            m_Scoring = new PolevaultScoring();
            m_Controller = new PolevaultTestController();
            m_Controller.frameTime = () => (float)FrameSeconds;
            m_Bar = new BarDouble();
            m_Hud = new PlainRoles();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Scoring, SceneLocator.FlowTag);
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            Scene.Add(m_Bar, HighjumpEvent.HighjumpLocator.BarTag);
            Scene.Add(new PolevaultPathsDouble(), DisciplineSceneTags.Trajectory);
            Scene.Add(m_Hud, DisciplineSceneTags.Hud);
            if (mode == GameModeEnum.TwoDevices)
            {
                // The peer link, whose sends are recorded.
                Scene.Add(new NetworkInterpolationBase(), SceneLocator.InterpolationTag);
                m_Machine = new PolevaultStateMachine();
                m_Machine.levelTime = () => (float)Clock.Time;
                m_Peer = new TestPeer();
                m_Link = new PeerSessionDouble();
                PeerSession.Current = m_Link;
                Scene.Add(m_Machine, SceneLocator.FlowTag);
                Scene.Add(m_Peer);
                m_Machine.Start();
            }
            m_Controller.Start();
            m_Scoring.Start();
            m_Flow.Start();
            if (mode == GameModeEnum.TwoDevices)
                m_Machine.SetPeerSessionActive(true);
            m_States = new List<PlayerStateEnum>();
            m_Controller.PlayerStateChanged += m_States.Add;
            Clock.AddUpdate(() => m_Controller.Update());
        }

        bool RunUntil(GameState state, int limit = 3000)
        {
            for (int i = 0; i < limit && m_Flow.CurrentState != state; ++i)
                Clock.Frame(FrameSeconds);
            return m_Flow.CurrentState == state;
        }

        void Tap()
        {
            Clock.Frames(20, FrameSeconds);
            m_Flow.RequestAdvance();
        }

        // From the HUD's start to the athlete ready at the bar's height.
        void ToReady()
        {
            m_Hud.RaiseHudReady();
            Assert.IsTrue(RunUntil(GameState.Presentation));
            Tap();
            Assert.AreEqual(GameState.AttemptStart, m_Flow.CurrentState);
            Clock.Frames(30, FrameSeconds);
            Assert.AreEqual(GameState.AttemptStart, m_Flow.CurrentState, "the bar is being set");
            m_Flow.AdvanceGameState();
            Tap();
            Assert.AreEqual(GameState.InAction, m_Flow.CurrentState);
            Assert.AreEqual(PlayerStateEnum.Ready, m_Controller.State);
        }

        [Test]
        public void EachEndingIsRecordedOnceWithTheControllersResult()
        {
            // plant progress (negative: none), bar passed, state reached, value, success
            ForEachCase(new[] {
                new object[] { 0.7f, true, PlayerStateEnum.Cleared, 1.4f, true },
                new object[] { 0.7f, false, PlayerStateEnum.Failed, 0.0f, false },
                new object[] { 0.3f, true, PlayerStateEnum.EarlyPlant, 0.0f, false },
                new object[] { -1.0f, true, PlayerStateEnum.RunThrough, 0.0f, false },
            }, c => {
                BuildScene(GameModeEnum.SinglePlayer);
                ToReady();
                m_Controller.StartRun();
                if ((float)c[0] >= 0.0f)
                {
                    while (m_Controller.State != PlayerStateEnum.PlantWindow || m_Controller.Progress < (float)c[0])
                        Clock.Frame(FrameSeconds);
                    m_Controller.PlantSwipe();
                }
                if ((bool)c[1])
                    m_Controller.OnBarPassed();
                Assert.IsTrue(RunUntil(GameState.AttemptOver));
                CollectionAssert.Contains(m_States, (PlayerStateEnum)c[2]);
                Dictionary<int, ValueSuccessAttempt> table = m_Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne];
                Assert.AreEqual(1, table.Count);
                Assert.AreEqual((float)c[3], table[1].Value, 1e-5);
                Assert.AreEqual((bool)c[4], table[1].Success);
                Assert.AreEqual((bool)c[4] ? 1 : 0, Log.FindAll(line => line.StartsWith("Records: valid attempt")).Count);
            });
        }

        [Test]
        public void AWatchingDeviceRecordsNothingOfItsOwn()
        {
            GameSession.Instance.NetworkTurn = 1;
            BuildScene(GameModeEnum.TwoDevices);
            m_Flow.SetLocalTurn(false);
            m_Controller.SetState(PlayerStateEnum.Cleared);
            Dictionary<int, ValueSuccessAttempt> table;
            Assert.IsFalse(m_Scoring.AttemptTables.TryGetValue(CurrentPlayerEnum.PlayerOne, out table) && table.Count > 0);
        }

        [Test]
        public void AnActingVaultReplayedOnAWatchingDeviceGivesTheSameStatesAndRecord()
        {
            GameSession.Instance.NetworkTurn = 0;
            BuildScene(GameModeEnum.TwoDevices);
            ToReady();
            m_Controller.StartRun();
            while (m_Controller.State != PlayerStateEnum.PlantWindow || m_Controller.Progress < 0.7f)
                Clock.Frame(FrameSeconds);
            m_Controller.PlantSwipe();
            m_Controller.OnBarPassed();
            Assert.IsTrue(RunUntil(GameState.AttemptOver));
            List<PlayerStateEnum> acting = new List<PlayerStateEnum>(m_States);
            CollectionAssert.Contains(acting, PlayerStateEnum.Cleared);
            List<string> sent = new List<string>();
            foreach (PeerSessionDouble.Message message in m_Link.Sent)
            {
                if (message.Reliable)
                    sent.Add(message.Text);
            }
            Assert.IsTrue(sent.Exists(text => text.Contains("|PlayerMessage|1|True|1.4|")), string.Join("\n", sent.ToArray()));

            Scene = new SceneDouble();
            SceneLocator.Scene = Scene;
            GameSession.Instance.NetworkTurn = 1;
            BuildScene(GameModeEnum.TwoDevices);
            m_Hud.RaiseHudReady();
            Log.Clear();
            foreach (string text in sent)
            {
                m_Peer.OnPeerMessage(text);
                Clock.Frame(FrameSeconds);
            }
            Clock.Frames(30, FrameSeconds);
            Assert.AreEqual(GameState.AttemptOver, m_Flow.CurrentState);
            CollectionAssert.AreEqual(acting, m_States);
            Dictionary<int, ValueSuccessAttempt> table = m_Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne];
            Assert.AreEqual(1, table.Count);
            Assert.AreEqual(1.4f, table[1].Value, 1e-5);
            Assert.IsTrue(table[1].Success);
            Assert.AreEqual(1, Log.FindAll(line => line.StartsWith("Records: valid attempt")).Count,
                            "recorded from the peer's message only");
            Assert.IsFalse(m_Link.Sent.Exists(m => m.Text.Contains("|Athlete|")),
                           "the watching device relays nothing of the athlete");
        }
}
}
