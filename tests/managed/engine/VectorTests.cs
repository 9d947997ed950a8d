// Tests of Vector2, Vector3 and Vector4: tolerant == against exact Equals, hashes of the raw
// bits, normalisation thresholds, projections, movement, and the Vector3 internal calls.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class VectorTests
    {
        static void AreNear(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.That(Vector3.Distance(expected, actual) <= tolerance, what + ": expected "
                + expected.ToString("G9") +
                        ", got " + actual.ToString("G9"));
        }

        [Test]
        public void EqualityIsTolerantAndEqualsIsExact()
        {
            Vector3 a = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(a == new Vector3(1f, 2f, 3.000005f));
            Assert.IsFalse(a != new Vector3(1f, 2f, 3.000005f));
            Assert.IsFalse(a.Equals(new Vector3(1f, 2f, 3.000005f)));
            Assert.IsFalse(a == new Vector3(1f, 2f, 3.00002f));
            Assert.IsTrue(a != new Vector3(1f, 2f, 3.00002f));
            Assert.IsFalse(a.Equals(new Vector3(1f, 2f, 3.00002f)));
            Assert.IsTrue(a.Equals((object)new Vector3(1f, 2f, 3f)));
            Assert.IsFalse(a.Equals(new Vector4(1f, 2f, 3f, 0f)), "another boxed type");
            Assert.IsFalse(a.Equals(null));
            Assert.IsTrue(new Vector3(0f, 0f, 0f).Equals(new Vector3(-0f, 0f, 0f)));

            Vector3 nan = new Vector3(float.NaN, 0f, 0f);
#pragma warning disable 1718
            Assert.IsFalse(nan == nan);
            Assert.IsFalse(nan != nan);
#pragma warning restore 1718
            Assert.IsTrue(nan.Equals((object)nan));

            Assert.IsTrue(new Vector2(1f, 2f) == new Vector2(1f, 2.000005f));
            Assert.IsFalse(new Vector2(1f, 2f).Equals(new Vector2(1f, 2.000005f)));
            Assert.IsFalse(Vector4.Zero == new Vector4(1e-5f, 0f, 0f, 0f));
            Assert.IsTrue(Vector4.Zero != new Vector4(1e-5f, 0f, 0f, 0f));
            Assert.IsTrue(Vector4.Zero == new Vector4(9.9e-6f, 0f, 0f, 0f));
            Vector4 nan4 = new Vector4(0f, 0f, 0f, float.NaN);
            Assert.IsFalse(nan4 == Vector4.Zero);
            Assert.IsFalse(nan4 != Vector4.Zero);
        }

        [Test]
        public void HashesUseTheRawBits()
        {
            Assert.AreEqual(797966336, new Vector3(1f, 2f, 3f).GetHashCode());
            Assert.AreEqual(-812646400, new Vector3(1f, -2f, -3f).GetHashCode());
            Assert.AreEqual(-2147483648, new Vector3(-0f, 0f, 0f).GetHashCode());
            Assert.AreEqual(0, new Vector3(0f, 0f, 0f).GetHashCode());
            Assert.AreEqual(0x3f800000, new Vector2(1f, 2f).GetHashCode());
            // bits(1) ^ (bits(2) << 2) ^ (bits(3) >> 2) ^ (bits(4) >> 1)
            Assert.AreEqual(0x3f800000 ^ 0x10100000 ^ 0x20400000, new Vector4(1f, 2f, 3f, 4f).GetHashCode());
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 4f).GetHashCode(), new Color(1f, 2f, 3f, 4f).GetHashCode());
        }

        [Test]
        public void NormalizingBelowTheThresholdGivesZero()
        {
            Vector3 small = new Vector3(0.000005f, 0f, 0f);
            small.NormalizeInPlace();
            Assert.IsTrue(small.Equals(Vector3.Zero));
            Vector3 enough = new Vector3(0.00002f, 0f, 0f);
            enough.NormalizeInPlace();
            Assert.IsTrue(enough.Equals(new Vector3(1f, 0f, 0f)));
            Assert.IsTrue(new Vector3(float.NaN, 0f, 0f).Normalized.Equals(Vector3.Zero));
            Assert.IsTrue(new Vector2(3f, 4f).Normalized == new Vector2(0.6f, 0.8f));
            Assert.IsTrue(Vector4.Normalize(new Vector4(0f, 0f, 0f, 1e-6f)).Equals(Vector4.Zero));
            Assert.AreEqual(5f, new Vector3(3f, 4f, 0f).Length);
            Assert.AreEqual(25f, Vector3.SqrMagnitude(new Vector3(3f, 4f, 0f)));
        }

        [Test]
        public void ProjectionsAnglesAndClamps()
        {
            Assert.IsTrue(Vector3.Project(Vector3.One, Vector3.Zero).Equals(Vector3.Zero));
            Assert.IsTrue(Vector3.Project(Vector3.One, new Vector3(0f, 0f, 2f)).Equals(new Vector3(0f, 0f, 1f)));
            Assert.IsTrue(Vector3.Exclude(new Vector3(0f, 0f, 2f), Vector3.One).Equals(new Vector3(1f, 1f, 0f)));
            Assert.IsTrue(Vector3.Reflect(new Vector3(1f, -1f, 0f), Vector3.Up).Equals(new Vector3(1f, 1f, 0f)));
            Vector4 projected = Vector4.Project(Vector4.One, Vector4.Zero);
            Assert.IsTrue(float.IsNaN(projected.x) && float.IsNaN(projected.w), "no guard against a zero normal");
            Assert.AreEqual(180f, Vector3.Angle(Vector3.Right, Vector3.Left));
            Assert.AreEqual(90f, Vector3.Angle(Vector3.Right, Vector3.Zero), 1e-4f);
            Assert.AreEqual(90f, Vector2.Angle(Vector2.Right, Vector2.Up), 1e-4f);
            Assert.IsTrue(Vector3.ClampLength(new Vector3(3f, 4f, 0f), 5f).Equals(new Vector3(3f, 4f, 0f)));
            Assert.IsTrue(Vector3.ClampLength(new Vector3(3f, 4f, 0f), 2.5f) == new Vector3(1.5f, 2f, 0f));
            Assert.IsTrue(Vector3.Cross(Vector3.Right, Vector3.Up).Equals(Vector3.Forward));
        }

        [Test]
        public void MovementLandsExactlyOnTheTarget()
        {
            Assert.IsTrue(Vector3.MoveTowards(Vector3.Zero, new Vector3(0f, 0f, 10f), 3f).Equals(new Vector3(0f,
                0f, 3f)));
            Assert.IsTrue(Vector3.MoveTowards(Vector3.Zero, new Vector3(0f, 0f, 10f), 20f).Equals(new Vector3(0f,
                0f, 10f)));
            Assert.IsTrue(Vector3.MoveTowards(Vector3.Zero, new Vector3(0f, 0f, 10f), -3f).Equals(new Vector3(0f,
                0f, -3f)));
            Assert.IsTrue(Vector4.MoveTowards(Vector4.Zero, Vector4.One, 4f).Equals(Vector4.One));
            Assert.IsTrue(Vector3.Lerp(Vector3.Zero, Vector3.One, 1.5f).Equals(Vector3.One));
            Assert.IsTrue(Vector3.Lerp(Vector3.One, Vector3.Zero, -1f).Equals(Vector3.One));

            Vector3 velocity = new Vector3(1f, 2f, 3f);
            Vector3 current = new Vector3(1f, 1f, 1f);
            Vector3 step = Vector3.SmoothDamp(current, new Vector3(5f, 5f, 5f), ref velocity, 0.3f, Mathf.Infinity, 0f);
            Assert.IsTrue(velocity.Equals(new Vector3(1f, 2f, 3f)), "deltaTime 0 leaves the velocity");
            Assert.IsTrue(step == current);
            velocity = Vector3.Zero;
            step = Vector3.SmoothDamp(Vector3.Zero, new Vector3(10f, 0f, 0f), ref velocity, 0.3f, Mathf.Infinity,
                0.02f);
            Assert.That(step.x > 0f && step.x < 10f && velocity.x > 0f);
            Vector3 zeroTime = Vector3.Zero;
            Vector3 tiny = Vector3.Zero;
            Assert.IsTrue(Vector3.SmoothDamp(Vector3.Zero, Vector3.One, ref zeroTime, 0f, Mathf.Infinity, 1e-5f).Equals(
                Vector3.SmoothDamp(Vector3.Zero, Vector3.One, ref tiny, 0.0001f, Mathf.Infinity, 1e-5f)));
        }

        [Test]
        public void Vector3OperatorsComputeEveryComponentAndLeaveTheirOperandsAlone()
        {
            // The operators change their parameter's copy in place and return it: the caller's
            // vectors must stay as they were, also when both operands are the same variable.
            Vector3 a = new Vector3(1f, 2f, 3f);
            Vector3 b = new Vector3(8f, 16f, 32f);
            var cases = new[] {
                new { what = "a + b", got = a + b, expected = new Vector3(9f, 18f, 35f) },
                new { what = "a - b", got = a - b, expected = new Vector3(-7f, -14f, -29f) },
                new { what = "-a", got = -a, expected = new Vector3(-1f, -2f, -3f) },
                new { what = "a * 4", got = a * 4f, expected = new Vector3(4f, 8f, 12f) },
                new { what = "4 * a", got = 4f * a, expected = new Vector3(4f, 8f, 12f) },
                new { what = "b / 8", got = b / 8f, expected = new Vector3(1f, 2f, 4f) },
                new { what = "a + a", got = a + a, expected = new Vector3(2f, 4f, 6f) },
            };
            foreach (var c in cases)
                Assert.IsTrue(c.got.Equals(c.expected), c.what + ": got " + c.got.ToString("G9"));
            Assert.IsTrue(a.Equals(new Vector3(1f, 2f, 3f)), "a afterwards: " + a.ToString("G9"));
            Assert.IsTrue(b.Equals(new Vector3(8f, 16f, 32f)), "b afterwards: " + b.ToString("G9"));

            Vector3 grown = a;
            grown += grown * 2f;
            Assert.IsTrue(grown.Equals(new Vector3(3f, 6f, 9f)), "grown += grown * 2: " + grown.ToString("G9"));
            Assert.IsTrue(a.Equals(new Vector3(1f, 2f, 3f)), "a after the compound assignment");
        }

        [Test]
        public void IndexersRejectEveryOtherIndex()
        {
            Vector3 v = new Vector3(1f, 2f, 3f);
            v[2] = 7f;
            Assert.AreEqual(7f, v.z);
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = v[3]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { v[-1] = 0f; });
            Vector2 w = new Vector2(1f, 2f);
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = w[2]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = w[-1]; });
            Vector4 q = Vector4.One;
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = q[4]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = q[-1]; });
            Assert.AreEqual(1f, v[0]);
        }

        [Test]
        public void ConversionsAndText()
        {
            Vector3 fromTwo = new Vector2(1f, 2f);
            Assert.IsTrue(fromTwo.Equals(new Vector3(1f, 2f, 0f)));
            Vector2 fromThree = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(fromThree.Equals(new Vector2(1f, 2f)));
            Vector4 fromVector = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(fromVector.Equals(new Vector4(1f, 2f, 3f, 0f)));
            Assert.AreEqual("(1.0, 2.0, 3.0)", new Vector3(1f, 2f, 3f).ToString());
            Assert.AreEqual("(1.50, 2.00)", new Vector2(1.5f, 2f).ToString("F2"));
        }

        [Test]
        public void InternalCallsReturnVectorsAndWriteBack()
        {
            // A 12-byte result through the runtime's result slot.
            AreNear(new Vector3(0f, 2f, 0f), Vector3.Slerp(new Vector3(2f, 0f, 0f), new Vector3(0f, 2f, 0f), 5f), 1e-5f,
                    "Slerp clamps t");
            Vector3 half = Vector3.Slerp(new Vector3(1f, 0f, 0f), new Vector3(0f, 3f, 0f), 0.5f);
            AreNear(new Vector3(1.41421354f, 1.41421354f, 0f), half, 1e-5f, "Slerp turns and interpolates the length");
            AreNear(new Vector3(0f, 1f, 0f), Vector3.RotateTowards(Vector3.Right, Vector3.Up, 10f, 0f), 1e-5f,
                    "RotateTowards stops at the target's direction");

            Vector3 normal = new Vector3(0f, 0f, 2f);
            Vector3 tangent = new Vector3(1f, 0f, 1f);
            Vector3.OrthoNormalize(ref normal, ref tangent);
            Assert.IsTrue(normal.Equals(Vector3.Forward));
            Assert.IsTrue(tangent.Equals(Vector3.Right));

            normal = new Vector3(0f, 3f, 0f);
            tangent = new Vector3(2f, 2f, 0f);
            Vector3 binormal = new Vector3(1f, 1f, 1f);
            Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
            Assert.IsTrue(normal.Equals(Vector3.Up));
            Assert.IsTrue(tangent.Equals(Vector3.Right));
            Assert.IsTrue(binormal.Equals(Vector3.Forward));
        }
    }
}
