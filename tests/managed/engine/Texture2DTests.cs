// Tests of the texture calls scripts make: creation and its refusal, and loading pictures with
// LoadImage (a PNG, bytes that are no picture, a picture too large to hold).
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikEngineTests
{
    [TestFixture]
    public class Texture2DTests
    {
        // 2 x 1 RGB: red, then blue.
        static readonly byte[] s_RedBluePng = {
            137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 2, 0, 0, 0, 1, 8, 2, 0, 0, 0,
            123, 64, 232, 221, 0, 0, 0, 13, 73, 68, 65, 84, 120, 156, 99, 248, 207, 0, 4, 255, 1, 7, 0, 1, 255,
            226, 35, 158, 89, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130 };

        // A valid header of a 10001 x 1 picture.
        static readonly byte[] s_TooWidePng = {
            137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 39, 17, 0, 0, 0, 1, 8, 2, 0, 0, 0,
            24, 126, 72, 98, 0, 0, 0, 52, 73, 68, 65, 84, 120, 156, 237, 193, 49, 1, 0, 0, 0, 194, 160, 245, 79,
            109, 9, 79, 160, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 126, 6, 117, 52, 0, 1, 58, 70, 110, 98, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130 };

        [Test]
        public void CreationMakesTheShapeAskedForAndRefusesBadOnes()
        {
            Texture2D texture = new Texture2D(16, 8, TextureFormat.RGB24, false);
            Assert.AreEqual(16, texture.width);
            Assert.AreEqual(8, texture.height);
            Assert.AreEqual(TextureFormat.RGB24, texture.format);
            Assert.Throws<OrvikException>(() => new Texture2D(10001, 4));
            Assert.Throws<OrvikException>(() => new Texture2D(4, 4, (TextureFormat)13, false));
            OrvikEngine.Object.DestroyImmediate(texture);
        }

        [Test]
        public void APngReplacesSizeFormatAndPixels()
        {
            Texture2D texture = new Texture2D(4, 4);
            Assert.IsTrue(texture.LoadImage(s_RedBluePng));
            Assert.AreEqual(2, texture.width);
            Assert.AreEqual(1, texture.height);
            Assert.AreEqual(TextureFormat.ARGB32, texture.format);
            Assert.AreEqual(1f, texture.GetPixel(0, 0).r);
            Assert.AreEqual(1f, texture.GetPixel(1, 0).b);
            OrvikEngine.Object.DestroyImmediate(texture);
        }

        [Test]
        public void BytesThatAreNoPictureLeaveTheQuestionMarkAndAnswerFalse()
        {
            byte[][] refused = { new byte[] { 1, 2, 3, 4 }, null, s_TooWidePng };
            foreach (byte[] bytes in refused)
            {
                Texture2D texture = new Texture2D(4, 4);
                Assert.IsFalse(texture.LoadImage(bytes));
                Assert.AreEqual(8, texture.width);
                Assert.AreEqual(8, texture.height);
                Assert.AreEqual(TextureFormat.RGB24, texture.format);
                OrvikEngine.Object.DestroyImmediate(texture);
            }
        }
    }
}
