// The high jump's run-up speed and flight height, and its points, tiers and texts.
using System;
using System.Collections.Generic;
using Common.InGame;
using HighjumpEvent;
using NUnit.Framework;

namespace JumpingEventTests
{
    [TestFixture]
    public class HighjumpModelScoringTests : JumpingFixture
    {
        [Test]
        public void ResetLeavesNothingUntilTheFirstDecayLiftsTheSpeedToTheFloor()
        {
            HighjumpPerformanceModel model = HighjumpPerformanceModel.Instance;
            model.Rating = 0.9f;
            model.Reset();
            Assert.AreEqual(0.0f, model.Rating);
            model.Tick((float)FrameSeconds);
            Assert.AreEqual(0.3f, model.Rating);
        }

        [Test]
        public void StrokesRaiseTheSpeedByTheLogOfTheirPace()
        {
            // length, duration, seconds since the previous stroke, speed before, speed after
            ForEachCase(new[] {
                new object[] { 100.0f, 0.3f, 0.5f, 0.5f, 0.5 + 0.06 * Math.Log10(60.0) },
                new object[] { 100.0f, 0.0f, 0.5f, 0.5f, 0.5 },
                new object[] { 1000.0f, 1.0f, 0.5f, 0.95f, 1.0 },
            }, c => {
                HighjumpPerformanceModel model = new HighjumpPerformanceModel();
                model.Reset();
                // A decay-free interval: the time since the previous stroke, then the speed set.
                model.Accumulator = (float)c[2];
                model.Rating = (float)c[3];
                model.RecordStroke((float)c[0], (float)c[1]);
                Assert.AreEqual((double)c[4], model.Rating, 1e-4);
            });
        }

        [Test]
        public void TheSetterStoresBeyondTheBoundsUntilTheNextClampAndNaNReadsAsTheFloor()
        {
            HighjumpPerformanceModel model = new HighjumpPerformanceModel();
            model.Rating = 1.0f + 0.3f;
            Assert.AreEqual(1.3f, model.Rating);
            Assert.AreEqual((1.3f - 0.3f) * 0.8f, model.JumpHeight(), 1e-6);
            model.ClampRating();
            Assert.AreEqual(1.0f, model.Rating);
            Assert.AreEqual(0.56f, model.JumpHeight(), 1e-6);
            model.Rating = float.NaN;
            Assert.AreEqual(0.3f, model.Rating);
            Assert.AreEqual(0.0f, model.JumpHeight());
        }

        static HighjumpScoring Scoring(params float[] signedValues)
        {
            HighjumpScoring scoring = new HighjumpScoring();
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
                new object[] { new[] { 1.30f, -1.40f, -1.40f }, 250 },
                new object[] { new[] { 1.50f, -2.50f, -2.50f }, 389 },
                new object[] { new[] { 1.80f, 2.00f, -2.10f }, 803 },
                new object[] { new[] { -2.60f, 2.50f, 2.40f }, 1296 },
                new object[] { new[] { -1.50f, -1.50f, -1.50f }, 0 },
            }, c => {
                Assert.AreEqual((int)c[1], Scoring((float[])c[0]).PointsForAttempts(CurrentPlayerEnum.PlayerOne));
            });
        }

        [Test]
        public void PointsBeforeTheThirdAttemptAreRefused()
        {
            HighjumpScoring scoring = Scoring(2.0f, 2.1f);
            Assert.Throws<InvalidOperationException>(() => scoring.PointsForAttempts(CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void TiersNeedToPassTheirThresholds()
        {
            HighjumpScoring scoring = new HighjumpScoring();
            float[] heights = { 2.0f, 2.01f, 2.2f, 2.21f, 2.4f, 2.41f, float.NaN };
            int[] tiers = { 0, 1, 1, 2, 2, 3, 0 };
            for (int i = 0; i < heights.Length; ++i)
                Assert.AreEqual(tiers[i], scoring.TierForDistance(heights[i]), "height " + heights[i]);
        }

        [Test]
        public void TextsShowTheBarAndEveryAttemptInOrder()
        {
            HighjumpScoring scoring = Scoring(1.5f, -1.6f, 1.6f);
            Assert.AreEqual("1.50 (1.60) 1.60 ", scoring.AttemptsText(CurrentPlayerEnum.PlayerOne));
            Assert.AreEqual("0.00 m", scoring.TargetText(CurrentPlayerEnum.PlayerOne));
        }
    }
}
