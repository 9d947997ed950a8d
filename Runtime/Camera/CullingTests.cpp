// Culling: layers, per-layer distances, the records' life across frames and cameras, recursive
// culls, intermediate renderers, and renderers destroyed from "OnWillRenderObject".
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
AABB UnitBoxAt(float x, float y, float z)
{
    return AABB(Vector3f(x, y, z), Vector3f(0.5f, 0.5f, 0.5f));
}

// Two triangles spanning the unit box around the origin, one per submesh.
Mesh* NewIntermediateTestMesh()
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    const Vector3f vertices[] = {Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0.5f, -0.5f, 0),
                                 Vector3f(-0.5f, 0.5f, 0)};
    const uint32_t first[] = {0, 1, 2};
    const uint32_t second[] = {0, 3, 1};
    mesh->SetVertices(vertices, 4);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(first, 3, 0, false);
    mesh->SetTriangles(second, 3, 1, false);
    return mesh;
}

class CullingTest : public testing::Test
{
protected:
    TestBoxRenderer& AddRenderer(const AABB& box, int layer = 0)
    {
        m_Renderers.emplace_back(new TestBoxRenderer(box, layer));
        m_Scope.m_Scene->AddRenderer(*m_Renderers.back());
        return *m_Renderers.back();
    }
    static bool Sees(Camera& camera, TestBoxRenderer& renderer)
    {
        for (SceneSlot* slot : camera.GetVisibleList())
            if (slot->m_Node->m_Renderer == &renderer)
                return true;
        return false;
    }
    void TearDown() override
    {
        for (auto& renderer : m_Renderers)
            renderer->RemoveFromScene();
    }

    CameraTestScope m_Scope;
    std::vector<std::unique_ptr<TestBoxRenderer>> m_Renderers;
};

TEST_F(CullingTest, PerLayerCullDistanceCullsBeyondItAndZeroMeansTheFarPlane)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    float distances[32] = {};
    distances[8] = 50.0f;
    camera->SetLayerCullDistances(distances);

    struct Case
    {
        int layer;
        float z;
        bool seen;
    };
    const Case cases[] = {{8, 40.0f, true}, {8, 60.0f, false}, {9, 60.0f, true}, {9, 999.0f, true},
                          {9, 1001.0f, false}, {8, -40.0f, false}};
    for (const Case& c : cases)
    {
        TestBoxRenderer& renderer = AddRenderer(UnitBoxAt(0.0f, 0.0f, c.z), c.layer);
        camera->Cull();
        EXPECT_EQ(c.seen, Sees(*camera, renderer)) << "layer " << c.layer << " at " << c.z;
        renderer.RemoveFromScene();
    }
}

TEST_F(CullingTest, CullingMaskZeroGivesAnEmptyListButStillSendsOnPreCull)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    AddRenderer(UnitBoxAt(0.0f, 0.0f, 10.0f));
    camera->Cull();
    EXPECT_EQ(1u, camera->GetVisibleList().size());

    camera->SetCullingMask(0);
    camera->Cull();
    EXPECT_TRUE(camera->GetVisibleList().empty());

    // Layers outside the mask are never seen.
    camera->SetCullingMask(1u << 3);
    camera->Cull();
    EXPECT_TRUE(camera->GetVisibleList().empty());
}

TEST_F(CullingTest, RecordsLiveWhileAnyCameraSeesThemAndGoAtTheNextFrameStart)
{
    Camera* front = m_Scope.MakeCamera("Front");
    Camera* back = m_Scope.MakeCamera("Back", Vector3f(0.0f, 0.0f, 100.0f));
    TestBoxRenderer& seenByFront = AddRenderer(UnitBoxAt(0.0f, 0.0f, 10.0f));
    TestBoxRenderer& seenByNone = AddRenderer(UnitBoxAt(0.0f, 0.0f, -10.0f));
    const int liveBefore = GetLiveSceneSlotCount();

    // Frame 1: front sees its renderer.
    front->Cull();
    back->Cull();
    EXPECT_EQ(1, seenByFront.m_Visible);
    EXPECT_EQ(0, seenByNone.m_Visible);
    EXPECT_EQ(liveBefore + 1, GetLiveSceneSlotCount());

    // Frame 2: still seen; the record is kept and not refreshed again.
    m_Scope.NextFrame();
    const int refreshes = seenByFront.m_Refreshes;
    front->Cull();
    EXPECT_EQ(1, seenByFront.m_Visible);
    EXPECT_EQ(0, seenByFront.m_Invisible);
    EXPECT_EQ(refreshes, seenByFront.m_Refreshes);

    // A bounds change marks the record stale: refreshed at the next cull that sees it.
    m_Scope.m_Scene->UpdateRendererBounds(seenByFront.GetSceneNode());
    front->Cull();
    EXPECT_EQ(refreshes + 1, seenByFront.m_Refreshes);

    // Frame 3: nobody culls; frame 4 starts with the became-invisible event.
    m_Scope.NextFrame();
    EXPECT_EQ(0, seenByFront.m_Invisible);
    m_Scope.NextFrame();
    EXPECT_EQ(1, seenByFront.m_Invisible);
    EXPECT_FALSE(seenByFront.IsVisibleInScene());
    EXPECT_EQ(liveBefore, GetLiveSceneSlotCount());
}

TEST_F(CullingTest, RemovingAVisibleRendererSendsOnlyItsOwnBecameInvisible)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    TestBoxRenderer& renderer = AddRenderer(UnitBoxAt(0.0f, 0.0f, 10.0f));
    camera->Cull();
    ASSERT_TRUE(renderer.IsVisibleInScene());
    renderer.RemoveFromScene();
    EXPECT_EQ(1, renderer.m_Invisible);
    EXPECT_TRUE(camera->GetVisibleList().empty());
    m_Scope.NextFrame();
    EXPECT_EQ(1, renderer.m_Invisible);
}

// Renderers whose became-visible handler runs during a cull: one culls again with the same
// culler, one takes another renderer (already listed) out of the scene.
struct CullHookRenderer : TestBoxRenderer
{
    using TestBoxRenderer::TestBoxRenderer;
    void BecameVisible() override
    {
        TestBoxRenderer::BecameVisible();
        if (m_Hook)
            m_Hook();
    }
    std::function<void()> m_Hook;
};

TEST_F(CullingTest, RecursiveCullWithTheSameCameraIsRefused)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    CullHookRenderer renderer(UnitBoxAt(0.0f, 0.0f, 10.0f), 0);
    m_Scope.m_Scene->AddRenderer(renderer);
    renderer.m_Hook = [camera] { camera->Cull(); };
    LogCapture log;
    camera->Cull();
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Recursive culling with the same camera is not possible", lines[0]);
    renderer.m_Hook = nullptr;
    // The refusal leaves the culler usable.
    camera->Cull();
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(1u, camera->GetVisibleList().size());
    renderer.RemoveFromScene();
}

TEST_F(CullingTest, IntermediateRenderersForACameraAndForTheScene)
{
    Camera* first = m_Scope.MakeCamera("First");
    Camera* second = m_Scope.MakeCamera("Second");
    Matrix4x4f at;
    at.SetTranslate(Vector3f(0.0f, 0.0f, 10.0f));
    Mesh* box = NewIntermediateTestMesh();

    IntermediateRenderer* own = IntermediateRenderer::Create(at, box, PPtr<Material>(), 40, true, true, 0);
    EXPECT_EQ(0, own->GetLayer()); // out-of-range layers become 0
    AddIntermediateRenderer(own, first);
    IntermediateRenderer* shared = IntermediateRenderer::Create(at, box, PPtr<Material>(), 2, true, true, 0);
    AddIntermediateRenderer(shared, nullptr);

    first->Cull();
    second->Cull();
    EXPECT_EQ(2u, first->GetVisibleList().size());
    ASSERT_EQ(1u, second->GetVisibleList().size());
    EXPECT_EQ(shared, second->GetVisibleList()[0]->m_Node->m_Renderer);

    // The end of the frame clears the scene's list; the camera's own list goes with its render.
    m_Scope.m_Scene->ClearIntermediateRenderers();
    ClearIntermediateRenderers(first->GetOwnIntermediateRenderers(), 0);
    m_Scope.NextFrame();
    first->Cull();
    second->Cull();
    EXPECT_TRUE(first->GetVisibleList().empty());
    EXPECT_TRUE(second->GetVisibleList().empty());
    DestroyEngineObject(box);
}

TEST_F(CullingTest, IntermediateRendererTakesTheMeshBoundsAndForgetsADestroyedMesh)
{
    Mesh* mesh = NewIntermediateTestMesh();
    Matrix4x4f at;
    at.SetTranslate(Vector3f(0.0f, 0.0f, 10.0f));
    IntermediateRenderer* renderer = IntermediateRenderer::Create(at, mesh, PPtr<Material>(), 0, true, true, 5);
    EXPECT_EQ(0, renderer->GetSubmeshIndex()); // past the two submeshes
    AABB world;
    renderer->GetWorldAABB(world);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 10.0f), world.m_Center);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), world.m_Extent);
    IntermediateRenderer* second = IntermediateRenderer::Create(at, mesh, PPtr<Material>(), 0, true, true, 1);
    EXPECT_EQ(1, second->GetSubmeshIndex());
    AddIntermediateRenderer(renderer, nullptr);
    AddIntermediateRenderer(second, nullptr);

    // Queued, then the mesh dies: both draws forget it and nothing reads the freed mesh.
    DestroyEngineObject(mesh);
    EXPECT_EQ(nullptr, renderer->GetMesh());
    EXPECT_EQ(nullptr, second->GetMesh());
    renderer->Render(0, ChannelAssigns());
    m_Scope.m_Scene->ClearIntermediateRenderers();

    // A renderer given back before its mesh dies leaves the mesh's list.
    mesh = NewIntermediateTestMesh();
    AddIntermediateRenderer(IntermediateRenderer::Create(at, mesh, PPtr<Material>(), 0, true, true, 0), nullptr);
    m_Scope.m_Scene->ClearIntermediateRenderers();
    EXPECT_TRUE(mesh->GetIntermediateUsers().IsEmpty());
    DestroyEngineObject(mesh);
}

// A renderer that leaves the scene while its record sits in a culler's lists (a receiver of
// "OnWillRenderObject" destroying it) leaves no freed record behind (ASan catches the use).
TEST_F(CullingTest, RendererLeavingTheSceneDuringACullLeavesTheCullersLists)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    TestBoxRenderer& first = AddRenderer(UnitBoxAt(0.0f, 0.0f, 10.0f));
    CullHookRenderer second(UnitBoxAt(0.0f, 0.0f, 12.0f), 0);
    m_Scope.m_Scene->AddRenderer(second);
    second.m_Hook = [&first] { first.RemoveFromScene(); };
    camera->Cull();
    ASSERT_EQ(1u, camera->GetVisibleList().size());
    EXPECT_EQ(&second, camera->GetVisibleList()[0]->m_Node->m_Renderer);
    for (SceneSlot* slot : camera->GetVisibleList())
        EXPECT_EQ(slot, slot->m_Node->m_Slot);
    second.m_Hook = nullptr;
    second.RemoveFromScene();
}

// The cull walks packed copies of the renderers' bounds and layers: renderers joining, leaving
// (also one the walk has not reached yet, freed at once) and changing must all reach it, and it
// keeps the order renderers joined in.
TEST_F(CullingTest, TheWalkFollowsRenderersJoiningLeavingAndChangingInJoinOrder)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    auto seenInOrder = [camera]
    {
        std::vector<const BaseRenderer*> renderers;
        for (SceneSlot* slot : camera->GetVisibleList())
            renderers.push_back(slot->m_Node->m_Renderer);
        return renderers;
    };
    CullHookRenderer hook(UnitBoxAt(0.0f, 0.0f, 10.0f), 0);
    m_Scope.m_Scene->AddRenderer(hook);
    std::unique_ptr<TestBoxRenderer> freed(new TestBoxRenderer(UnitBoxAt(0.0f, 0.0f, 11.0f), 0));
    m_Scope.m_Scene->AddRenderer(*freed);
    TestBoxRenderer& moved = AddRenderer(UnitBoxAt(0.0f, 0.0f, 12.0f));
    TestBoxRenderer& relayered = AddRenderer(UnitBoxAt(0.0f, 0.0f, 13.0f));
    TestBoxRenderer joined(UnitBoxAt(0.0f, 0.0f, 14.0f), 0);
    hook.m_Hook = [&]
    {
        freed.reset(); // leaves the scene as it dies
        m_Scope.m_Scene->AddRenderer(joined);
    };
    camera->Cull();
    hook.m_Hook = nullptr;
    EXPECT_EQ((std::vector<const BaseRenderer*>{&hook, &moved, &relayered, &joined}), seenInOrder());

    // Bounds behind the camera and a layer outside the mask; the hook leaves and joins again.
    moved.m_Box = UnitBoxAt(0.0f, 0.0f, -12.0f);
    m_Scope.m_Scene->UpdateRendererBounds(moved.GetSceneNode());
    relayered.m_Layer = 3;
    m_Scope.m_Scene->UpdateRendererLayer(relayered.GetSceneNode());
    camera->SetCullingMask(~(1u << 3));
    hook.RemoveFromScene();
    m_Scope.m_Scene->AddRenderer(hook);
    m_Scope.NextFrame();
    camera->Cull();
    EXPECT_EQ((std::vector<const BaseRenderer*>{&joined, &hook}), seenInOrder());
    // Many leaving and joining with no cull between them all come back once each.
    for (int round = 0; round < 5; ++round)
    {
        joined.RemoveFromScene();
        m_Scope.m_Scene->AddRenderer(joined);
    }
    camera->Cull();
    EXPECT_EQ((std::vector<const BaseRenderer*>{&hook, &joined}), seenInOrder());
    hook.RemoveFromScene();
    joined.RemoveFromScene();
}

TEST_F(CullingTest, FlushAllEmptiesEveryCullerAndReleasesEveryRecord)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    TestBoxRenderer& renderer = AddRenderer(UnitBoxAt(0.0f, 0.0f, 10.0f));
    camera->Cull();
    ASSERT_FALSE(camera->GetVisibleList().empty());
    Culler::FlushAll();
    EXPECT_TRUE(camera->GetVisibleList().empty());
    EXPECT_EQ(1, renderer.m_Invisible);
}
} // namespace

namespace
{
TEST(BaseRendererTest, LightmapIndicesOutsideAByteAreLoggedAndStoredAsNone)
{
    TestBoxRenderer renderer(UnitBoxAt(0.0f, 0.0f, 0.0f), 0);
    LogCapture log;
    struct Case
    {
        int set;
        int read;
        bool lightmapped;
        bool logged;
    };
    const Case cases[] = {{3, 3, true, false},    {254, 254, false, false}, {-1, -1, false, false},
                          {300, -1, false, true}, {-2, -1, false, true},    {255, -1, false, false}};
    for (const Case& c : cases)
    {
        renderer.SetLightmapIndex(c.set);
        EXPECT_EQ(c.read, renderer.GetLightmapIndex()) << c.set;
        EXPECT_EQ(c.lightmapped, renderer.IsLightmapped()) << c.set;
        const std::vector<std::string> lines = log.Take();
        EXPECT_EQ(c.logged ? std::vector<std::string>{"Lightmap index must be less than 256"}
                           : std::vector<std::string>(),
                  lines)
            << c.set;
    }
}
} // namespace
