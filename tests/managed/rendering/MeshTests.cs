// Meshes, mesh filters and the mesh value types as scripts see them.
using System;
using NUnit.Framework;
using OrvikEngine;
using OrvikTestSupport;
using Object = OrvikEngine.Object;

namespace OrvikRenderingTests
{
    [TestFixture]
    public class MeshTests
    {
        [SetUp]
        public void ForgetEarlierLog()
        {
            EngineLog.Take();
        }

        static Mesh NewQuad()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0),
                                            new Vector3(0, 1, 0) };
            mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            return mesh;
        }

        [Test]
        public void ANewMeshHasEmptyChannels()
        {
            Mesh mesh = new Mesh();
            Assert.AreEqual(0, mesh.vertexCount);
            Assert.AreEqual(0, mesh.vertices.Length);
            Assert.AreEqual(0, mesh.normals.Length);
            Assert.AreEqual(0, mesh.tangents.Length);
            Assert.AreEqual(0, mesh.uv.Length);
            Assert.AreEqual(0, mesh.uv2.Length);
            Assert.AreEqual(0, mesh.colors.Length);
            Assert.AreEqual(0, mesh.boneWeights.Length);
            Assert.AreEqual(0, mesh.bindposes.Length);
            Assert.AreEqual(0, mesh.triangles.Length);
            Assert.Less(mesh.GetInstanceID(), 0);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void ColoursAreStoredAsBytes()
        {
            Mesh mesh = NewQuad();
            Color colour = new Color(0.5f, 1.5f, -1f, 1f);
            mesh.colors = new Color[] { colour, colour, colour, colour };
            Color back = mesh.colors[3];
            Assert.AreEqual(128f / 255f, back.r);
            Assert.AreEqual(1f, back.g);
            Assert.AreEqual(0f, back.b);
            Assert.AreEqual(1f, back.a);
            mesh.colors = null;
            Assert.AreEqual(0, mesh.colors.Length);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void NullRemovesAChannelButNotTheVertices()
        {
            Mesh mesh = NewQuad();
            Assert.AreEqual(4, mesh.uv.Length);
            Assert.AreEqual(new Vector2(1, 1), mesh.uv[2]);
            mesh.uv = null;
            Assert.AreEqual(0, mesh.uv.Length);
            Assert.Throws<NullReferenceException>(() => mesh.vertices = null);
            Assert.Throws<NullReferenceException>(() => mesh.tangents = null);
            Assert.AreEqual(4, mesh.vertexCount);

            // A channel of the wrong length is logged by the mesh and leaves the old one.
            mesh.uv2 = new Vector2[] { new Vector2(1, 1), new Vector2(2, 2), new Vector2(3, 3), new Vector2(4, 4) };
            mesh.uv2 = new Vector2[3];
            StringAssert.Contains("is out of bounds", EngineLog.Take());
            Assert.AreEqual(new Vector2(4, 4), mesh.uv2Alias[3]);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void ASubMeshCountPastTheLimitIsRefused()
        {
            Mesh mesh = NewQuad();
            mesh.subMeshCount = 65000;
            Assert.AreEqual(65000, mesh.subMeshCount);
            mesh.subMeshCount = 2;
            foreach (int count in new[] { 65001, int.MaxValue })
            {
                mesh.subMeshCount = count;
                StringAssert.Contains("Mesh.subMeshCount is too large. A mesh may not have more than 65000 sub-meshes.",
                                      EngineLog.Take(), count.ToString());
                Assert.AreEqual(2, mesh.subMeshCount);
            }
            Assert.AreEqual(6, mesh.GetTriangles(0).Length);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void TrianglesOfSubMeshes()
        {
            Mesh mesh = NewQuad();
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new int[] { 0, 1, 2 }, 1);
            mesh.SetTriangleStrip(new int[] { 0, 1, 3, 2 }, 2);
            Assert.AreEqual(new int[] { 0, 1, 2 }, mesh.GetTriangles(1));
            Assert.AreEqual(new int[] { 0, 1, 3, 2 }, mesh.GetTriangleStrip(2));
            Assert.AreEqual(6 + 3 + 6, mesh.triangles.Length);
            Assert.AreEqual(0, mesh.GetTriangles(7).Length);
            EngineLog.Take();
            mesh.triangles = new int[] { 0, 2, 3 };
            Assert.AreEqual(1, mesh.subMeshCount);
            Assert.AreEqual(new int[] { 0, 2, 3 }, mesh.triangles);
            mesh.SetTrianglesDontRebuildCollisionTriangles(new int[] { 0, 1, 3, 2 }, true, 0);
            Assert.AreEqual(new int[] { 0, 1, 3, 2 }, mesh.GetTriangleStrip(0));
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void CombiningPlacesEachPartByItsMatrix()
        {
            Mesh quad = NewQuad();
            CombineInstance first = new CombineInstance();
            first.mesh = quad;
            first.transform = Matrix4x4.Identity;
            CombineInstance second = new CombineInstance();
            second.mesh = quad;
            second.subMeshIndex = 0;
            second.transform = Matrix4x4.TRS(new Vector3(10, 0, 0), Quaternion.Identity, Vector3.One);

            Mesh combined = new Mesh();
            combined.CombineMeshes(new CombineInstance[] { first, second });
            Vector3[] vertices = combined.vertices;
            Assert.AreEqual(8, vertices.Length);
            Vector3[] quadVertices = quad.vertices;
            for (int i = 0; i < 4; ++i)
            {
                Assert.AreEqual(quadVertices[i], vertices[i]);
                Assert.AreEqual(quadVertices[i] + new Vector3(10, 0, 0), vertices[i + 4]);
            }
            Assert.AreEqual(12, combined.triangles.Length);

            combined.CombineMeshes(null);
            Assert.AreEqual(0, combined.vertexCount);
            Object.DestroyImmediate(combined);
            Object.DestroyImmediate(quad);
        }

        [Test]
        public void BoundsFollowTheVertices()
        {
            Mesh mesh = NewQuad();
            mesh.RecalculateBounds();
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.Center);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.Extents);
            mesh.bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 2, 2));
            Assert.AreEqual(new Vector3(1, 2, 3), mesh.bounds.Center);
            mesh.RecalculateNormals();
            Assert.AreEqual(4, mesh.normals.Length);
            Assert.AreEqual(new Vector3(0, 0, 1), mesh.normals[0]);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void SkinChannelsCrossWhole()
        {
            Mesh mesh = NewQuad();
            BoneWeight weight = new BoneWeight();
            weight.weight0 = 0.75f;
            weight.weight1 = 0.25f;
            weight.boneIndex0 = 1;
            weight.boneIndex1 = 0;
            mesh.boneWeights = new BoneWeight[] { weight, weight, weight, weight };
            Assert.AreEqual(weight, mesh.boneWeights[2]);
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.Identity, Matrix4x4.Scale(new Vector3(2, 2, 2)) };
            Assert.AreEqual(2, mesh.bindposes.Length);
            Assert.AreEqual(2f, mesh.bindposes[1][0, 0]);
            Object.DestroyImmediate(mesh);
        }

        static BoneWeight Weights(float w0, float w1, float w2, float w3)
        {
            BoneWeight weight = new BoneWeight();
            weight.weight0 = w0;
            weight.weight1 = w1;
            weight.weight2 = w2;
            weight.weight3 = w3;
            weight.boneIndex0 = 1;
            weight.boneIndex1 = 2;
            weight.boneIndex2 = 3;
            weight.boneIndex3 = 4;
            return weight;
        }

        [Test]
        public void BoneWeightHashesAndEquality()
        {
            Assert.AreEqual(199753739, Weights(0.5f, 0.25f, 0.25f, 0f).GetHashCode());
            Assert.AreEqual(-68681717, Weights(0.5f, 0.25f, 0.25f, -0f).GetHashCode());

            BoneWeight a = Weights(0.5f, 0.25f, 0.25f, 0f);
            BoneWeight b = Weights(0.5f + 1e-7f, 0.25f, 0.25f, 0f);
            Assert.IsTrue(a == b);
            Assert.IsFalse(a != b);
            Assert.IsFalse(a.Equals(b));
            Assert.IsTrue(a.Equals(Weights(0.5f, 0.25f, 0.25f, 0f)));
            Assert.IsFalse(a.Equals(new Vector4(0.5f, 0.25f, 0.25f, 0f)));
            BoneWeight otherBone = a;
            otherBone.boneIndex3 = 5;
            Assert.IsFalse(a == otherBone);
        }

        [Test]
        public void AFilterOwnsTheCopyItHandsOut()
        {
            GameObject gameObject = new GameObject("Filtered");
            MeshFilter filter = (MeshFilter)gameObject.AddComponent("MeshFilter");
            Mesh quad = NewQuad();
            filter.sharedMesh = quad;
            Assert.AreEqual(quad, filter.sharedMesh);
            Mesh own = filter.mesh;
            Assert.AreNotEqual(quad, own);
            Assert.AreEqual(own, filter.mesh);
            Assert.AreEqual(4, own.vertexCount);
            filter.mesh = null;
            Assert.IsNull(filter.sharedMesh);
            Object.DestroyImmediate(gameObject);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(quad);
        }

        [Test]
        public void ADestroyedMeshRaises()
        {
            Mesh mesh = NewQuad();
            Object.DestroyImmediate(mesh);
            Assert.Throws<NullReferenceException>(() => { int count = mesh.vertexCount; });
            Assert.Throws<NullReferenceException>(() => mesh.uv = null);
        }
    }
}
