// The dynamic batcher on the ES 2.0 device, counted by the recorded GL draws: which mesh
// renderers merge into one draw (the index budget, the attribute limit, mirroring, the pass's
// channel record, static batches with dynamic batching off), the joined strip indices, the batch
// statistics, and merged members landing where their own matrices put them; on the ES 1.1 device,
// merged runs and batched boxes on screen.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Filters/Mesh/DynamicBatcher.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"

#include <GLES2/gl2.h>

#include <string>
#include <vector>

namespace
{
// A row of vertices (positions, normals, uvs) and one sub-mesh of the given indices.
Mesh* NewBatchMesh(int vertexCount, const std::vector<uint32_t>& indices, bool strip)
{
    // The caller owns the mesh; the tests hand it to Keep so that TearDown destroys it.
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    std::vector<Vector3f> vertices, normals;
    std::vector<Vector2f> uv;
    for (int i = 0; i < vertexCount; ++i)
    {
        // The points zigzag: x grows by 0.01 and y alternates between 0 and 1, so vertex 3 sits at
        // (0.03, 1, 0). Three neighbouring vertices therefore form a triangle with some area.
        vertices.push_back(Vector3f(0.01f * static_cast<float>(i), static_cast<float>(i % 2), 0));
        normals.push_back(Vector3f(0, 0, -1));
        uv.push_back(Vector2f(0, 0));
    }
    // The attribute counts in the tests rest on these three channels: 100 vertices make 300
    // attributes.
    mesh->SetVertices(vertices.data(), vertexCount);
    mesh->SetNormals(normals.data(), vertexCount);
    mesh->SetUV(uv.data(), vertexCount);
    mesh->SetTriangles(indices.data(), static_cast<int>(indices.size()), 0, strip);
    return mesh;
}

// count indices of a list over vertices 0..vertexCount-1 (all of them used).
std::vector<uint32_t> ListIndices(int count, int vertexCount)
{
    // Triangle t takes vertices t, t + 1 and t + 2, wrapped at vertexCount. The first two indices
    // are then overwritten with the lowest and highest vertex, so that even a short list spans the
    // whole range: 30 indices over 100 vertices would otherwise end at vertex 11. For (6, 4) the
    // loop gives 0, 1, 2, 1, 2, 3 and the result is 0, 3, 2, 1, 2, 3. The count must be at least
    // 2.
    std::vector<uint32_t> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back(static_cast<uint32_t>((i / 3 + i % 3) % vertexCount));
    indices[0] = 0;
    indices[1] = static_cast<uint32_t>(vertexCount - 1);
    return indices;
}

// One strip through the vertices in order: 4 indices are 0, 1, 2, 3 and make two triangles. The
// mesh needs at least count vertices.
std::vector<uint32_t> StripIndices(int count)
{
    std::vector<uint32_t> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back(static_cast<uint32_t>(i));
    return indices;
}

// Stands in for another kind of renderer (lines, particles): it notes how many mesh entries the
// batcher held when it was drawn.
class OtherKindOfRenderer : public BaseRenderer
{
public:
    // The batcher is held by reference and read during Render, so it has to outlive this renderer;
    // the test declares it first.
    explicit OtherKindOfRenderer(const DynamicBatcher& batcher) : BaseRenderer(4), m_Batcher(batcher) {}
    // Makes no GL call, so draws seen by a recorder come from mesh entries alone.
    void Render(int, const ChannelAssigns&) override { m_HeldWhenDrawn.push_back(m_Batcher.GetHeldCount()); }
    void GetWorldPositionAndRotation(Vector3f&, Quaternionf&) override {}
    void GetLocalToWorldAndInverse(Matrix4x4f&, Matrix4x4f&) override {}
    void GetLocalToWorldMatrix(Matrix4x4f&) override {}
    void GetWorldAABB(AABB&) override {}
    void GetLocalAABB(AABB&) override {}
    void UpdateRenderNode(SceneSlot&, int) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }

    std::vector<int> m_HeldWhenDrawn;

private:
    const DynamicBatcher& m_Batcher;
};

// On either device (the base fixture makes it).
template <class DeviceFixture> class DynamicBatcherFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        RegisterEngineClassesForTests();
        // Copied by value before the class and message initialisation below, so that TearDown can
        // put the handler back as it was here.
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        GameObject::InitializeMessageHandlers();
        m_SavedSettings = GetManagerPtrFromContext(ManagerContext::kBuildSettings);
        // These are the channels NewBatchMesh fills. Tests that expect a merge pass one and the
        // same object to each Add, since an equal copy counts as another pass.
        m_Channels.Bind(kChannelVertex, kBindVertex);
        m_Channels.Bind(kChannelNormal, kBindNormal);
        m_Channels.Bind(kChannelTexCoord0, kBindTexCoord0);
        // The base class depends on a template parameter, so Device is found only through this->.
        this->Device().GetFrameStats().ResetCounters();
    }
    void TearDown() override
    {
        // The renderers go before the meshes they refer to, and the base fixture, which made the
        // device, is torn down last.
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        for (Mesh* mesh : m_Meshes)
            DestroyEngineObject(mesh);
        if (m_Settings)
        {
            // The old settings return to the context before the replacement is destroyed, so the
            // context is not left pointing at a dead object.
            GetManagerContext().SetManager(ManagerContext::kBuildSettings, m_SavedSettings);
            DestroyEngineObject(m_Settings);
        }
        GetMessageHandler() = m_SavedHandler;
        DeviceFixture::TearDown();
    }

    // Takes ownership until TearDown. Pass each mesh once, even when several renderers share it,
    // because every entry in the list is destroyed.
    Mesh* Keep(Mesh* mesh)
    {
        m_Meshes.push_back(mesh);
        return mesh;
    }
    // The game object owns the renderer and is destroyed in TearDown. Its Transform is left alone:
    // where a member is drawn comes from the matrix the test gives to Add.
    MeshRenderer* NewRenderer(Mesh* mesh)
    {
        GameObject* gameObject = CreateGameObject("Batched", {"Transform", "MeshRenderer"});
        m_GameObjects.push_back(gameObject);
        MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(kClassIDMeshRenderer));
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));
        return renderer;
    }
    // Call it at most once in a test, and before drawing: m_Settings keeps a single object, and
    // TearDown takes a non-null value as the sign that the context must be restored.
    void TurnOffDynamicBatching()
    {
        m_Settings = static_cast<BuildSettings*>(
            CreateObjectFromClassId(kClassIDBuildSettings, 0, nullptr, kCreateObjectDefault));
        m_Settings->SetEnableDynamicBatching(false);
        GetManagerContext().SetManager(ManagerContext::kBuildSettings, m_Settings);
    }
    // Two members of one static batch (a combined mesh of two sub-meshes over shared vertices, as
    // static batching makes), then renderers of the two meshes, through one batcher; each renderer
    // is added with its subset index for its slot, as the render loops do.
    void DrawStaticPairThen(Mesh* third, Mesh* fourth)
    {
        // Eight vertices for two sub-meshes: the first uses 0 to 3, the second 4 to 7. Both index
        // the same vertex buffer, so their lists can be joined without shifting any index.
        Mesh* combined = Keep(NewBatchMesh(8, ListIndices(6, 4), false));
        combined->SetSubMeshCount(2);
        const uint32_t second[] = {4, 5, 6, 6, 5, 7};
        combined->SetTriangles(second, 6, 1, false);
        MeshRenderer* renderers[] = {NewRenderer(combined), NewRenderer(combined), NewRenderer(third),
                                     NewRenderer(fourth)};
        // Both renderers have one material slot in use, slot 0; it maps to sub-mesh 0 in the first
        // and to sub-mesh 1 in the second.
        renderers[0]->SetSubsetIndex(0, 0);
        renderers[1]->SetSubsetIndex(0, 1);
        // The static members share one matrix, as their vertices already lie in a common space;
        // the other two are placed apart.
        const float places[] = {0, 0, 1, 2};
        DynamicBatcher batcher;
        for (int i = 0; i < 4; ++i)
            batcher.Add(*renderers[i], renderers[i]->GetSubsetIndex(0), m_Channels, At(places[i]), kNoScaleTransform);
        // Mesh entries wait in the batcher until this call, so callers can read their recorder
        // once the method returns.
        batcher.Flush();
    }
    // A pure translation, which agrees with the kNoScaleTransform passed beside it.
    static Matrix4x4f At(float x)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(x, 0, 0));
        return matrix;
    }
    // The index counts of the recorded DrawElements calls.
    static std::vector<int> DrawnIndexCounts(const GLCallRecorder& recorder)
    {
        // The arguments follow glDrawElements: mode, count, type, indices. Counts stay in call
        // order, so a test can tell which member was drawn first.
        std::vector<int> counts;
        for (const RecordedGLCall& call : recorder.CallsTo("DrawElements"))
            counts.push_back(static_cast<int>(call.m_Args[1]));
        return counts;
    }

    ChannelAssigns m_Channels;
    std::vector<GameObject*> m_GameObjects;
    std::vector<Mesh*> m_Meshes;
    BuildSettings* m_Settings = nullptr;
    GameManager* m_SavedSettings = nullptr;
    MessageHandler m_SavedHandler;
};

using DynamicBatcherTest = DynamicBatcherFixture<GfxDeviceTest>;
using DynamicBatcherGLES11Test = DynamicBatcherFixture<GLESDeviceTest>;
} // namespace

TEST_F(DynamicBatcherTest, MembersMergeWhileTheirIndicesStayWithinTheBudget)
{
    // 100 vertices x 3 channels = 300 attributes each; budget 301 + (n + 3).
    const struct
    {
        // The first member has 300 indices. With 594 more the pair goes out as one draw of 894;
        // with 597, a single triangle more, it goes out as two draws of 300 and 597.
        int secondIndices;
        std::vector<int> draws;
    } cases[] = {{594, {894}}, {597, {300, 597}}};
    for (const auto& c : cases)
    {
        MeshRenderer* a = NewRenderer(Keep(NewBatchMesh(100, ListIndices(300, 100), false)));
        MeshRenderer* b = NewRenderer(Keep(NewBatchMesh(100, ListIndices(c.secondIndices, 100), false)));
        // The counters add up on the device, so they are cleared for each case; otherwise the
        // batch of the first case would show in the second.
        Device().GetFrameStats().ResetCounters();
        GLCallRecorder recorder;
        DynamicBatcher batcher;
        batcher.Add(*a, 0, m_Channels, At(0), kNoScaleTransform);
        batcher.Add(*b, 0, m_Channels, At(1), kNoScaleTransform);
        // Both members are still held here, even in the case that ends in two draws, so the
        // decision to merge or split falls in Flush.
        EXPECT_EQ(2, batcher.GetHeldCount());
        batcher.Flush();
        EXPECT_EQ(0, batcher.GetHeldCount());
        EXPECT_EQ(c.draws, DrawnIndexCounts(recorder)) << c.secondIndices;
        const DeviceFrameStats::Batches& batches = Device().GetFrameStats().GetBatches();
        // A member drawn alone does not count as a batch, so the split case expects 0.
        EXPECT_EQ(c.draws.size() == 1 ? 1 : 0, batches.m_Batches);
        if (c.draws.size() == 1)
        {
            EXPECT_EQ(2, batches.m_Objects);
            EXPECT_EQ(200, batches.m_Vertices);
            EXPECT_EQ(894 / 3, batches.m_Triangles);
        }
    }
}

TEST_F(DynamicBatcherTest, StripsJoinWithDegenerateTrianglesRebasedByTheFirstStrip)
{
    MeshRenderer* a = NewRenderer(Keep(NewBatchMesh(4, StripIndices(4), true)));
    MeshRenderer* b = NewRenderer(Keep(NewBatchMesh(5, StripIndices(5), true)));
    GLCallRecorder recorder;
    DynamicBatcher batcher;
    batcher.Add(*a, 0, m_Channels, At(0), kNoScaleTransform);
    batcher.Add(*b, 0, m_Channels, At(1), kNoScaleTransform);
    batcher.Flush();
    const std::vector<RecordedGLCall> draws = recorder.CallsTo("DrawElements");
    ASSERT_EQ(1u, draws.size()) << recorder.Describe();
    EXPECT_EQ(GL_TRIANGLE_STRIP, draws[0].m_Args[0]);
    // An ASSERT, because the code below reads twelve indices through the recorded pointer. The
    // count is 4 for the first strip, 2 to join, 5 for the second strip and 1 repeated at the end.
    ASSERT_EQ(12, draws[0].m_Args[1]);
    // The chunk's indices are client memory, still there after the draw.
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(static_cast<uintptr_t>(draws[0].m_Args[3]));
    // The second strip is shifted by the 4 vertices of the first, so its 0 to 4 become 4 to 8. The
    // join repeats 3, the last index before it, and 4, the first after it; triangles with a
    // repeated index cover no pixels.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8}),
              std::vector<uint16_t>(indices, indices + 12));
    // A strip of 12 indices counts as 12 - 2 = 10 triangles, the degenerate ones included, while
    // the vertices are 4 + 5 = 9.
    EXPECT_EQ(10, Device().GetFrameStats().GetBatches().m_Triangles);
    EXPECT_EQ(9, Device().GetFrameStats().GetBatches().m_Vertices);
}

TEST_F(DynamicBatcherTest, OversizedMirroredOrOtherPassMembersAreDrawnOneByOne)
{
    Mesh* small = Keep(NewBatchMesh(100, ListIndices(30, 100), false));
    Mesh* large = Keep(NewBatchMesh(301, ListIndices(30, 301), false)); // 903 attributes
    // Equal bindings at another address: the batcher has to tell passes apart by the object it is
    // given, not by its contents.
    ChannelAssigns sameContents = m_Channels;
    const struct
    {
        const char* name;
        Mesh* mesh;
        int secondType;
        const ChannelAssigns* secondChannels;
    } cases[] = {
        {"301 vertices", large, kNoScaleTransform, &m_Channels},
        {"mirrored beside unmirrored", small, kNoScaleTransform | kNegativeScaleTransform, &m_Channels},
        {"another pass record with the same bindings", small, kNoScaleTransform, &sameContents},
    };
    for (const auto& c : cases)
    {
        // Both renderers share the case's mesh, and each case differs from a mergeable pair in one
        // respect only.
        MeshRenderer* a = NewRenderer(c.mesh);
        MeshRenderer* b = NewRenderer(c.mesh);
        Device().GetFrameStats().ResetCounters();
        GLCallRecorder recorder;
        DynamicBatcher batcher;
        batcher.Add(*a, 0, m_Channels, At(0), kNoScaleTransform);
        batcher.Add(*b, 0, *c.secondChannels, At(1), c.secondType);
        batcher.Flush();
        // A merged pair would show as one draw of 60 indices.
        EXPECT_EQ((std::vector<int>{30, 30}), DrawnIndexCounts(recorder)) << c.name;
        EXPECT_EQ(0, Device().GetFrameStats().GetBatches().m_Batches) << c.name;
    }
}

TEST_F(DynamicBatcherTest, StaticBatchMembersMergeTheirIndicesWithDynamicBatchingOff)
{
    // Done before anything is added, so the only merge left is the one the static pair gets from
    // its shared vertex buffer.
    TurnOffDynamicBatching();
    GLCallRecorder recorder;
    DrawStaticPairThen(Keep(NewBatchMesh(4, ListIndices(6, 4), false)),
                       Keep(NewBatchMesh(4, ListIndices(6, 4), false)));
    // The static pair as one draw of both index lists; the others one by one.
    const std::vector<RecordedGLCall> draws = recorder.CallsTo("DrawElements");
    ASSERT_EQ((std::vector<int>{12, 6, 6}), DrawnIndexCounts(recorder));
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(static_cast<uintptr_t>(draws[0].m_Args[3]));
    // The first six indices are ListIndices(6, 4) and the last six are the second sub-mesh's own
    // list, joined without any shift or degenerate triangle.
    EXPECT_EQ((std::vector<uint16_t>{0, 3, 2, 1, 2, 3, 4, 5, 6, 6, 5, 7}),
              std::vector<uint16_t>(indices, indices + 12));
    EXPECT_EQ(1, Device().GetFrameStats().GetBatches().m_Batches);
    EXPECT_EQ(2, Device().GetFrameStats().GetBatches().m_Objects);
}

TEST_F(DynamicBatcherTest, OtherRenderersDrawAtOnceWhileMeshEntriesWait)
{
    MeshRenderer* a = NewRenderer(Keep(NewBatchMesh(4, ListIndices(6, 4), false)));
    MeshRenderer* b = NewRenderer(Keep(NewBatchMesh(4, ListIndices(6, 4), false)));
    GLCallRecorder recorder;
    DynamicBatcher batcher;
    OtherKindOfRenderer other(batcher);
    batcher.Add(*a, 0, m_Channels, At(0), kNoScaleTransform);
    batcher.Add(other, 0, m_Channels, At(0), kNoScaleTransform);
    batcher.Add(*b, 0, m_Channels, At(1), kNoScaleTransform);
    // Only the first mesh entry was waiting when the other renderer drew, and it was not flushed
    // to make room.
    EXPECT_EQ(std::vector<int>{1}, other.m_HeldWhenDrawn);
    EXPECT_TRUE(DrawnIndexCounts(recorder).empty());
    batcher.Flush();
    // The two mesh entries, added before and after the other renderer, still merge: 6 + 6 indices
    // in one draw.
    EXPECT_EQ(std::vector<int>{12}, DrawnIndexCounts(recorder));
}

TEST_F(DynamicBatcherTest, MergedMembersReachTheScreenAtTheirOwnPlaces)
{
    // Two unit quads, one left and one right of the centre, in one draw.
    const Vector3f corners[] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)};
    const uint32_t quad[] = {0, 1, 2, 2, 1, 3};
    MeshRenderer* renderers[2];
    for (MeshRenderer*& renderer : renderers)
    {
        Mesh* mesh = Keep(static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
        mesh->SetVertices(corners, 4);
        // Normals and uvs too: the interleaved buffer goes through a strided routine.
        const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
        const Vector2f uv[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 0), Vector2f(1, 1)};
        mesh->SetNormals(normals, 4);
        mesh->SetUV(uv, 4);
        mesh->SetTriangles(quad, 6, 0, false);
        renderer = NewRenderer(mesh);
    }
    GfxDeviceGLES20& device = Device();
    const float clear[4] = {0, 0, 1, 1};
    device.SetViewport(0, 0, 320, 480);
    device.Clear(kClearColor | kClearDepth, clear, 1.0f, 0);
    Matrix4x4f projection, view;
    // Four units across 320 pixels and six across 480 give 80 pixels per unit on both axes.
    projection.SetOrtho(-2, 2, -3, 3, 0.1f, 100.0f);
    device.SetProjectionMatrix(projection);
    view.SetIdentity();
    device.SetViewMatrix(view);
    device.SetColor(ColorRGBAf(1, 0, 0, 1));
    RasterDescription bothSides;
    // With culling off, the winding of the quads cannot hide them.
    bothSides.m_CullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(bothSides));
    Matrix4x4f left, right;
    // The left quad spans x -1.5 to -0.5, which is pixel (-1.5 + 2) * 80 = 40 to 120; the right
    // one spans 200 to 280. Depth -5 lies between the near and far planes under the identity view.
    left.SetTranslate(Vector3f(-1.5f, -0.5f, -5));
    right.SetTranslate(Vector3f(0.5f, -0.5f, -5));
    {
        // If one matrix served both members, the quads would land on top of each other and one of
        // the covered probes would stay blue.
        GLCallRecorder recorder;
        DynamicBatcher batcher;
        batcher.Add(*renderers[0], 0, m_Channels, left, kNoScaleTransform);
        batcher.Add(*renderers[1], 0, m_Channels, right, kNoScaleTransform);
        batcher.Flush();
        EXPECT_EQ(std::vector<int>{12}, DrawnIndexCounts(recorder));
    }
    // Each quad covers 80 x 80 pixels: left from x 40, right from x 200; the centre stays clear.
    unsigned char rgba[4];
    // The row 240 is the middle of the 480 rows, so the result does not depend on which end rows
    // are counted from.
    const int probes[3][2] = {{80, 240}, {240, 240}, {160, 240}};
    const bool covered[3] = {true, true, false};
    for (int i = 0; i < 3; ++i)
    {
        ReadPixel(probes[i][0], probes[i][1], rgba);
        // Covered means the red device colour; the clear colour is blue, so a missed quad fails on
        // both channels.
        EXPECT_EQ(covered[i], rgba[0] > 200 && rgba[2] < 50) << probes[i][0];
    }
}

TEST_F(DynamicBatcherGLES11Test, StaticAndDynamicRunsMergeOnTheFixedFunctionDevice)
{
    // Dynamic batching is not turned off here, so the third and fourth renderers merge as well:
    // 300 + 594 = 894 indices after the static pair's 12. That makes two batches.
    GLCallRecorder recorder;
    DrawStaticPairThen(Keep(NewBatchMesh(100, ListIndices(300, 100), false)),
                       Keep(NewBatchMesh(100, ListIndices(594, 100), false)));
    EXPECT_EQ((std::vector<int>{12, 894}), DrawnIndexCounts(recorder));
    EXPECT_EQ(2, Device().GetFrameStats().GetBatches().m_Batches);
}

// Two boxes of one pass (positions and normals, lit by nothing: the device colour) merge into one
// draw on the fixed-function device too: the batcher reads each member's positions from the
// interleaved copy, whose first channel sits at offset 0 of the GL buffer.
TEST_F(DynamicBatcherGLES11Test, BatchedBoxesReachTheScreenAtTheirOwnPlaces)
{
    // A unit box of eight shared corners and twelve triangles.
    std::vector<Vector3f> corners, normals;
    for (int i = 0; i < 8; ++i)
    {
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
        // binary 101 and lies at (0.5, -0.5, 0.5).
        const Vector3f corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners.push_back(corner);
        normals.push_back(corner * 2.0f);
    }
    // Six indices for each side, in the order z low, z high, y low, y high, x low, x high.
    const uint32_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    // A record of its own instead of m_Channels, because these meshes have no texture coordinates
    // to bind.
    ChannelAssigns channels;
    channels.Bind(kChannelVertex, kBindVertex);
    channels.Bind(kChannelNormal, kBindNormal);
    MeshRenderer* renderers[2];
    for (MeshRenderer*& renderer : renderers)
    {
        Mesh* mesh = Keep(static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
        mesh->SetVertices(corners.data(), 8);
        mesh->SetNormals(normals.data(), 8);
        mesh->SetTriangles(faces, 36, 0, false);
        renderer = NewRenderer(mesh);
    }
    GfxDeviceGLES& device = Device();
    const float clear[4] = {0, 0, 1, 1};
    device.SetViewport(0, 0, 320, 480);
    device.Clear(kClearColor | kClearDepth, clear, 1.0f, 0);
    Matrix4x4f projection, view;
    // 80 pixels per unit, so a box one unit wide centred at x -1 covers pixels 40 to 120 and one
    // centred at 1 covers 200 to 280.
    projection.SetOrtho(-2, 2, -3, 3, 0.1f, 100.0f);
    device.SetProjectionMatrix(projection);
    view.SetIdentity();
    device.SetViewMatrix(view);
    device.SetColor(ColorRGBAf(1, 0, 0, 1));
    RasterDescription bothSides;
    bothSides.m_CullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(bothSides));
    Matrix4x4f left, right;
    left.SetTranslate(Vector3f(-1, 0, -5));
    right.SetTranslate(Vector3f(1, 0, -5));
    // Starts before the draw, so whatever Add and Flush print is in the text checked below.
    ConsoleCapture console;
    {
        GLCallRecorder recorder;
        DynamicBatcher batcher;
        batcher.Add(*renderers[0], 0, channels, left, kNoScaleTransform);
        batcher.Add(*renderers[1], 0, channels, right, kNoScaleTransform);
        batcher.Flush();
        // Two boxes of 36 indices each in a single draw.
        EXPECT_EQ(std::vector<int>{72}, DrawnIndexCounts(recorder));
    }
    EXPECT_FALSE(AnyContains(console.Take(), "chns:"));
    // Each box covers 80 x 80 pixels centred at x 80 and x 240; between them the surface stays clear.
    const int probes[3][2] = {{80, 240}, {240, 240}, {160, 240}};
    const bool covered[3] = {true, true, false};
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<int> pixel = ReadAt(probes[i][0], probes[i][1]);
        EXPECT_EQ(covered[i], pixel[0] > 200 && pixel[2] < 50) << probes[i][0];
    }
}
