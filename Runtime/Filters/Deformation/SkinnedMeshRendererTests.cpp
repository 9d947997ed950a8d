/*
 * Checks when SkinnedMeshRenderer computes bounds, when it sits in the skin list and how it
 * reports bad input. The fixture builds a tiny skinned mesh whose expected boxes can be worked out
 * by hand, and each test picks how many bones to assign. Bones have to be set before the mesh,
 * since assigning the mesh skins at once and fixes the bounds. Later frames are imitated by
 * calling UpdateAllSkinnedMeshes directly, and visibility by calling the two handlers the engine
 * messages would reach.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A two-vertex mesh skinned to bones at the origin, a renderer on its own game object and one
// game object per bone.
class SkinnedMeshRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        m_Mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        const Vector3f vertices[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0)};
        m_Mesh->SetVertices(vertices, 2);
        const uint32_t triangle[] = {0, 1, 1};
        m_Mesh->SetTriangles(triangle, 3, 0, false);
        // Each vertex has its full weight on one bone: vertex 0 on bone 0 and vertex 1 on bone 1.
        // Moving one bone therefore moves exactly one vertex.
        const BoneInfluence skin[] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}};
        m_Mesh->SetBoneWeights(skin, 2);
        Matrix4x4f poses[4];
        for (Matrix4x4f& pose : poses)
            pose.SetIdentity();
        m_Mesh->SetBindposes(poses, 2);
        m_Renderer = &Add(Make("Skin", {"Transform", "SkinnedMeshRenderer"}));
        // There are four bones but only two bind poses, so a test can cause a count mismatch by
        // assigning all four.
        for (int i = 0; i < 4; ++i)
            m_Bones.push_back(PPtr<Transform>(GetTransformOf(Make("Bone", {"Transform"}))));
    }
    // Objects are looked up by instance ID, so one that is already gone is skipped. The renderer
    // goes before the mesh it points to.
    void TearDown() override
    {
        for (int instanceID : m_GameObjectIDs)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID)))
                DestroyGameObjectHierarchy(*gameObject);
        DestroyEngineObject(m_Mesh);
    }

    GameObject& Make(const char* name, const std::vector<std::string>& components)
    {
        GameObject* gameObject = CreateGameObject(name, components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    static SkinnedMeshRenderer& Add(GameObject& gameObject)
    {
        return *static_cast<SkinnedMeshRenderer*>(gameObject.FindComponentDerivedFrom(kClassIDSkinnedMeshRenderer));
    }
    void UseBones(int count)
    {
        m_Renderer->SetBones(std::vector<PPtr<Transform>>(m_Bones.begin(), m_Bones.begin() + count));
    }

    Mesh* m_Mesh = nullptr;
    SkinnedMeshRenderer* m_Renderer = nullptr;
    std::vector<PPtr<Transform>> m_Bones;
    std::vector<int> m_GameObjectIDs;
};
} // namespace

// With bone 1 raised by 2, the vertices land at (0, 0, 0) and (1, 2, 0), so centre and extent are
// both (0.5, 1, 0).
TEST_F(SkinnedMeshRendererTest, BoundsComeFromSkinningAndFreezeOffScreen)
{
    UseBones(2);
    m_Bones[1]->SetPosition(Vector3f(0, 2, 0));
    m_Renderer->SetSharedMesh(m_Mesh);
    // The vertex on bone 1 moved with it: (1, 2, 0).
    EXPECT_EQ(Vector3f(0.5f, 1, 0), m_Renderer->GetSkinnedBounds().m_Center);
    EXPECT_EQ(Vector3f(0.5f, 1, 0), m_Renderer->GetSkinnedBounds().m_Extent);
    EXPECT_FALSE(m_Renderer->IsInSkinList());

    m_Bones[1]->SetPosition(Vector3f(0, 4, 0));
    // The renderer has its bounds and is neither visible nor updated off screen, so it is not in
    // the list and this call leaves its box alone.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_EQ(Vector3f(0.5f, 1, 0), m_Renderer->GetSkinnedBounds().m_Center);

    m_Renderer->SetUpdateWhenOffscreen(true);
    EXPECT_TRUE(m_Renderer->IsInSkinList());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    // Now the second vertex is at (1, 4, 0), which moves the centre to y = 2.
    EXPECT_EQ(Vector3f(0.5f, 2, 0), m_Renderer->GetSkinnedBounds().m_Center);
}

TEST_F(SkinnedMeshRendererTest, BadSkinsLogAndAreNotSkinned)
{
    LogCapture log;
    UseBones(4); // two bind poses
    m_Renderer->SetSharedMesh(m_Mesh);
    EXPECT_EQ(std::vector<std::string>{"Number of bind poses doesn't match number of bones in skinned mesh."},
              log.Take());
    EXPECT_EQ(Vector3f(0, 0, 0), m_Renderer->GetSkinnedBounds().m_Extent);

    // Bone index 1 of a one-bone skin reads past the bones: one error, however often it is asked.
    Matrix4x4f pose;
    pose.SetIdentity();
    m_Mesh->SetBindposes(&pose, 1);
    UseBones(1);
    // Updating off screen keeps the renderer listed, so both calls below reach the index check.
    // The second uses the cached answer and logs nothing.
    m_Renderer->SetUpdateWhenOffscreen(true);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    EXPECT_EQ(1u, log.Take().size());
    EXPECT_EQ(Vector3f(0, 0, 0), m_Renderer->GetSkinnedBounds().m_Extent);
}

// A supported value is returned as it is. The value 3 falls back to the quality level, whose
// setting the test does not fix, so any supported count is accepted.
TEST_F(SkinnedMeshRendererTest, UnsupportedQualityFollowsTheLevelWithOneWarning)
{
    m_Renderer->SetQuality(2);
    EXPECT_EQ(2, m_Renderer->GetBonesPerVertex());
    LogCapture log;
    m_Renderer->SetQuality(3);
    const int bones = m_Renderer->GetBonesPerVertex();
    EXPECT_TRUE(bones == 1 || bones == 2 || bones == 4);
    m_Renderer->GetBonesPerVertex();
    const std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(kLogTypeWarning, entries[0].type);
}

// The first check shows that having bounds is enough to leave the list, so the later changes come
// from visibility alone.
TEST_F(SkinnedMeshRendererTest, VisibilityKeepsTheRendererInTheSkinList)
{
    UseBones(2);
    m_Renderer->SetSharedMesh(m_Mesh);
    EXPECT_FALSE(m_Renderer->IsInSkinList());
    m_Renderer->OnSkinBecameVisible();
    EXPECT_TRUE(m_Renderer->IsInSkinList());
    m_Renderer->OnSkinBecameInvisible();
    EXPECT_FALSE(m_Renderer->IsInSkinList());
}
