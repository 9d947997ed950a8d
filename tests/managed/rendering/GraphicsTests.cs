// Drawing from scripts without game objects, and cameras rendered on demand: queued meshes with
// their property blocks and layers, multi-pass blits, the refusals, and camera renders and clears
// into render textures.
using System;
using System.Reflection;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class GraphicsTests
    {
        const string kFlat =
            "Shader \"Flat\" { Properties { _Color (\"Main Color\", Color) = (1, 1, 1, 1) } " +
            "SubShader { Pass { Cull Off ZTest Always ZWrite Off Color [_Color] } } }";
        // Pass 0 copies the (red) source, pass 1 adds green: yellow only when they run 0 then 1.
        const string kTwoPasses =
            "Shader \"TwoPasses\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { " +
            "Pass { Cull Off ZTest Always ZWrite Off SetTexture [_MainTex] { combine texture } } " +
            "Pass { Cull Off ZTest Always ZWrite Off Blend One One " +
            "SetTexture [_MainTex] { constantColor (0, 1, 0, 1) combine constant } } } }";

        GameObject m_Owner;
        Camera m_Camera;
        RenderTexture m_Target;

        [SetUp]
        public void MakeCamera()
        {
            EngineLog.Take();
            m_Owner = new GameObject("Drawing Camera", typeof(Camera));
            m_Camera = m_Owner.GetComponent<Camera>();
            m_Owner.transform.position = new Vector3(0f, 0f, -5f);
            m_Target = new RenderTexture(64, 64, 16);
            m_Camera.targetTexture = m_Target;
            m_Camera.orthographic = true;
            m_Camera.orthographicSize = 1f;
            m_Camera.clearFlags = CameraClearFlags.SolidColor;
            m_Camera.backgroundColor = new Color(0f, 0f, 1f, 1f);
            m_Camera.cullingMask = 1;
        }

        [TearDown]
        public void DestroyCamera()
        {
            RenderTexture.active = null;
            OrvikEngine.Object.DestroyImmediate(m_Owner);
            OrvikEngine.Object.DestroyImmediate(m_Target);
        }

        static Mesh Quad()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-2f, -2f, 0f), new Vector3(2f, -2f, 0f), new Vector3(2f, 2f, 0f),
                                            new Vector3(-2f, 2f, 0f) };
            mesh.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
            return mesh;
        }

        static int Rgb(RenderTexture texture, int x, int y)
        {
            RenderTexture.active = texture;
            return (GraphicsDevice.ReadPixel(x, y) >> 8) & 0xFFFFFF;
        }

        [Test]
        public void ACameraRenderFillsItsTargetAndDoClearClearsOnlyItsRectangle()
        {
            m_Camera.Render();
            Assert.AreEqual(0x0000FF, Rgb(m_Target, 32, 32), "the background");

            m_Camera.backgroundColor = new Color(1f, 0f, 0f, 1f);
            m_Camera.rect = new Rect(0f, 0f, 0.5f, 0.5f);
            m_Camera.DoClear();
            Assert.AreEqual(0xFF0000, Rgb(m_Target, 8, 8), "inside the rectangle");
            Assert.AreEqual(0x0000FF, Rgb(m_Target, 48, 48), "outside it");
        }

        [Test]
        public void AQueuedMeshKeepsItsBlockAndDrawsOutOfRangeLayersInLayerZero()
        {
            Mesh mesh = Quad();
            Material material = new Material(kFlat);
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddColor("_Color", new Color(1f, 0f, 0f, 1f));
            Graphics.DrawMesh(mesh, Vector3.Zero, Quaternion.Identity, material, 40, m_Camera, 0, block);
            block.Clear();
            block.AddColor("_Color", new Color(0f, 1f, 0f, 1f));
            m_Camera.Render();
            Assert.AreEqual(0xFF0000, Rgb(m_Target, 32, 32), "layer 40 is seen by a layer-0 camera, in red");

            m_Camera.Render();
            Assert.AreEqual(0x0000FF, Rgb(m_Target, 32, 32), "queued for one render only");
            OrvikEngine.Object.DestroyImmediate(mesh);
            OrvikEngine.Object.DestroyImmediate(material);
        }

        [Test]
        public void BlitRunsEveryPassInOrderAndRefusesANullMaterial()
        {
            Texture2D source = new Texture2D(4, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    source.SetPixel(x, y, new Color(1f, 0f, 0f, 1f));
            source.Apply();
            Material material = new Material(kTwoPasses);
            Graphics.Blit(source, m_Target, material);
            Assert.AreEqual(0xFFFF00, Rgb(m_Target, 10, 10));
            Graphics.Blit(source, m_Target, material, 0);
            Assert.AreEqual(0xFF0000, Rgb(m_Target, 10, 10));

            Graphics.Blit(source, m_Target, null);
            Graphics.BlitMultiTap(source, m_Target, null, new Vector2(0f, 0f));
            string log = EngineLog.Take();
            StringAssert.Contains("Graphics.Blit: material is null", log);
            StringAssert.Contains("Graphics.BlitMultiTap: material is null", log);
            Assert.AreEqual(0xFF0000, Rgb(m_Target, 10, 10), "nothing drawn");
            OrvikEngine.Object.DestroyImmediate(source);
            OrvikEngine.Object.DestroyImmediate(material);
        }

        [Test]
        public void DrawMeshNowNeedsAPass()
        {
            Mesh mesh = Quad();
            GraphicsDevice.ForgetCurrentPass();
            Graphics.DrawMeshNow(mesh, Vector3.Zero, Quaternion.Identity);
            Graphics.DrawMeshNow(mesh, Matrix4x4.Identity, 0);
            Assert.AreEqual(2, EngineLog.Take().Split(new string[] { "DrawMesh requires material.SetPass before!" },
                                                       StringSplitOptions.None).Length - 1);
            OrvikEngine.Object.DestroyImmediate(mesh);
        }

        [Test]
        public void CubeMapRendersRefuseWhatIsNotACubeMap()
        {
            Texture2D flat = new Texture2D(4, 4);
            MethodInfo intoTexture = typeof(Camera).GetMethod("Internal_RenderToCubemapTexture",
                                                              BindingFlags.Instance | BindingFlags.NonPublic);
            Assert.IsFalse((bool)intoTexture.Invoke(m_Camera, new object[] { flat, 63 }));
            StringAssert.Contains("Cubemap must not be null", EngineLog.Take());
            Assert.IsFalse(m_Camera.RenderToCubemap((Cubemap)null));
            Assert.IsFalse(m_Camera.RenderToCubemap((RenderTexture)null, 63));
            Assert.AreEqual(2, EngineLog.Take().Split(new string[] { "Cubemap must not be null" },
                                                       StringSplitOptions.None).Length - 1);
            OrvikEngine.Object.DestroyImmediate(flat);
        }

        [Test]
        public void DrawTextureDrawsItsScreenRectangleAndRefusesANullTexture()
        {
            Texture2D white = new Texture2D(4, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    white.SetPixel(x, y, new Color(1f, 1f, 1f, 1f));
            white.Apply();
            RenderTexture.active = m_Target;
            GL.Viewport(new Rect(0f, 0f, 64f, 64f));
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            GL.PushMatrix();
            GL.LoadPixelMatrix(0f, 64f, 0f, 64f);
            // The level has no built-in GUI material: the texture's own.
            Material textured = new Material("Shader \"T\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
                                             "SubShader { Pass { Cull Off ZTest Always ZWrite Off " +
                                             "SetTexture [_MainTex] { combine texture } } } }");
            Graphics.DrawTexture(new Rect(0f, 0f, 16f, 16f), white, textured);
            Graphics.DrawTexture(new Rect(32f, 32f, 16f, 16f), null, textured);
            GL.PopMatrix();
            StringAssert.Contains("DrawGUITexture: texture is null", EngineLog.Take());
            Assert.AreEqual(0xFFFFFF, Rgb(m_Target, 8, 8) | Rgb(m_Target, 8, 56), "inside the rectangle");
            Assert.AreEqual(0, Rgb(m_Target, 24, 24) | Rgb(m_Target, 24, 40), "outside it");
            Assert.AreEqual(0, Rgb(m_Target, 40, 40), "nothing for the null texture");
            OrvikEngine.Object.DestroyImmediate(white);
            OrvikEngine.Object.DestroyImmediate(textured);
        }

        [Test]
        public void VertexLightsAndSkyboxClearsTakeWhatTheyAreGiven()
        {
            GameObject owner = new GameObject("Vertex Light", typeof(Light));
            Graphics.SetupVertexLights(new Light[] { owner.light, null });
            Graphics.SetupVertexLights(null);
            GL.ClearWithSkybox(true, null);
            Assert.AreEqual("", EngineLog.Take());
            OrvikEngine.Object.DestroyImmediate(owner);
        }
    }
}
