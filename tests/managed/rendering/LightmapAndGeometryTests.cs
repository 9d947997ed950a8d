// Lightmap pairs and frustum planes seen from scripts: the checked replacement of the lightmap
// list, and the plane extraction and box test on a perspective frustum.
using System;
using NUnit.Framework;
using OrvikEngine;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class LightmapAndGeometryTests
    {
        [Test]
        public void LightmapsAreReplacedOnlyWhenEveryElementIsThere()
        {
            LightmapData[] before = LightmapSettings.lightmaps;
            LightmapSettings.lightmaps = new LightmapData[] { new LightmapData() };
            LightmapData[] read = LightmapSettings.lightmaps;
            Assert.AreEqual(1, read.Length);
            Assert.IsNull(read[0].lightmap);
            Assert.IsNull(read[0].indirectLightmap);

            Texture2D texture = new Texture2D(4, 4);
            LightmapData pair = new LightmapData();
            pair.lightmap = texture;
            Assert.Throws<NullReferenceException>(() => LightmapSettings.lightmaps = new LightmapData[] { pair, null });
            Assert.Throws<NullReferenceException>(() => LightmapSettings.lightmaps = null);
            Assert.AreEqual(1, LightmapSettings.lightmaps.Length, "the list is kept");
            Assert.IsNull(LightmapSettings.lightmaps[0].lightmap);

            LightmapSettings.lightmaps = new LightmapData[] { pair };
            Assert.AreSame(texture, LightmapSettings.lightmaps[0].lightmap);
            Assert.AreNotSame(LightmapSettings.lightmaps, LightmapSettings.lightmaps, "a fresh array each read");

            LightmapSettings.lightmaps = before;
            OrvikEngine.Object.DestroyImmediate(texture);
        }

        [Test]
        public void FrustumPlanesPointInsideAndBoxesCrossingThemCount()
        {
            Matrix4x4 projection = Matrix4x4.Perspective(60f, 1f, 0.3f, 100f);
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(projection);
            Assert.AreEqual(6, planes.Length);
            Vector3 inside = new Vector3(0f, 0f, -10f);
            for (int i = 0; i < 6; ++i)
            {
                Assert.AreEqual(1f, planes[i].Normal.Length, 1e-5f, "plane " + i);
                Assert.Greater(planes[i].GetDistanceToPoint(inside), 0f, "plane " + i);
            }
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(planes, new Bounds(inside, new Vector3(1f, 1f, 1f))));
            // Centred beyond the far plane (z -100.5) but reaching back across it.
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(0f, 0f, -100.5f),
                                                                            new Vector3(2f, 2f, 2f))));
            Assert.IsFalse(GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(0f, 0f, 10f),
                                                                             new Vector3(1f, 1f, 1f))));
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(null, new Bounds(new Vector3(0f, 0f, 10f),
                                                                          new Vector3(1f, 1f, 1f))));

            Plane[] five = new Plane[5];
            five[0] = new Plane(new Vector3(0f, 1f, 0f), 7f);
            System.Reflection.MethodInfo extract = typeof(GeometryUtility).GetMethod(
                "Internal_ExtractPlanes", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic);
            System.Reflection.TargetInvocationException e = Assert.Throws<System.Reflection.TargetInvocationException>(
                () => extract.Invoke(null, new object[] { five, projection }));
            Assert.IsInstanceOf<IndexOutOfRangeException>(e.InnerException);
            Assert.AreEqual(7f, five[0].Distance, "nothing written");
        }
    }
}
