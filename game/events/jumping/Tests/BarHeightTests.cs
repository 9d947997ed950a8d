// A jump bar's height in steps between its bounds, and the player's drag and keys that move it.
using Common.InGame;
using HighjumpEvent;
using NUnit.Framework;
using OrvikEngine;
using T = GameCoreTests.ScriptedTouches;

namespace JumpingEventTests
{
    [TestFixture]
    public class BarHeightTests : JumpingFixture
    {
        [Test]
        public void MovesEndOnTheBoundsWithAFractionOfAStep()
        {
            // start, up, steps, height after, mount steps moved
            ForEachCase(new[] {
                new object[] { 2.45f, true, 10, 2.5f, 2.5f },
                new object[] { 2.5f, true, 1, 2.5f, 0.0f },
                new object[] { 1.5f, false, 20, 1.3f, -10.0f },
                new object[] { 1.3f, false, 5, 1.3f, 0.0f },
                new object[] { 1.4f, true, 5, 1.5f, 5.0f },
                new object[] { 1.5f, false, 3, 1.44f, -3.0f },
            }, c => {
                SteppedBarHeight height = new SteppedBarHeight(0.02f, 1.3f, 2.5f, (float)c[0]);
                float moved = height.Move((bool)c[1], (int)c[2]);
                Assert.AreEqual((float)c[3], height.Metres, 1e-5);
                Assert.AreEqual((float)c[4], moved, 1e-3);
            });
        }

        [Test]
        public void ATargetIsReachedInWholeStepsRoundedHalfToEven()
        {
            SteppedBarHeight bar = new SteppedBarHeight(0.02f, 1.3f, 2.5f, 1.5f);
            Assert.AreEqual(3.0f, bar.MoveTo(1.56f), 1e-3);
            Assert.AreEqual(1.56f, bar.Metres, 1e-5);
            Assert.AreEqual(0.0f, bar.MoveTo(1.56f));
            Assert.AreEqual(-13.0f, bar.MoveTo(0.5f), 1e-3, "below the range: the lower bound");
            Assert.AreEqual(1.3f, bar.Metres, 1e-5);
            // Steps of a binary fraction make the half exact: 2.5 steps round to 2, 3.5 to 4.
            SteppedBarHeight coarse = new SteppedBarHeight(0.5f, 0.0f, 10.0f, 2.0f);
            Assert.AreEqual(2.0f, coarse.MoveTo(3.25f));
            Assert.AreEqual(-4.0f, coarse.MoveTo(1.25f));
        }

        [Test]
        public void DragStepsGrowByOneForEveryThreePixelsPastTheDeadZone()
        {
            float[] moves = { 2.5f, 2.6f, 3.0f, 5.9f, 6.0f, 9.0f, -2.5f, -2.6f, -9.0f, 0.0f };
            int[] steps = { 0, 1, 2, 2, 3, 4, 0, -1, -4, 0 };
            for (int i = 0; i < moves.Length; ++i)
                Assert.AreEqual(steps[i], BarHeightInput.DragSteps(moves[i]), "move " + moves[i]);
        }
    }

    [TestFixture]
    public class BarHeightInputTests : JumpingFixture
    {
        class RecordingStepper : IBarHeightStepper
        {
            public string Calls = "";
            public void Adjust(bool up, int steps) { Calls += (up ? "+" : "-") + steps + " "; }
            public void Confirm() { Calls += "ok "; }
        }

        RecordingStepper m_Stepper;
        HighjumpKeyboardInput m_Input;

        [SetUp]
        public void MakeInput()
        {
            AddFlowDouble();
            m_Stepper = new RecordingStepper();
            m_Input = new HighjumpKeyboardInput();
            m_Input.Start();
            m_Input.stepper = m_Stepper;
            Clock.AddUpdate(m_Input.Update);
        }

        void Frame(params TouchSample[] touches)
        {
            Touches.Frame(touches);
            Clock.Frame(FrameSeconds);
        }

        void Drag(params float[] moves)
        {
            Frame(T.Began(0, 500, 300));
            foreach (float move in moves)
                Frame(T.Moved(0, move));
        }

        [Test]
        public void ADragInsideTheAreaStepsOncePerFrameAndEndsWithItsFinger()
        {
            Drag(2.5f, 2.6f, 9.0f, -9.0f);
            Assert.AreEqual("+1 +4 -4 ", m_Stepper.Calls);
            Assert.IsTrue(m_Input.dragging);
            // The lift's own movement adds no step; a new touch starts a new drag.
            Touches.Frame(new TouchSample(0, 0.0f, 30.0f, TouchPhase.Ended));
            Clock.Frame(FrameSeconds);
            Assert.IsFalse(m_Input.dragging);
            Assert.AreEqual("+1 +4 -4 ", m_Stepper.Calls);
            Drag(6.0f);
            Assert.AreEqual("+1 +4 -4 +3 ", m_Stepper.Calls);
        }

        [Test]
        public void AVanishedOrCancelledFingerEndsTheDrag()
        {
            Drag(3.0f);
            Frame();
            Assert.IsFalse(m_Input.dragging);
            Drag(3.0f);
            Frame(T.Phase(0, TouchPhase.Canceled));
            Assert.IsFalse(m_Input.dragging);
            Assert.AreEqual("+2 +2 ", m_Stepper.Calls);
        }

        [Test]
        public void NoDragOutsideTheAreaTheStateThePauseOrTheTurn()
        {
            // where, game state, paused, two devices and not our turn
            ForEachCase(new[] {
                new object[] { 150.0f, GameState.AttemptStart, false, false },
                new object[] { 500.0f, GameState.GetReady, false, false },
                new object[] { 500.0f, GameState.AttemptStart, true, false },
                new object[] { 500.0f, GameState.AttemptStart, false, true },
            }, c => {
                Flow.State = (GameState)c[1];
                m_Input.SetPaused((bool)c[2]);
                if ((bool)c[3])
                {
                    GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
                    Flow.LocalTurn = false;
                }
                Frame(T.Began(0, (float)c[0], 300));
                Frame(T.Moved(0, 9.0f));
                Assert.AreEqual("", m_Stepper.Calls);
            });
        }

        [Test]
        public void AnotherGameStateStopsTheDrag()
        {
            Drag(3.0f);
            Flow.Raise(GameState.GetReady);
            Flow.State = GameState.AttemptStart;
            Frame(T.Moved(0, 9.0f));
            Assert.AreEqual("+2 ", m_Stepper.Calls);
            Flow.Raise(GameState.AttemptStart);
            Drag(9.0f);
            Assert.AreEqual("+2 +4 ", m_Stepper.Calls);
        }

        [Test]
        public void AKeyActsOnceThenLocksTheKeysForATenthOfASecond()
        {
            // Frames of 1/30 s: a press, held a frame; a press 0.067 s after the first, one 0.167 s after.
            Keys.Press("up");
            Clock.Frame(FrameSeconds);
            Keys.Down = false;
            Clock.Frame(FrameSeconds);
            Assert.AreEqual("+5 ", m_Stepper.Calls, "a held key acts once");
            Keys.Release();
            Keys.Press("up");
            Clock.Frame(FrameSeconds);
            Assert.AreEqual("+5 ", m_Stepper.Calls, "0.067 s after the first press: locked");
            Keys.Release();
            Clock.Frames(2, FrameSeconds);
            Keys.Press("up");
            Keys.Press("down");
            Clock.Frame(FrameSeconds);
            Assert.AreEqual("+5 +5 ", m_Stepper.Calls, "0.167 s after the first; raise before lower");
        }

        [Test]
        public void RaiseAndLowerActOnlyWhereTheHeightIsSetConfirmInAnyStateOfTheActingDevice()
        {
            // key, game state, two devices and not our turn, expected calls
            ForEachCase(new[] {
                new object[] { "down", GameState.AttemptStart, false, "-5 " },
                new object[] { "down", GameState.InAction, false, "" },
                new object[] { "up", GameState.AttemptOver, false, "" },
                new object[] { "return", GameState.InAction, false, "ok " },
                new object[] { "return", GameState.Presentation, false, "ok " },
                new object[] { "up", GameState.AttemptStart, true, "" },
                new object[] { "return", GameState.Presentation, true, "" },
            }, c => {
                Flow.State = (GameState)c[1];
                if ((bool)c[2])
                {
                    GameSession.Instance.GameMode = GameModeEnum.TwoDevices;
                    Flow.LocalTurn = false;
                }
                Keys.Press((string)c[0]);
                Clock.Frame(FrameSeconds);
                Assert.AreEqual((string)c[3], m_Stepper.Calls);
            });
        }

        [Test]
        public void APausedInputReadsNoKeys()
        {
            m_Input.SetPaused(true);
            Keys.Press("return");
            Clock.Frame(FrameSeconds);
            Assert.AreEqual("", m_Stepper.Calls);
        }

        [Test]
        public void TheAdjusterStepsTheBarOnlyWhileTheAthleteWalksToTheStart()
        {
            BarDouble bar = new BarDouble();
            Scene.Add(bar, HighjumpLocator.BarTag);
            HighjumpBarAdjuster adjuster = new HighjumpBarAdjuster();
            adjuster.Start();
            adjuster.Adjust(true, 5);
            Flow.State = GameState.GetReady;
            adjuster.Adjust(true, 5);
            adjuster.Confirm();
            Assert.AreEqual(1.5f, bar.Height, 1e-5);
            Assert.AreEqual(1, Flow.Advances);
        }
    }
}
