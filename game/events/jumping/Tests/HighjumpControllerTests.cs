// The high jump attempt from the start swipe to its record: the phases and their lengths, the
// take-off window, the balk, the run-out and its late jump, the landing's outcome.
using Common.InGame;
using HighjumpEvent;
using NUnit.Framework;

namespace JumpingEventTests
{
    [TestFixture]
    public class HighjumpControllerTests : HighjumpScene
    {
        [Test]
        public void AJumpRunsItsPhasesAndIsRecordedOnceAsCleared()
        {
            ToRunUp(5, 0.9f);
            Controller.OnJumpSwipe();
            Assert.IsTrue(RunUntil(GameState.AttemptOver));
            // Four phases of 1/3 s, the landing 5/3 s, the clearance 10/3 s.
            const double third = 1.0 / 3.0;
            AssertPhases("GetSet", 0.0, "RunUp", 0.0, "TakeOff", third, "Rise", third, "Clearance", third,
                         "Descent", third, "Landing", 5.0 / 3.0, "Cleared", 10.0 / 3.0, "AttemptOver", -1.0);
            Assert.IsTrue(Controller.Landed);
            Assert.AreEqual(1, ValidRecordLines());
            Assert.AreEqual(1.5f, Attempt(1).Value, 1e-5);
            Assert.IsTrue(Attempt(1).Success);
            Assert.IsTrue(Bar.Kinematic, "a cleared bar is frozen");
            Assert.AreEqual(1, Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
        }

        [Test]
        public void TheFlightHeightComesFromTheSpeedAtTheRiseWithTheTimingBonus()
        {
            // progress at the swipe, speed before it, speed after it, rise and descent heights
            ForEachCase(new[] {
                new object[] { 0.98f, 1.0f, 1.3f, "0.80", "-0.80" },
                new object[] { 0.96f, 1.0f, 1.0f, "0.56", "-0.56" },
                new object[] { 0.9f, 0.3f, 0.3f, "0.00", "0.00" },
            }, c => {
                ToRunUp(5, (float)c[0]);
                HighjumpPerformanceModel.Instance.Rating = (float)c[1];
                Controller.OnJumpSwipe();
                Assert.AreEqual((float)c[2], HighjumpPerformanceModel.Instance.Rating, 1e-5);
                Assert.IsTrue(RunUntil(GameState.AttemptOver));
                CollectionAssert.Contains(Curves.Calls, "height Rise " + (string)c[3]);
                CollectionAssert.Contains(Curves.Calls, "height Descent " + (string)c[4]);
            });
        }

        [Test]
        public void AnEarlySwipeBalksAndStaysABalk()
        {
            ToRunUp(5, 0.5f);
            Controller.OnJumpSwipe();
            Assert.IsTrue(RunUntil(GameState.AttemptOver));
            AssertPhases("GetSet", 0.0, "RunUp", 0.0, "Balk", -1.0);
            Assert.AreEqual(PlayerStateEnum.Balk, Controller.State);
            Assert.IsFalse(Attempt(1).Success);
            Assert.AreEqual(1.5f, Attempt(1).Value, 1e-5);
            Assert.AreEqual(0, ValidRecordLines());
        }

        [Test]
        public void WithoutASwipeTheRunOutEndsTheAttemptAsAFailureAtTheHeight()
        {
            ToRunUp(10, 0.99f);
            Assert.IsTrue(RunUntil(GameState.AttemptOver));
            // The run-out: 0.25 at 0.4 × the floor speed a second, then 0.75 at 0.5.
            AssertPhases("GetSet", 0.0, "RunUp", 0.1, "RunOut", 0.25 / 0.12 + 1.5, "AttemptOver", -1.0);
            Assert.AreEqual(1, Scoring.AttemptTables[CurrentPlayerEnum.PlayerOne].Count);
            Assert.IsFalse(Attempt(1).Success);
            Assert.AreEqual(1.6f, Attempt(1).Value, 1e-5);
        }

        [Test]
        public void TheRunOutTakesAJumpOnlyEarlyAndASecondSwipeIsIgnored()
        {
            // run-out progress at the swipe, state after it
            ForEachCase(new[] {
                new object[] { 0.10f, PlayerStateEnum.TakeOff },
                new object[] { 0.15f, PlayerStateEnum.RunOut },
            }, c => {
                ToRunUp(5, 0.5f);
                Controller.SetState(PlayerStateEnum.RunOut);
                Controller.Progress = (float)c[0];
                Controller.OnJumpSwipe();
                Assert.AreEqual((PlayerStateEnum)c[1], Controller.State);
                Controller.SetState(PlayerStateEnum.RunOut);
                Controller.Progress = 0.05f;
                Controller.OnJumpSwipe();
                // A swipe after a taken one is ignored; after an ignored one the next may jump.
                Assert.AreEqual((PlayerStateEnum)c[1] == PlayerStateEnum.TakeOff ? PlayerStateEnum.RunOut
                                                                                   : PlayerStateEnum.TakeOff,
                                Controller.State);
            });
        }

        [Test]
        public void TheLandingsLastFrameChoosesKnockedForAFallenBarOrAFault()
        {
            // bar knocked during the landing, fault marked before it, fault after it, outcome
            ForEachCase(new[] {
                new object[] { false, false, false, "Cleared" },
                new object[] { true, false, false, "Knocked" },
                new object[] { false, true, false, "Knocked" },
                new object[] { false, false, true, "Cleared" },
            }, c => {
                ToRunUp(5, 0.9f);
                Controller.OnJumpSwipe();
                if ((bool)c[1])
                    Controller.MarkBarFault();
                for (int i = 0; i < 200 && Controller.State != PlayerStateEnum.Landing; ++i)
                    Frames(1);
                Frames(25);
                Bar.Crossbar = (bool)c[0] ? HighjumpCrossbar.Fallen : HighjumpCrossbar.Resting;
                if ((bool)c[2])
                    Controller.MarkBarFault();
                Assert.IsTrue(RunUntil(GameState.AttemptOver));
                Assert.AreEqual((string)c[3], States[States.Count - 2].Split(' ')[0]);
                Assert.AreEqual((string)c[3] == "Cleared", Attempt(1).Success);
            });
        }
    }
}
