// Screen, quality and render settings seen from scripts: orientation rules, level clamping and
// its preference, the per-level and device-wide limits, and fog reaching the device at once.
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class SettingsTests
    {
        [Test]
        public void OrientationTurnsTheScreenAndIgnoresBadValues()
        {
            ScreenOrientation before = Screen.orientation;
            Resolution current = Screen.currentResolution;
            Assert.Less(current.width, current.height, "shorter side first, whatever the orientation");
            Assert.AreEqual(60, current.refreshRate);
            Assert.AreEqual(0, Screen.resolutions.Length);

            Screen.orientation = ScreenOrientation.Portrait;
            Assert.AreEqual(current.width, Screen.width);
            Assert.AreEqual(current.height, Screen.height);
            Screen.orientation = ScreenOrientation.LandscapeLeft;
            Assert.AreEqual(ScreenOrientation.LandscapeLeft, Screen.orientation);
            Assert.AreEqual(current.height, Screen.width);
            Assert.AreEqual(current.width, Screen.height);
            foreach (int bad in new int[] { 7, -1, 5 })
            {
                Screen.orientation = (ScreenOrientation)bad;
                Assert.AreEqual(ScreenOrientation.LandscapeLeft, Screen.orientation, "value " + bad);
                Assert.AreEqual(current.height, Screen.width);
            }
            Screen.orientation = before;
        }

        [Test]
        public void AutorotationSwitchesAreOneBitEach()
        {
            bool portrait = Screen.autorotateToPortrait;
            bool right = Screen.autorotateToLandscapeRight;
            Screen.autorotateToPortrait = !portrait;
            Assert.AreEqual(!portrait, Screen.autorotateToPortrait);
            Assert.AreEqual(right, Screen.autorotateToLandscapeRight);
            Screen.autorotateToPortrait = portrait;
            Assert.IsTrue(Screen.showCursor);
            Screen.lockCursor = true;
            Assert.IsFalse(Screen.lockCursor);
        }

        [Test]
        public void TheLevelIsClampedAndRemembered()
        {
            QualityLevel before = QualitySettings.currentLevel;
            QualitySettings.currentLevel = (QualityLevel)9;
            Assert.AreEqual(QualityLevel.Fantastic, QualitySettings.currentLevel);
            Assert.AreEqual(5, PlayerPrefs.GetInt("OrvikGraphicsQuality", -1));
            QualitySettings.IncreaseLevel();
            Assert.AreEqual(QualityLevel.Fantastic, QualitySettings.currentLevel);
            QualitySettings.DecreaseLevel();
            Assert.AreEqual(QualityLevel.Beautiful, QualitySettings.currentLevel);
            Assert.AreEqual(4, PlayerPrefs.GetInt("OrvikGraphicsQuality", -1));
            QualitySettings.currentLevel = before;
        }

        [Test]
        public void LevelAndDeviceValuesAreKeptInRange()
        {
            int cascades = QualitySettings.shadowCascades;
            float distance = QualitySettings.shadowDistance;
            int frames = QualitySettings.maxQueuedFrames;
            int[,] cascadeCases = { { 3, 2 }, { 7, 4 }, { 0, 1 }, { -2, 1 }, { 2, 2 }, { 4, 4 } };
            for (int i = 0; i < cascadeCases.GetLength(0); ++i)
            {
                QualitySettings.shadowCascades = cascadeCases[i, 0];
                Assert.AreEqual(cascadeCases[i, 1], QualitySettings.shadowCascades, "cascades " + cascadeCases[i, 0]);
            }
            QualitySettings.shadowDistance = -3f;
            Assert.AreEqual(0f, QualitySettings.shadowDistance);
            int[,] frameCases = { { 25, 10 }, { -7, -1 }, { 3, 3 }, { 10, 10 }, { 0, 0 } };
            for (int i = 0; i < frameCases.GetLength(0); ++i)
            {
                QualitySettings.maxQueuedFrames = frameCases[i, 0];
                Assert.AreEqual(frameCases[i, 1], QualitySettings.maxQueuedFrames, "frames " + frameCases[i, 0]);
            }
            QualitySettings.shadowCascades = cascades;
            QualitySettings.shadowDistance = distance;
            QualitySettings.maxQueuedFrames = frames;
        }

        [Test]
        public void FogReachesTheDeviceAtOnceAndOffMeansModeZero()
        {
            bool fog = RenderSettings.fog;
            FogMode mode = RenderSettings.fogMode;
            Color colour = RenderSettings.fogColor;

            RenderSettings.fog = true;
            RenderSettings.fogMode = FogMode.Exponential;
            Assert.AreEqual(2, GraphicsDevice.FogMode());
            RenderSettings.fog = false;
            Assert.AreEqual(0, GraphicsDevice.FogMode());
            RenderSettings.fogColor = new Color(0.25f, 0.5f, 1f, 1f);
            Assert.AreEqual(new Color(0.25f, 0.5f, 1f, 1f), RenderSettings.fogColor);
            Assert.AreEqual(0, GraphicsDevice.FogMode());

            RenderSettings.fogColor = colour;
            RenderSettings.fogMode = mode;
            RenderSettings.fog = fog;
        }

        [Test]
        public void TheSkyboxTakesOnlyMaterials()
        {
            Material before = RenderSettings.skybox;
            Material material = Shaders.NewColoured();
            RenderSettings.skybox = material;
            Assert.AreSame(material, RenderSettings.skybox);
            RenderSettings.skybox = null;
            Assert.IsNull(RenderSettings.skybox);
            RenderSettings.skybox = before;
            OrvikEngine.Object.DestroyImmediate(material);
        }

        [Test]
        public void TheGraphicsQueriesAnswerFromTheDriver()
        {
            Assert.IsNotEmpty(SystemInfo.graphicsDeviceName);
            Assert.IsNotEmpty(SystemInfo.graphicsDeviceVendor);
            Assert.AreEqual(-1, SystemInfo.graphicsPixelFillrate);
            Assert.IsTrue(SystemInfo.supportsRenderTextures);
            Assert.AreEqual(GraphicsDevice.Api() == 2, SystemInfo.supportsVertexPrograms);
            Assert.IsTrue(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.RGB565));
            Assert.IsFalse(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)99));
            Assert.IsFalse(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)(-1)));
        }
    }
}
