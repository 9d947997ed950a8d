// The disciplines' flows: the start on the HUD's readiness (fresh, resumed, without the turn),
// the states that pass on by themselves, the touches that move the game on, the finish submitted
// as the run's time, and the hurdles' hold after a touch.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using HurdlesEvent;
using NUnit.Framework;

namespace RunningEventTests
{
    [TestFixture]
    public class FlowTests : RunningFixture
    {
        const double Frame = 1.0 / 30.0;

        TestClock clock;
        ResultsDouble results;
        RelayDouble relay;
        object roles;
        GameFlowController flow;
        Discipline discipline;

        [SetUp]
        public void SetUpClockAndPreferences()
        {
            GameSettings.ResetForTests();
            Preferences.Store = new MemoryPreferences();
            clock = new TestClock();
            GameClock.Current = clock;
        }

        [TearDown]
        public void TearDownClockAndPreferences()
        {
            GameClock.Current = null;
            Preferences.Store = null;
            PeerSession.Current = null;
        }

        // The discipline's scene with its flow started, in the initial state.
        void StartScene(Discipline which, GameModeEnum mode, int networkTurn = 0)
        {
            discipline = which;
            GameSession.Instance.GameMode = mode;
            GameSession.Instance.NetworkTurn = networkTurn;
            GameSession.Instance.CurrentEvent = EventEnum.HundredMetres;
            Scene = new TaggedScene();
            SceneLocator.Scene = Scene;
            results = new ResultsDouble();
            relay = new ResultRelay();
            roles = which.MakeRoles();
            Scene.Tag(DisciplineSceneTags.Controller, roles);
            Scene.Tag(DisciplineSceneTags.Hud, roles);
            Scene.Tag(SceneLocator.FlowTag, results, relay);
            flow = which.MakeFlow();
            relay.Flow = flow;
            Scene.Objects.Add(flow);
            flow.Start();
        }

        // Past the settling time of the last state change.
        void Settle()
        {
            clock.Frames(20, Frame);
        }

        [Test]
        public void TheHudsReadinessStartsTheEventWhichPassesOnToThePresentation()
        {
            foreach (Discipline each in Discipline.All)
            {
                foreach (GameModeEnum mode in new[] { GameModeEnum.SinglePlayer, GameModeEnum.SharedDevice })
                {
                    StartScene(each, mode);
                    GameBehaviour paused = new OtherBehaviour();
                    paused.SetPaused(true);
                    Scene.Objects.Add(paused);
                    flow.AttemptCount = 2;

                    each.HudReady(roles);
                    Assert.AreEqual(GameState.Welcome, flow.CurrentState, each + " " + mode);
                    Assert.AreEqual(0, flow.AttemptCount, each + " " + mode);
                    Assert.IsFalse(paused.Paused, each + " " + mode + ": the scene runs");
                    clock.Frame(Frame);
                    Assert.AreEqual(GameState.Presentation, flow.CurrentState, each + " " + mode);
                    Assert.IsTrue(each.OtherPlayerFollows(flow), each + " " + mode);
                }
            }
        }

        [Test]
        public void OverTwoDevicesOnlyTheDeviceWithTheTurnStarts()
        {
            StartScene(Discipline.All[0], GameModeEnum.TwoDevices, 1);
            discipline.HudReady(roles);
            clock.Frames(3, Frame);
            Assert.AreEqual(GameState.Initial, flow.CurrentState);
            // Both listen to the peer from the start.
            CollectionAssert.AreEqual(new[] { "session:on" }, relay.Sent);

            StartScene(Discipline.All[0], GameModeEnum.TwoDevices, 0);
            discipline.HudReady(roles);
            Assert.AreEqual(GameState.Welcome, flow.CurrentState);
            Assert.AreEqual("session:on", relay.Sent[0], "the peer link is on before the first state is sent");
            CollectionAssert.Contains(relay.Sent, "state:Welcome");
        }

        [Test]
        public void AResumedGameStartsAtThePresentationWithItsAttempts()
        {
            Dictionary<int, ValueSuccessAttempt> saved = new Dictionary<int, ValueSuccessAttempt>();
            for (int attempt = 1; attempt <= 3; ++attempt)
                saved[attempt] = new ValueSuccessAttempt(10.0f + attempt, true);
            SaveGame.SaveAttempts(saved, EventEnum.HundredMetres, CurrentPlayerEnum.PlayerOne);
            StartScene(Discipline.All[0], GameModeEnum.SinglePlayer);
            GameSession.Instance.PlayType = PlayTypeEnum.SingleEvent;
            GameSession.Instance.ResumePending = true;
            List<GameState> entered = new List<GameState>();
            flow.GameStateChanged += entered.Add;

            discipline.HudReady(roles);
            Assert.AreEqual(GameState.Presentation, flow.CurrentState);
            Assert.AreEqual(3, flow.AttemptCount);
            CollectionAssert.AreEqual(new[] { GameState.Presentation }, entered);
            Assert.IsFalse(GameSession.Instance.ResumePending);
        }

        [Test]
        public void TouchesMoveOnThePresentationTheSetPositionAndTheEndOfAnAttempt()
        {
            foreach (Discipline each in Discipline.All)
            {
                StartScene(each, GameModeEnum.SinglePlayer);
                each.HudReady(roles);
                clock.Frame(Frame);
                Settle();
                Assert.AreEqual(GameState.Presentation, flow.CurrentState, each.Name);

                flow.RequestAdvance();
                Assert.AreEqual(GameState.AttemptStart, flow.CurrentState, each.Name);
                clock.Frame(Frame);
                Assert.AreEqual(GameState.GetReady, flow.CurrentState, each + ": the walk passes on by itself");
                Settle();
                flow.RequestAdvance();
                Assert.AreEqual(GameState.GetReady, flow.CurrentState, each + ": the athlete is not set yet");
                each.SetSequenceDone(roles, true);
                flow.RequestAdvance();
                Assert.AreEqual(GameState.InAction, flow.CurrentState, each.Name);
                Settle();
                flow.RequestAdvance();
                Assert.AreEqual(GameState.InAction, flow.CurrentState, each + ": the race ignores touches");
                flow.AdvanceGameState();
                Settle();
                flow.RequestAdvance();
                Assert.AreEqual(GameState.EventOver, flow.CurrentState, each + ": one run");
                flow.RequestAdvance();
                Assert.AreEqual(GameState.EventOver, flow.CurrentState, each.Name);
            }
        }

        [Test]
        public void TouchesAreIgnoredWithoutTheTurnAndWhileTheStateSettles()
        {
            StartScene(Discipline.All[0], GameModeEnum.TwoDevices, 1);
            flow.SetGameState(GameState.Presentation);
            Settle();
            flow.RequestAdvance();
            Assert.AreEqual(GameState.Presentation, flow.CurrentState);

            StartScene(Discipline.All[0], GameModeEnum.SinglePlayer);
            flow.SetGameState(GameState.Presentation);
            flow.RequestAdvance();
            Assert.AreEqual(GameState.Presentation, flow.CurrentState);
        }

        [Test]
        public void TheFinishIsSubmittedAsTheRunOfThePlayerWhoRan()
        {
            // Mode, current player, turn, then the player recorded and whether the other follows.
            var cases = new[] {
                Tuple.Create(GameModeEnum.SinglePlayer, CurrentPlayerEnum.PlayerOne, 0, "PlayerOne", false),
                Tuple.Create(GameModeEnum.SharedDevice, CurrentPlayerEnum.PlayerOne, 0, "PlayerOne", true),
                Tuple.Create(GameModeEnum.SharedDevice, CurrentPlayerEnum.PlayerTwo, 0, "PlayerTwo", false),
                Tuple.Create(GameModeEnum.TwoDevices, CurrentPlayerEnum.PlayerTwo, 0, "PlayerOne", false),
                Tuple.Create(GameModeEnum.TwoDevices, CurrentPlayerEnum.PlayerOne, 1, "PlayerTwo", false),
            };
            foreach (Discipline each in Discipline.All)
            {
                foreach (var c in cases)
                {
                    string what = each + " " + c.Item1 + " " + c.Item2 + " turn " + c.Item3;
                    StartScene(each, c.Item1, c.Item3);
                    GameSession.Instance.CurrentPlayer = c.Item2;
                    each.SetResult(roles, 12.5f);
                    foreach (int state in new[] { 0, 1, 2, 3, 4, 6, 7, 8 })
                        each.RaiseState(roles, state);
                    CollectionAssert.IsEmpty(results.Runs, what + ": only the finish counts");
                    each.RaiseState(roles, 5);
                    CollectionAssert.AreEqual(new[] { c.Item4 + " 12.5" }, results.Runs, what);
                    // Over two devices the other device learns the time too.
                    CollectionAssert.AreEqual(c.Item1 == GameModeEnum.TwoDevices ? new[] { "result:12.5 " + c.Item4 } : new string[0],
                                              relay.Sent.FindAll(m => m.StartsWith("result:", StringComparison.Ordinal)), what);
                    Assert.AreEqual(c.Item5, each.OtherPlayerFollows(flow), what);
                }
            }
        }

        [Test]
        public void AFlowWithoutItsHudOrControllerSaysSoAndWaits()
        {
            foreach (Discipline each in Discipline.All)
            {
                Scene = new TaggedScene();
                SceneLocator.Scene = Scene;
                Log.Clear();
                GameFlowController lonely = each.MakeFlow();
                lonely.Start();
                Assert.AreEqual(2, Log.FindAll(line => line.Contains("the scene has no")).Count, each.Name);
                lonely.SetGameState(GameState.GetReady);
                Settle();
                lonely.RequestAdvance();
                Assert.AreEqual(GameState.GetReady, lonely.CurrentState, each.Name);
            }
        }

        [Test]
        public void TheHurdlesHoldTheirAdvanceForAFifthOfASecond()
        {
            StartScene(Discipline.All[1], GameModeEnum.SinglePlayer);
            HurdlesFlow hurdles = (HurdlesFlow)flow;
            flow.SetGameState(GameState.GetReady);
            Settle();
            flow.RequestAdvance();
            Assert.IsFalse(hurdles.RecentlyAdvanced, "a touch that did not move the game on");

            flow.SetGameState(GameState.Presentation);
            Settle();
            flow.RequestAdvance();
            Assert.AreEqual(GameState.AttemptStart, flow.CurrentState);
            Assert.IsTrue(hurdles.RecentlyAdvanced);
            clock.Frames(5, Frame);
            Assert.IsTrue(hurdles.RecentlyAdvanced, "after 0.17 s");
            clock.Frames(2, Frame);
            Assert.IsFalse(hurdles.RecentlyAdvanced, "after 0.23 s");
        }

        [Test]
        public void TheHurdlesHoldCannotBeResetAndEndsWhenDisposed()
        {
            StartScene(Discipline.All[1], GameModeEnum.SinglePlayer);
            HurdlesAdvanceHold hold = new HurdlesAdvanceHold((HurdlesFlow)flow);
            Assert.Throws<NotSupportedException>(hold.Reset);
            hold.Dispose();
            Assert.IsFalse(hold.MoveNext());
            Assert.IsFalse(((HurdlesFlow)flow).RecentlyAdvanced);
        }
    }

    // Some other behaviour of the scene.
    public class OtherBehaviour : GameBehaviour
    {
    }
}
