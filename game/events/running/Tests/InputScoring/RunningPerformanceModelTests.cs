// The running performance models: stroke ratings, decay, bounds, speed factors and resets.
using System;
using FifteenHundredEvent;
using FourHundredEvent;
using HundredMetresEvent;
using HurdlesEvent;
using NUnit.Framework;

namespace RunningInputScoringTests
{
    [TestFixture]
    public class RunningPerformanceModelTests : RunningFixture
    {
        static RunningPerformanceModel Fresh(string discipline)
        {
            switch (discipline)
            {
            case "100m": return new HundredMetresPerformanceModel();
            case "hurdles": return new HurdlesPerformanceModel();
            case "400m": return new FourHundredPerformanceModel();
            default: return new FifteenHundredPerformanceModel();
            }
        }

        // A reset model whose rating was pushed to the top.
        static RunningPerformanceModel AtTop(string discipline)
        {
            RunningPerformanceModel model = Fresh(discipline);
            model.Reset();
            AthleteModifiers.Instance.Factor4 = 1000.0f;
            model.Tick(1.0f);
            model.RecordStroke(300.0f, 0.2f);
            AthleteModifiers.Instance.Factor4 = 1.0f;
            Assert.AreEqual(1.0f, model.Rating);
            return model;
        }

        [Test]
        public void StrokesRaiseTheRatingByTheLogOfTheirPace()
        {
            // discipline, length, duration, seconds since the previous stroke, stroke gain m4,
            // rating after one stroke from the floor
            object[,] cases = {
                { "100m", 300.0f, 0.2f, 0.5f, 1.0f, 0.3 + 0.03 * Math.Log10(120) },
                { "hurdles", 300.0f, 0.2f, 0.5f, 1.0f, 0.3 + 0.03 * Math.Log10(120) },
                { "100m", 300.0f, 0.2f, 0.5f, 2.0f, 0.3 + 0.06 * Math.Log10(120) },
                { "400m", 300.0f, 0.2f, 0.5f, 1.0f, 0.3 + 0.04 * Math.Log10(120) * 0.99 },
                { "1500m", 100.0f, 0.1f, 1.0f, 1.0f, 0.3 + 0.04 * 0.99 },
                { "1500m", 100.0f, 0.1f, 1.0f, 4.0f, 0.3 + 0.04 * 1.98 },
                // A slow stroke (pace below 1) lowers the rating, which stays at the floor.
                { "100m", 10.0f, 0.05f, 1.0f, 1.0f, 0.3 },
                { "100m", 300.0f, 0.2f, 0.5f, 1000.0f, 1.0 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                RunningPerformanceModel model = Fresh((string)cases[i, 0]);
                model.Reset();
                AthleteModifiers.Instance.Factor4 = (float)cases[i, 4];
                // The ticks before the stroke keep the floor: the decay cannot go below it.
                model.Tick((float)cases[i, 3]);
                model.RecordStroke((float)cases[i, 1], (float)cases[i, 2]);
                Assert.AreEqual((double)cases[i, 5], model.Rating, 1e-6, "case " + i);
            }
        }

        [Test]
        public void TwoStrokesHalfASecondApart()
        {
            RunningPerformanceModel model = AtTop("100m");
            model.Tick(5.0f);
            Assert.AreEqual(0.4f, model.Rating, 1e-6);
            model.RecordStroke(300.0f, 0.2f);
            model.Tick(0.25f);
            model.Tick(0.25f);
            model.RecordStroke(300.0f, 0.2f);
            // The first stroke came five seconds after the last; the second half a second later.
            double expected = 0.4 + 0.03 * Math.Log10(12) - 0.12 * 0.5 + 0.03 * Math.Log10(120);
            Assert.AreEqual(expected, model.Rating, 1e-5);
        }

        [Test]
        public void StrokesWithoutAPaceLeaveTheRating()
        {
            RunningPerformanceModel model = AtTop("400m");
            // no time since the previous stroke, no length, a negative or unknown length
            model.RecordStroke(300.0f, 0.2f);
            Assert.AreEqual(1.0f, model.Rating);
            model.Tick(0.5f);
            model.RecordStroke(0.0f, 0.2f);
            model.Tick(0.5f);
            model.RecordStroke(-300.0f, 0.2f);
            model.Tick(0.5f);
            model.RecordStroke(float.NaN, 0.2f);
            Assert.AreEqual(0.7f, model.Rating, 1e-6);
            Assert.AreEqual(5, model.Samples1.Count, "every stroke is kept");
        }

        [Test]
        public void WithoutStrokesTheRatingDecaysToTheFloor()
        {
            // discipline, rating after one second and after five seconds from the top
            object[,] cases = {
                { "100m", 0.88, 0.4 }, { "hurdles", 0.88, 0.4 }, { "400m", 0.8, 0.3 }, { "1500m", 0.8, 0.3 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                RunningPerformanceModel model = AtTop((string)cases[i, 0]);
                for (int frame = 0; frame < 30; ++frame)
                    model.Tick(1.0f / 30.0f);
                Assert.AreEqual((double)cases[i, 1], model.Rating, 1e-5, (string)cases[i, 0]);
                model.Tick(4.0f);
                Assert.AreEqual((double)cases[i, 2], model.Rating, 1e-5, (string)cases[i, 0]);
                model.Tick(10.0f);
                Assert.AreEqual(0.3f, model.Rating, (string)cases[i, 0]);
            }
        }

        [Test]
        public void SpeedFactorsScaleTheRating()
        {
            AthleteModifiers.Instance.Factor1 = 1.5f;
            Assert.AreEqual(1.2f, AtTop("100m").SpeedFactor(), 1e-6);
            Assert.AreEqual(1.2f, AtTop("hurdles").SpeedFactor(), 1e-6);
            Assert.AreEqual(1.5f, AtTop("400m").SpeedFactor(), 1e-6);
            Assert.AreEqual(1.5f, AtTop("1500m").SpeedFactor(), 1e-6);
            RunningPerformanceModel model = Fresh("1500m");
            model.Reset();
            Assert.AreEqual(0.45f, model.SpeedFactor(), 1e-6);
        }

        [Test]
        public void ANewModelRatesZeroUntilItsFirstReset()
        {
            RunningPerformanceModel model = Fresh("100m");
            Assert.AreEqual(0.0f, model.Rating);
            Assert.AreEqual(0.0f, model.SpeedFactor());
            model.Reset();
            Assert.AreEqual(0.3f, model.Rating);
        }

        [Test]
        public void HistoriesKeepFiveIntervalsAndResetKeepsTheClock()
        {
            RunningPerformanceModel model = Fresh("hurdles");
            model.Reset();
            for (int i = 1; i <= 7; ++i)
            {
                model.Tick(i);
                model.RecordStroke(100.0f * i, 0.1f);
            }
            CollectionAssert.AreEqual(new[] { 3.0f, 4, 5, 6, 7 }, model.Intervals);
            Assert.AreEqual(7, model.Samples1.Count);
            Assert.AreEqual(7, model.Samples2.Count);
            model.Tick(0.5f);
            Assert.AreEqual(400.0f, model.Mean1);
            Assert.AreEqual(5.0f, model.IntervalMean);
            model.Reset();
            Assert.IsEmpty(model.Samples1);
            Assert.IsEmpty(model.Samples2);
            Assert.IsEmpty(model.Intervals);
            Assert.AreEqual(new[] { 0.0f, 0, 0, 0 },
                            new[] { model.Mean1, model.Mean1Normalised, model.Mean2, model.IntervalMean });
            Assert.AreEqual(0.5f, model.Accumulator, "the first stroke of the next run measures from the last one");
        }

        [Test]
        public void KnockedHurdlesCostRating()
        {
            HurdlesPerformanceModel model = (HurdlesPerformanceModel)AtTop("hurdles");
            model.Penalize(0.25f);
            Assert.AreEqual(0.75f, model.Rating, 1e-6);
            model.Penalize(-1.0f);
            Assert.AreEqual(1.0f, model.Rating);
            model.Penalize(5.0f);
            Assert.AreEqual(0.3f, model.Rating);
        }

        [Test]
        public void EachDisciplineHasOneModelForTheWholeRun()
        {
            Assert.AreSame(HundredMetresPerformanceModel.Instance, HundredMetresPerformanceModel.Instance);
            Assert.AreSame(HurdlesPerformanceModel.Instance, HurdlesPerformanceModel.Instance);
            Assert.AreSame(FourHundredPerformanceModel.Instance, FourHundredPerformanceModel.Instance);
            Assert.AreSame(FifteenHundredPerformanceModel.Instance, FifteenHundredPerformanceModel.Instance);
            Assert.AreNotSame(FourHundredPerformanceModel.Instance, FifteenHundredPerformanceModel.Instance);
        }
    }
}
