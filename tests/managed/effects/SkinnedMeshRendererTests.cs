// Skinned renderers as scripts see them: bones by transform (a destroyed one reads null, null
// sets none), quality, the shared mesh and the inert flag.
using NUnit.Framework;
using OrvikEngine;
using Object = OrvikEngine.Object;

namespace OrvikEffectsTests
{
    [TestFixture]
    public class SkinnedMeshRendererTests
    {
        GameObject m_GameObject;
        SkinnedMeshRenderer m_Renderer;

        [SetUp]
        public void MakeASkinnedRenderer()
        {
            m_GameObject = new GameObject("Skinned");
            m_Renderer = (SkinnedMeshRenderer)m_GameObject.AddComponent("SkinnedMeshRenderer");
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_GameObject);
        }

        [Test]
        public void ADestroyedBoneReadsNull()
        {
            GameObject first = new GameObject("Bone 0");
            GameObject second = new GameObject("Bone 1");
            m_Renderer.bones = new Transform[] { first.transform, null, second.transform };
            Transform[] bones = m_Renderer.bones;
            Assert.AreEqual(3, bones.Length);
            Assert.AreEqual(first.transform, bones[0]);
            Assert.IsNull(bones[1]);
            Assert.AreEqual(second.transform, bones[2]);

            Object.DestroyImmediate(second);
            bones = m_Renderer.bones;
            Assert.AreEqual(3, bones.Length);
            Assert.AreEqual(first.transform, bones[0]);
            Assert.IsTrue(bones[2] == null);

            m_Renderer.bones = null;
            Assert.AreEqual(0, m_Renderer.bones.Length);
            Object.DestroyImmediate(first);
        }

        [Test]
        public void SettingsRoundTrip()
        {
            m_Renderer.quality = (SkinQuality)2;
            Assert.AreEqual(2, (int)m_Renderer.quality);
            Assert.AreEqual(SkinQuality.Bones2, m_Renderer.quality);
            m_Renderer.updateWhenOffscreen = true;
            Assert.IsTrue(m_Renderer.updateWhenOffscreen);
            m_Renderer.inertFlag = false;
            Assert.IsTrue(m_Renderer.inertFlag);

            Mesh mesh = new Mesh();
            m_Renderer.sharedMesh = mesh;
            Assert.AreEqual(mesh, m_Renderer.sharedMesh);
            m_Renderer.sharedMesh = null;
            Assert.IsNull(m_Renderer.sharedMesh);
            Object.DestroyImmediate(mesh);
        }
    }
}
