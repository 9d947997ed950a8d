// The discus's power and points: the accumulators' means, the combined-events formula with its
// single-precision truncation, the three-attempt rule and the attempts text in any culture.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using Common.InGame;
using DiscusEvent;
using GameCoreTests;
using NUnit.Framework;

namespace ThrowingEventTests
{
    [TestFixture]
    public class ThrowScoringTests : GameCoreFixture
    {
        [Test]
        public void PowerIsTheSumOfTheMeansScaledByTheSecondModifier()
        {
            AthleteModifiers.Instance.Reset(0);
            DiscusPerformanceModel model = new DiscusPerformanceModel();
            Assert.AreEqual(0.0f, model.Power);
            model.Accumulator1.Sum = 10.0f;
            model.Accumulator1.Divisor = 5.0f;
            model.Accumulator2.Sum = 20.0f;
            model.Accumulator2.Divisor = 10.0f;
            model.Accumulator3.Sum = 30.0f;
            model.Accumulator3.Divisor = 15.0f;
            Assert.AreEqual(330.0f, model.Power, 1e-3f);
            Assert.AreSame(model.Accumulator2, model.AccumulatorFor(2));
            Assert.Throws<ArgumentOutOfRangeException>(() => model.AccumulatorFor(4));
            model.Reset();
            Assert.AreEqual(0.0f, model.Power);
            Assert.AreEqual(1.0f, model.Accumulator3.Divisor);
        }

        static DiscusScoring ScoringWith(params float[] signedDistances)
        {
            DiscusScoring scoring = new DiscusScoring();
            Dictionary<int, ValueSuccessAttempt> table = new Dictionary<int, ValueSuccessAttempt>();
            // A negative distance is a foul of that length.
            for (int i = 0; i < signedDistances.Length; ++i)
                table[i + 1] = new ValueSuccessAttempt(Math.Abs(signedDistances[i]), signedDistances[i] >= 0.0f);
            scoring.AttemptTables[CurrentPlayerEnum.PlayerOne] = table;
            return scoring;
        }

        [Test]
        public void PointsOfTheBestValidThrow()
        {
            ForEachCase(new object[][]
            {
                new object[] { new float[] { 50.0f, -70.0f, 0.0f }, 870 },
                new object[] { new float[] { 60.0f, 55.0f, 12.0f }, 1081 },
                new object[] { new float[] { -80.0f, 40.0f, -90.0f }, 665 },
                new object[] { new float[] { 4.0f, 0.0f, -50.0f }, 0 },
                // Below 4 m the power is not a number: no points rather than int.MinValue.
                new object[] { new float[] { 3.0f, 0.0f, -50.0f }, 0 },
                new object[] { new float[] { -50.0f, -60.0f, -70.0f }, 0 },
            }, c => Assert.AreEqual((int)c[1], ScoringWith((float[])c[0]).PointsForAttempts(CurrentPlayerEnum.PlayerOne)));
        }

        [Test]
        public void PointsNeedExactlyThreeAttempts()
        {
            Assert.Throws<InvalidOperationException>(() => ScoringWith(50.0f, 60.0f).PointsForAttempts(CurrentPlayerEnum.PlayerOne));
            Assert.Throws<InvalidOperationException>(() => ScoringWith(50.0f, 60.0f, 1.0f, 2.0f).PointsForAttempts(CurrentPlayerEnum.PlayerOne));
            Assert.Throws<InvalidOperationException>(() => new DiscusScoring().PointsForAttempts(CurrentPlayerEnum.PlayerTwo));
            Assert.Throws<NotSupportedException>(() => new DiscusScoring().TargetText(CurrentPlayerEnum.PlayerOne));
        }

        [Test]
        public void AttemptsTextListsEveryAttemptInvariantly()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Assert.AreEqual("41.20|52.31|0.00|", ScoringWith(41.2f, -52.31f, 0.0f).AttemptsText(CurrentPlayerEnum.PlayerOne));
                Assert.AreEqual(string.Empty, new DiscusScoring().AttemptsText(CurrentPlayerEnum.PlayerTwo));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        [Test]
        public void TheDiscusHasNoTiers()
        {
            Assert.AreEqual(0, new DiscusScoring().TierForDistance(70.0f));
        }
    }
}
