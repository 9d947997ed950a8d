// Tests of Quaternion: the signed-dot equality, products, the Euler convention and its
// read-back bands, axis-angle conversions, look rotations and interpolation through the
// internal calls.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class QuaternionTests
    {
        static void AreNear(Quaternion expected, Quaternion actual, float tolerance, string what)
        {
            for (int i = 0; i < 4; i++)
                Assert.AreEqual(expected[i], actual[i], tolerance, what + " component " + i + ": got "
                    + actual.ToString("G9"));
        }

        static void AreNear(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            for (int i = 0; i < 3; i++)
                Assert.AreEqual(expected[i], actual[i], tolerance, what + " component " + i + ": got "
                    + actual.ToString("G9"));
        }

        [Test]
        public void EqualityComparesTheSignedDot()
        {
            Assert.IsTrue(Quaternion.Identity == new Quaternion(0f, 0f, 0f, 1f));
            Assert.IsFalse(Quaternion.Identity == new Quaternion(0f, 0f, 0f, -1f));
            Assert.IsTrue(Quaternion.Identity != new Quaternion(0f, 0f, 0f, -1f));
            Quaternion nan = new Quaternion(float.NaN, 0f, 0f, 1f);
            Assert.IsFalse(nan == Quaternion.Identity);
            Assert.IsFalse(nan != Quaternion.Identity);
            Assert.IsTrue(nan.Equals((object)nan));
            Assert.IsFalse(Quaternion.Identity.Equals(new Vector4(0f, 0f, 0f, 1f)));
            Assert.AreEqual(532676608, Quaternion.Identity.GetHashCode());
            Assert.AreEqual(0f, Quaternion.Angle(Quaternion.Identity, new Quaternion(0f, 0f, 0f, -1f)), "q and -q");
            Assert.AreEqual(180f, Quaternion.Angle(Quaternion.Identity, Quaternion.Euler(0f, 180f, 0f)), 1e-3f);
        }

        [Test]
        public void EulerTurnsAboutZThenXThenY()
        {
            AreNear(new Vector3(1f, 0f, 0f), Quaternion.Euler(0f, 90f, 0f) * new Vector3(0f, 0f, 1f), 1e-6f, "yaw");
            AreNear(new Vector3(0f, -1f, 0f), Quaternion.Euler(90f, 0f, 0f) * new Vector3(0f, 0f, 1f), 1e-6f, "pitch");
            AreNear(new Vector3(0f, 1f, 0f), Quaternion.Euler(0f, 0f, 90f) * new Vector3(1f, 0f, 0f), 1e-6f, "roll");
            Quaternion composed = Quaternion.Euler(0f, 40f, 0f) * Quaternion.Euler(30f, 0f, 0f)
                * Quaternion.Euler(0f, 0f, 50f);
            AreNear(composed, Quaternion.Euler(30f, 40f, 50f), 1e-6f, "qy * qx * qz");
            AreNear(Quaternion.Euler(new Vector3(30f, 40f, 50f)), Quaternion.Euler(30f, 40f, 50f), 0f, "vector form");
            AreNear(Quaternion.FromEulerRadians(1f, 0f, 0f), Quaternion.Euler(Mathf.Rad2Deg, 0f, 0f), 1e-6f, "radians");
        }

        [Test]
        public void EulerAnglesReadBackInTheirBands()
        {
            // (angles set, angles read back)
            float[,] cases = {
                { 30f, 40f, 50f, 30f, 40f, 50f },
                { -30f, 0f, 0f, 330f, 0f, 0f },
                { 90f, 0f, 0f, 90f, 0f, 0f },
                { 90f, 0f, 45f, 90f, 315f, 0f },
                { -90f, 0f, 0f, 270f, 0f, 0f },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                Vector3 read = Quaternion.Euler(cases[i, 0], cases[i, 1], cases[i, 2]).EulerAngles;
                AreNear(new Vector3(cases[i, 3], cases[i, 4], cases[i, 5]), read, 0.01f, "case " + i);
            }
            Quaternion q = Quaternion.Identity;
            q.EulerAngles = new Vector3(0f, 90f, 0f);
            AreNear(Quaternion.Euler(0f, 90f, 0f), q, 0f, "setter");
            // A 12-byte result: the read-out normalizes a copy first.
            AreNear(new Vector3(0f, 3.14159274f, 0f), Quaternion.ToEulerRadians(new Quaternion(0f, 2f, 0f, 0f)),
                    1e-6f, "radians of a scaled quaternion");
        }

        [Test]
        public void AxisAngleConversions()
        {
            AreNear(new Quaternion(0f, 1f, 0f, -4.37113883e-8f),
                    Quaternion.AxisAngle(new Vector3(0f, 3f, 0f), 3.14159274f),
                    1e-9f, "the axis need not be unit length");
            AreNear(Quaternion.Identity, Quaternion.AngleAxis(90f, Vector3.Zero), 0f, "zero axis");
            AreNear(Quaternion.AngleAxis(90f, Vector3.Up), Quaternion.AngleAxis(90f, new Vector3(0f, 2f, 0f)),
                1e-7f, "scaled axis");

            float angle;
            Vector3 axis;
            new Quaternion(0f, 0f, 0f, 0f).ToAngleAxis(out angle, out axis);
            Assert.AreEqual(0f, angle);
            Assert.IsTrue(axis.Equals(new Vector3(1f, 0f, 0f)));
            Quaternion.Identity.ToAxisAngleRadians(out axis, out angle);
            Assert.AreEqual(0f, angle);
            Assert.IsTrue(axis.Equals(new Vector3(1f, 0f, 0f)));
            Quaternion.AngleAxis(60f, new Vector3(0f, 0f, 5f)).ToAngleAxis(out angle, out axis);
            Assert.AreEqual(60f, angle, 1e-3f);
            AreNear(Vector3.Forward, axis, 1e-5f, "axis");
        }

        [Test]
        public void LookRotationFallsBackOnTheShortestTurn()
        {
            AreNear(Quaternion.Euler(0f, 90f, 0f), Quaternion.LookRotation(Vector3.Right), 1e-6f, "plain");
            AreNear(Quaternion.Identity, Quaternion.LookRotation(Vector3.Zero, Vector3.Up), 0f, "zero forward");
            Quaternion parallel = Quaternion.LookRotation(Vector3.Up, Vector3.Up);
            AreNear(new Quaternion(-0.707106769f, 0f, 0f, 0.707106769f), parallel, 1e-6f, "parallel to upwards");
            AreNear(Vector3.Up, parallel * Vector3.Forward, 1e-6f, "forward follows");
            AreNear(Quaternion.Euler(0f, 90f, 0f),
                    Quaternion.FromToRotation(Vector3.Forward, new Vector3(3f, 0f, 0f)), 1e-6f,
                    "from-to");
            AreNear(Quaternion.Identity, Quaternion.FromToRotation(Vector3.Zero, Vector3.Up), 0f, "from-to of zero");
        }

        [Test]
        public void InterpolationClampsTButPassesNaN()
        {
            Quaternion a = Quaternion.Identity;
            Quaternion b = Quaternion.Euler(0f, 90f, 0f);
            AreNear(Quaternion.Slerp(a, b, 1f), Quaternion.Slerp(a, b, 5f), 0f, "Slerp clamps");
            AreNear(Quaternion.Lerp(a, b, 0f), Quaternion.Lerp(a, b, -2f), 0f, "Lerp clamps");
            AreNear(Quaternion.Euler(0f, 180f, 0f), Quaternion.UnclampedSlerp(a, b, 2f), 1e-6f,
                "UnclampedSlerp goes past");
            AreNear(Quaternion.Euler(0f, 45f, 0f), Quaternion.Slerp(a, b, 0.5f), 1e-6f, "halfway");
            Assert.IsTrue(float.IsNaN(Quaternion.Slerp(a, b, float.NaN).w));
            Assert.IsTrue(float.IsNaN(Quaternion.Lerp(a, b, float.NaN).w));
            AreNear(Quaternion.Euler(0f, 30f, 0f), Quaternion.RotateTowards(a, b, 30f), 1e-6f, "RotateTowards");
            AreNear(b, Quaternion.RotateTowards(b, b, 0f), 1e-6f, "no angle to go: t = 1");
            Assert.IsTrue(Quaternion.Inverse(new Quaternion(0f, 0f, 0f, 2f)).Equals(new Quaternion(-0f, -0f, -0f, 2f)));
            Assert.IsTrue(Quaternion.Inverse(new Quaternion(1f, 2f, 3f, 4f)).Equals(new Quaternion(-1f, -2f, -3f, 4f)));
        }

        [Test]
        public void IndexerRejectsEveryOtherIndex()
        {
            Quaternion q = Quaternion.Identity;
            q[3] = 2f;
            Assert.AreEqual(2f, q.w);
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = q[4]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { q[-1] = 0f; });
        }
    }
}
