// The long jump attempt: the set-off and run-up lengths, the take-off window, the flight along the
// built path, the attempt-ending states recorded once each before the closing clip moves the
// flow on, and a repeated state.
using System;
using Common.InGame;
using LongjumpEvent;
using NUnit.Framework;
using OrvikEngine;

namespace JumpingEventTests
{
    [TestFixture]
    public class LongjumpControllerTests : LongjumpScene
    {
        [Test]
        public void SettingOffEndsOnlyPastOneAndItsFirstPartTakesASecondAndAHalf()
        {
            ToReady();
            Controller.StartRun();
            Frames(45);
            Assert.AreEqual(0.6f, Controller.Progress, 1e-4);
            Controller.Progress = 1.0f;
            Frames(1);
            Assert.AreEqual(PlayerStateEnum.SetOff, Controller.State, "exactly 1 stays a frame");
            Frames(1);
            Assert.AreEqual(PlayerStateEnum.RunUp, Controller.State);
            AssertNear(RunUpStart + Controller.PathOffset, Controller.Where, 1e-4f, "placed at the run-up's start");
        }

        [Test]
        public void TheRunUpLastsByTheSpeedAndEndsInARunThrough()
        {
            // held speed (0 for none), frames of the run-up at 30 a second
            ForEachCase(new[] {
                new object[] { 1.0f, 3.125 * 30.0 },
                new object[] { 0.0f, 30.0 / (0.4 * 0.3 * 0.8) },
            }, c => {
                ToRunUp(0.0f);
                float held = (float)c[0];
                int frames = 0;
                while (Controller.State == PlayerStateEnum.RunUp && frames < 1000)
                {
                    if (held > 0.0f)
                        Model.Rating = held;
                    Frames(1);
                    ++frames;
                }
                Assert.AreEqual(PlayerStateEnum.RunThrough, Controller.State);
                Assert.That(frames - 1, Is.InRange(Math.Floor((double)c[1]), Math.Ceiling((double)c[1]) + 1));
            });
        }

        [Test]
        public void ASwipeBeforeTheLastFifthIsEarlyAndOnlyTheFirstSwipeCounts()
        {
            // run-up progress at the swipe, the state after it
            ForEachCase(new[] {
                new object[] { 0.79f, PlayerStateEnum.EarlyTakeOff },
                new object[] { 0.8f, PlayerStateEnum.Flight },
            }, c => {
                ToRunUp((float)c[0]);
                Controller.JumpSwipe(20.0f);
                Assert.AreEqual((PlayerStateEnum)c[1], Controller.State);
                Controller.SetState(PlayerStateEnum.RunUp);
                Controller.Progress = 0.9f;
                Controller.JumpSwipe(20.0f);
                Assert.AreEqual(PlayerStateEnum.RunUp, Controller.State, "a second swipe is ignored");
            });
        }

        [Test]
        public void GesturesOutsideTheirStatesChangeNothing()
        {
            ToReady();
            Controller.JumpSwipe(30.0f);
            Controller.AddStroke(300.0f, 0.3f);
            Assert.AreEqual(PlayerStateEnum.Ready, Controller.State);
            Assert.AreEqual(0.3f, Model.Speed(), 1e-6);
            Controller.StartRun();
            Controller.StartRun();
            Assert.AreEqual(new[] { "Ready", "SetOff" }, StateNames().ToArray());
        }

        [Test]
        public void TheTakeOffFliesAlongTheBuiltPathToItsEnd()
        {
            // angle, take-off speed, expected reach along z
            ForEachCase(new[] {
                new object[] { 30.0f, 0.4f, 27.0 * 0.4 * Math.Cos(Math.PI / 6.0) },
                new object[] { 90.0f, 0.4f, 0.0 },
            }, c => {
                ToRunUp(0.9f);
                Frames(1);
                Vector3 takeOff = Controller.Where;
                Vector3 start = takeOff - Controller.PathOffset;
                Controller.TakeOff((float)c[0], (float)c[1]);
                Assert.AreEqual(PlayerStateEnum.Flight, Controller.State);
                float reach = (float)(double)c[2];
                AssertNear(start, FlightPath.Nodes[0].Position, 1e-4f, "node 0 at the take-off");
                AssertNear(start + new Vector3(0.0f, 0.0f, reach), FlightPath.Nodes[1].Position, 1e-3f, "node 1");
                int frames = 0;
                while (Controller.State == PlayerStateEnum.Flight)
                {
                    float progress = Controller.Progress;
                    Frames(1);
                    if (Controller.State == PlayerStateEnum.Flight)
                        AssertNear(FlightPath.PointAt(progress) + Controller.PathOffset, Controller.Where, 1e-4f,
                                   "frame " + frames);
                    ++frames;
                }
                Assert.AreEqual(PlayerStateEnum.Landed, Controller.State);
                Assert.That(frames, Is.InRange(75, 77), "a flight lasts 2.5 s");
                Assert.AreEqual(takeOff.y, Controller.Where.y, 0.05, "lands at the take-off height");
                Assert.AreEqual(takeOff.z + reach, Controller.Where.z, 0.25);
            });
        }

        [Test]
        public void EachEndingStateIsRecordedOnceThenItsClipMovesTheFlowOn()
        {
            // how the attempt ends, its closing clips, success
            ForEachCase(new[] {
                new object[] { "Landed", new[] { LongjumpAthleteAnimation.LandingClip, LongjumpAthleteAnimation.GetUpClip }, true },
                new object[] { "EarlyTakeOff", new[] { LongjumpAthleteAnimation.EarlyClip }, false },
                new object[] { "RunThrough", new[] { LongjumpAthleteAnimation.RunThroughClip }, false },
            }, c => {
                string ending = (string)c[0];
                ToRunUp(ending == "EarlyTakeOff" ? 0.5f : 0.9f);
                if (ending == "Landed")
                    Controller.JumpSwipe(30.0f);
                else if (ending == "EarlyTakeOff")
                    Controller.JumpSwipe(30.0f);
                Assert.IsTrue(RunUntil(GameState.AttemptOver));
                Assert.AreEqual(ending, StateNames()[StateNames().Count - 1]);
                CollectionAssert.AreEqual((int[])c[1], Animation.Played.FindAll(clip => clip != 0));
                Assert.AreEqual(1, Attempts());
                Assert.AreEqual((bool)c[2], Attempt(1).Success);
                if ((bool)c[2])
                {
                    Assert.AreEqual(Controller.Where.Length, Attempt(1).Value, 1e-4);
                    Assert.AreEqual(string.Format("{0:0.00} m", Attempt(1).Value), Controller.ResultText());
                }
                else
                {
                    Assert.AreEqual(0.0f, Attempt(1).Value);
                    Assert.AreEqual(LongjumpController.NoJumpText, Controller.ResultText());
                }
                Frames(30);
                Assert.AreEqual(GameState.AttemptOver, LjFlow.CurrentState, "advanced once");
            });
        }

        [Test]
        public void TheClosingClipWaitsItsLength()
        {
            ToRunUp(0.5f);
            Animation.ClipSeconds = 1.0f;
            Controller.JumpSwipe(30.0f);
            Frames(28);
            Assert.AreEqual(GameState.InAction, LjFlow.CurrentState);
            Assert.IsTrue(RunUntil(GameState.AttemptOver, 5));
        }

        [Test]
        public void SettingTheSameStateAgainDoesNothing()
        {
            ToReady();
            int raised = 0;
            Controller.PlayerStateChanged += s => ++raised;
            Log.Clear();
            Controller.SetState(PlayerStateEnum.Ready);
            Assert.AreEqual(0, raised);
            CollectionAssert.IsEmpty(Log);
        }

        [Test]
        public void ASecondAttemptStartsFromTheStartAtTheFloorSpeed()
        {
            ToRunUp(0.9f);
            Model.Rating = 0.9f;
            Controller.JumpSwipe(30.0f);
            Assert.IsTrue(RunUntil(GameState.AttemptOver));
            Tap();
            Assert.IsTrue(RunUntil(GameState.GetReady));
            Assert.AreEqual(new Vector3(0.0f, 0.0f, -25.0f), Controller.Where);
            Assert.AreEqual(0.3f, Model.Speed(), 1e-6);
            Assert.AreEqual(0.0f, Controller.Distance);
            Tap();
            Assert.AreEqual(PlayerStateEnum.Ready, Controller.State);
            Controller.StartRun();
            Controller.SetState(PlayerStateEnum.RunUp);
            Controller.Progress = 0.9f;
            Controller.JumpSwipe(30.0f);
            Assert.AreEqual(PlayerStateEnum.Flight, Controller.State, "the take-off is the attempt's own");
        }
    }
}
