// The running input managers: strokes from the first touch of each frame, the start swipe from
// all touches, the athlete and game states in which each counts, and the hurdles' jump swipe.
using System.Collections.Generic;
using Common.InGame;
using HundredMetresEvent;
using PlayerStateEnum = HundredMetresEvent.PlayerStateEnum;
using IHurdlesInput = HurdlesEvent.IHurdlesInput;
using HurdlesInputManager = HurdlesEvent.HurdlesInputManager;
using NUnit.Framework;
using S = GameCoreTests.ScriptedTouches;

namespace RunningInputScoringTests
{
    [TestFixture]
    public class StrokeInputTests : RunningFixture
    {
        FlowDouble m_Flow;
        SprintControllerDouble m_Controller;
        HundredMetresInputManager m_Input;
        List<string> m_Events;

        [SetUp]
        public void MakeSprint()
        {
            m_Flow = new FlowDouble();
            m_Controller = new SprintControllerDouble();
            Scene.Add(m_Flow, SceneLocator.FlowTag);
            Scene.Add(m_Controller, DisciplineSceneTags.Controller);
            m_Input = new HundredMetresInputManager();
            m_Input.Start();
            m_Events = new List<string>();
            IHundredMetresInput input = m_Input;
            input.StartSwiped += () => m_Events.Add("swipe");
            input.StrokeMeasured += (distance, duration) => m_Events.Add("stroke " + distance + " " + duration);
        }

        void Frame(float time, params TouchSample[] touches)
        {
            Touches.Time = time;
            Touches.Frame(touches);
            m_Input.Update();
        }

        // Down at 1 s, the moves in one frame each, up at 1.25 s.
        void Drag(RunningInputManager input, params float[] moves)
        {
            Touches.Time = 1.0f;
            Touches.Frame(S.Began(0));
            input.Update();
            for (int i = 0; i < moves.Length; i += 2)
            {
                Touches.Frame(S.Moved(0, moves[i], moves[i + 1]));
                input.Update();
            }
            Touches.Time = 1.25f;
            Touches.Frame(S.Ended(0));
            input.Update();
        }

        [Test]
        public void StartFindsTheFlowAndTheController()
        {
            Assert.AreSame(m_Flow, m_Input.Flow);
            Assert.AreSame(m_Controller, m_Input.Controller);
        }

        [Test]
        public void DownwardStrokesLongerThanSixtyPixelsAreMeasured()
        {
            // per-frame moves (x, y with y upwards), the event expected
            object[,] cases = {
                { new[] { 0.0f, -30, 0, -30 }, null },
                { new[] { 0.0f, -30, 0, -30.5f }, "stroke 60.5 0.25" },
                { new[] { 0.0f, 37, 0, -200 }, null },
                { new[] { 0.0f, 36, 0, -100 }, "stroke 64 0.25" },
                { new[] { 20.0f, -40, -80, -40 }, "stroke 80 0.25" },
                { new float[0], null },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                m_Events.Clear();
                Drag(m_Input, (float[])cases[i, 0]);
                string[] expected = cases[i, 1] == null ? new string[0] : new[] { (string)cases[i, 1] };
                CollectionAssert.AreEqual(expected, m_Events, "case " + i);
                Assert.IsEmpty(m_Input.strokes, "case " + i);
            }
        }

        [Test]
        public void OnlyMovedFramesCountAndTheStrokeKeepsItsSums()
        {
            Frame(2.0f, new TouchSample(3, 5, -500, OrvikEngine.TouchPhase.Began));
            Frame(2.1f, S.Moved(3, 10, -50));
            Frame(2.2f, S.Still(3));
            Frame(2.3f, S.Moved(3, -4, 37));
            RunningInputManager.Stroke stroke = m_Input.strokes[3];
            Assert.AreEqual(2.0f, stroke.startTime);
            Assert.AreEqual(-6.0f, stroke.lateral);
            Assert.AreEqual(13.0f, stroke.distance);
            Assert.IsTrue(stroke.isJump);
            Frame(2.4f, new TouchSample(3, 0, -500, OrvikEngine.TouchPhase.Ended));
            Assert.IsEmpty(m_Events);
            Assert.IsEmpty(m_Input.strokes);
        }

        [Test]
        public void CancelledAndUnknownTouchesRaiseNothing()
        {
            Frame(1.0f, S.Began(0));
            Frame(1.1f, S.Moved(0, 0, -100));
            Frame(1.2f, S.Canceled(0));
            Frame(1.3f, S.Ended(0));
            Frame(1.4f, S.Moved(5, 0, -100));
            Frame(1.5f, S.Ended(5));
            Frame(1.6f);
            Assert.IsEmpty(m_Events);
            Assert.IsEmpty(m_Input.strokes);
        }

        [Test]
        public void OnlyTheFirstTouchOfTheFrameIsAStroke()
        {
            Frame(1.0f, S.Began(0), S.Began(1));
            Frame(1.1f, S.Still(0), S.Moved(1, 0, -100));
            Frame(1.2f, S.Still(0), S.Ended(1));
            Assert.IsEmpty(m_Events);
            CollectionAssert.AreEqual(new[] { 0 }, m_Input.strokes.Keys);
            // Finger 0 lifts while finger 1 is first: its stroke stays behind until 0 begins again.
            Frame(1.3f, S.Began(1));
            Frame(1.4f, S.Moved(1, 0, -80), S.Ended(0));
            CollectionAssert.AreEquivalent(new[] { 0, 1 }, m_Input.strokes.Keys);
            Frame(1.5f, S.Began(0), S.Still(1));
            Assert.AreEqual(1.5f, m_Input.strokes[0].startTime, "a new touch replaces the stroke left behind");
            Assert.AreEqual(0.0f, m_Input.strokes[0].distance);
        }

        [Test]
        public void RightwardMovesAddUpToTheStartSwipe()
        {
            m_Controller.State = PlayerStateEnum.Countdown;
            Frame(1.0f, S.Moved(0, 200, 0));
            Frame(1.1f, S.Moved(0, -300, 50));
            Frame(1.2f, S.Moved(0, 200, -10));
            Assert.AreEqual(400.0f, m_Input.swipeSum);
            Assert.IsEmpty(m_Events);
            Frame(1.3f, S.Moved(0, 30, 0));
            CollectionAssert.AreEqual(new[] { "swipe" }, m_Events);
            Assert.AreEqual(0.0f, m_Input.swipeSum);

            // Both fingers add, in list order; the sum restarts after the swipe.
            m_Controller.State = PlayerStateEnum.Ready;
            Frame(1.4f, S.Moved(0, 250, 0), S.Moved(1, 200, 0), S.Moved(2, 20, 0));
            CollectionAssert.AreEqual(new[] { "swipe", "swipe" }, m_Events);
            Assert.AreEqual(20.0f, m_Input.swipeSum);
        }

        [Test]
        public void WithoutAListenerTheSwipeSumKeepsGrowing()
        {
            HundredMetresInputManager input = new HundredMetresInputManager();
            input.Start();
            m_Controller.State = PlayerStateEnum.Countdown;
            Touches.Frame(S.Moved(0, 500, 0));
            input.Update();
            Assert.AreEqual(500.0f, input.swipeSum);
            int swipes = 0;
            ((IHundredMetresInput)input).StartSwiped += () => ++swipes;
            Touches.Frame(S.Moved(0, 1, 0));
            input.Update();
            Assert.AreEqual(1, swipes);
            Assert.AreEqual(0.0f, input.swipeSum);
        }

        [Test]
        public void TheInputLockHoldsTheSwipeBack()
        {
            m_Controller.State = PlayerStateEnum.Countdown;
            m_Flow.Locked = true;
            Frame(1.0f, S.Moved(0, 500, 0));
            Assert.AreEqual(0.0f, m_Input.swipeSum);
            Assert.IsEmpty(m_Events);
        }

        [Test]
        public void EachAthleteStateTakesItsOwnGesture()
        {
            // athlete state, the events of one swipe and one stroke
            for (int state = 0; state <= 8; ++state)
            {
                m_Events.Clear();
                m_Controller.State = (PlayerStateEnum)state;
                Frame(1.0f, S.Moved(0, 500, 0));
                Drag(m_Input, 0, -100);
                string[] expected = state == 1 || state == 2 ? new[] { "swipe" }
                                  : state == 3 || state == 4 ? new[] { "stroke 100 0.25" } : new string[0];
                CollectionAssert.AreEqual(expected, m_Events, "athlete state " + (PlayerStateEnum)state);
            }
        }

        [Test]
        public void OutsideTheAttemptTouchesAreTapsToContinue()
        {
            // game state, game mode, local turn, requests from two touches that begin
            object[,] cases = {
                { GameState.Initial, GameModeEnum.SinglePlayer, true, 0 },
                { GameState.Welcome, GameModeEnum.SinglePlayer, true, 2 },
                { GameState.Presentation, GameModeEnum.SharedDevice, true, 2 },
                { GameState.AttemptStart, GameModeEnum.SinglePlayer, true, 0 },
                { GameState.GetReady, GameModeEnum.TwoDevices, true, 2 },
                { GameState.GetReady, GameModeEnum.TwoDevices, false, 0 },
                { GameState.InAction, GameModeEnum.SinglePlayer, true, 0 },
                { GameState.EventOver, GameModeEnum.SinglePlayer, true, 2 },
                { GameState.Standings, GameModeEnum.SinglePlayer, true, 0 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                m_Flow.State = (GameState)cases[i, 0];
                GameSession.Instance.GameMode = (GameModeEnum)cases[i, 1];
                m_Flow.LocalTurn = (bool)cases[i, 2];
                m_Flow.Requests = 0;
                m_Events.Clear();
                m_Controller.State = PlayerStateEnum.Race;
                Frame(1.0f, S.Began(0), S.Moved(1, 0, -100), S.Began(2));
                Frame(1.1f, S.Ended(0));
                Assert.AreEqual((int)cases[i, 3], m_Flow.Requests, "game state " + cases[i, 0]);
                Assert.IsEmpty(m_Events);
            }
        }

        [Test]
        public void APausedManagerIgnoresTouches()
        {
            m_Input.SetPaused(true);
            Drag(m_Input, 0, -100);
            Assert.IsEmpty(m_Events);
            m_Input.SetPaused(false);
            Drag(m_Input, 0, -100);
            CollectionAssert.AreEqual(new[] { "stroke 100 0.25" }, m_Events);
        }

        [Test]
        public void WithoutControllerOrFlowNothingHappens()
        {
            Scene.Objects.Clear();
            Scene.Tagged.Clear();
            HundredMetresInputManager input = new HundredMetresInputManager();
            input.Start();
            Assert.IsNull(input.Flow);
            Assert.IsNull(input.Controller);
            Drag(input, 0, -100);
            input.Flow = m_Flow;
            Drag(input, 0, -100);
            Assert.IsEmpty(input.strokes);
        }

        [Test]
        public void TheLongRacesSwapCountdownAndReadyButNotTheirGestures()
        {
            Scene.Add(new FourHundredControllerDouble { State = FourHundredEvent.PlayerStateEnum.Countdown },
                      DisciplineSceneTags.Controller);
            FourHundredEvent.FourHundredInputManager input = new FourHundredEvent.FourHundredInputManager();
            input.Start();
            int swipes = 0;
            ((FourHundredEvent.IFourHundredInput)input).StartSwiped += () => ++swipes;
            Touches.Frame(S.Moved(0, 427, 0));
            input.Update();
            Assert.AreEqual(1, swipes);
            Assert.AreEqual(2, (int)FourHundredEvent.PlayerStateEnum.Countdown);
            Assert.AreEqual(1, (int)FifteenHundredEvent.PlayerStateEnum.Ready);
        }

        [Test]
        public void HurdlesJumpOnAQuickUpwardRightwardSwipe()
        {
            HurdlesControllerDouble controller = new HurdlesControllerDouble();
            Scene.Add(controller, DisciplineSceneTags.Controller);
            HurdlesInputManager input = new HurdlesInputManager();
            input.Start();
            Assert.AreSame(controller, input.Controller);
            List<float> strokes = new List<float>();
            ((IHurdlesInput)input).StrokeMeasured += (distance, duration) => strokes.Add(distance);
            // per-frame moves (x, y with y upwards), jumps expected
            object[,] cases = {
                { new[] { 50.0f, 40, 57, 81 }, 1 },
                { new[] { 50.0f, 40, 56.5f, 81 }, 0 },
                { new[] { 50.0f, 40, 57, 80 }, 0 },
                { new[] { 50.0f, 36, 57, 36, 0, 36, 0, 13 }, 0 },
                { new[] { 0.0f, 37, 0, -200 }, 0 },
                { new[] { 0.0f, -100 }, 0 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                controller.Jumps = 0;
                Drag(input, (float[])cases[i, 0]);
                Assert.AreEqual((int)cases[i, 1], controller.Jumps, "case " + i);
            }
            CollectionAssert.AreEqual(new[] { 100.0f }, strokes, "only the plain downward stroke is measured");
        }
    }
}
