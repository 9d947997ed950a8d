// The shot put's decisions in plain classes (its power and points are in the throws' scoring
// tables): its tiers and sector, the turn of a still finger section by section at 30 frames a
// second, how a turn ends by its outcome (and the window that reaches its end by float rounding),
// and the shot put's lift rule on the spin input.
using System;
using System.Collections.Generic;
using Common.InGame;
using GameCoreTests;
using NUnit.Framework;
using OrvikEngine;
using RunningInputScoringTests;
using ShotputEvent;
using T = GameCoreTests.ScriptedTouches;

namespace ThrowingEventTests
{
    [TestFixture]
    public class ShotputRulesTests : GameCoreFixture
    {
        [Test]
        public void TiersAndTheSector()
        {
            ForEachCase(new object[][]
            {
                new object[] { 20.0f, 0 }, new object[] { 20.01f, 1 }, new object[] { 25.01f, 2 },
                new object[] { 30.0f, 2 }, new object[] { 30.01f, 3 },
            }, c => Assert.AreEqual((int)c[1], new ShotputScoring().TierForDistance((float)c[0])));
            ForEachCase(new object[][]
            {
                new object[] { 0.0f, ThrowOutcome.Valid }, new object[] { 49.9f, ThrowOutcome.Valid },
                new object[] { 310.1f, ThrowOutcome.Valid }, new object[] { 50.0f, ThrowOutcome.OutOfSector },
                new object[] { 310.0f, ThrowOutcome.OutOfSector }, new object[] { 180.0f, ThrowOutcome.OutOfSector },
            }, c => Assert.AreEqual((ThrowOutcome)c[1], ShotputSpin.OutcomeForAngle((float)c[0])));
        }

        // Steps of each phase until the phase moves on or the turn ends; the first step of Turn1 only
        // stores the angle and is not counted.
        static List<int> StepsOfAStillTurn(float frameTime, Func<int, float> angleAt, out SpinInputPhase last, out float progress)
        {
            AthleteModifiers.Instance.Reset(0);
            ShotputSpin spin = new ShotputSpin();
            ShotputPerformanceModel model = new ShotputPerformanceModel();
            SpinInputPhase phase = SpinInputPhase.Turn1;
            SpinInputPhase next;
            bool ended;
            progress = spin.Frame(0.3f, phase, angleAt(0), frameTime, model, out next, out ended);
            Assert.AreEqual(0.3f, progress, "the first step returns the section's start");
            List<int> steps = new List<int>();
            int count = 0;
            for (int frame = 1; frame < 1000; ++frame)
            {
                progress = spin.Frame(progress, phase, angleAt(frame), frameTime, model, out next, out ended);
                ++count;
                if (next != phase || ended)
                {
                    steps.Add(count);
                    count = 0;
                    phase = next;
                }
                if (ended)
                    break;
            }
            last = phase;
            return steps;
        }

        [Test]
        public void AStillFingerTurnsEachSectionAtTheCreep()
        {
            SpinInputPhase last;
            float progress;
            List<int> steps = StepsOfAStillTurn(1.0f / 30.0f, frame => 90.0f, out last, out progress);
            // Float sums: one step more than the arcs over 3.33 degrees a step.
            CollectionAssert.AreEqual(new[] { 82, 61, 61, 22, 108 }, steps);
            Assert.AreEqual(SpinInputPhase.Completed, last);
            Assert.AreEqual(0.0f, progress);
            // A finger turning the wrong way of the first section counts as still.
            steps = StepsOfAStillTurn(1.0f / 30.0f, frame => 90.0f + 5.0f * frame, out last, out progress);
            Assert.AreEqual(82, steps[0]);
        }

        [Test]
        public void TheWindowCanReachItsEndByRoundingAndCountsAsNotLifted()
        {
            SpinInputPhase last;
            float progress;
            List<int> steps = StepsOfAStillTurn(0.0333333f, frame => 90.0f, out last, out progress);
            Assert.AreEqual(108, steps[steps.Count - 1]);
            // 359.99997 degrees turned: the arc is not drawn, yet the progress is 1.
            Assert.AreEqual(SpinInputPhase.ReleaseWindow, last);
            Assert.AreEqual(1.0f, progress);
            ThrowOutcome outcome = ThrowOutcome.None;
            Assert.AreEqual(PlayerStateEnum.NoRelease, ShotputSpin.StateAfterSpin(ref outcome));
            Assert.AreEqual(ThrowOutcome.NotLifted, outcome);
        }

        [Test]
        public void TheTurnEndsByItsOutcome()
        {
            ForEachCase(new object[][]
            {
                new object[] { ThrowOutcome.Lifted, PlayerStateEnum.Release },
                new object[] { ThrowOutcome.EarlyLift, PlayerStateEnum.Dropped },
                new object[] { ThrowOutcome.NotLifted, PlayerStateEnum.NoRelease },
            }, c =>
            {
                ThrowOutcome outcome = (ThrowOutcome)c[0];
                Assert.AreEqual((PlayerStateEnum)c[1], ShotputSpin.StateAfterSpin(ref outcome));
                Assert.AreEqual((ThrowOutcome)c[0], outcome);
            });
            ThrowOutcome judged = ThrowOutcome.Valid;
            Assert.Throws<InvalidOperationException>(() => ShotputSpin.StateAfterSpin(ref judged));
        }
    }

    [TestFixture]
    public class ShotputInputTests : SpinInputFixture<PlayerStateEnum, ThrowOutcome>
    {
        protected override SpinThrowControllerDouble<PlayerStateEnum, ThrowOutcome> MakeControllerDouble()
        {
            return new ShotputControllerDouble();
        }

        protected override SpinThrowInputManager<PlayerStateEnum, ThrowOutcome> MakeInput()
        {
            return new ShotputInputManager();
        }

        [Test]
        public void ALiftTellsTheControllerByPhase()
        {
            ForEachCase(new object[][]
            {
                // phase at the lift, what the controller is told, release point after
                new object[] { SpinInputPhase.ReleaseWindow, new[] { "Spin", "Lifted", "Release" }, 600.0f },
                // Too early: the outcome only; the turn goes on to its end.
                new object[] { SpinInputPhase.Turn4, new[] { "Spin", "EarlyLift" }, 0.0f },
                new object[] { SpinInputPhase.Turn3, new[] { "Spin" }, 0.0f },
            }, c =>
            {
                StartSpin();
                m_Input.SetPhase((SpinInputPhase)c[0]);
                Frame(T.At(3, TouchPhase.Ended, 512, 600));
                CollectionAssert.AreEqual((string[])c[1], m_Controller.Calls);
                Assert.AreEqual((float)c[2], m_Input.ReleaseY);
                Assert.IsFalse(m_Input.Tracking);
            });
        }

        [Test]
        public void AnEarlyLiftThenANewTouchLiftedInTheWindowStillPuts()
        {
            StartSpin();
            m_Input.SetPhase(SpinInputPhase.Turn4);
            Frame(T.At(3, TouchPhase.Ended, 300, 384));
            Assert.AreEqual(PlayerStateEnum.Spin, m_Controller.State);
            Frame(T.At(3, TouchPhase.Began, 300, 384));
            Assert.IsTrue(m_Input.Tracking);
            m_Input.SetPhase(SpinInputPhase.ReleaseWindow);
            Frame(T.At(3, TouchPhase.Ended, 512, 600));
            CollectionAssert.AreEqual(new[] { "Spin", "EarlyLift", "Lifted", "Release" }, m_Controller.Calls);
            Assert.AreEqual(ThrowOutcome.Lifted, m_Controller.Outcome);
        }
    }
}
