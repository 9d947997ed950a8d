// Combining meshes: strip joins, list conversion, channel filling, skin offsets and refusals.
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The mesh's destructor is protected, so a plain delete would not compile here; the smart pointer
// hands the mesh to DestroyEngineObject instead.
struct CombinerMeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyEngineObject(mesh); }
};
typedef std::unique_ptr<Mesh, CombinerMeshDeleter> CombinerMesh;

// A row of vertices with one sub-mesh of the given indices.
CombinerMesh NewCombinerMesh(int vertexCount, const std::vector<uint32_t>& indices, bool strip)
{
    // Called before the mesh is created, since the mesh is made from its class id.
    RegisterEngineClassesForTests();
    CombinerMesh mesh(static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
    std::vector<Vector3f> vertices;
    // y alternates between 0 and 1, so three vertices in a row do not lie on one line and the
    // triangles have an area.
    for (int i = 0; i < vertexCount; ++i)
        vertices.push_back(Vector3f(static_cast<float>(i), static_cast<float>(i % 2), 0));
    mesh->SetVertices(vertices.data(), vertexCount);
    mesh->SetTriangles(indices.data(), static_cast<int>(indices.size()), 0, strip);
    return mesh;
}

// The mesh pointer is just stored, so null can be passed to build an instance that the combiner
// skips.
CombineInstance Place(Mesh* mesh, float x)
{
    CombineInstance instance;
    instance.mesh = mesh;
    instance.subMeshIndex = 0;
    instance.transform.SetTranslate(Vector3f(x, 0, 0));
    return instance;
}
} // namespace

// Two joins are covered: after an even number of indices, where two bridge indices are enough, and
// after an odd number, where a third is needed.
TEST(MeshCombinerTest, StripsJoinWithBridgesThatKeepTheWinding)
{
    CombinerMesh even = NewCombinerMesh(4, {0, 1, 2, 3}, true);
    CombinerMesh odd = NewCombinerMesh(5, {0, 1, 2, 3, 4}, true);
    CombinerMesh output = NewCombinerMesh(0, {}, false);

    MeshCombiner::CombineMeshes({Place(even.get(), 0), Place(even.get(), 10)}, *output, true, true);
    EXPECT_EQ(10, output->GetIndexCount());
    EXPECT_NE(0u, output->m_SubMeshes[0].isTriStrip);
    EXPECT_EQ(8, output->GetVertexCount());
    // Vertex 4 is the second source's vertex 0, moved from x = 0 to x = 10 by its matrix.
    EXPECT_EQ(10.0f, output->m_Vertices[4].x);
    std::vector<uint32_t> indices(10);
    for (int i = 0; i < 10; ++i)
        indices[i] = output->GetIndex(i);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7}), indices);
    // Ten indices form eight triangles, of which the four across the join are degenerate.
    EXPECT_EQ(4u, output->m_SubMeshes[0].triangleCount);

    MeshCombiner::CombineMeshes({Place(odd.get(), 0), Place(even.get(), 0)}, *output, true, false);
    // 5 indices, 3 for the bridge and 4 more.
    EXPECT_EQ(12, output->GetIndexCount());

    // Unmerged: one record per instance, a null mesh skipped.
    MeshCombiner::CombineMeshes({Place(odd.get(), 0), Place(nullptr, 0), Place(even.get(), 0)}, *output, false, false);
    ASSERT_EQ(2, output->GetSubMeshCount());
    // The bridge is written in unmerged output too: the second strip starts at index 5 + 3 = 8,
    // which is byte 16. Its record counts its own four indices, and its vertices follow the first
    // source's five.
    EXPECT_EQ(16u, output->m_SubMeshes[1].firstByte);
    EXPECT_EQ(4u, output->m_SubMeshes[1].indexCount);
    EXPECT_EQ(5u, output->m_SubMeshes[1].firstVertex);
}

TEST(MeshCombinerTest, AListAmongStripsMakesAListAndChannelsAreFilled)
{
    CombinerMesh list = NewCombinerMesh(3, {0, 1, 2}, false);
    CombinerMesh strip = NewCombinerMesh(4, {0, 1, 2, 3}, true);
    // Normals are made for the list alone, so the strip's part of the output has to be filled in.
    list->RecalculateNormals();
    const BoneInfluence skin[] = {
        {{1, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    list->SetBoneWeights(skin, 3);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    list->SetBindposes(poses, 2);
    const BoneInfluence stripSkin[] = {{{1, 0, 0, 0}, {1, 0, 0, 0}},
                                       {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                       {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                       {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    strip->SetBoneWeights(stripSkin, 4);
    strip->SetBindposes(poses, 2);
    CombinerMesh output = NewCombinerMesh(0, {}, false);

    MeshCombiner::CombineMeshes({Place(list.get(), 0), Place(strip.get(), 0)}, *output, true, true);
    EXPECT_EQ(0u, output->m_SubMeshes[0].isTriStrip);
    EXPECT_EQ(9, output->GetIndexCount()); // 3 + the strip's two triangles
    EXPECT_EQ(3u, output->m_SubMeshes[0].triangleCount);
    ASSERT_EQ(7u, output->m_Normals.size());
    // Output vertex 5 is the strip's vertex 2, after the list's three vertices.
    EXPECT_EQ(Vector3f(0, 1, 0), output->m_Normals[5]); // the strip had none
    // Output vertex 4 is the strip's vertex 1, which used bone 1; 1 + 2 = 3.
    EXPECT_EQ(3, output->m_Skin[4].boneIndex[0]);       // raised by the first mesh's two poses
    EXPECT_EQ(4u, output->m_BindPose.size());
    // The strip's highest collision index is 3, raised by the list's three vertices to 6, and the
    // count is one more.
    EXPECT_EQ(7, output->m_CollisionVertexCount);
}

TEST(MeshCombinerTest, RefusedCombinationsLeaveTheOutputAlone)
{
    CombinerMesh list = NewCombinerMesh(3, {0, 1, 2}, false);
    CombinerMesh output = NewCombinerMesh(3, {2, 1, 0}, false);
    // Created after the meshes, so the expected lines are those of the combine calls.
    LogCapture log;
    MeshCombiner::CombineMeshes({Place(list.get(), 0), Place(output.get(), 0)}, *output, true, true);
    EXPECT_EQ(std::vector<std::string>{"Output mesh can't be the same as one of the input meshes!"}, log.Take());

    // The mesh has a single sub-mesh, so 2 is past the end. Alone, the instance is caught by the
    // first pass, whose message has the number. Behind a list it is left to the second pass, whose
    // message has none.
    CombineInstance outOfRange = Place(list.get(), 0);
    outOfRange.subMeshIndex = 2;
    MeshCombiner::CombineMeshes({outOfRange}, *output, true, true);
    EXPECT_EQ(std::vector<std::string>{"Submesh index out of range: 2!"}, log.Take());
    MeshCombiner::CombineMeshes({Place(list.get(), 0), outOfRange}, *output, true, true);
    EXPECT_EQ(std::vector<std::string>{"Submesh index out of range!"}, log.Take());

    // More vertices than 16-bit indices reach.
    CombinerMesh big = NewCombinerMesh(40000, {0, 1, 39999}, false);
    // Each input is within a mesh's own limit of 65000 vertices, but together they have 80000,
    // more than 65536.
    MeshCombiner::CombineMeshes({Place(big.get(), 0), Place(big.get(), 0)}, *output, true, true);
    EXPECT_EQ(1u, log.Take().size());
    EXPECT_EQ(3, output->GetVertexCount());
    // The output was built with indices {2, 1, 0}; a 2 in front shows that its old index buffer is
    // still there.
    EXPECT_EQ(2u, output->GetIndex(0));
}
