// The toolkit's value types: atlas rectangles as texture coordinates and grown touch rectangles.
using NUnit.Framework;
using OrvikEngine;

namespace ToolkitTests
{
    [TestFixture]
    public class SpriteValueTests
    {
        // x, y, width, height, texture width, height; then u, v, du, dv.
        static readonly float[][] kAtlasRects =
        {
            new float[] { 0, 0, 64, 32, 1024, 1024, 0f, 0.96875f, 0.0625f, 0.03125f },
            new float[] { 512, 256, 128, 64, 1024, 512, 0.5f, 0.375f, 0.125f, 0.125f },
            new float[] { 0, 448, 1024, 64, 1024, 512, 0f, 0f, 1f, 0.125f },
            new float[] { 3, 5, 7, 9, 10, 20, 0.3f, 0.3f, 0.7f, 0.45f },
        };

        [Test]
        public void AtlasPixelRectsBecomeTextureCoordinatesWithVUpwards()
        {
            foreach (float[] c in kAtlasRects)
            {
                UVRect rect = new UVRect((int)c[0], (int)c[1], (int)c[2], (int)c[3], new Vector2(c[4], c[5]));
                string name = string.Format("({0}, {1}, {2}, {3}) of {4} x {5}", c[0], c[1], c[2], c[3], c[4], c[5]);
                ToolkitScene.AreEqual(new Vector2(c[6], c[7]), rect.lowerLeftUV, name + " lower left");
                ToolkitScene.AreEqual(new Vector2(c[8], c[9]), rect.uvDimensions, name + " size");
            }
        }

        [Test]
        public void EqualityComparesBothCornersAndOnlyWithUVRects()
        {
            Vector2 size = new Vector2(1024f, 1024f);
            UVRect a = new UVRect(0, 0, 64, 32, size);
            UVRect same = new UVRect(0, 0, 64, 32, size);
            Assert.IsTrue(a == same);
            Assert.IsFalse(a != same);
            Assert.IsTrue(a.Equals((object)same));
            Assert.AreEqual(a.GetHashCode(), same.GetHashCode());
            Assert.IsTrue(a != new UVRect(0, 0, 64, 64, size), "other size");
            Assert.IsTrue(a != new UVRect(64, 0, 64, 32, size), "other corner");
            Assert.IsFalse(a.Equals(a.lowerLeftUV), "not a UVRect");
            Assert.IsFalse(a.Equals(null));
            Assert.IsTrue(UVRect.zero == new UVRect());
        }

        // top, left, bottom, right; the rectangle; the grown one.
        static readonly float[][] kGrownRects =
        {
            new float[] { 10, 10, 10, 10, 5, 5, 50, 50, 0, 0, 70, 70 },
            new float[] { 0, 0, 0, 0, 5, 5, 50, 50, 5, 5, 50, 50 },
            new float[] { 4, 3, 2, 1, 100, 200, 10, 20, 97, 196, 14, 26 },
            // Both clamps use 1024, y too, and the size still grows in full.
            new float[] { 0, 0, 0, 0, 1100, 1000, 10, 10, 1024, 1000, 10, 10 },
            new float[] { 50, 50, 0, 0, 2000, 1060, 10, 10, 1024, 1010, 60, 60 },
            new float[] { -5, -5, -5, -5, 0, 0, 30, 30, 5, 5, 20, 20 },
        };

        [Test]
        public void EdgeOffsetsGrowARectClampedTo1024()
        {
            foreach (float[] c in kGrownRects)
            {
                GUIEdgeOffsets offsets = new GUIEdgeOffsets((int)c[0], (int)c[1], (int)c[2], (int)c[3]);
                Rect grown = offsets.AddToRect(new Rect(c[4], c[5], c[6], c[7]));
                ToolkitScene.AreEqual(new Rect(c[8], c[9], c[10], c[11]), grown,
                                      string.Format("offsets {0} {1} {2} {3}", c[0], c[1], c[2], c[3]));
            }
        }
    }
}
