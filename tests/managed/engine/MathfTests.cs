// Tests of Mathf: rounding and its conversions to int, angles, clamping, approximate equality,
// damped approach, and the internal calls (power-of-two rounding and noise).
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class MathfTests
    {
        [Test]
        public void RoundingIsHalfToEvenWithLiteralAndVariableArguments()
        {
            // Literal arguments first: the JIT folds the class library's rounding of a constant.
            Assert.AreEqual(2f, Mathf.Round(2.5f));
            Assert.AreEqual(4f, Mathf.Round(3.5f));
            Assert.AreEqual(-2f, Mathf.Round(-2.5f));
            Assert.AreEqual(0, Mathf.RoundToInt(0.5f));
            Assert.AreEqual(0, Mathf.CeilToInt(-0.5f));
            Assert.AreEqual(-1, Mathf.FloorToInt(-0.5f));
            Assert.AreEqual(2147483647, Mathf.RoundToInt(3e9f));
            Assert.AreEqual(0, Mathf.RoundToInt(float.NaN));

            float[,] rounds = { { 2.5f, 2f }, { 3.5f, 4f }, { -2.5f, -2f }, { 0.5f, 0f }, { 1.5f, 2f }, { 2.4f, 2f },
                                { -0.6f, -1f }, { 1e10f, 1e10f } };
            for (int i = 0; i < rounds.GetLength(0); i++)
                Assert.AreEqual(rounds[i, 1], Mathf.Round(rounds[i, 0]), "Round " + rounds[i, 0]);
            Assert.AreEqual(float.NegativeInfinity, 1f / Mathf.Round(-0.4f),
                "a negative value rounding to 0 keeps its sign");

            // (value, RoundToInt, CeilToInt, FloorToInt)
            object[][] conversions = {
                new object[] { 0.5f, 0, 1, 0 },
                new object[] { -0.5f, 0, 0, -1 },
                new object[] { 2.5f, 2, 3, 2 },
                new object[] { 3e9f, int.MaxValue, int.MaxValue, int.MaxValue },
                new object[] { -3e9f, int.MinValue, int.MinValue, int.MinValue },
                new object[] { float.NaN, 0, 0, 0 },
                new object[] { float.PositiveInfinity, int.MaxValue, int.MaxValue, int.MaxValue },
                new object[] { -2147483648f, int.MinValue, int.MinValue, int.MinValue },
            };
            foreach (object[] row in conversions)
            {
                float value = (float)row[0];
                Assert.AreEqual(row[1], Mathf.RoundToInt(value), "RoundToInt " + value);
                Assert.AreEqual(row[2], Mathf.CeilToInt(value), "CeilToInt " + value);
                Assert.AreEqual(row[3], Mathf.FloorToInt(value), "FloorToInt " + value);
            }
        }

        [Test]
        public void ConstantsHaveTheirBitPatterns()
        {
            Assert.AreEqual(0x3c8efa35, BitConverter.ToInt32(BitConverter.GetBytes(Mathf.Deg2Rad), 0));
            Assert.AreEqual(0x42652ee1, BitConverter.ToInt32(BitConverter.GetBytes(Mathf.Rad2Deg), 0));
            Assert.AreEqual(1, BitConverter.ToInt32(BitConverter.GetBytes(Mathf.Epsilon), 0));
            Assert.IsTrue(float.IsPositiveInfinity(Mathf.Infinity));
        }

        [Test]
        public void AnglesWrapTheShortWay()
        {
            Assert.AreEqual(-20f, Mathf.DeltaAngle(10f, 350f));
            Assert.AreEqual(20f, Mathf.DeltaAngle(350f, 10f));
            Assert.AreEqual(180f, Mathf.DeltaAngle(0f, 180f));
            Assert.AreEqual(180f, Mathf.DeltaAngle(0f, 540f));
            Assert.AreEqual(359f, Mathf.Repeat(-1f, 360f));
            Assert.AreEqual(5f, Mathf.Repeat(725f, 360f));
            Assert.AreEqual(1f, Mathf.PingPong(3f, 2f));
            Assert.AreEqual(1f, Mathf.PingPong(5f, 2f));
            Assert.AreEqual(360f, Mathf.LerpAngle(350f, 10f, 0.5f));
            Assert.AreEqual(355f, Mathf.MoveTowardsAngle(350f, 10f, 5f));
        }

        [Test]
        public void ComparisonsAndClampsFollowFloatComparison()
        {
            Assert.AreEqual(1f, Mathf.Sign(0f));
            Assert.AreEqual(1f, Mathf.Sign(-0f));
            Assert.AreEqual(-1f, Mathf.Sign(float.NaN));
            Assert.AreEqual(-1f, Mathf.Sign(-3f));
            Assert.AreEqual(10f, Mathf.Clamp(5f, 10f, 0f));
            Assert.AreEqual(0f, Mathf.Clamp(15f, 10f, 0f));
            Assert.AreEqual(10, Mathf.Clamp(5, 10, 0));
            Assert.IsTrue(float.IsNaN(Mathf.Clamp01(float.NaN)));
            Assert.IsTrue(float.IsNaN(Mathf.Lerp(0f, 10f, float.NaN)));
            Assert.AreEqual(1f, Mathf.Min(float.NaN, 1f), "b when either is NaN");
            Assert.IsTrue(float.IsNaN(Mathf.Min(1f, float.NaN)));
            Assert.IsTrue(float.IsNaN(Mathf.Max(1f, float.NaN)));
            Assert.AreEqual(0f, Mathf.Min(new float[0]));
            Assert.AreEqual(0, Mathf.Max(new int[0]));
            Assert.AreEqual(-4f, Mathf.Min(3f, -4f, 2f));
            Assert.AreEqual(7, Mathf.Max(3, 7, -2));
            Assert.AreEqual(3f, Mathf.MoveTowards(0f, 10f, 3f));
            Assert.AreEqual(10f, Mathf.MoveTowards(0f, 10f, 20f));
            Assert.AreEqual(-3f, Mathf.MoveTowards(0f, 10f, -3f));
            Assert.AreEqual(0f, Mathf.InverseLerp(10f, 10f, 5f));
            Assert.AreEqual(1f, Mathf.InverseLerp(0f, 10f, 15f));
            Assert.AreEqual(0.75f, Mathf.InverseLerp(10f, 0f, 2.5f));
            Assert.AreEqual(-8f, Mathf.Gamma(-8f, 4f, 2f));
            Assert.AreEqual(-1f, Mathf.Gamma(-2f, 4f, 2f));
            Assert.Throws<OverflowException>(delegate { Mathf.Abs(-2147483648); });
            Assert.AreEqual(5, Mathf.Abs(-5));
        }

        [Test]
        public void ApproximatelyScalesWithTheValues()
        {
            Assert.IsTrue(Mathf.Approximately(1f, 1.0000005f));
            Assert.IsTrue(Mathf.Approximately(0f, 1e-45f));
            Assert.IsFalse(Mathf.Approximately(0f, 1e-40f));
            Assert.IsFalse(Mathf.Approximately(1f, 1.000002f));
            Assert.IsTrue(Mathf.Approximately(1e6f, 1e6f + 0.5f));
        }

        [Test]
        public void ClassLibraryFunctionsNarrowOnce()
        {
            Assert.AreEqual((float)Math.Sin(1.0f), Mathf.Sin(1f));
            Assert.AreEqual((float)Math.Atan2(1.0f, -1.0f), Mathf.Atan2(1f, -1f));
            Assert.AreEqual(3f, Mathf.Log(8f, 2f));
            Assert.IsTrue(float.IsNaN(Mathf.Sqrt(-1f)));
            Assert.IsTrue(float.IsNaN(Mathf.Acos(2f)));
        }

        [Test]
        public void SmoothDampApproachesAndStopsAtTheTarget()
        {
            float velocity = 0f;
            float value = Mathf.SmoothDamp(0f, 10f, ref velocity, 0.3f, Mathf.Infinity, 0.02f);
            Assert.That(value > 0f && value < 10f, "value " + value);
            Assert.That(velocity > 0f, "velocity " + velocity);

            velocity = 3f;
            Assert.AreEqual(10f, Mathf.SmoothDamp(10f, 10f, ref velocity, 0.3f, Mathf.Infinity, 0f));
            Assert.AreEqual(0f, velocity);

            // A step far past the target lands on it.
            velocity = 1000f;
            Assert.AreEqual(10f, Mathf.SmoothDamp(9f, 10f, ref velocity, 0.3f, Mathf.Infinity, 1f));
            Assert.AreEqual(0f, velocity);

            // The short form reads the frame step; without a time manager it is 0, so nothing moves.
            velocity = 0f;
            Assert.AreEqual(0f, Time.deltaTime);
            Assert.AreEqual(2f, Mathf.SmoothDamp(2f, 5f, ref velocity, 0.3f));
            Assert.AreEqual(-20f, Mathf.SmoothDampAngle(0f, 340f, ref velocity, 0.1f, Mathf.Infinity, 100f), 1e-3f);
        }

        [Test]
        public void InternalCallsRoundToPowersOfTwoAndRescaleNoise()
        {
            Assert.AreEqual(0.46527308f, Mathf.PerlinNoise(0f, 0f));
            Assert.AreEqual(0.46527308f, Mathf.PerlinNoise(3f, 7f));
            Assert.AreEqual(0.46527308f, Mathf.PerlinNoise(-5f, 2f));
            Assert.AreEqual(Mathf.PerlinNoise(1.3f, 2.6f), Mathf.PerlinNoise(-1.3f, 2.6f));
            Assert.AreNotEqual(0.46527308f, Mathf.PerlinNoise(1.3f, 2.6f));

            int[,] next = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 5, 8 }, { 1024, 1024 }, { -8, 0 },
                            { (1 << 30) + 1, -2147483648 }, { -2147483648, -2147483648 } };
            for (int i = 0; i < next.GetLength(0); i++)
                Assert.AreEqual(next[i, 1], Mathf.NextPowerOfTwo(next[i, 0]), "NextPowerOfTwo " + next[i, 0]);
            int[,] closest = { { 0, 0 }, { 3, 4 }, { 5, 4 }, { 6, 8 }, { 700, 512 }, { 1000, 1024 } };
            for (int i = 0; i < closest.GetLength(0); i++)
                Assert.AreEqual(closest[i, 1], Mathf.ClosestPowerOfTwo(closest[i, 0]), "Closest " + closest[i, 0]);
            Assert.IsTrue(Mathf.IsPowerOfTwo(-2147483648));
            Assert.IsTrue(Mathf.IsPowerOfTwo(0));
            Assert.IsTrue(Mathf.IsPowerOfTwo(64));
            Assert.IsFalse(Mathf.IsPowerOfTwo(6));
        }
    }
}
