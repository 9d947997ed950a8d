// The discus's spin step at 30 frames a second: the direction rule, the creep, the wrap across
// 0/360, the accumulators it feeds and the ends of the sections.
using DiscusEvent;
using GameCoreTests;
using NUnit.Framework;

namespace ThrowingEventTests
{
    [TestFixture]
    public class SpinStepTests : GameCoreFixture
    {
        const float Dt = 1.0f / 30.0f;

        static SpinSection Section(SpinInputPhase phase)
        {
            SpinSection section;
            Assert.IsTrue(DiscusSpin.TryGetSection(phase, out section));
            return section;
        }

        [Test]
        public void OneStepMovesTheProgressAndTheAccumulatorByTheTurnTheExpectedWay()
        {
            ForEachCase(new object[][]
            {
                // phase, previous angle, angle, progress, added to the sum
                new object[] { SpinInputPhase.Turn1, 100.0f, 70.0f, 0.13f + 0.14f * 30.0f / 270.0f, 6.0f },
                // The wrong way creeps at 100 degrees a second.
                new object[] { SpinInputPhase.Turn1, 100.0f, 130.0f, 0.13f + 0.14f * (100.0f / 30.0f) / 270.0f, 0.6666667f },
                new object[] { SpinInputPhase.Turn1, 100.0f, 100.0f, 0.13f + 0.14f * (100.0f / 30.0f) / 270.0f, 0.6666667f },
                // Clockwise, the short way across 0: +20.
                new object[] { SpinInputPhase.Turn2, 350.0f, 10.0f, 0.33f + 0.15f * 20.0f / 360.0f, 4.0f },
                new object[] { SpinInputPhase.Turn2, 10.0f, 350.0f, 0.33f + 0.15f * (100.0f / 30.0f) / 360.0f, 0.6666667f },
                new object[] { SpinInputPhase.Turn3, 10.0f, 300.0f, 0.51f + 0.46f * 70.0f / 900.0f, 14.0f },
            }, c =>
            {
                SpinInputPhase phase = (SpinInputPhase)c[0];
                SpinSection section = Section(phase);
                SpinStep step = new SpinStep();
                ScaledValue accumulator = new ScaledValue();
                accumulator.Reset();
                bool advanced;
                Assert.AreEqual(section.From, step.Advance(section, (float)c[1], Dt, accumulator, out advanced),
                                "the first step only stores the angle");
                Assert.AreEqual(0.0f, accumulator.Sum);
                float progress = step.Advance(section, (float)c[2], Dt, accumulator, out advanced);
                Assert.AreEqual((float)c[3], progress, 1e-6f);
                Assert.AreEqual((float)c[4], accumulator.Sum, 1e-5f);
                Assert.AreEqual(2.0f, accumulator.Divisor);
                Assert.IsFalse(advanced);
                Assert.AreEqual((float)c[2], step.LastAngle);
            });
        }

        [Test]
        public void AStillFingerEndsTheFirstTurnAfterEightyTwoCreepingSteps()
        {
            SpinSection section = Section(SpinInputPhase.Turn1);
            SpinStep step = new SpinStep();
            ScaledValue accumulator = new ScaledValue();
            accumulator.Reset();
            bool advanced;
            step.Advance(section, 45.0f, Dt, accumulator, out advanced);
            int steps = 0;
            float progress = 0.0f;
            do
            {
                progress = step.Advance(section, 45.0f, Dt, accumulator, out advanced);
                ++steps;
                Assert.Less(steps, 100);
            } while (!advanced);
            // 81 steps of 100/30 degrees fall short of 270 in single precision.
            Assert.AreEqual(82, steps);
            Assert.AreEqual(0.27f, progress);
            Assert.AreEqual(0.0f, step.Turned, "the next section starts from no turn");
        }

        [Test]
        public void TheLastSectionsEndInTheReleaseWindowAndThenInNoProgress()
        {
            SpinStep step = new SpinStep();
            ScaledValue accumulator = new ScaledValue();
            accumulator.Reset();
            bool advanced;
            SpinSection turn4 = Section(SpinInputPhase.Turn4);
            step.Advance(turn4, 180.0f, Dt, accumulator, out advanced);
            Assert.AreEqual(0.9945f, step.Advance(turn4, 0.0f, Dt, accumulator, out advanced));
            Assert.IsTrue(advanced);
            Assert.AreEqual(SpinInputPhase.ReleaseWindow, turn4.Next);

            SpinSection window = Section(SpinInputPhase.ReleaseWindow);
            Assert.AreEqual(0.5f, step.Advance(window, 225.0f, Dt, accumulator, out advanced), 1e-6f);
            Assert.AreEqual(0.0f, step.Advance(window, 90.0f, Dt, accumulator, out advanced));
            Assert.IsTrue(advanced);
            Assert.AreEqual(SpinInputPhase.Completed, window.Next);
            SpinSection none;
            Assert.IsFalse(DiscusSpin.TryGetSection(SpinInputPhase.Completed, out none));
            Assert.IsFalse(DiscusSpin.TryGetSection(SpinInputPhase.WaitingForZone, out none));
        }

        [Test]
        public void WaitingForTheZoneCreepsUpToTheFirstSection()
        {
            Assert.AreEqual(0.05f * Dt, SpinStep.Waiting(0.0f, Dt, DiscusSpin.FirstSectionStart), 1e-7f);
            Assert.AreEqual(0.13f, SpinStep.Waiting(0.13f, Dt, DiscusSpin.FirstSectionStart));
        }

        [Test]
        public void ReleaseAnglesInsideTheSectorAreValid()
        {
            ForEachCase(new object[][]
            {
                new object[] { 0.0f, ThrowOutcome.Valid },
                new object[] { 24.9f, ThrowOutcome.Valid },
                new object[] { 335.1f, ThrowOutcome.Valid },
                new object[] { 25.0f, ThrowOutcome.OutOfSector },
                new object[] { 335.0f, ThrowOutcome.OutOfSector },
                new object[] { 180.0f, ThrowOutcome.OutOfSector },
            }, c => Assert.AreEqual((ThrowOutcome)c[1], DiscusSpin.OutcomeForAngle((float)c[0])));
        }
    }
}
