// The performance models' shared pieces: gesture histories and means, modifiers and ratios.
using NUnit.Framework;

namespace GameCoreTests
{
    [TestFixture]
    public class PerformanceModelTests : GameCoreFixture
    {
        [Test]
        public void IntervalsKeepTheLastFive()
        {
            ResultHistory history = new ResultHistory();
            for (int i = 1; i <= 6; ++i)
            {
                history.Accumulator = i;
                Assert.AreEqual((float)i, history.AddValue(99.0f));
                Assert.AreEqual(0.0f, history.Accumulator);
            }
            CollectionAssert.AreEqual(new[] { 2.0f, 3, 4, 5, 6 }, history.Intervals);
            history.ComputeMeans();
            Assert.AreEqual(4.0f, history.IntervalMean);
        }

        [Test]
        public void MeansOfEmptyListsStayAsTheyWere()
        {
            ResultHistory history = new ResultHistory { Mean1 = 7, Mean1Normalised = 8, Mean2 = 9, IntervalMean = 10 };
            history.ComputeMeans();
            Assert.AreEqual(new[] { 7.0f, 8, 9, 10 },
                            new[] { history.Mean1, history.Mean1Normalised, history.Mean2, history.IntervalMean });
            history.Samples1.AddRange(new[] { 384.0f, 768.0f });
            history.Samples2.Add(2.0f);
            history.ComputeMeans();
            Assert.AreEqual(576.0f, history.Mean1);
            Assert.AreEqual(0.75f, history.Mean1Normalised);
            Assert.AreEqual(2.0f, history.Mean2);
            Assert.AreEqual(10.0f, history.IntervalMean);
        }

        [Test]
        public void ModifiersAreZeroUntilReset()
        {
            AthleteModifiers modifiers = AthleteModifiers.Instance;
            Assert.AreEqual(0.0f, modifiers.Factor3);
            modifiers.Reset(4);
            Assert.AreEqual(new[] { 1.0f, 1, 1, 1, 1, 1 }, new[] { modifiers.Factor1, modifiers.Factor2, modifiers.Factor3,
                                                                   modifiers.Factor4, modifiers.Factor5, modifiers.Factor6 });
        }

        [Test]
        public void ScaledValueDividesItsSum()
        {
            ScaledValue ratio = new ScaledValue { Sum = 3, Divisor = 0 };
            ratio.Reset();
            Assert.AreEqual(0.0f, ratio.Value());
            ratio.Sum = 6;
            ratio.Divisor = 4;
            Assert.AreEqual(1.5f, ratio.Value());
        }
    }
}
