// Cameras seen from scripts, on the runner's headless device: explicit matrices, cull distances,
// the camera lists, pixel sizes, rendering paths and the calls that take other objects.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class CameraTests
    {
        GameObject m_Owner;
        Camera m_Camera;

        [SetUp]
        public void MakeCamera()
        {
            EngineLog.Take();
            m_Owner = new GameObject("Test Camera", typeof(Camera));
            m_Camera = m_Owner.GetComponent<Camera>();
        }

        [TearDown]
        public void DestroyCamera()
        {
            OrvikEngine.Object.DestroyImmediate(m_Owner);
        }

        [Test]
        public void AnExplicitProjectionOutlivesFieldOfViewChangesUntilReset()
        {
            Matrix4x4 explicitMatrix = Matrix4x4.Identity;
            explicitMatrix.m00 = 3f;
            m_Camera.projectionMatrix = explicitMatrix;
            m_Camera.fieldOfView = 30f;
            Assert.AreEqual(3f, m_Camera.projectionMatrix.m00);
            Assert.AreEqual(1f, m_Camera.projectionMatrix.m11);

            m_Camera.ResetProjectionMatrix();
            Assert.AreEqual(1f / Math.Tan(15.0 * Math.PI / 180.0), m_Camera.projectionMatrix.m11, 1e-4);
            Assert.AreEqual(30f, m_Camera.fieldOfViewAlias);
        }

        [Test]
        public void CullDistancesCrossAsExactly32Floats()
        {
            float[] distances = new float[32];
            for (int i = 0; i < distances.Length; ++i)
                distances[i] = i + 0.5f;
            m_Camera.layerCullDistances = distances;
            distances[3] = 99f;
            float[] read = m_Camera.layerCullDistances;
            Assert.AreEqual(3.5f, read[3]);
            read[4] = 99f;
            Assert.AreEqual(4.5f, m_Camera.layerCullDistances[4], "each read is a fresh copy");

            foreach (int length in new int[] { 31, 33 })
            {
                OrvikException raised =
                    Assert.Throws<OrvikException>(() => m_Camera.layerCullDistances = new float[length]);
                Assert.AreEqual(" Array needs to contain exactly 32 floats for layerCullDistances.", raised.Message);
            }
            Assert.Throws<NullReferenceException>(() => m_Camera.layerCullDistances = null);
            Assert.AreEqual(31.5f, m_Camera.layerCullDistances[31], "refused arrays change nothing");
        }

        [Test]
        public void AllCamerasListsTextureCamerasAfterTheScreenCameras()
        {
            RenderTexture target = new RenderTexture(64, 64, 16);
            m_Camera.depth = -10f;
            m_Camera.targetTexture = target;
            Assert.AreSame(target, m_Camera.targetTexture);

            Camera[] cameras = Camera.allCameras;
            Assert.AreEqual(2, cameras.Length);
            Assert.AreSame(Camera.main, cameras[0]);
            Assert.AreSame(m_Camera, cameras[1]);

            m_Camera.targetTexture = null;
            Assert.AreSame(m_Camera, Camera.allCameras[0], "back on the screen list, in depth order");
            OrvikEngine.Object.DestroyImmediate(target);
        }

        [Test]
        public void AFullScreenCameraIsAsLargeAsTheScreen()
        {
            Camera main = Camera.main;
            Assert.IsNotNull(main);
            Assert.AreSame(main, Camera.mainAlias);
            Assert.AreEqual(320, main.pixelWidth);
            Assert.AreEqual(480, main.pixelHeight);
            Assert.AreEqual(new Rect(0, 0, 320, 480), main.pixelRect);
            m_Camera.rect = new Rect(0f, 0f, 0.5f, 0.5f);
            Assert.AreEqual(160, m_Camera.pixelWidth);
            Assert.AreEqual(320f, m_Camera.GetScreenWidth(), "the screen, whatever the camera's rect");
            Assert.AreEqual(480f, m_Camera.GetScreenHeight());
        }

        [Test]
        public void TheActualRenderingPathFollowsTheDevice()
        {
            m_Camera.renderingPath = RenderingPath.DeferredLighting;
            Assert.AreEqual(RenderingPath.DeferredLighting, m_Camera.renderingPath);
            RenderingPath expected = GraphicsDevice.Api() == 2 ? RenderingPath.Forward : RenderingPath.VertexLit;
            Assert.AreEqual(expected, m_Camera.actualRenderingPath);
        }

        [Test]
        public void PointsAndRaysConvertThroughTheCamera()
        {
            Camera main = Camera.main;
            Vector3 screen = main.WorldToScreenPoint(new Vector3(0f, 0f, 10f));
            Assert.AreEqual(160f, screen.x, 1e-3);
            Assert.AreEqual(240f, screen.y, 1e-3);
            Assert.AreEqual(10f, screen.z, 1e-3);
            Vector3 back = main.ScreenToWorldPoint(screen);
            Assert.AreEqual(10f, back.z, 1e-3);
            Assert.AreEqual(0.5f, main.WorldToViewportPoint(new Vector3(0f, 0f, 10f)).x, 1e-5);

            Ray near = main.ScreenPointToRay(new Vector3(100f, 50f, 0f));
            Ray far = main.ScreenPointToRay(new Vector3(100f, 50f, 5f));
            Assert.AreEqual(near.Direction, far.Direction, "the z of the point is not used");
            Assert.AreEqual(near.Origin, far.Origin);
        }

        [Test]
        public void ObjectArgumentsThatAreMissingAreHandled()
        {
            m_Camera.fieldOfView = 45f;
            m_Camera.CopyFrom(null);
            StringAssert.Contains("Camera to copy from must not be null", EngineLog.Take());
            Assert.AreEqual(45f, m_Camera.fieldOfView);

            m_Camera.CopyFrom(Camera.main);
            Assert.AreEqual(60f, m_Camera.fieldOfView);
            Assert.AreEqual(CameraClearFlags.SolidColor, m_Camera.clearFlags);

            Assert.IsTrue(m_Camera.IsFiltered(null));
            m_Camera.SetReplacementShader(null, null);
            m_Camera.ResetReplacementShader();

            Camera.SetupCurrent(m_Camera);
            Assert.AreSame(m_Camera, Camera.current);
            Camera.SetupCurrent(null);
            Assert.IsNull(Camera.current);
            Assert.IsNull(RenderTexture.active);
        }

        [Test]
        public void ADestroyedCameraRaisesNullReference()
        {
            GameObject owner = new GameObject("Gone", typeof(Camera));
            Camera gone = owner.GetComponent<Camera>();
            OrvikEngine.Object.DestroyImmediate(owner);
            Assert.Throws<NullReferenceException>(() => { Rect unused = gone.rect; });
            Assert.Throws<NullReferenceException>(() => gone.depth = 1f);
        }
    }
}
