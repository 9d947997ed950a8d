// Immediate drawing from scripts on the runner's device: the matrix stacks, the primitive modes,
// a pixel-exact quad in a render texture, the viewport rounding and refused texture units.
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class GLTests
    {
        const string kFlatWhite =
            "Shader \"FlatWhite\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
            "SubShader { Pass { Cull Off ZTest Always ZWrite Off Color [_Color] } } }";

        [SetUp]
        public void ClearLog()
        {
            EngineLog.Take();
        }

        static int Count(string text, string part)
        {
            int count = 0;
            for (int at = text.IndexOf(part); at >= 0; at = text.IndexOf(part, at + part.Length))
                ++count;
            return count;
        }

        static Matrix4x4 Shifted(float x)
        {
            return Matrix4x4.TRS(new Vector3(x, 0f, 0f), Quaternion.Identity, Vector3.One);
        }

        [Test]
        public void FifteenPushesFitAndPopsRestoreThemInTurn()
        {
            for (int i = 1; i <= 16; ++i)
            {
                GL.modelview = Shifted(i);
                GL.PushMatrix();
            }
            string log = EngineLog.Take();
            Assert.AreEqual(3, Count(log, "Matrix stack full depth reached"), log);

            for (int i = 15; i >= 1; --i)
            {
                GL.modelview = Matrix4x4.Identity;
                GL.PopMatrix();
                Assert.AreEqual((float)i, GL.modelview.m03, "pop restoring push " + i);
            }
            Assert.AreEqual("", EngineLog.Take());

            GL.modelview = Matrix4x4.Identity;
            GL.PopMatrix();
            log = EngineLog.Take();
            Assert.AreEqual(3, Count(log, "Matrix stack empty"), log);
            Assert.AreEqual(1f, GL.modelview.m03, "the bottom entries are loaded all the same");
            GL.LoadIdentity();
        }

        [Test]
        public void BeginRefusesUnknownModesBeforeTheDevice()
        {
            foreach (int mode in new int[] { 0, 2, 3, 6, 8, -1 })
            {
                OrvikException e = Assert.Throws<OrvikException>(() => GL.Begin(mode), "mode " + mode);
                Assert.AreEqual("Invalid mode for GL.Begin", e.Message);
            }
            foreach (int mode in new int[] { GL.LINES, GL.TRIANGLES, GL.TRIANGLE_STRIP, GL.QUADS })
            {
                GL.Begin(mode);
                GL.End();
            }
        }

        [Test]
        public void APixelMatrixQuadFillsExactlyItsPixels()
        {
            RenderTexture target = new RenderTexture(320, 480, 0);
            RenderTexture.active = target;
            GL.Viewport(new Rect(0f, 0f, 320f, 480f));
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            Material material = new Material(kFlatWhite);
            GL.PushMatrix();
            GL.LoadPixelMatrix(0f, 320f, 0f, 480f);
            Assert.IsTrue(material.SetPass(0));
            GL.Begin(GL.QUADS);
            GL.Vertex3(0f, 0f, 0f);
            GL.Vertex3(0f, 10f, 0f);
            GL.Vertex3(10f, 10f, 0f);
            GL.Vertex3(10f, 0f, 0f);
            GL.End();
            GL.PopMatrix();

            int[,] pixels = { { 0, 0, 1 }, { 9, 9, 1 }, { 9, 0, 1 }, { 0, 9, 1 }, { 10, 9, 0 }, { 9, 10, 0 },
                              { 10, 10, 0 }, { 100, 100, 0 } };
            for (int i = 0; i < pixels.GetLength(0); ++i)
            {
                int rgb = (GraphicsDevice.ReadPixel(pixels[i, 0], pixels[i, 1]) >> 8) & 0xFFFFFF;
                Assert.AreEqual(pixels[i, 2] == 1 ? 0xFFFFFF : 0, rgb, "pixel " + pixels[i, 0] + ", " + pixels[i, 1]);
            }
            RenderTexture.active = null;
            OrvikEngine.Object.DestroyImmediate(target);
            OrvikEngine.Object.DestroyImmediate(material);
        }

        [Test]
        public void TheViewportRoundsToWholePixelsAndEmptiesBadSizes()
        {
            RenderTexture target = new RenderTexture(320, 480, 0);
            RenderTexture.active = target;
            GL.Viewport(new Rect(10.4f, 0f, 99.6f, 480f));
            Assert.AreEqual(10, GraphicsDevice.Viewport(0));
            Assert.AreEqual(100, GraphicsDevice.Viewport(2));
            GL.Viewport(new Rect(9.5f, 0f, 99.4f, 480f));
            Assert.AreEqual(10, GraphicsDevice.Viewport(0));
            Assert.AreEqual(99, GraphicsDevice.Viewport(2));
            foreach (float width in new float[] { -5f, float.NaN, -0.6f })
            {
                GL.Viewport(new Rect(0f, 0f, width, 480f));
                Assert.AreEqual(0, GraphicsDevice.Viewport(2), "width " + width);
            }
            RenderTexture.active = null;
            OrvikEngine.Object.DestroyImmediate(target);
        }

        [Test]
        public void TextureUnitsOutsideTheDevicesAreRefused()
        {
            GL.Begin(GL.TRIANGLES);
            GL.MultiTexCoord3(-1, 0.5f, 0.25f, 0f);
            GL.MultiTexCoord2(8, 0.5f, 0.25f);
            GL.MultiTexCoord(2, new Vector3(0.5f, 0.25f, 1f));
            GL.End();
            Assert.AreEqual(2, Count(EngineLog.Take(), "Invalid unit for texcoord"));
        }

        [Test]
        public void TheModelViewIsTheViewTimesTheLastMultMatrix()
        {
            GL.PushMatrix();
            GL.modelview = Shifted(1f);
            GL.MultMatrix(Shifted(2f));
            GL.MultMatrix(Shifted(4f));
            Assert.AreEqual(5f, GL.modelview.m03);
            GL.LoadIdentity();
            Assert.AreEqual(0f, GL.modelview.m03);
            Matrix4x4 projection = Shifted(3f);
            Assert.AreEqual(projection, GL.GetGPUProjectionMatrix(projection, true));
            GL.PopMatrix();
        }
    }
}
