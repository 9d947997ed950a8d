// Lights and the small scene components seen from scripts: clamped light values, the lights of a
// kind that reach a layer, class-checked object settings and the component shortcuts.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class LightTests
    {
        GameObject[] m_Owners = new GameObject[0];

        [SetUp]
        public void ClearLog()
        {
            EngineLog.Take();
        }

        [TearDown]
        public void DestroyOwners()
        {
            foreach (GameObject owner in m_Owners)
                OrvikEngine.Object.DestroyImmediate(owner);
            m_Owners = new GameObject[0];
        }

        Light NewLight(LightType type, int cullingMask)
        {
            GameObject owner = new GameObject("Light", typeof(Light));
            Array.Resize(ref m_Owners, m_Owners.Length + 1);
            m_Owners[m_Owners.Length - 1] = owner;
            Light light = owner.light;
            light.type = type;
            light.cullingMask = cullingMask;
            return light;
        }

        [Test]
        public void GetLightsKeepsTheKindWhoseMaskHoldsTheLayer()
        {
            Light wanted = NewLight(LightType.Directional, 1 << 8);
            Light otherLayers = NewLight(LightType.Directional, ~(1 << 8));
            Light otherKind = NewLight(LightType.Point, 1 << 8);
            Light[] found = GetLights(LightType.Directional, 8);
            Assert.Contains(wanted, found);
            Assert.IsFalse(Array.IndexOf(found, otherLayers) >= 0);
            Assert.IsFalse(Array.IndexOf(found, otherKind) >= 0);
            Assert.AreEqual(0, Light.GetLights(LightType.Directional, 40).Length);
            Assert.AreEqual(0, Light.GetLights(LightType.Directional, -1).Length);
        }

        static Light[] GetLights(LightType type, int layer)
        {
            return Light.GetLights(type, layer);
        }

        [Test]
        public void LightValuesAreClampedAndObjectsCheckedByClass()
        {
            Light light = NewLight(LightType.Spot, -1);
            Assert.AreSame(light, light.gameObject.light);
            Assert.AreSame(light, light.light, "the component shortcut");
            light.range = -5f;
            Assert.AreEqual(0f, light.range);
            light.intensity = 10f;
            Assert.AreEqual(8f, light.intensity);
            light.shadowStrength = 0.25f;
            light.shadowBias = 0.5f;
            Assert.AreEqual(0.25f, light.shadowStrength);
            Assert.AreEqual(0.5f, light.shadowBias);
            light.color = new Color(1f, 0.5f, 0.25f, 1f);
            Assert.AreEqual(new Color(1f, 0.5f, 0.25f, 1f), light.color);

            Texture2D cookie = new Texture2D(4, 4);
            light.cookie = cookie;
            Assert.AreSame(cookie, light.cookie);
            light.cookie = null;
            Assert.IsNull(light.cookie);
            Assert.IsNull(light.flare);
            Assert.AreEqual(0f, light.inertFloatA);
            Assert.IsTrue(light.inertFlag);

            int count = QualitySettings.pixelLightCount;
            Light.pixelLightCount = count + 3;
            Assert.AreEqual(count + 3, QualitySettings.pixelLightCount);
            Light.pixelLightCount = count;
            OrvikEngine.Object.DestroyImmediate(cookie);
        }

        [Test]
        public void SceneComponentsKeepTheirSettings()
        {
            GameObject owner = new GameObject("Scene Components", typeof(Projector), typeof(Skybox), typeof(LensFlare),
                                              typeof(OcclusionArea));
            m_Owners = new GameObject[] { owner };
            Material material = Shaders.NewColoured();

            Projector projector = owner.GetComponent<Projector>();
            projector.fieldOfView = 45f;
            projector.orthographic = true;
            projector.ignoreLayers = 1 << 3;
            projector.material = material;
            Assert.AreEqual(45f, projector.fieldOfView);
            Assert.IsTrue(projector.orthographic);
            Assert.AreEqual(1 << 3, projector.ignoreLayers);
            Assert.AreSame(material, projector.material);

            // The aliases read and write the same settings.
            Assert.IsTrue(projector.orthographicAlias);
            projector.orthographicAlias = false;
            Assert.IsFalse(projector.orthographic);
            projector.orthographicSize = 3.5f;
            Assert.AreEqual(3.5f, projector.orthographicSizeAlias);
            projector.orthographicSizeAlias = 12f;
            Assert.AreEqual(12f, projector.orthographicSize);

            Skybox skybox = owner.GetComponent<Skybox>();
            skybox.material = material;
            Assert.AreSame(material, skybox.material);

            LensFlare flare = owner.GetComponent<LensFlare>();
            flare.brightness = 0.5f;
            flare.color = new Color(0f, 1f, 0f, 1f);
            Assert.AreEqual(0.5f, flare.brightness);
            Assert.AreEqual(new Color(0f, 1f, 0f, 1f), flare.color);
            Assert.IsNull(flare.flare);

            OcclusionArea area = owner.GetComponent<OcclusionArea>();
            area.center = new Vector3(1f, 2f, 3f);
            area.size = new Vector3(-4f, 5f, 6f);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), area.center);
            Assert.AreEqual(new Vector3(-4f, 5f, 6f), area.size, "copied in unchecked");
            OrvikEngine.Object.DestroyImmediate(material);
        }
    }
}
