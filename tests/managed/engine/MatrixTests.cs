// Tests of Matrix4x4: column-major element access and its index checks, the product rounded
// once per element, point transforms, and the internal calls' 64-byte results.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class MatrixTests
    {
        static Matrix4x4 Sequence()
        {
            Matrix4x4 m = Matrix4x4.Zero;
            for (int i = 0; i < 16; i++)
                m[i] = i + 1;
            return m;
        }

        static void AreNear(Matrix4x4 expected, Matrix4x4 actual, float tolerance, string what)
        {
            for (int i = 0; i < 16; i++)
                Assert.AreEqual(expected[i], actual[i], tolerance, what + " element " + i);
        }

        [Test]
        public void ElementsAreColumnMajorAndOnlyTheCombinedIndexIsChecked()
        {
            Matrix4x4 m = Sequence();
            Assert.AreEqual(2f, m[1, 0]);
            Assert.AreEqual(5f, m[0, 1]);
            Assert.AreEqual(5f, m[4, 0], "row 4 of column 0 is storage index 4");
            Assert.AreEqual(5f, m.m01);
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = m[0, 4]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = m[-1, 0]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { m[16] = 0f; });
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = m[-1]; });
            Assert.IsTrue(m.Equals(Sequence()), "a failed write changes nothing");
            Assert.IsTrue(m.GetColumn(1).Equals(new Vector4(5f, 6f, 7f, 8f)));
            Assert.IsTrue(m.GetRow(1).Equals(new Vector4(2f, 6f, 10f, 14f)));
            m.SetRow(3, new Vector4(0f, 0f, 0f, 1f));
            Assert.AreEqual(1f, m.m33);
            Assert.AreEqual(0f, m[3, 0]);
        }

        [Test]
        public void ProductRoundsOncePerElement()
        {
            Matrix4x4 a = Matrix4x4.Zero;
            a.SetRow(0, new Vector4(1f, 1f, 1f, 0f));
            Matrix4x4 b = Matrix4x4.Zero;
            b.SetColumn(0, new Vector4(1e8f, 1f, -1e8f, 0f));
            Assert.AreEqual(1f, (a * b).m00, "rounding each step would give 0");

            Matrix4x4 m = Sequence();
            Assert.IsTrue((Matrix4x4.Identity * m).Equals(m));
            Assert.IsTrue((m * Matrix4x4.Identity).Equals(m));
            Assert.IsTrue(Matrix4x4.Scale(Vector3.One).Equals(Matrix4x4.Identity));
            Matrix4x4 product = m * m;
            // Row 0 (1, 5, 9, 13) by column 0 (1, 2, 3, 4).
            Assert.AreEqual(90f, product.m00);
            Assert.IsTrue((m * new Vector4(1f, 0f, 0f, 0f)).Equals(m.GetColumn(0)));
        }

        [Test]
        public void PointTransforms()
        {
            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(0f, 90f, 0f),
                                          new Vector3(2f, 2f, 2f));
            Assert.IsTrue(trs.GetColumn(3).Equals(new Vector4(1f, 2f, 3f, 1f)));
            Vector3 p = new Vector3(0f, 0f, 1f);
            Assert.IsTrue(trs.MultiplyPoint(p) == new Vector3(3f, 2f, 3f));
            Assert.IsTrue(trs.MultiplyPoint3x4(p).Equals(trs.MultiplyPoint(p)));
            Assert.IsTrue(trs.MultiplyVector(p) == new Vector3(2f, 0f, 0f));
            Matrix4x4 flat = trs;
            flat.SetRow(3, Vector4.Zero);
            Assert.IsTrue(float.IsInfinity(flat.MultiplyPoint(p).x), "w = 0 is not tested");

            Matrix4x4 set = Matrix4x4.Zero;
            set.SetTRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(0f, 90f, 0f), new Vector3(2f, 2f, 2f));
            Assert.IsTrue(set.Equals(trs));
        }

        [Test]
        public void InversionAndTransposeThroughInternalCalls()
        {
            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(10f, 20f, 30f),
                                          new Vector3(1f, 2f, 4f));
            Matrix4x4 inverse;
            Assert.IsTrue(Matrix4x4.Invert(trs, out inverse));
            Assert.IsTrue(inverse * trs == Matrix4x4.Identity);
            Assert.IsTrue(Matrix4x4.Inverse(trs).Equals(inverse));
            Assert.IsTrue(trs.Inverted.Equals(inverse));

            Matrix4x4 singular = Sequence();
            singular.SetColumn(2, Vector4.Zero);
            inverse = Sequence();
            Assert.IsFalse(Matrix4x4.Invert(singular, out inverse));
            Assert.IsTrue(inverse.Equals(Matrix4x4.Zero));
            Assert.IsTrue(Matrix4x4.Inverse(singular).Equals(Matrix4x4.Zero));

            Matrix4x4 m = Sequence();
            Assert.IsTrue(Matrix4x4.Transpose(m).GetRow(0).Equals(m.GetColumn(0)));
            Assert.IsTrue(m.Transposed.Transposed.Equals(m));
        }

        [Test]
        public void IdentityTestAndProjections()
        {
            Assert.IsTrue(Matrix4x4.Identity.isIdentity);
            Matrix4x4 off = Matrix4x4.Identity;
            off.m12 = 1e-5f;
            Assert.IsFalse(off.isIdentity);
            off.m12 = 5e-6f;
            Assert.IsTrue(off.isIdentity);
            off.m33 = 1f + 1e-5f;
            Assert.IsFalse(off.isIdentity);

            Matrix4x4 ortho = Matrix4x4.Ortho(0f, 2f, 0f, 4f, -1f, 1f);
            Matrix4x4 expected = Matrix4x4.Identity;
            expected.m11 = 0.5f;
            expected.m22 = -1f;
            expected.m03 = -1f;
            expected.m13 = -1f;
            expected.m23 = -0f;
            Assert.IsTrue(ortho.Equals(expected), ortho.ToString());

            Matrix4x4 perspective = Matrix4x4.Perspective(90f, 2f, 1f, 3f);
            expected = Matrix4x4.Zero;
            expected.m00 = 0.5f;
            expected.m11 = 1f;
            expected.m22 = -2f;
            expected.m23 = -3f;
            expected.m32 = -1f;
            AreNear(expected, perspective, 1e-6f, "perspective");
        }

        [Test]
        public void EqualityHashAndText()
        {
            Matrix4x4 a = Sequence();
            Matrix4x4 b = Sequence();
            b.m21 += 1e-6f;
            Assert.IsTrue(a == b);
            Assert.IsFalse(a.Equals(b));
            Matrix4x4 nan = Sequence();
            nan.m30 = float.NaN;
#pragma warning disable 1718
            Assert.IsFalse(nan == nan);
#pragma warning restore 1718
            Assert.IsTrue(nan != nan);
            Assert.IsTrue(nan.Equals((object)nan));
            int expected = a.GetColumn(0).GetHashCode() ^ (a.GetColumn(1).GetHashCode() << 2) ^
                           (a.GetColumn(2).GetHashCode() >> 2) ^ (a.GetColumn(3).GetHashCode() >> 1);
            Assert.AreEqual(expected, a.GetHashCode());
            string[] lines = Matrix4x4.TRS(new Vector3(7f, 8f, 9f), Quaternion.Identity,
                Vector3.One).ToString("F0").Split('\n');
            Assert.AreEqual("1\t0\t0\t7", lines[0]);
            Assert.AreEqual("0\t0\t1\t9", lines[2]);
        }
    }
}
