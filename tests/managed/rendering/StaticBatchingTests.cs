// Static batching seen from scripts: objects sharing a material merge into one mesh with a
// sub-mesh each, the vertex limit splits batches, mirrored objects get reversed triangles and a
// second run changes nothing.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class StaticBatchingTests
    {
        GameObject m_Root;
        Material m_Material;

        [SetUp]
        public void MakeRoot()
        {
            EngineLog.Take();
            m_Root = new GameObject("Batch Root");
            m_Material = Shaders.NewColoured();
        }

        [TearDown]
        public void DestroyRoot()
        {
            OrvikEngine.Object.DestroyImmediate(m_Root);
            OrvikEngine.Object.DestroyImmediate(m_Material);
        }

        // A strip of vertices along x with one triangle list over them.
        static Mesh LineMesh(int vertexCount)
        {
            Mesh mesh = new Mesh();
            Vector3[] vertices = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
                vertices[i] = new Vector3(i, i % 2, 0f);
            mesh.vertices = vertices;
            int[] triangles = new int[(vertexCount - 2) * 3];
            for (int i = 0; i < vertexCount - 2; ++i)
            {
                triangles[i * 3] = i;
                triangles[i * 3 + 1] = i + 1;
                triangles[i * 3 + 2] = i + 2;
            }
            mesh.triangles = triangles;
            return mesh;
        }

        GameObject Child(string name, Mesh mesh, Material material)
        {
            GameObject child = new GameObject(name);
            child.AddComponent("MeshFilter");
            child.AddComponent("MeshRenderer");
            ((MeshFilter)child.GetComponent(typeof(MeshFilter))).sharedMesh = mesh;
            child.renderer.sharedMaterials = new Material[] { material };
            child.transform.parent = m_Root.transform;
            return child;
        }

        static Mesh MeshOf(GameObject gameObject)
        {
            return ((MeshFilter)gameObject.GetComponent(typeof(MeshFilter))).sharedMesh;
        }

        [Test]
        public void ObjectsSharingAMaterialMergeOnceWithASubMeshEach()
        {
            Mesh source = LineMesh(100);
            GameObject a = Child("A", source, m_Material);
            GameObject b = Child("B", source, m_Material);
            StaticBatcher.Combine(m_Root);

            Mesh combined = MeshOf(a);
            Assert.AreNotSame(source, combined);
            Assert.AreSame(combined, MeshOf(b));
            Assert.AreEqual(200, combined.vertexCount);
            Assert.AreEqual(2, combined.subMeshCount);
            int[] first = combined.GetTriangles(0);
            int[] second = combined.GetTriangles(1);
            Assert.AreEqual(source.GetTriangles(0).Length, second.Length);
            int[] lowest = { int.MaxValue, int.MaxValue };
            foreach (int index in first)
                lowest[0] = Math.Min(lowest[0], index);
            foreach (int index in second)
                lowest[1] = Math.Min(lowest[1], index);
            Assert.AreEqual(100, Math.Abs(lowest[1] - lowest[0]), "the second object's indices are offset by 100");
            Assert.AreNotEqual(0, a.renderer.staticBatchIndex);

            StaticBatcher.Combine(m_Root);
            Assert.AreSame(combined, MeshOf(a), "a second run changes nothing");
            Assert.AreEqual(200, MeshOf(b).vertexCount);
        }

        [Test]
        public void TheVertexLimitLeavesLargeMeshesAlone()
        {
            Mesh large = LineMesh(40000);
            Mesh other = LineMesh(30000);
            GameObject a = Child("A", large, m_Material);
            GameObject b = Child("B", other, m_Material);
            StaticBatcher.Combine(m_Root);
            Assert.AreSame(large, MeshOf(a));
            Assert.AreSame(other, MeshOf(b));
        }

        [Test]
        public void OnlyAnOddNumberOfNegativeScalesReversesTheTriangles()
        {
            Mesh source = LineMesh(10);
            GameObject mirrored = Child("Mirrored", source, m_Material);
            mirrored.transform.localScale = new Vector3(-1f, 1f, 1f);
            GameObject turned = Child("Turned", source, m_Material);
            turned.transform.localScale = new Vector3(-1f, -1f, 1f);
            GameObject zero = Child("Negative zero", source, m_Material);
            zero.transform.localScale = new Vector3(-0f, 1f, 1f);
            Assert.IsTrue(StaticBatcherCore.IsMirrored(mirrored.transform));
            Assert.IsFalse(StaticBatcherCore.IsMirrored(turned.transform));
            Assert.IsFalse(StaticBatcherCore.IsMirrored(zero.transform), "-0 is not below 0");

            StaticBatcherCore.CombineGameObjects(new GameObject[] { mirrored, turned }, m_Root, false);
            Mesh combined = MeshOf(mirrored);
            Assert.AreEqual(20, combined.vertexCount);
            int[] original = source.GetTriangles(0);
            int[] mirroredIndices = SubMeshOf(mirrored, combined);
            int[] turnedIndices = SubMeshOf(turned, combined);
            Assert.AreEqual(original[original.Length - 1], mirroredIndices[0] % 10, "reversed list");
            Assert.AreEqual(original[0], turnedIndices[0] % 10, "kept order");
        }

        // The combined sub-mesh whose vertices are the object's own (world positions tell them apart).
        static int[] SubMeshOf(GameObject gameObject, Mesh combined)
        {
            Vector3[] vertices = combined.vertices;
            Vector3 expected = gameObject.transform.TransformPoint(new Vector3(1f, 1f, 0f));
            for (int k = 0; k < combined.subMeshCount; ++k)
            {
                int[] indices = combined.GetTriangles(k);
                int start = (indices[0] / 10) * 10;
                if ((vertices[start + 1] - expected).Length < 1e-4f)
                    return indices;
            }
            Assert.Fail("no sub-mesh of " + gameObject.name);
            return null;
        }

        [Test]
        public void RenderersWithoutAMaterialAndNonStaticObjectsBatchToo()
        {
            Mesh source = LineMesh(10);
            GameObject a = Child("A", source, null);
            GameObject b = Child("B", source, m_Material);
            Assert.IsFalse(a.isStatic);
            StaticBatchCombiner.CombineSceneObjects(m_Root, true, false);
            Assert.AreSame(source, MeshOf(a), "only static objects were asked for");

            StaticBatchCombiner.CombineSceneObjects(m_Root, false);
            Assert.AreNotSame(source, MeshOf(a));
            Assert.AreSame(MeshOf(a), MeshOf(b));
            Assert.AreEqual(20, MeshOf(a).vertexCount);

            Assert.Throws<ArgumentNullException>(() => StaticBatcher.Combine(null, m_Root));
        }
    }
}
