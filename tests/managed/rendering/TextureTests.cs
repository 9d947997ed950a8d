// Textures, cube maps and render textures seen from scripts, on the runner's headless device.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class TextureTests
    {
        const string kNotReadable = "Texture '' is not readable, the texture memory can not be accessed from scripts. " +
                                    "You can make the texture readable in its import settings.";

        [SetUp]
        public void ClearLog()
        {
            EngineLog.Take();
        }

        static int CountTextures()
        {
            return OrvikEngine.Object.FindObjectsOfTypeAll(typeof(Texture2D)).Length;
        }

        [Test]
        public void CreationMakesTheShapeAskedForOrNothing()
        {
            int before = CountTextures();
            Assert.Throws<OrvikException>(() => new Texture2D(10001, 1));
            Assert.AreEqual(before, CountTextures(), "the refused texture is destroyed");

            Texture2D texture = new Texture2D(64, 64);
            Assert.AreEqual(TextureFormat.ARGB32, texture.format);
            Assert.AreEqual(7, texture.mipmapCount);
            Assert.AreEqual(1, new Texture2D(64, 64, TextureFormat.RGB24, false).mipmapCount);
            Assert.AreEqual(1f / 64f, texture.texelSize.x);
            Assert.AreNotEqual(0, texture.GetNativeTextureID());
            Assert.Throws<NotSupportedException>(() => texture.width = 3);
            Assert.AreEqual(64, texture.width);
        }

        [Test]
        public void SamplingSettingsAreKeptWithinTheirRanges()
        {
            Texture2D texture = new Texture2D(8, 8);
            texture.filterMode = FilterMode.Trilinear;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.anisoLevel = 4;
            texture.mipMapBias = -0.5f;
            Assert.AreEqual(FilterMode.Trilinear, texture.filterMode);
            Assert.AreEqual(TextureWrapMode.Clamp, texture.wrapMode);
            Assert.AreEqual(4, texture.anisoLevel);
            Assert.AreEqual(-0.5f, texture.mipMapBias);

            // Out-of-range modes are clamped to the nearest valid one.
            var filterCases = new[] { new[] { 7, 2 }, new[] { -3, 0 }, new[] { 1, 1 } };
            foreach (int[] c in filterCases)
            {
                texture.filterMode = (FilterMode)c[0];
                Assert.AreEqual((FilterMode)c[1], texture.filterMode, "filter " + c[0]);
            }
            var wrapCases = new[] { new[] { 5, 1 }, new[] { -3, 0 }, new[] { int.MinValue, 0 }, new[] { 1, 1 } };
            foreach (int[] c in wrapCases)
            {
                texture.wrapMode = (TextureWrapMode)c[0];
                Assert.AreEqual((TextureWrapMode)c[1], texture.wrapMode, "wrap " + c[0]);
            }

            AnisotropicFiltering oldMode = Texture.anisotropicFiltering;
            Texture.anisotropicFiltering = AnisotropicFiltering.ForceEnable;
            Assert.AreEqual(AnisotropicFiltering.ForceEnable, Texture.anisotropicFiltering);
            Texture.anisotropicFiltering = oldMode;
            Assert.AreEqual(0, Texture.masterTextureLimit);
        }

        [Test]
        public void WholeLevelPixelCallsUseTheMipSize()
        {
            Texture2D texture = new Texture2D(16, 4);
            Assert.AreEqual(2, texture.GetPixels(3).Length);
            Assert.AreEqual(1, texture.GetPixels(5).Length);

            Color[] colors = new Color[64];
            for (int i = 0; i < colors.Length; ++i)
                colors[i] = new Color(1f, 0f, 0f, 1f);
            texture.SetPixels(colors);
            texture.SetPixel(2, 1, new Color(0f, 1f, 0f, 1f));
            Assert.AreEqual(new Color(1f, 0f, 0f, 1f), texture.GetPixel(0, 0));
            Assert.AreEqual(new Color(0f, 1f, 0f, 1f), texture.GetPixels(2, 1, 1, 1)[0]);
            Assert.AreEqual(1f, texture.GetPixelBilinear(0.0625f, 0.125f).r, 1e-6);
            Assert.IsNull(texture.GetPixels(0, 0, 65536, 65536), "a block too large for an int");
        }

        // Sizes from scripts are checked before anything is allocated for them: a block larger than
        // the texture gets no array, a size past the texture limit resizes nothing.
        [Test]
        public void HugeSizesFromScriptsAllocateNothing()
        {
            Texture2D texture = new Texture2D(16, 4);
            EngineLog.Take();
            Assert.IsNull(texture.GetPixels(0, 0, 40000, 40000));
            StringAssert.Contains("Texture rectangle is out of bounds", EngineLog.Take());
            Assert.IsNull(texture.GetPixels(0, 0, 17, 1));
            Assert.AreEqual(4, texture.GetPixels(0, 0, 2, 2).Length);
            Assert.IsFalse(texture.Resize(int.MaxValue, 1));
            Assert.IsFalse(texture.Resize(10001, 10001));
            Assert.AreEqual(16, texture.width);
            Assert.AreEqual(4, texture.height);
        }

        [Test]
        public void ATextureNoLongerReadableRefusesEveryPixelCall()
        {
            Texture2D texture = new Texture2D(4, 4);
            texture.Apply(false, true);
            Action[] calls = {
                () => texture.GetPixels(0, 0, 0, 0),
                () => texture.GetPixel(0, 0),
                () => texture.SetPixel(0, 0, new Color()),
                () => texture.Apply(),
                () => texture.EncodeToPNG(),
                () => texture.Resize(2, 2),
            };
            foreach (Action call in calls)
            {
                OrvikException raised = Assert.Throws<OrvikException>(() => call());
                Assert.AreEqual(kNotReadable, raised.Message);
            }
        }

        [Test]
        public void ReadingTheScreenNeedsAReadableTextureAndPermission()
        {
            // Half alpha never comes from the surface, which has no alpha channel.
            Color before = new Color(1f, 0f, 1f, 128f / 255f);
            Texture2D texture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
            texture.SetPixels(new Color[] { before, before, before, before });
            Texture2D locked = new Texture2D(2, 2, TextureFormat.ARGB32, false);
            locked.Apply(false, true);
            RenderTexture.active = null;
            GraphicsDevice.SetScreenReadAllowed(false);
            try
            {
                Exception refused = Assert.Throws<System.Security.SecurityException>(
                    () => texture.ReadPixels(new Rect(0, 0, 2, 2), 0, 0, false));
                Assert.AreEqual("Reading from the screen is not allowed when you have used a downloaded texture " +
                                    "without proper crossdomain.xml authorization",
                                refused.Message);
                Assert.AreEqual(before, texture.GetPixel(1, 1), "the refused read changed nothing");
                OrvikException unreadable =
                    Assert.Throws<OrvikException>(() => locked.ReadPixels(new Rect(0, 0, 2, 2), 0, 0));
                Assert.AreEqual(kNotReadable, unreadable.Message, "readability is checked first");
            }
            finally
            {
                GraphicsDevice.SetScreenReadAllowed(true);
            }
            texture.ReadPixels(new Rect(0, 0, 2, 2), 0, 0, false);
            Assert.AreEqual(1f, texture.GetPixel(1, 1).a, "read from the surface");
            Assert.AreEqual("", EngineLog.Take());
        }

        [Test]
        public void EncodedPngLoadsBackPixelExact()
        {
            Texture2D texture = new Texture2D(3, 2, TextureFormat.ARGB32, false);
            Color[] colors = new Color[6];
            for (int i = 0; i < colors.Length; ++i)
                colors[i] = new Color(i / 255f, (100 + i) / 255f, (200 - i) / 255f, (50 * i) / 255f);
            texture.SetPixels(colors);
            byte[] png = texture.EncodeToPNG();
            Assert.IsNotNull(png);

            Texture2D loaded = new Texture2D(1, 1);
            Assert.IsTrue(loaded.LoadImage(png));
            Assert.AreEqual(3, loaded.width);
            Assert.AreEqual(2, loaded.height);
            Color[] back = loaded.GetPixels();
            for (int i = 0; i < colors.Length; ++i)
                Assert.AreEqual(colors[i], back[i], "pixel " + i);

            Assert.IsNull(new Texture2D(2, 2, TextureFormat.RGBA32, false).EncodeToPNG());
            StringAssert.Contains("Unsupported image format - the texture needs to be ARGB32 or RGB24", EngineLog.Take());
        }

        [Test]
        public void GarbageBytesLeaveTheQuestionMarkAndAnswerFalse()
        {
            Texture2D texture = new Texture2D(4, 4, TextureFormat.DXT5, false);
            Assert.IsFalse(texture.LoadImage(new byte[] { 7, 7, 7, 7, 7, 7, 7, 7 }));
            Assert.AreEqual(8, texture.width);
            Assert.AreEqual(8, texture.height);
            Assert.AreEqual(TextureFormat.RGB24, texture.format);
        }

        [Test]
        public void PackingSkipsTexturesThatAreNotReadable()
        {
            Texture2D atlas = new Texture2D(1, 1);
            Texture2D readable = new Texture2D(8, 8);
            Texture2D locked = new Texture2D(8, 8);
            locked.Apply(false, true);
            Rect[] rects = atlas.PackTextures(new Texture2D[] { readable, locked, null }, 0);
            Assert.AreEqual(3, rects.Length);
            Assert.AreNotEqual(0f, rects[0].Width);
            Assert.AreEqual(new Rect(0, 0, 0, 0), rects[1]);
            Assert.AreEqual(1, CountLines(EngineLog.Take(), "Texture atlas needs textures to have Readable flag set!"));
            Assert.IsNotNull(readable.GetPixels(), "still readable");
        }

        [Test]
        public void CubemapFacesAreWholeLevels()
        {
            Assert.Throws<OrvikException>(() => new Cubemap(64, (TextureFormat)13, false));
            Cubemap cube = new Cubemap(64, TextureFormat.ARGB32, true);
            Assert.AreEqual(TextureFormat.ARGB32, cube.format);
            Assert.AreEqual(64, cube.GetPixels(CubemapFace.NegativeZ, 3).Length);

            cube.SetPixels(new Color[10], CubemapFace.PositiveX);
            StringAssert.Contains("Array size must be at least width*height", EngineLog.Take());

            Color[] face = new Color[64 * 64];
            for (int i = 0; i < face.Length; ++i)
                face[i] = new Color(0f, 0f, 1f, 1f);
            cube.SetPixels(face, CubemapFace.NegativeY);
            cube.SetPixel(CubemapFace.NegativeY, 5, 6, new Color(1f, 0f, 0f, 1f));
            cube.Apply();
            Assert.AreEqual(new Color(1f, 0f, 0f, 1f), cube.GetPixel(CubemapFace.NegativeY, 5, 6));
            Assert.AreEqual(new Color(0f, 0f, 1f, 1f), cube.GetPixels(CubemapFace.NegativeY)[0]);
            Assert.AreNotEqual(new Color(0f, 0f, 1f, 1f), cube.GetPixels(CubemapFace.PositiveY)[0]);
        }

        [Test]
        public void QueriesForTexture2DLeaveCubemapsOut()
        {
            // A cube map is a 2D texture natively but not to scripts: the typed array must not hold it.
            Cubemap cube = new Cubemap(4, TextureFormat.ARGB32, false);
            Texture2D flat = new Texture2D(4, 4);
            foreach (int mode in new[] { 0, 1, 2 })
            {
                OrvikEngine.Object[] found = mode == 0 ? OrvikEngine.Object.FindObjectsOfTypeIncludingAssets(typeof(Texture2D))
                                           : mode == 1 ? OrvikEngine.Object.FindObjectsOfType(typeof(Texture2D))
                                                       : Resources.FindObjectsOfTypeAll(typeof(Texture2D));
                Assert.Contains(flat, found, "mode " + mode);
                foreach (OrvikEngine.Object each in found)
                    Assert.IsInstanceOf(typeof(Texture2D), each, "mode " + mode);
            }
            Assert.Contains(cube, OrvikEngine.Object.FindObjectsOfType(typeof(Texture)));
        }

        static int CountLines(string log, string text)
        {
            int count = 0;
            foreach (string line in log.Split('\n'))
            {
                if (line.Contains(text))
                    ++count;
            }
            return count;
        }
    }
}
