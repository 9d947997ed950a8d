// Render textures seen from scripts, on the runner's headless device: settings before and after
// the surfaces exist, the temporary pool and the active target.
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class RenderTextureTests
    {
        [SetUp]
        public void ClearLog()
        {
            EngineLog.Take();
        }

        [Test]
        public void DepthBitsReadBackAsTheBufferMade()
        {
            RenderTexture texture = new RenderTexture(32, 32, 0);
            int[,] cases = { { 8, 16 }, { 32, 24 }, { -1, 0 }, { 16, 16 }, { 17, 24 }, { 0, 0 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                texture.depth = cases[i, 0];
                Assert.AreEqual(cases[i, 1], texture.depth, "depth " + cases[i, 0]);
            }
            OrvikEngine.Object.DestroyImmediate(texture);
        }

        [Test]
        public void TheDefaultFormatIsTheSurfacesOwn()
        {
            RenderTexture texture = new RenderTexture(256, 256, 16);
            Assert.AreEqual(RenderTextureFormat.RGB565, texture.format);
            Assert.AreEqual(256, texture.width);
            Assert.AreEqual(16, texture.depth);
            Assert.AreEqual(new Vector2(0f, 0f), texture.GetTexelOffset());
            OrvikEngine.Object.DestroyImmediate(texture);
        }

        [Test]
        public void SettingsRefuseChangesWhileTheSurfacesExist()
        {
            RenderTexture texture = new RenderTexture(64, 64, 16);
            Assert.IsFalse(texture.IsCreated());
            Assert.IsTrue(texture.Create());
            Assert.IsTrue(texture.IsCreated());
            texture.width = 128;
            StringAssert.Contains("Resizing of render texture that is loaded not supported!", EngineLog.Take());
            Assert.AreEqual(64, texture.width);

            texture.Release();
            Assert.IsFalse(texture.IsCreated());
            texture.width = 128;
            Assert.AreEqual(128, texture.width);
            OrvikEngine.Object.DestroyImmediate(texture);
        }

        [Test]
        public void TemporaryTexturesComeBackFromThePool()
        {
            RenderTexture first = RenderTexture.GetTemporary(128, 128);
            RenderTexture second = RenderTexture.GetTemporary(128, 128);
            Assert.AreNotSame(first, second);
            RenderTexture.ReleaseTemporary(first);
            Assert.AreSame(first, RenderTexture.GetTemporary(128, 128));
            RenderTexture.ReleaseTemporary(first);
            RenderTexture.ReleaseTemporary(second);
        }

        [Test]
        public void TheActiveTargetIsATextureOrTheScreen()
        {
            Assert.IsTrue(RenderTexture.enabled);
            RenderTexture texture = new RenderTexture(32, 32, 0);
            RenderTexture.active = texture;
            Assert.AreSame(texture, RenderTexture.active);
            Assert.IsTrue(texture.IsCreated(), "becoming active makes the surfaces");
            RenderTexture.active = null;
            Assert.IsNull(RenderTexture.active);
            texture.SetGlobalShaderProperty("_Grab");
            OrvikEngine.Object.DestroyImmediate(texture);
        }
    }
}
