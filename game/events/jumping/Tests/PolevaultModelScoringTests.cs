// The pole vault's run speed and take-off value, and its points, tiers and texts.
using System;
using System.Collections.Generic;
using Common.InGame;
using NUnit.Framework;
using PolevaultEvent;

namespace JumpingEventTests
{
    [TestFixture]
    public class PolevaultModelScoringTests : JumpingFixture
    {
        [Test]
        public void StrokesRaiseTheSpeedByTheLogOfTheirPace()
        {
            // length, duration, seconds since the previous stroke, speed before, speed after
            ForEachCase(new[] {
                new object[] { 100.0f, 0.3f, 0.5f, 0.5f, 0.5 + 0.0711 },
                new object[] { 10.0f, 0.01f, 0.5f, 0.5f, 0.5 + 0.04 * Math.Log10(0.2) },
                new object[] { 100.0f, 0.0f, 0.5f, 0.5f, 0.5 },
                new object[] { 100.0f, 0.3f, 0.0f, 0.5f, 0.5 },
                new object[] { 1.0f, 0.01f, 1.0f, 0.31f, 0.3 },
                new object[] { 1000.0f, 1.0f, 0.5f, 0.95f, 1.0 },
            }, c => {
                PolevaultPerformanceModel model = new PolevaultPerformanceModel();
                model.Reset();
                model.Accumulator = (float)c[2];
                model.Rating = (float)c[3];
                model.RecordStroke((float)c[0], (float)c[1]);
                Assert.AreEqual((double)c[4], model.Rating, 1e-4);
            });
        }

        [Test]
        public void WithoutStrokesTheSpeedFallsFromTheTopToTheFloorInTwoPointEightSeconds()
        {
            PolevaultPerformanceModel model = new PolevaultPerformanceModel();
            model.Reset();
            Assert.AreEqual(0.3f, model.Rating, "a reset starts at the floor");
            model.Rating = 1.0f;
            for (int i = 0; i < 27; ++i)
                model.Tick(0.1f);
            Assert.AreEqual(0.325f, model.Rating, 1e-4);
            model.Tick(0.1f);
            Assert.AreEqual(0.3f, model.Rating, 1e-5);
            model.Tick(0.1f);
            Assert.AreEqual(0.3f, model.Rating);
        }

        [Test]
        public void TheTakeOffValueFollowsTheSpeedAndNaNReadsAsTheFloor()
        {
            PolevaultPerformanceModel model = new PolevaultPerformanceModel();
            model.Rating = float.NaN;
            Assert.AreEqual(0.3f, model.Rating);
            Assert.AreEqual(0.75f, model.TakeOffSpeed(), 1e-6);
            model.Tick(0.0f);
            Assert.AreEqual(0.3f, model.Rating, "clamped back at the next frame");
            model.Rating = 1.0f;
            Assert.AreEqual(2.5f, model.TakeOffSpeed(), 1e-6);
        }

        static PolevaultScoring Scoring(params float[] signedValues)
        {
            PolevaultScoring scoring = new PolevaultScoring();
            Dictionary<int, ValueSuccessAttempt> table = new Dictionary<int, ValueSuccessAttempt>();
            for (int i = 0; i < signedValues.Length; ++i)
                table[i + 1] = new ValueSuccessAttempt(Math.Abs(signedValues[i]), signedValues[i] > 0.0f);
            scoring.AttemptTables[CurrentPlayerEnum.PlayerOne] = table;
            return scoring;
        }

        [Test]
        public void PointsComeFromTheBestClearedHeightOfThreeAttempts()
        {
            // attempts (negative: failed), points
            ForEachCase(new[] {
                new object[] { new[] { 5.30f, -5.50f, -5.50f }, 1004 },
                new object[] { new[] { 5.50f, 6.00f, -6.20f }, 1231 },
                new object[] { new[] { -7.00f, 6.50f, 6.40f }, 1400 },
                new object[] { new[] { 7.00f, -7.00f, -7.00f }, 1574 },
                new object[] { new[] { 5.00f, -5.30f, -5.30f }, 910 },
                new object[] { new[] { 1.00f, -5.30f, -5.30f }, 0 },
                new object[] { new[] { -5.30f, -5.30f, -5.30f }, 0 },
            }, c => {
                Assert.AreEqual((int)c[1], Scoring((float[])c[0]).PointsForAttempts(CurrentPlayerEnum.PlayerOne));
            });
        }

        [Test]
        public void PointsBeforeTheThirdAttemptAreRefused()
        {
            Assert.Throws<InvalidOperationException>(
                () => Scoring(5.3f, 5.5f).PointsForAttempts(CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void TiersNeedToPassTheirThresholdsAndTextsShowEveryAttempt()
        {
            PolevaultScoring scoring = Scoring(5.3f, -5.5f, 5.5f);
            float[] heights = { 6.0f, 6.25f, 6.5f, 6.51f, float.NaN };
            int[] tiers = { 0, 1, 2, 3, 0 };
            for (int i = 0; i < heights.Length; ++i)
                Assert.AreEqual(tiers[i], scoring.TierForDistance(heights[i]), "height " + heights[i]);
            Assert.AreEqual("5.30 (5.50) 5.50 ", scoring.AttemptsText(CurrentPlayerEnum.PlayerOne));
        }
    }
}
