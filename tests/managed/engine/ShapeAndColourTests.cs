// Tests of Rect, Bounds, Ray, Plane, Color and Color32: edges, the Bounds internal calls,
// plane ray casts, the byte conversion and the two equalities.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class ShapeAndColourTests
    {
        [Test]
        public void RectEdgesAndExactEquality()
        {
            Rect r = new Rect(1f, 2f, 3f, 4f);
            Assert.IsTrue(r.Contains(new Vector2(1f, 2f)));
            Assert.IsFalse(r.Contains(new Vector2(4f, 2f)));
            Assert.IsFalse(r.Contains(new Vector3(float.NaN, 3f, 0f)));
            Assert.IsFalse(new Rect(0f, 0f, -2f, 2f).Contains(new Vector2(-1f, 1f)));
            Assert.AreEqual(247463936, r.GetHashCode());

            r.XMin = 10f;
            Assert.AreEqual(4f, r.XMax);
            Assert.AreEqual(-6f, r.Width);
            Rect swapped = Rect.MinMaxRect(5f, 5f, 1f, 2f);
            Assert.AreEqual(-4f, swapped.Width);
            Assert.AreEqual(-3f, swapped.Height);

            Assert.IsFalse(new Rect(1f, 2f, 3f, 4f) == new Rect(1f, 2f, 3f, 4.000001f));
            Rect nan = new Rect(1f, float.NaN, 3f, 4f);
#pragma warning disable 1718
            Assert.IsFalse(nan == nan);
            Assert.IsTrue(nan != nan);
#pragma warning restore 1718
            Assert.IsTrue(nan.Equals((object)new Rect(1f, float.NaN, 3f, 4f)));
            Assert.IsFalse(nan.Equals((object)new Rect(float.NaN, 1f, 3f, 4f)));
        }

        [Test]
        public void BoundsCornersAndInternalCalls()
        {
            Bounds box = new Bounds(new Vector3(1f, 1f, 1f), new Vector3(2f, 4f, 6f));
            Assert.IsTrue(box.Min.Equals(new Vector3(0f, -1f, -2f)));
            Assert.IsTrue(box.Max.Equals(new Vector3(2f, 3f, 4f)));
            Assert.IsTrue(box.Size.Equals(new Vector3(2f, 4f, 6f)));
            box.Encapsulate(new Vector3(1f, 1f, 1f));
            Assert.IsTrue(box.Min.Equals(new Vector3(0f, -1f, -2f)) && box.Max.Equals(new Vector3(2f, 3f, 4f)));
            box.Encapsulate(new Vector3(4f, 1f, 1f));
            Assert.IsTrue(box.Max.Equals(new Vector3(4f, 3f, 4f)));
            Bounds unit = new Bounds(Vector3.Zero, Vector3.One);
            unit.Expand(2f);
            Assert.IsTrue(unit.Size.Equals(new Vector3(3f, 3f, 3f)));
            Assert.IsTrue(new Bounds(Vector3.Zero, Vector3.One).Intersects(new Bounds(Vector3.Right, Vector3.One)));
            Assert.IsFalse(new Bounds(new Vector3(float.NaN, 0f, 0f), Vector3.One).Intersects(unit));

            Bounds cube = new Bounds(Vector3.Zero, new Vector3(2f, 2f, 2f));
            Assert.IsTrue(cube.Contains(new Vector3(1f, -1f, 0f)), "faces belong to the box");
            Assert.IsFalse(cube.Contains(new Vector3(1.01f, 0f, 0f)));
            Assert.AreEqual(0f, cube.SqrDistance(Vector3.Zero));
            Assert.AreEqual(4f, cube.SqrDistance(new Vector3(3f, 0f, 0f)));

            float distance = 7f;
            Assert.IsTrue(cube.IntersectRay(new Ray(Vector3.Zero, Vector3.Forward), out distance));
            Assert.AreEqual(-1f, distance, "from inside the distance is negative");
            Assert.IsTrue(cube.IntersectRay(new Ray(new Vector3(0f, 0f, -5f), Vector3.Forward), out distance));
            Assert.AreEqual(4f, distance);
            distance = 7f;
            Assert.IsFalse(cube.IntersectRay(new Ray(new Vector3(0f, 0f, -5f), Vector3.Back), out distance));
            Assert.AreEqual(7f, distance, "a miss leaves the distance");
            Assert.IsTrue(cube.IntersectRay(new Ray(new Vector3(0f, 0f, -5f), Vector3.Forward)));

            Assert.IsTrue(cube == new Bounds(new Vector3(0f, 0f, 1e-6f), new Vector3(2f, 2f, 2f)));
            Assert.IsFalse(cube.Equals(new Bounds(new Vector3(0f, 0f, 1e-6f), new Vector3(2f, 2f, 2f))));
            Assert.AreEqual(Vector3.Zero.GetHashCode() ^ (Vector3.One.GetHashCode() << 2), cube.GetHashCode());
        }

        [Test]
        public void RaysAndPlanes()
        {
            Ray ray = new Ray(new Vector3(1f, 2f, 3f), new Vector3(0f, 0f, 0.000005f));
            Assert.IsTrue(ray.Direction.Equals(Vector3.Zero));
            Assert.IsTrue(ray.GetPoint(100f).Equals(new Vector3(1f, 2f, 3f)));
            ray.Direction = new Vector3(0f, 3f, 0f);
            Assert.IsTrue(ray.GetPoint(2f).Equals(new Vector3(1f, 4f, 3f)));

            Plane floor = new Plane(Vector3.Up, Vector3.Zero);
            float enter = 5f;
            Assert.IsFalse(floor.Raycast(new Ray(Vector3.Up, Vector3.Right), out enter));
            Assert.AreEqual(0f, enter, "parallel");
            Assert.IsTrue(floor.Raycast(new Ray(new Vector3(0f, 3f, 0f), Vector3.Down), out enter));
            Assert.AreEqual(3f, enter);
            Assert.IsFalse(floor.Raycast(new Ray(new Vector3(0f, 3f, 0f), Vector3.Up), out enter));
            Assert.AreEqual(-3f, enter, "behind the origin");

            Plane collinear = new Plane(Vector3.Zero, Vector3.One, new Vector3(2f, 2f, 2f));
            Assert.IsTrue(collinear.Normal.Equals(Vector3.Zero));
            Assert.IsFalse(collinear.GetSide(Vector3.One));
            Plane doubled = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 1f, 0f));
            Assert.AreEqual(-2f, doubled.Distance, "the distance uses the normal as passed");
            Plane threePoints = new Plane(Vector3.Zero, Vector3.Forward, Vector3.Right);
            Assert.IsTrue(threePoints.Normal.Equals(Vector3.Up));
            Assert.IsTrue(threePoints.SameSide(Vector3.One, new Vector3(0f, 2f, 0f)));
            Assert.IsFalse(threePoints.SameSide(Vector3.One, Vector3.Zero));
            Assert.AreEqual(-1f, threePoints.GetDistanceToPoint(Vector3.Down));
        }

        [Test]
        public void Color32TruncatesClampedChannels()
        {
            Color32 bytes = new Color(1.5f, -0.2f, 0.5f, 1f);
            Assert.AreEqual(new byte[] { 255, 0, 127, 255 }, new byte[] { bytes.r, bytes.g, bytes.b, bytes.a });
            Color32 more = new Color(float.NaN, 0.999f, 0.25f, 0f);
            Assert.AreEqual(new byte[] { 0, 254, 63, 0 }, new byte[] { more.r, more.g, more.b, more.a });
            Color back = new Color32(255, 0, 128, 255);
            Assert.IsTrue(back.Equals(new Color(1f, 0f, 0.5019608f, 1f)));
        }

        [Test]
        public void ColourEqualityArithmeticAndConstants()
        {
            Assert.IsTrue(Color.Red == new Color(1f, 0f, 0f, 1.000005f));
            Assert.IsFalse(Color.Red.Equals(new Color(1f, 0f, 0f, 1.000005f)));
            Assert.IsFalse(Color.Red == new Color(1f, 0f, 0f, 0.99f));
            Assert.IsTrue(Color.Red != new Color(1f, 0f, 0f, 0.99f));
            Color nan = new Color(float.NaN, 0f, 0f);
            Assert.IsFalse(nan == Color.Red);
            Assert.IsFalse(nan != Color.Red);
            Assert.IsTrue(Color.Gray == Color.Grey);
            Assert.AreEqual(0f, Color.Clear.a);
            Assert.AreEqual(1f, Color.Black.a);
            Assert.AreEqual(1f, Color.White.Grayscale, 1e-6f);
            Assert.AreEqual(0.8417f, Color.Yellow.Grayscale, 1e-4f);
            Assert.IsTrue(Color.Lerp(Color.Black, Color.White, 2f).Equals(Color.White));
            Assert.IsTrue(Color.Lerp(Color.Black, Color.White, -1f).Equals(Color.Black));
            Assert.IsTrue(Color.Lerp(Color.Clear, Color.White, 0.5f).Equals(new Color(0.5f, 0.5f, 0.5f, 0.5f)));
            Assert.IsTrue((Color.White * 2f).Equals(new Color(2f, 2f, 2f, 2f)));
            Color c = Color.Red;
            c[1] = 0.5f;
            Assert.AreEqual(0.5f, c.g);
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = c[4]; });
            Assert.Throws<IndexOutOfRangeException>(delegate { float f = c[-1]; });
        }
    }
}
