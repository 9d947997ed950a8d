// Renderers as scripts see them: material slots, their own material copies, sub-mesh indices,
// shadow and lightmap settings, and immediate drawing with the pass that Material.SetPass left.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;
using Object = OrvikEngine.Object;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class RendererTests
    {
        GameObject m_GameObject;
        Renderer m_Renderer;

        [SetUp]
        public void MakeAMeshRenderer()
        {
            EngineLog.Take();
            m_GameObject = new GameObject("Drawn");
            m_GameObject.AddComponent("MeshFilter");
            m_GameObject.AddComponent("MeshRenderer");
            m_Renderer = m_GameObject.renderer;
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_GameObject);
        }

        [Test]
        public void TheShortcutsFindTheRenderer()
        {
            Assert.IsNotNull(m_Renderer);
            Assert.AreEqual(m_Renderer, m_GameObject.transform.renderer);
            GameObject bare = new GameObject("Bare");
            Assert.IsNull(bare.renderer);
            Object.DestroyImmediate(bare);
        }

        [Test]
        public void ANullSharedMaterialGivesOneEmptySlot()
        {
            m_Renderer.sharedMaterials = new Material[0];
            Assert.IsNull(m_Renderer.sharedMaterial);
            m_Renderer.sharedMaterial = null;
            Material[] slots = m_Renderer.sharedMaterials;
            Assert.AreEqual(1, slots.Length);
            Assert.IsNull(slots[0]);
        }

        [Test]
        public void MaterialHandsOutOneOwnCopyAndKeepsTheSlots()
        {
            Material a = Shaders.NewColoured();
            Material b = Shaders.NewColoured();
            Material c = Shaders.NewColoured();
            m_Renderer.sharedMaterials = new Material[] { a, b, c };
            Material own = m_Renderer.material;
            Assert.AreEqual("Coloured (Instance)", own.name);
            Assert.AreNotEqual(a, own);
            Assert.AreEqual(own, m_Renderer.material);
            Assert.AreEqual(own, m_Renderer.sharedMaterial);
            Assert.AreEqual(3, m_Renderer.sharedMaterials.Length);
            Assert.AreEqual(b, m_Renderer.sharedMaterials[1]);

            m_Renderer.material = c;
            Assert.AreEqual(3, m_Renderer.sharedMaterials.Length);
            Assert.AreEqual(c, m_Renderer.sharedMaterial);

            Material[] owned = m_Renderer.materials;
            Assert.AreEqual(3, owned.Length);
            foreach (Material material in owned)
                StringAssert.EndsWith(" (Instance)", material.name);
            Assert.AreEqual(owned[1], m_Renderer.sharedMaterials[1]);

            foreach (Material material in owned)
                Object.DestroyImmediate(material);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
            Object.DestroyImmediate(c);
        }

        [Test]
        public void SlotArraysStoreOnlyMaterialsAndRefuseNull()
        {
            Material a = Shaders.NewColoured();
            Mesh notAMaterial = new Mesh();
            NullReferenceException thrown =
                Assert.Throws<NullReferenceException>(() => m_Renderer.sharedMaterials = null);
            Assert.AreEqual("material array is null", thrown.Message);
            Assert.Throws<NullReferenceException>(() => m_Renderer.materials = null);
            m_Renderer.sharedMaterials = new Material[] { a, null };
            Assert.AreEqual(2, m_Renderer.sharedMaterials.Length);
            Assert.AreEqual(a, m_Renderer.sharedMaterials[0]);
            Assert.IsNull(m_Renderer.sharedMaterials[1]);
            Object.DestroyImmediate(notAMaterial);
            Object.DestroyImmediate(a);
        }

        [Test]
        public void ANegativeSubsetSlotRaisesAndChangesNothing()
        {
            m_Renderer.sharedMaterials = new Material[2];
            Assert.Throws<IndexOutOfRangeException>(() => m_Renderer.SetSubsetIndex(-1, 0));
            Assert.Throws<IndexOutOfRangeException>(() => m_Renderer.SetSubsetIndex(int.MaxValue, 0));
            Assert.AreEqual(2, m_Renderer.sharedMaterials.Length);
            Assert.IsFalse(m_Renderer.isPartOfStaticBatch);
            Assert.AreEqual(0, m_Renderer.staticBatchIndex);
            m_Renderer.SetSubsetIndex(3, 1);
            Assert.AreEqual(4, m_Renderer.sharedMaterials.Length);
        }

        [Test]
        public void SettingsReadBack()
        {
            Assert.AreEqual(-1, m_Renderer.lightmapIndex);
            m_Renderer.lightmapIndex = 3;
            Assert.AreEqual(3, m_Renderer.lightmapIndex);
            m_Renderer.lightmapTilingOffset = new Vector4(0.5f, 0.25f, 0.125f, 1f);
            Assert.AreEqual(new Vector4(0.5f, 0.25f, 0.125f, 1f), m_Renderer.lightmapTilingOffset);
            m_Renderer.castShadows = false;
            m_Renderer.receiveShadows = true;
            Assert.IsFalse(m_Renderer.castShadows);
            Assert.IsTrue(m_Renderer.receiveShadows);
            m_Renderer.enabled = false;
            Assert.IsFalse(m_Renderer.enabled);
            m_Renderer.enabled = true;
            m_GameObject.transform.position = new Vector3(5, 0, 0);
            Assert.AreEqual(new Vector3(5, 0, 0), m_Renderer.localToWorldMatrix.MultiplyPoint(Vector3.Zero));
            Assert.AreEqual(Vector3.Zero, m_Renderer.worldToLocalMatrix.MultiplyPoint(new Vector3(5, 0, 0)));
            m_Renderer.staticBatchRootTransform = m_GameObject.transform;
            Assert.AreEqual(m_GameObject.transform, m_Renderer.staticBatchRootTransform);
        }

        [Test]
        public void BoundsComeFromTheMeshPlacedByTheTransform()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, 1, 0), new Vector3(1, -1, 0) };
            mesh.triangles = new int[] { 0, 1, 2 };
            ((MeshFilter)m_GameObject.GetComponent(typeof(MeshFilter))).sharedMesh = mesh;
            m_GameObject.transform.position = new Vector3(0, 10, 0);
            Bounds bounds = m_Renderer.bounds;
            Assert.AreEqual(new Vector3(0, 10, 0), bounds.Center);
            Assert.AreEqual(new Vector3(1, 1, 0), bounds.Extents);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void RenderNeedsALivePass()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1, -1, 0), new Vector3(1, 1, 0), new Vector3(1, -1, 0) };
            mesh.triangles = new int[] { 0, 1, 2 };
            ((MeshFilter)m_GameObject.GetComponent(typeof(MeshFilter))).sharedMesh = mesh;
            const string kNoPass = "Render requires material.SetPass before!";

            GraphicsDevice.ForgetCurrentPass(); // as before any SetPass
            for (int i = 0; i < 2; ++i)
            {
                m_Renderer.Render(0);
                StringAssert.Contains(kNoPass, EngineLog.Take());
            }

            Material material = Shaders.NewColoured();
            Assert.IsTrue(material.SetPass(0));
            m_Renderer.Render(0);
            Assert.AreEqual("", EngineLog.Take());
            Assert.IsFalse(material.SetPass(5));
            EngineLog.Take();
            m_Renderer.Render(0);
            Assert.AreEqual("", EngineLog.Take(), "a refused pass keeps the one applied before");

            // The pass's shader gone, the renderer refuses at every call.
            Shader shader = material.shader;
            Object.DestroyImmediate(material);
            Object.DestroyImmediate(shader);
            for (int i = 0; i < 2; ++i)
            {
                m_Renderer.Render(0);
                StringAssert.Contains(kNoPass, EngineLog.Take());
            }
            Object.DestroyImmediate(mesh);
        }
    }
}
