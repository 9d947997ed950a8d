// The throws' power and points: the spin throws' accumulators' means; each throw's row of the
// combined-events formula with its single-precision truncation, and the three-attempt rule; the
// attempts text in any culture.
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
        public void PowerIsTheSumOfTheMeansScaledByEachSpinThrowsNumbers()
        {
            ForEachCase(new object[][]
            {
                // model, power of the means 2, 2 and 2
                new object[] { new DiscusPerformanceModel(), 330.0f },
                new object[] { new ShotputEvent.ShotputPerformanceModel(), 234.0f },
            }, c =>
            {
                AthleteModifiers.Instance.Reset(0);
                SpinPerformanceModel model = (SpinPerformanceModel)c[0];
                model.Reset();
                Assert.AreEqual(0.0f, model.Power);
                model.Accumulator1.Sum = 10.0f;
                model.Accumulator1.Divisor = 5.0f;
                model.Accumulator2.Sum = 20.0f;
                model.Accumulator2.Divisor = 10.0f;
                model.Accumulator3.Sum = 30.0f;
                model.Accumulator3.Divisor = 15.0f;
                Assert.AreEqual((float)c[1], model.Power, 1e-3f);
                Assert.AreSame(model.Accumulator2, model.AccumulatorFor(2));
                Assert.Throws<ArgumentOutOfRangeException>(() => model.AccumulatorFor(4));
                model.Reset();
                Assert.AreEqual(0.0f, model.Power);
                Assert.AreEqual(1.0f, model.Accumulator3.Divisor);
            });
        }

        // A player's attempts; a negative distance is a foul (a failed attempt) of that length.
        public static T ScoringWith<T>(T scoring, params float[] signedDistances) where T : RecordsManager
        {
            Dictionary<int, ValueSuccessAttempt> table = new Dictionary<int, ValueSuccessAttempt>();
            for (int i = 0; i < signedDistances.Length; ++i)
                table[i + 1] = new ValueSuccessAttempt(Math.Abs(signedDistances[i]), signedDistances[i] >= 0.0f);
            scoring.AttemptTables[CurrentPlayerEnum.PlayerOne] = table;
            return scoring;
        }

        static RecordsManager Scoring(string name)
        {
            switch (name)
            {
            case "discus": return new DiscusScoring();
            case "shot put": return new ShotputEvent.ShotputScoring();
            case "javelin": return new JavelinEvent.JavelinScoring();
            }
            throw new ArgumentException(name);
        }

        [Test]
        public void PointsOfTheBestValidThrowByEachThrowsRow()
        {
            ForEachCase(new object[][]
            {
                // throw, distances, points
                new object[] { "discus", new float[] { 50.0f, -70.0f, 0.0f }, 870 },
                new object[] { "discus", new float[] { 60.0f, 55.0f, 12.0f }, 1081 },
                new object[] { "discus", new float[] { -80.0f, 40.0f, -90.0f }, 665 },
                new object[] { "discus", new float[] { 4.0f, 0.0f, -50.0f }, 0 },
                // Below B the power is not a number: no points rather than int.MinValue.
                new object[] { "discus", new float[] { 3.0f, 0.0f, -50.0f }, 0 },
                new object[] { "discus", new float[] { -50.0f, -60.0f, -70.0f }, 0 },
                new object[] { "shot put", new float[] { 15.0f, -19.0f, 0.0f }, 790 },
                new object[] { "shot put", new float[] { 20.0f, 12.0f, 0.0f }, 1100 },
                new object[] { "shot put", new float[] { -22.0f, 10.0f, 0.0f }, 486 },
                new object[] { "shot put", new float[] { 1.5f, 0.0f, -15.0f }, 0 },
                new object[] { "shot put", new float[] { 1.0f, 0.0f, -15.0f }, 0 },
                new object[] { "shot put", new float[] { -15.0f, -16.0f, -17.0f }, 0 },
                new object[] { "javelin", new float[] { 80.0f, -85.0f, 0.0f }, 1043 },
                new object[] { "javelin", new float[] { 75.0f, 12.0f, -90.0f }, 966 },
                new object[] { "javelin", new float[] { 0.0f, 60.0f, 30.0f }, 738 },
                new object[] { "javelin", new float[] { 7.0f, 0.0f, -50.0f }, 0 },
                new object[] { "javelin", new float[] { 6.0f, 0.0f, -50.0f }, 0 },
                new object[] { "javelin", new float[] { -80.0f, -60.0f, -70.0f }, 0 },
            }, c => Assert.AreEqual((int)c[2], ScoringWith(Scoring((string)c[0]), (float[])c[1]).PointsForAttempts(CurrentPlayerEnum.PlayerOne)));
        }

        [Test]
        public void PointsNeedExactlyThreeAttemptsAndNoThrowHasATarget()
        {
            ForEachCase(new object[][]
            {
                // throw, attempts (null: no table)
                new object[] { "discus", new float[] { 50.0f, 60.0f } },
                new object[] { "discus", new float[] { 50.0f, 60.0f, 1.0f, 2.0f } },
                new object[] { "discus", null },
                new object[] { "shot put", new float[] { 15.0f, 16.0f } },
                new object[] { "shot put", null },
                new object[] { "javelin", new float[] { 70.0f, 60.0f } },
                new object[] { "javelin", null },
            }, c =>
            {
                RecordsManager scoring = Scoring((string)c[0]);
                if (c[1] != null)
                    ScoringWith(scoring, (float[])c[1]);
                Assert.Throws<InvalidOperationException>(() => scoring.PointsForAttempts(CurrentPlayerEnum.PlayerOne));
                Assert.Throws<NotSupportedException>(() => scoring.TargetText(CurrentPlayerEnum.PlayerOne));
            });
        }

        [Test]
        public void AttemptsTextListsEveryAttemptInvariantly()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Assert.AreEqual("41.20|52.31|0.00|", ScoringWith(new DiscusScoring(), 41.2f, -52.31f, 0.0f).AttemptsText(CurrentPlayerEnum.PlayerOne));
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
