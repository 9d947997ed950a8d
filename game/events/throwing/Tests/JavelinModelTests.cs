// The javelin's run-up speed (reset, strokes, decay and the throw's power) and its results (the
// tiers and the attempts text; its points are in the throws' scoring table).
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using Common.InGame;
using GameCoreTests;
using JavelinEvent;
using NUnit.Framework;

namespace ThrowingEventTests
{
    [TestFixture]
    public class JavelinModelTests : GameCoreFixture
    {
        JavelinPerformanceModel m_Model;

        [SetUp]
        public void MakeModel()
        {
            AthleteModifiers.Instance.Reset(0);
            m_Model = new JavelinPerformanceModel();
        }

        [Test]
        public void AResetStartsSlowAndKeepsTheStrokeTimer()
        {
            m_Model.Speed = 0.8f;
            m_Model.Accumulator = 1.5f;
            m_Model.AddStroke(100.0f, 0.2f);
            m_Model.Accumulator = 0.75f;
            m_Model.Reset();
            Assert.AreEqual(0.3f, m_Model.Speed);
            Assert.AreEqual(720.0f, m_Model.ThrowPower(), 1e-3f);
            Assert.AreEqual(0, m_Model.Samples1.Count + m_Model.Samples2.Count + m_Model.Intervals.Count);
            Assert.AreEqual(0.75f, m_Model.Accumulator, "the time since the last stroke runs on");
            m_Model.Speed = 1.0f;
            Assert.AreEqual(1350.0f, m_Model.ThrowPower(), 1e-3f);
        }

        [Test]
        public void AStrokeGainsTheLogOfItsLengthTimesDurationOverItsInterval()
        {
            ForEachCase(new object[][]
            {
                // start, length, duration, interval, speed after
                new object[] { 0.5f, 100.0f, 0.2f, 20.0f, 0.5f },
                new object[] { 0.5f, 100.0f, 0.2f, 2.0f, 0.56f },
                new object[] { 0.5f, 100.0f, 0.2f, 200.0f, 0.44f },
                new object[] { 0.5f, 100.0f, 0.2f, 0.0f, 0.5f },
                new object[] { 0.5f, 0.0f, 0.2f, 1.0f, 0.5f },
                new object[] { 0.98f, 1000.0f, 1.0f, 1.0f, 1.0f },
                new object[] { 0.32f, 1.0f, 0.01f, 1.0f, 0.3f },
            }, c =>
            {
                m_Model.Reset();
                m_Model.Speed = (float)c[0];
                m_Model.Accumulator = (float)c[3];
                m_Model.AddStroke((float)c[1], (float)c[2]);
                Assert.AreEqual((float)c[4], m_Model.Speed, 1e-5f);
                Assert.AreEqual(0.0f, m_Model.Accumulator, "the timer restarts");
            });
        }

        [Test]
        public void TheSpeedDecaysToTheFloorAndNotBelow()
        {
            m_Model.Reset();
            m_Model.Speed = 0.9f;
            for (int i = 0; i < 30; ++i)
                m_Model.Decay(0.1f);
            Assert.AreEqual(0.36f, m_Model.Speed, 1e-4f);
            Assert.AreEqual(3.0f, m_Model.Accumulator, 1e-4f);
            for (int i = 0; i < 10; ++i)
                m_Model.Decay(0.1f);
            Assert.AreEqual(0.3f, m_Model.Speed);
            m_Model.Speed = float.NaN;
            Assert.AreEqual(0.3f, m_Model.Speed, "not a number reads as the floor");
        }

        [Test]
        public void TiersHaveExclusiveBounds()
        {
            JavelinScoring scoring = new JavelinScoring();
            float[] distances = { 60.0f, 60.01f, 70.0f, 70.01f, 75.0f, 75.01f, 95.0f };
            int[] tiers = { 0, 1, 1, 2, 2, 3, 3 };
            for (int i = 0; i < distances.Length; ++i)
                Assert.AreEqual(tiers[i], scoring.TierForDistance(distances[i]), distances[i].ToString(CultureInfo.InvariantCulture));
        }

        [Test]
        public void TheAttemptsTextIsInvariant()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Assert.AreEqual("81.25|0.00|0.00|", ThrowScoringTests.ScoringWith(new JavelinScoring(), 81.25f, -0.0f, -0.0f).AttemptsText(CurrentPlayerEnum.PlayerOne));
                Assert.AreEqual(string.Empty, new JavelinScoring().AttemptsText(CurrentPlayerEnum.PlayerTwo));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }
    }
}
