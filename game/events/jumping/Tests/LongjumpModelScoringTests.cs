// The long jump's run speed and take-off speed, and its points, tiers and texts.
using System;
using System.Collections.Generic;
using Common.InGame;
using LongjumpEvent;
using NUnit.Framework;

namespace JumpingEventTests
{
    [TestFixture]
    public class LongjumpModelScoringTests : JumpingFixture
    {
        [Test]
        public void StrokesMoveTheSpeedByTheLogOfTheirPaceWithinItsBounds()
        {
            // length, duration, seconds since the previous stroke, speed before, speed after
            ForEachCase(new[] {
                new object[] { 100.0f, 0.3f, 0.5f, 0.5f, 0.5 + 0.1067 },
                new object[] { 61.0f, 0.005f, 0.5f, 0.5f, 0.5 + 0.06 * Math.Log10(0.61) },
                new object[] { 100.0f, 0.3f, 0.0f, 0.5f, 0.5 },
                new object[] { 1000.0f, 1.0f, 0.5f, 0.95f, 1.0 },
                new object[] { 61.0f, 0.001f, 10.0f, 0.31f, 0.3 },
            }, c => {
                LongjumpPerformanceModel model = new LongjumpPerformanceModel();
                model.Reset();
                model.Decay((float)c[2]);
                model.Rating = (float)c[3];
                model.AddStroke((float)c[0], (float)c[1]);
                Assert.AreEqual((double)c[4], model.Speed(), 1e-4);
            });
        }

        [Test]
        public void ResetStartsAtTheFloorButKeepsTheTimeSinceTheLastStroke()
        {
            LongjumpPerformanceModel model = new LongjumpPerformanceModel();
            model.AddStroke(100.0f, 0.3f);
            model.Decay(0.3f);
            model.Rating = 0.9f;
            model.Reset();
            Assert.AreEqual(0.3f, model.Speed());
            CollectionAssert.IsEmpty(model.Intervals);
            model.Decay(0.2f);
            model.AddStroke(100.0f, 0.3f);
            Assert.AreEqual(0.5f, model.Intervals[0], 1e-6, "measured from the previous attempt's stroke");
        }

        [Test]
        public void DecayLowersTheSpeedPerSecondDownToTheFloor()
        {
            LongjumpPerformanceModel model = new LongjumpPerformanceModel();
            model.Reset();
            model.Rating = 0.8f;
            model.Decay(1.0f);
            Assert.AreEqual(0.62f, model.Speed(), 1e-5);
            model.Decay(10.0f);
            Assert.AreEqual(0.3f, model.Speed());
        }

        [Test]
        public void ANotFiniteSpeedReadsAsTheFloorAndTheTakeOffSpeedFollowsTheSpeed()
        {
            // stored speed, take-off factor, speed read, take-off speed
            ForEachCase(new[] {
                new object[] { float.NaN, 1.0f, 0.3f, 0.12f },
                new object[] { float.PositiveInfinity, 1.0f, 0.3f, 0.12f },
                new object[] { 1.0f, 1.0f, 1.0f, 0.4f },
                new object[] { 0.65f, 1.0f, 0.65f, 0.26f },
                new object[] { 1.0f, 1.1f, 1.0f, 0.44f },
            }, c => {
                LongjumpPerformanceModel model = new LongjumpPerformanceModel();
                AthleteModifiers.Instance.Factor3 = (float)c[1];
                model.Rating = (float)c[0];
                Assert.AreEqual((float)c[2], model.Speed(), 1e-6);
                Assert.AreEqual((float)c[3], model.TakeOffSpeed(), 1e-6);
            });
        }

        static LongjumpScoring Scoring(params float[] signedValues)
        {
            LongjumpScoring scoring = new LongjumpScoring();
            Dictionary<int, ValueSuccessAttempt> table = new Dictionary<int, ValueSuccessAttempt>();
            for (int i = 0; i < signedValues.Length; ++i)
                table[i + 1] = new ValueSuccessAttempt(Math.Abs(signedValues[i]), signedValues[i] > 0.0f);
            scoring.AttemptTables[CurrentPlayerEnum.PlayerOne] = table;
            return scoring;
        }

        [Test]
        public void PointsComeFromTheBestValidJumpOfThreeAttempts()
        {
            // attempts (negative: void), points
            ForEachCase(new[] {
                new object[] { new[] { 8.00f, -9.00f, 7.00f }, 1061 },
                new object[] { new[] { -7.00f, 6.50f, 6.00f }, 697 },
                new object[] { new[] { 3.00f, -0.0f, -0.0f }, 66 },
                new object[] { new[] { 2.20f, 1.50f, -0.0f }, 0 },
                new object[] { new[] { 2.00f, -0.0f, -0.0f }, 0 },
                new object[] { new[] { -0.0f, -0.0f, -0.0f }, 0 },
            }, c => {
                Assert.AreEqual((int)c[1], Scoring((float[])c[0]).PointsForAttempts(CurrentPlayerEnum.PlayerOne));
            });
            Assert.Throws<InvalidOperationException>(() => Scoring(8.0f, 7.0f).PointsForAttempts(CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void TiersNeedToPassTheirThresholds()
        {
            LongjumpScoring scoring = new LongjumpScoring();
            float[] distances = { 5.5f, 5.51f, 6.5f, 6.51f, 7.5f, 7.51f, float.NaN };
            int[] tiers = { 0, 1, 1, 2, 2, 3, 0 };
            for (int i = 0; i < distances.Length; ++i)
                Assert.AreEqual(tiers[i], scoring.TierForDistance(distances[i]), "distance " + distances[i]);
        }

        [Test]
        public void TheAttemptsTextShowsEveryAttemptInOrderInOneFormat()
        {
            LongjumpScoring scoring = Scoring(6.5f, -0.0f, 7.25f);
            Assert.AreEqual("6.50 0.00 7.25 ", scoring.AttemptsText(CurrentPlayerEnum.PlayerOne));
        }
    }
}
