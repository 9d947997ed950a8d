// Mesh editing, the file form with its checks of loaded data, compression, skin caches and
// collision cooking through a recording kit.
#include "External/physicskit/PhysicsCooking.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Builds small meshes through the editing calls and checks the arrays, log lines and file bytes
// that result. The editing tests compare fields directly after accepted and refused calls. The
// file tests write a mesh to a byte buffer, read it into a second mesh and compare the two, or
// damage the data first and expect a refusal. Cooking is observed through a kit that installs
// itself as the process-wide one and records what it is given, so a mesh that uses it has to be
// destroyed while that kit is still installed.
struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyEngineObject(mesh); }
};
typedef std::unique_ptr<Mesh, MeshDeleter> MeshHandle;

MeshHandle NewMesh()
{
    // Runs on every call, so a test can create a mesh without any fixture or setup order of its
    // own.
    RegisterEngineClassesForTests();
    return MeshHandle(static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
}

// Lays the points out in rows of seven at z = 0.5, so neighbouring vertices differ: vertex 9 is
// (2, 1, 0.5).
std::vector<Vector3f> GridVertices(int count)
{
    std::vector<Vector3f> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back(Vector3f(static_cast<float>(i % 7), static_cast<float>(i / 7), 0.5f));
    return vertices;
}

// Four vertices of a unit quad in the xz plane, two triangles, normals, uv, colours.
MeshHandle NewQuad()
{
    MeshHandle mesh = NewMesh();
    const Vector3f vertices[] = {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, 0)};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    // Just positions and one list of six indices are set here. Tests that need normals, UVs,
    // colours or a skin add them, and some rely on those arrays being empty.
    mesh->SetVertices(vertices, 4);
    mesh->SetTriangles(triangles, 6, 0, false);
    return mesh;
}

// Copies the bytes instead of casting the pointer, which would break the aliasing rules. The one
// value compared, 0xFFFFFFFF, reads the same in either byte order.
uint32_t ColorBits(const ColorRGBA32& color)
{
    uint32_t bits;
    std::memcpy(&bits, &color, 4);
    return bits;
}

// Installs a cooking kit for a scope (null: the null form), then puts back the one before: an
// earlier test may have left the physics SDK, and with it the kit's cooking, running.
class ScopedCooking
{
public:
    // The initialiser takes the current kit's address before the body replaces it; the other way
    // round the destructor would put back the new kit. Scopes must end in reverse order of their
    // start.
    explicit ScopedCooking(PhysicsCooking* cooking) : m_Previous(&GetPhysicsCooking()) { SetPhysicsCooking(cooking); }
    ~ScopedCooking() { SetPhysicsCooking(m_Previous); }
    // A copy would restore the previous kit a second time, possibly while a later scope is still
    // active.
    ScopedCooking(const ScopedCooking&) = delete;
    ScopedCooking& operator=(const ScopedCooking&) = delete;

private:
    PhysicsCooking* m_Previous;
};

// Stands in for the cooking kit and keeps a copy of what it is given. Triangle and convex requests
// share the same two helpers, so a test tells them apart by call order and by the recorded flags.
class RecordingCooking : public PhysicsCooking
{
public:
    RecordingCooking() : m_Installed(this) {}

    bool CookTriangleMesh(const CookingMeshDesc& desc, MemoryStream& out) override { return Record(desc, out); }
    bool CookConvexMesh(const CookingMeshDesc& desc, MemoryStream& out) override { return Record(desc, out); }
    PhysicsKitMesh* CreateTriangleMesh(const MemoryStream& stream) override { return Make(stream); }
    PhysicsKitMesh* CreateConvexMesh(const MemoryStream& stream) override { return Make(stream); }
    void ReleaseMesh(PhysicsKitMesh* mesh) override
    {
        // Null releases are not counted. Nothing is freed, because the handles given out by Make
        // are not allocations.
        if (mesh != nullptr)
            ++m_Released;
    }

    // Owns copies of the arrays, so a test can read them after the cook call has returned and the
    // caller's buffers are gone.
    struct Cooked
    {
        uint32_t vertexCount, triangleCount, flags;
        std::vector<uint32_t> triangles;
        std::vector<float> points;
    };
    std::vector<Cooked> m_Cooked;
    int m_Made = 0;
    int m_Released = 0;

private:
    // Declared last, so it is constructed after the recording fields and destroyed before them:
    // the previous kit is back in place before the fields it would write to disappear.
    ScopedCooking m_Installed;
    bool Record(const CookingMeshDesc& desc, MemoryStream& out)
    {
        // Reads three indices per triangle and three floats per vertex with no stride, so the
        // points have to be tightly packed.
        Cooked cooked{desc.vertexCount, desc.triangleCount, desc.flags,
                      std::vector<uint32_t>(desc.triangles, desc.triangles + desc.triangleCount * 3),
                      std::vector<float>(desc.points, desc.points + desc.vertexCount * 3)};
        m_Cooked.push_back(cooked);
        // The byte's value does not matter to this kit. It moves the write position off 0, which
        // Make takes as the sign that cooking produced something.
        out.StoreByte(42);
        return true;
    }
    PhysicsKitMesh* Make(const MemoryStream& stream)
    {
        ++m_Made;
        // Any non-null address will do as a handle, since this kit does not look inside it. All
        // handles from one kit are therefore equal, so comparing them cannot show whether a mesh
        // was made twice; m_Made can.
        return stream.GetWritePosition() == 0 ? nullptr : reinterpret_cast<PhysicsKitMesh*>(&m_Made);
    }
};
} // namespace

TEST(MeshTest, VertexCountAbove65000IsRefusedAndChangesNothing)
{
    MeshHandle mesh = NewMesh();
    LogCapture log;
    // One more than the limit, so the same array serves the accepted count of 65000 and the
    // refused count of 65001.
    std::vector<Vector3f> vertices = GridVertices(65001);
    EXPECT_TRUE(mesh->SetVertices(vertices.data(), 65000));
    EXPECT_EQ(65000, mesh->GetVertexCount());
    EXPECT_FALSE(mesh->SetVertices(vertices.data(), 65001));
    EXPECT_EQ(65000, mesh->GetVertexCount());
    // Comparing the whole list also proves that the accepted call logged nothing.
    EXPECT_EQ(std::vector<std::string>{"Mesh.vertices is too large. A mesh may not have more than 65000 vertices."},
              log.Take());
}

TEST(MeshTest, GrowingTheVertexCountPadsEveryChannel)
{
    MeshHandle mesh = NewQuad();
    // The last normal differs from the other three, so padding that repeats the last element can
    // be told from padding with a default or with the first.
    const Vector3f normals[] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
    const ColorRGBA32 colors[] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(1, 2, 3, 4), ColorRGBA32(1, 2, 3, 4),
                                  ColorRGBA32(1, 2, 3, 4)};
    const Vector2f uv[] = {Vector2f(1, 1), Vector2f(1, 1), Vector2f(1, 1), Vector2f(1, 1)};
    ASSERT_TRUE(mesh->SetNormals(normals, 4));
    ASSERT_TRUE(mesh->SetColors(colors, 4));
    ASSERT_TRUE(mesh->SetUV(uv, 4));
    std::vector<Vector3f> vertices = GridVertices(6);
    ASSERT_TRUE(mesh->SetVertices(vertices.data(), 6));
    ASSERT_EQ(6u, mesh->m_Colors.size());
    // Going from 4 to 6 vertices adds elements 4 and 5. Colours are padded with all bits set,
    // normals with the last normal and UVs with zero.
    EXPECT_EQ(0xFFFFFFFFu, ColorBits(mesh->m_Colors[5]));
    EXPECT_EQ(Vector3f(1, 0, 0), mesh->m_Normals[4]);
    EXPECT_EQ(Vector3f(1, 0, 0), mesh->m_Normals[5]);
    EXPECT_EQ(Vector2f(0, 0), mesh->m_UV[5]);
    // Channels that were empty before stay empty; growth does not create them.
    EXPECT_TRUE(mesh->m_Tangents.empty());
    EXPECT_TRUE(mesh->m_UV1.empty());

    // Fewer vertices than the triangles reference are refused.
    LogCapture log;
    // The quad's triangles use index 3, so at least four vertices must remain.
    EXPECT_FALSE(mesh->SetVertices(vertices.data(), 3));
    EXPECT_EQ(6, mesh->GetVertexCount());
    EXPECT_EQ(1u, log.Take().size());
}

TEST(MeshTest, RefusedEditsLogTheirTextAndKeepTheMesh)
{
    MeshHandle mesh = NewQuad();
    // The first three entries are a valid triangle, so the call that passes 3 of them can fail
    // only for its sub-mesh index. Passing all 7 breaks the multiple of 3 rule.
    const uint32_t seven[] = {0, 1, 2, 2, 1, 3, 0};
    // With four vertices the highest valid index is 3, so 4 tests the boundary itself.
    const uint32_t outside[] = {0, 1, 4};
    const Vector3f twoNormals[] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
    struct Case
    {
        std::function<bool()> edit;
        const char* line;
    };
    const Case cases[] = {
        {[&] { return mesh->SetSubMeshIndices(nullptr, 3, 0, 0); }, "failed setting triangles. triangles is NULL"},
        {[&] { return mesh->SetTriangles(seven, 3, 1, false); },
         "Failed setting triangles. Submesh index is out of bounds."},
        {[&] { return mesh->SetTriangles(seven, 7, 0, false); },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {[&] { return mesh->SetTriangles(outside, 3, 0, false); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {[&] { return mesh->SetNormals(twoNormals, 2); },
         "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."},
    };
    // A copy taken before any refused call. It is compared after every case, so a partial write by
    // one of them shows up at that case.
    const std::vector<uint8_t> indices = mesh->m_IndexBuffer;
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(c.edit());
        EXPECT_EQ(std::vector<std::string>{c.line}, log.Take());
        EXPECT_EQ(indices, mesh->m_IndexBuffer);
        EXPECT_TRUE(mesh->m_Normals.empty());
    }

    // Seven indices make a strip: (0, 1, 2), (2, 1, 3) and (1, 3, 0); two runs are degenerate.
    EXPECT_TRUE(mesh->SetTriangles(seven, 7, 0, true));
    // The same seven indices were refused as a list above; as a strip their number need not be a
    // multiple of 3.
    EXPECT_NE(0u, mesh->m_SubMeshes[0].isTriStrip);
    // Seven indices give 7 - 2 = 5 runs. (1, 2, 2) and (2, 2, 1) repeat a vertex, which leaves 3
    // triangles.
    EXPECT_EQ(3u, mesh->m_SubMeshes[0].triangleCount);
}

TEST(MeshTest, ReplacingSubMeshIndicesMovesTheFollowingSubMeshes)
{
    MeshHandle mesh = NewQuad();
    mesh->SetSubMeshCount(2);
    const uint32_t second[] = {3, 2, 1};
    ASSERT_TRUE(mesh->SetTriangles(second, 3, 1, false));
    // Offsets are in bytes: the first sub-mesh holds 6 indices of 2 bytes, so the second starts at
    // 12.
    EXPECT_EQ(12u, mesh->m_SubMeshes[1].firstByte);
    const uint32_t longer[] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(longer, 9, 0, false));
    // The first sub-mesh now has 9 indices, 18 bytes. The second keeps its contents and moves up
    // by 6 bytes.
    EXPECT_EQ(18u, mesh->m_SubMeshes[1].firstByte);
    std::vector<uint32_t> read;
    mesh->GetTriangles(read, 1);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), read);
    // The range spans the lowest to the highest index used: 1 to 3 is a first vertex of 1 and a
    // count of 3.
    EXPECT_EQ(1u, mesh->m_SubMeshes[1].firstVertex);
    EXPECT_EQ(3u, mesh->m_SubMeshes[1].vertexCount);
    EXPECT_EQ(2, mesh->GetAllTriangles(read));
    EXPECT_EQ(12u, read.size());
    uint32_t triangle[3];
    // Triangles are numbered across sub-meshes. 0 to 2 lie in the first, so 3 is (3, 2, 1) from
    // the second and 4 is past the end.
    EXPECT_TRUE(mesh->GetTriangle(3, triangle));
    EXPECT_EQ(3u, triangle[0]);
    EXPECT_FALSE(mesh->GetTriangle(4, triangle));

    mesh->SetSubMeshCount(3);
    // A new sub-mesh starts at the end of the existing data: 12 indices of 2 bytes.
    EXPECT_EQ(24u, mesh->m_SubMeshes[2].firstByte);
    mesh->SetSubMeshCount(1);
    // Dropping sub-meshes also cuts their bytes from the shared buffer, leaving the 9 indices of
    // the first.
    EXPECT_EQ(18u, mesh->m_IndexBuffer.size());
    // Zero sub-meshes is an accepted count here, whereas Clear leaves one.
    mesh->SetSubMeshCount(0);
    EXPECT_TRUE(mesh->m_IndexBuffer.empty());
    EXPECT_EQ(0, mesh->GetSubMeshCount());
}

TEST(MeshTest, ClearKeepsBindPosesAndOneEmptySubMesh)
{
    MeshHandle mesh = NewQuad();
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh->SetBindposes(&pose, 1);
    mesh->SetSubMeshCount(2);
    // Set away from the value that Clear is expected to restore, so that the reset to 1 can be
    // seen.
    mesh->m_Use16BitIndices = 0;
    mesh->Clear();
    EXPECT_EQ(1u, mesh->m_BindPose.size());
    ASSERT_EQ(1, mesh->GetSubMeshCount());
    EXPECT_EQ(0u, mesh->m_SubMeshes[0].indexCount);
    EXPECT_EQ(0, mesh->GetVertexCount());
    EXPECT_EQ(1, mesh->m_Use16BitIndices);
    EXPECT_TRUE(mesh->m_CollisionTriangles.empty());
}

TEST(MeshTest, RecalculatedNormalsOfAClockwiseQuadPointOutwards)
{
    MeshHandle mesh = NewQuad(); // clockwise seen from +y
    // Triangle (0, 1, 2) has the edges (0, 0, 1) and (1, 0, 1), whose cross product is (0, 1, 0).
    // Triangle (0, 2, 3) gives the same, so shared vertices agree as well.
    mesh->RecalculateNormals();
    for (const Vector3f& normal : mesh->m_Normals)
        EXPECT_EQ(Vector3f(0, 1, 0), normal);
    mesh->RecalculateBounds();
    EXPECT_EQ(Vector3f(0.5f, 0, 0.5f), mesh->m_LocalAABB.m_Center);
    // The extent is half the size: the quad spans 0 to 1 in x and z, hence 0.5 there and 0 in y.
    EXPECT_EQ(Vector3f(0.5f, 0, 0.5f), mesh->m_SubMeshes[0].localAABB.m_Extent);

    mesh->Optimize();
    EXPECT_NE(0u, mesh->m_SubMeshes[0].isTriStrip);
    // Two triangles sharing an edge need 2 + 2 = 4 strip indices instead of 6.
    EXPECT_EQ(4u, mesh->m_SubMeshes[0].indexCount);
    mesh->RecalculateNormals();
    EXPECT_EQ(Vector3f(0, 1, 0), mesh->m_Normals[2]); // the strip keeps the winding
}

TEST(MeshTest, SkinCachesRenormaliseTwoBonesAndRepeatTheLastOne)
{
    MeshHandle mesh = NewQuad();
    // Vertex 0 loses a third bone when cut to two, vertex 1 has its whole weight on the third
    // bone, and vertex 3 gives the last bone index, 8, that the one-bone cache repeats.
    const BoneInfluence skin[] = {{{0.6f, 0.2f, 0.2f, 0}, {1, 2, 3, 0}},
                                  {{0.0f, 0.0f, 1.0f, 0}, {4, 5, 6, 0}},
                                  {{1, 0, 0, 0}, {7, 0, 0, 0}},
                                  {{0.5f, 0.5f, 0, 0}, {8, 9, 0, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    // The element type behind the untyped pointer depends on the bone count: BoneInfluence2 for 2,
    // int for 1 and BoneInfluence for 4. A cast that does not match would misread the data.
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetSkinForBones(2));
    ASSERT_NE(nullptr, two);
    // The kept weights 0.6 and 0.2 sum to 0.8, so they become 0.6 / 0.8 = 0.75 and 0.2 / 0.8 =
    // 0.25.
    EXPECT_FLOAT_EQ(0.75f, two[0].weight[0]);
    EXPECT_FLOAT_EQ(0.25f, two[0].weight[1]);
    // Two zero weights: the first bone takes the vertex.
    EXPECT_EQ(1.0f, two[1].weight[0]);
    EXPECT_EQ(0.0f, two[1].weight[1]);
    // The mesh has four vertices, so index 4 is an extra element that the cache holds past the
    // last vertex.
    EXPECT_EQ(0.0f, two[4].weight[0]);
    EXPECT_EQ(0.0f, two[4].weight[1]);
    EXPECT_EQ(1, two[4].boneIndex[0]);
    const int* one = static_cast<const int*>(mesh->GetSkinForBones(1));
    EXPECT_EQ(8, one[3]);
    EXPECT_EQ(8, one[4]);
    // Four bones is the stored form already, so the mesh's own array is returned and no cache is
    // built.
    EXPECT_EQ(static_cast<const void*>(mesh->m_Skin.data()), mesh->GetSkinForBones(4));
}

TEST(MeshTest, CollisionMeshesCookThroughTheKit)
{
    MeshHandle mesh = NewMesh();
    const Vector3f vertices[] = {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1)};
    const uint32_t triangle[] = {0, 1, 2};
    mesh->SetVertices(vertices, 3);
    mesh->SetTriangles(triangle, 3, 0, false);
    EXPECT_EQ(3, mesh->m_CollisionVertexCount);

    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 1, 1));
    MemoryStream stream;
    {
        ScopedCooking none(nullptr);
        EXPECT_FALSE(mesh->CookCollisionMesh(false, scale, 1, stream)); // the null kit cooks nothing
    }
    {
        RecordingCooking cooking;
        ASSERT_TRUE(mesh->CookCollisionMesh(false, scale, 4 | 8, stream));
        ASSERT_TRUE(mesh->CookCollisionMesh(true, scale, 1, stream));
        ASSERT_EQ(2u, cooking.m_Cooked.size());
        // Refers into a vector that grows with each cook, so it must not be used after a call that
        // may cook again.
        const RecordingCooking::Cooked& first = cooking.m_Cooked[0];
        EXPECT_EQ(2u, first.triangleCount); // one triangle goes in twice
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 1, 2}), first.triangles);
        EXPECT_EQ(static_cast<uint32_t>(CookingMeshDesc::kFlipNormals), first.flags);
        // Element 6 is the x of vertex 2: 1 times the scale of 2. The convex call with mode 1 was
        // given the same matrix, yet its points arrive unscaled.
        EXPECT_EQ(2.0f, first.points[6]); // scaled
        EXPECT_EQ(1.0f, cooking.m_Cooked[1].points[6]);
        EXPECT_EQ(static_cast<uint32_t>(CookingMeshDesc::kComputeConvex), cooking.m_Cooked[1].flags);

        EXPECT_NE(nullptr, mesh->GetSharedTriangleMesh());
        EXPECT_EQ(mesh->GetSharedTriangleMesh(), mesh->GetSharedTriangleMesh());
        // This count, not the equal pointers, shows that repeated requests share one kit mesh.
        EXPECT_EQ(1, cooking.m_Made);
        // Destroyed inside the block, while the recording kit is still installed, so that the
        // release reaches it.
        mesh.reset();
        EXPECT_EQ(1, cooking.m_Released);
    }
}

TEST(MeshFileTest, PlainMeshesRoundTripByteIdentically)
{
    MeshHandle mesh = NewQuad();
    mesh->SetName("quad");
    const Vector2f uv[] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    mesh->SetUV(uv, 4);
    mesh->RecalculateNormals();
    // Zeroed influences name bone 0, which is valid because one bind pose is set below.
    const BoneInfluence skin[4] = {};
    mesh->SetBoneWeights(skin, 4);
    Matrix4x4f pose;
    pose.SetScale(Vector3f(1, 2, 3));
    mesh->SetBindposes(&pose, 1);
    mesh->m_MeshUsageFlags = 4;

    std::vector<uint8_t> first, second;
    WriteObjectToBuffer(*mesh, first);
    MeshHandle read = NewMesh();
    ReadObjectFromBuffer(*read, first);
    // Runs between the read and the second write, so the byte comparison also shows that the check
    // leaves consistent data alone.
    read->CheckConsistency();
    WriteObjectToBuffer(*read, second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string("quad"), read->GetName());
    EXPECT_EQ(mesh->m_Vertices, read->m_Vertices);
    EXPECT_EQ(mesh->m_IndexBuffer, read->m_IndexBuffer);
    EXPECT_EQ(2.0f, read->m_BindPose[0].Get(1, 1));
    EXPECT_EQ(4, read->m_MeshUsageFlags);
}

TEST(MeshFileTest, AnOddSixteenBitIndexCountIsFollowedByTwoPadBytes)
{
    MeshHandle mesh = NewQuad();
    // Five 16-bit indices take 10 bytes, which is not a multiple of 4. Five is no multiple of 3
    // either, so they are set as a strip.
    const uint32_t strip[] = {0, 1, 2, 3, 0};
    ASSERT_TRUE(mesh->SetTriangles(strip, 5, 0, true));
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*mesh, bytes);
    // Name (4), index flag (4), one sub-mesh (4 + 48), compression (1 + 3), index bytes (4 + 10),
    // two pad bytes, then the vertex count.
    const size_t indexStart = 4 + 4 + 52 + 4;
    int32_t indexBytes;
    std::memcpy(&indexBytes, &bytes[indexStart], 4);
    EXPECT_EQ(10, indexBytes);
    // The byte count sits at offset 64 and the indices at 68 to 77, so the padding is at 78 and 79
    // and the next field starts at 80.
    EXPECT_EQ(0, bytes[indexStart + 14]);
    EXPECT_EQ(0, bytes[indexStart + 15]);
    int32_t vertexCount;
    std::memcpy(&vertexCount, &bytes[indexStart + 16], 4);
    EXPECT_EQ(4, vertexCount);
}

TEST(MeshFileTest, CompressedMeshesStoreEmptyPlainArraysAndReadBackWhole)
{
    MeshHandle mesh = NewQuad();
    const Vector2f uv[] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    mesh->SetUV(uv, 4);
    mesh->RecalculateNormals();
    // Covers one, two and four bones, and a vertex whose first weight is zero while its second is
    // full.
    const BoneInfluence skin[] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                  {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                  {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}},
                                  {{0, 1, 0, 0}, {2, 3, 0, 0}}};
    mesh->SetBoneWeights(skin, 4);
    mesh->m_MeshCompression = 2;

    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*mesh, bytes);
    const size_t indexStart = 4 + 4 + 52 + 4;
    // An empty array is a lone zero count with no elements or padding, so eight empty ones, the
    // index buffer first, are eight zero integers in a row.
    for (int field = 0; field < 8; ++field)
    {
        int32_t count;
        std::memcpy(&count, &bytes[indexStart + field * 4], 4);
        EXPECT_EQ(0, count) << field; // every plain channel empty
    }

    MeshHandle read = NewMesh();
    ReadObjectFromBuffer(*read, bytes);
    // Indices are packed as whole numbers and must match exactly, unlike the positions, UVs,
    // normals and weights below.
    EXPECT_EQ(mesh->m_IndexBuffer, read->m_IndexBuffer);
    ASSERT_EQ(4, read->GetVertexCount());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(mesh->m_Vertices[i].z, read->m_Vertices[i].z, 1e-5f);
        EXPECT_NEAR(mesh->m_UV[i].y, read->m_UV[i].y, 1e-4f);
        EXPECT_NEAR(1.0f, read->m_Normals[i].y, 0.01f);
        // For four weights of 0.25 the codes are 7, 7, 7 and the implied fourth is 31 - 21 = 10.
        // 10 / 31 is about 0.323, off by 0.073 and within 3 / 31, about 0.097.
        for (int j = 0; j < 4; ++j)
        {
            // Truncated codes: the implied fourth weight takes what the three lost.
            EXPECT_NEAR(mesh->m_Skin[i].weight[j], read->m_Skin[i].weight[j], 3.0f / 31) << i << " " << j;
            // A bone with zero weight has no effect on the vertex, so its index need not survive
            // packing.
            if (mesh->m_Skin[i].weight[j] != 0)
            {
                EXPECT_EQ(mesh->m_Skin[i].boneIndex[j], read->m_Skin[i].boneIndex[j]);
            }
        }
    }
}

TEST(MeshFileTest, SkinWeightsPackInThirtyOneSteps)
{
    // The two lists differ in length because a vertex's codes stop once they reach 31, and a
    // fourth weight is implied while its bone is still stored.
    struct Case
    {
        BoneInfluence skin;
        std::vector<uint32_t> weights;
        std::vector<uint32_t> bones;
    };
    const Case cases[] = {
        {{{0.5f, 0.5f, 0, 0}, {3, 4, 0, 0}}, {15, 16}, {3, 4}},
        {{{1, 0, 0, 0}, {5, 0, 0, 0}}, {31}, {5}},
        {{{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}}, {7, 7, 7}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        MeshHandle mesh = NewMesh();
        const Vector3f vertex(0, 0, 0);
        mesh->SetVertices(&vertex, 1);
        mesh->SetBoneWeights(&c.skin, 1);
        CompressedMesh packed;
        packed.PackMesh(*mesh, 1);
        // DecodeInts gets a bare pointer and no length, so the buffers are sized from the item
        // counts first.
        std::vector<uint32_t> weights(packed.m_Weights.m_NumItems), bones(packed.m_BoneIndices.m_NumItems);
        packed.m_Weights.DecodeInts(weights.data());
        packed.m_BoneIndices.DecodeInts(bones.data());
        EXPECT_EQ(c.weights, weights);
        EXPECT_EQ(c.bones, bones);
    }

    // Equal UVs need no bits; a normal with z = 0 stores sign 0.
    MeshHandle mesh = NewQuad();
    const Vector2f uv[] = {Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f)};
    mesh->SetUV(uv, 4);
    // The z values 0, 1, -1 and 0 expect the signs 0, 1, 0 and 0, so a set sign means strictly
    // positive z.
    const Vector3f normals[] = {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1), Vector3f(0, 1, 0)};
    mesh->SetNormals(normals, 4);
    CompressedMesh packed;
    packed.PackMesh(*mesh, 3);
    EXPECT_EQ(0, packed.m_UV.m_BitSize);
    std::vector<uint32_t> signs(4);
    packed.m_NormalSigns.DecodeInts(signs.data());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 0, 0}), signs);
}

// Loaded data that cannot be drawn safely: each case gives one error naming the mesh and an
// empty mesh, never a read or write outside the arrays.
TEST(MeshFileTest, InconsistentLoadedMeshesAreEmptiedWithOneError)
{
    struct Case
    {
        const char* what;
        // Changes the fields directly, which gets past the checks in the setters and lets the bad
        // value reach the file.
        std::function<void(Mesh&)> spoil;
    };
    // Valid indices are 0 to 3 and the one bind pose allows only bone 0. m_IndexBuffer holds
    // bytes, so writing 9 to its first byte changes half of the first 16-bit index, which is
    // enough to pass the last vertex.
    const Case cases[] = {
        {"sub-mesh past the index buffer", [](Mesh& m) { m.m_SubMeshes[0].indexCount = 100; }},
        {"odd sub-mesh offset", [](Mesh& m) { m.m_SubMeshes[0].firstByte = 1; }},
        {"index past the vertices", [](Mesh& m) { m.m_IndexBuffer[0] = 9; }},
        {"collision index past the vertices", [](Mesh& m) { m.m_CollisionTriangles[2] = 70000; }},
        {"collision vertex count", [](Mesh& m) { m.m_CollisionVertexCount = 5; }},
        {"short normals", [](Mesh& m) { m.m_Normals.resize(2); }},
        {"long colours", [](Mesh& m) { m.m_Colors.resize(9); }},
        {"bone index", [](Mesh& m) { m.m_Skin[1].boneIndex[2] = 3; }},
        {"negative bone index", [](Mesh& m) { m.m_Skin[0].boneIndex[0] = -1; }},
        {"vertex range", [](Mesh& m) { m.m_SubMeshes[0].vertexCount = 40; }},
    };
    for (const Case& c : cases)
    {
        MeshHandle mesh = NewQuad();
        mesh->SetName("broken");
        mesh->RecalculateNormals();
        const ColorRGBA32 colors[4] = {};
        mesh->SetColors(colors, 4);
        const BoneInfluence skin[4] = {};
        mesh->SetBoneWeights(skin, 4);
        Matrix4x4f pose;
        pose.SetIdentity();
        mesh->SetBindposes(&pose, 1);
        c.spoil(*mesh);
        std::vector<uint8_t> bytes;
        WriteObjectToBuffer(*mesh, bytes);

        MeshHandle read = NewMesh();
        // Started after the mesh is built and written, so the single line counted below comes from
        // reading and checking.
        LogCapture log;
        ReadObjectFromBuffer(*read, bytes);
        read->CheckConsistency();
        const std::vector<std::string> lines = log.Take();
        // Has to stop the test on failure, because the next line reads the first element.
        ASSERT_EQ(1u, lines.size()) << c.what;
        // Position 0 means that the message starts with this text.
        EXPECT_EQ(0u, lines[0].find("Mesh 'broken' has invalid data")) << lines[0];
        EXPECT_EQ(0, read->GetVertexCount()) << c.what;
        EXPECT_TRUE(read->m_IndexBuffer.empty());
        EXPECT_EQ(1, read->GetSubMeshCount());
        // The emptied mesh has the same shape as after Clear: one sub-mesh, with the bind poses
        // kept.
        EXPECT_EQ(1u, read->m_BindPose.size());
        int missing = 0;
        EXPECT_EQ(nullptr, read->AcquireVertexBuffer(1, missing));
    }
}

namespace
{
// With 0 bits per item the needed data size is 0 for any count, so comparing the count with the
// data cannot refuse it. A limit on the count itself must.
template <class Packed> void SpoilToZeroBits(Packed& packed, uint32_t items)
{
    packed.m_NumItems = items;
    packed.m_BitSize = 0;
    packed.m_Data.clear();
}
} // namespace

TEST(MeshFileTest, PackedDataWhoseCountsDoNotFitIsRefused)
{
    struct Case
    {
        const char* what;
        std::function<void(CompressedMesh&)> spoil;
    };
    // 3 * 65001 items is one vertex over the limit. 2^32 - 1 divides by 3, giving 1431655765
    // vertices, so a check for whole vertices alone would let it pass. The quad's UVs take 8
    // items, so 10 fits no whole set.
    const Case cases[] = {
        {"bit size over 32", [](CompressedMesh& c) { c.m_Triangles.m_BitSize = 40; }},
        {"short vertex data", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize(3); }},
        {"more normals than vertices", [](CompressedMesh& c) { c.m_Normals.m_NumItems += 2; }},
        {"odd UV count", [](CompressedMesh& c) { c.m_UV.m_NumItems = 10; }},
        {"weights past the vertices", [](CompressedMesh& c) { c.m_Vertices.m_NumItems = 9; }},
        {"weights past the bone indices", [](CompressedMesh& c) { c.m_BoneIndices.m_NumItems = 1; }},
        // A channel of 0 bits holds any count in no data: 2^32 - 1 vertices would be 17 GB.
        {"vertices past the limit", [](CompressedMesh& c) { SpoilToZeroBits(c.m_Vertices, 3 * 65001); }},
        {"2^32 - 1 vertices", [](CompressedMesh& c) { SpoilToZeroBits(c.m_Vertices, 0xFFFFFFFFu); }},
        {"2^32 - 1 UVs", [](CompressedMesh& c) { SpoilToZeroBits(c.m_UV, 0xFFFFFFFFu); }},
        {"2^32 - 1 bind poses", [](CompressedMesh& c) { SpoilToZeroBits(c.m_BindPoses, 0xFFFFFFFFu); }},
        {"2^32 - 1 indices", [](CompressedMesh& c) { SpoilToZeroBits(c.m_Triangles, 0xFFFFFFFFu); }},
        {"2^32 - 1 normal signs", [](CompressedMesh& c) { SpoilToZeroBits(c.m_NormalSigns, 0xFFFFFFFFu); }},
        {"2^32 - 1 tangent signs", [](CompressedMesh& c) { SpoilToZeroBits(c.m_TangentSigns, 0xFFFFFFFFu); }},
        {"2^32 - 1 weights", [](CompressedMesh& c) { SpoilToZeroBits(c.m_Weights, 0xFFFFFFFFu); }},
        {"2^32 - 1 bone indices", [](CompressedMesh& c) { SpoilToZeroBits(c.m_BoneIndices, 0xFFFFFFFFu); }},
    };
    for (const Case& c : cases)
    {
        MeshHandle mesh = NewQuad();
        const Vector2f uv[4] = {};
        mesh->SetUV(uv, 4);
        mesh->RecalculateNormals();
        // Two bones per vertex gives every vertex entries in both the weight and the bone index
        // channel, so either one can be made too short.
        const BoneInfluence skin[] = {{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                      {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                      {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                      {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}}};
        mesh->SetBoneWeights(skin, 4);
        CompressedMesh packed;
        packed.PackMesh(*mesh, 1);
        c.spoil(packed);
        std::string problem;
        // A filled mesh without a skin, so that anything written before the refusal would show in
        // its vertex count or skin.
        MeshHandle target = NewQuad();
        EXPECT_FALSE(packed.UnpackMesh(*target, problem)) << c.what;
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(4, target->GetVertexCount()) << c.what; // untouched
        EXPECT_TRUE(target->m_Skin.empty());
    }
}
