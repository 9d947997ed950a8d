// Generated meshes: sizes of the built-in primitives, normals that agree with the recalculated
// ones (so front faces are clockwise seen from outside), the stadium's inner edge, and the
// generator rows with and without compression.
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "tools/databuild/ClassTypeTrees.h"
#include "tools/databuild/ContentGenerators.h"
#include "tools/databuild/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// Gives the mesh back through DestroyEngineObject, because CreateObjectFromClassId made it; the
// default deleter of unique_ptr would call delete on it.
struct GeneratedMeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyEngineObject(mesh); }
};
typedef std::unique_ptr<Mesh, GeneratedMeshDeleter> GeneratedMesh;

GeneratedMesh NewGeneratedMesh()
{
    // Registration has to come before CreateObjectFromClassId, which finds the class by its ID.
    RegisterClassesForDataBuild();
    return GeneratedMesh(static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault)));
}

struct PrimitiveCase
{
    const char* name;
    std::function<void(Mesh&)> build;
    // Half the size along each axis, as the AABB stores it: the capsule of height 2 expects 1
    // along y, so its height includes the round ends, and the flat plane of side 10 expects 5, 0,
    // 5.
    Vector3f extent;
};
} // namespace

TEST(MeshGeneratorsTest, PrimitivesHaveTheirSizeAndOutwardNormals)
{
    const PrimitiveCase cases[] = {
        {"box", [](Mesh& m) { BuildBoxMesh(m, 1.0f); }, Vector3f(0.5f, 0.5f, 0.5f)},
        {"sphere", [](Mesh& m) { BuildSphereMesh(m, 0.5f, 16, 24); }, Vector3f(0.5f, 0.5f, 0.5f)},
        {"capsule", [](Mesh& m) { BuildCapsuleMesh(m, 0.5f, 2.0f, 16, 24); }, Vector3f(0.5f, 1.0f, 0.5f)},
        {"cylinder", [](Mesh& m) { BuildCylinderMesh(m, 0.5f, 2.0f, 24); }, Vector3f(0.5f, 1.0f, 0.5f)},
        {"plane", [](Mesh& m) { BuildPlaneMesh(m, 10.0f, 10); }, Vector3f(5.0f, 0.0f, 5.0f)},
    };
    for (const PrimitiveCase& c : cases)
    {
        GeneratedMesh mesh = NewGeneratedMesh();
        c.build(*mesh);
        // An empty mesh would let the vertex loops below pass without testing a vertex.
        ASSERT_GT(mesh->GetIndexCount(), 0) << c.name;
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(0.0f, mesh->m_LocalAABB.m_Center[axis], 1e-5f) << c.name;
            EXPECT_NEAR(c.extent[axis], mesh->m_LocalAABB.m_Extent[axis], 1e-5f) << c.name;
        }
        EXPECT_EQ(mesh->m_Vertices.size(), mesh->m_Tangents.size());
        EXPECT_EQ(mesh->m_Vertices.size(), mesh->m_UV.size());
        // A copy, since RecalculateNormals overwrites m_Normals from the triangles' winding.
        const std::vector<Vector3f> generated = mesh->m_Normals;
        mesh->RecalculateNormals();
        // For unit normals 0.98 allows about 11 degrees between the two. A triangle wound the
        // wrong way turns its recalculated normal round and makes the product negative, so this
        // checks winding as well as direction.
        for (size_t i = 0; i < generated.size(); ++i)
            EXPECT_GT(Dot(generated[i], mesh->m_Normals[i]), 0.98f) << c.name << " vertex " << i;
        // Normals point away from the centre (the plane's up).
        for (size_t i = 0; i < generated.size(); ++i)
        {
            // The plane lies at y 0 with its normals along y, so the product below would be 0
            // whichever way they pointed. The std::string compares text; two char pointers would
            // compare addresses.
            if (std::string(c.name) != "plane")
            {
                EXPECT_GE(Dot(generated[i], mesh->m_Vertices[i]), 0.0f) << c.name << " vertex " << i;
            }
        }
    }
}

TEST(MeshGeneratorsTest, TheTrackFollowsItsStraightsAndHalfCircles)
{
    GeneratedMesh mesh = NewGeneratedMesh();
    TrackShape shape;
    shape.straight = 84.39f;
    shape.radius = 36.5f;
    shape.curveSegments = 48;
    shape.stand = true;
    std::string error;
    ASSERT_TRUE(BuildTrackMesh(*mesh, shape, error)) << error;
    EXPECT_EQ(3, mesh->GetSubMeshCount());
    // The first row of the surface grid is the inner edge, closed.
    const int columns = 2 * (shape.curveSegments + 1) + 1;
    // With 48 curve segments there are 99 columns: 49 points on each half circle, then the first
    // point again. Summing the 98 steps between them therefore takes in both straights and the
    // closing step.
    float length = 0.0f;
    for (int c = 1; c < columns; ++c)
        length += Magnitude(mesh->m_Vertices[c] - mesh->m_Vertices[c - 1]);
    const float expected = 2.0f * shape.straight + 2.0f * 3.14159265f * shape.radius;
    // The chords of the half circles are a little shorter than the arcs: about 0.04 of the
    // expected 398.1, well inside the 0.4 that the tolerance allows.
    EXPECT_NEAR(expected, length, expected * 0.001f);
    const std::vector<Vector3f> generated = mesh->m_Normals;
    mesh->RecalculateNormals();
    for (size_t i = 0; i < generated.size(); ++i)
        EXPECT_GT(Dot(generated[i], mesh->m_Normals[i]), 0.98f) << i;

    // Now ask for 803 columns and 100 lanes, too much for the limit of 65000 named in the error.
    // The failed call has to leave the vertices of the earlier track in place.
    shape.lanes = 100;
    shape.curveSegments = 400;
    const std::vector<Vector3f> before = mesh->m_Vertices;
    EXPECT_FALSE(BuildTrackMesh(*mesh, shape, error));
    EXPECT_NE(std::string::npos, error.find("65000"));
    EXPECT_EQ(before, mesh->m_Vertices);
}

TEST(MeshGeneratorsTest, GeneratorRowsGiveMeshFieldsPlainOrPacked)
{
    RegisterClassesForDataBuild();
    const ContentGenerator box = FindContentGenerator("Box");
    ASSERT_NE(nullptr, box);
    nlohmann::ordered_json fields;
    std::string error;
    ASSERT_TRUE(box(nlohmann::ordered_json::object(), fields, error)) << error;
    EXPECT_FALSE(fields.contains("m_Name"));
    // Four vertices for each of the six faces, so that a corner can carry a separate normal per
    // face.
    EXPECT_EQ(24u, fields["m_Vertices"].size());
    EXPECT_EQ(0u, fields["m_CompressedMesh"]["m_Vertices"]["m_NumItems"].get<uint32_t>());

    // The same `fields` goes in again, so the call also has to clear the plain arrays left by the
    // first one.
    ASSERT_TRUE(box({{"compression", 2}}, fields, error)) << error;
    EXPECT_EQ(2, fields["m_MeshCompression"].get<int>());
    EXPECT_TRUE(fields["m_Vertices"].empty());
    EXPECT_TRUE(fields["m_IndexBuffer"].empty());
    // 24 vertices of 3 components make 72 packed numbers.
    EXPECT_EQ(72u, fields["m_CompressedMesh"]["m_Vertices"]["m_NumItems"].get<uint32_t>());

    EXPECT_FALSE(box({{"compression", 4}}, fields, error));
    EXPECT_FALSE(box({{"sides", 4}}, fields, error));
    EXPECT_EQ("unknown argument \"sides\"", error);
    const ContentGenerator track = FindContentGenerator("Track");
    ASSERT_NE(nullptr, track);
    EXPECT_FALSE(track({{"lanes", 100}, {"curveSegments", 1000}}, fields, error));
}

TEST(MeshGeneratorsTest, TheSkinnedTubeLeansOnTheFourNearestBonesAlongItsAxis)
{
    GeneratedMesh mesh = NewGeneratedMesh();
    BuildSkinnedTubeMesh(*mesh, 0.5f, 4.0f, 9, 6, 5); // bones at y 0, 1, 2, 3, 4
    ASSERT_EQ(54, mesh->GetVertexCount());
    ASSERT_EQ(54u, mesh->m_Skin.size());
    ASSERT_EQ(5u, mesh->m_BindPose.size());
    // Element 13 is the y translation of a column-major matrix. A bind pose undoes the bone's own
    // placement, so bone 3 at y 3 gives -3.
    EXPECT_EQ(-3.0f, mesh->m_BindPose[3].m_Data[13]);
    EXPECT_NEAR(2.0f, mesh->m_LocalAABB.m_Center.y, 1e-5f);
    EXPECT_NEAR(2.0f, mesh->m_LocalAABB.m_Extent.y, 1e-5f);
    for (int v = 0; v < mesh->GetVertexCount(); ++v)
    {
        const BoneInfluence& influence = mesh->m_Skin[v];
        const float sum = influence.weight[0] + influence.weight[1] + influence.weight[2] + influence.weight[3];
        EXPECT_NEAR(1.0f, sum, 1e-6f) << v;
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(influence.weight[i], influence.weight[i + 1]) << v;
        // The strongest bone is the nearest one.
        EXPECT_NEAR(mesh->m_Vertices[v].y, static_cast<float>(influence.boneIndex[0]), 0.5f + 1e-5f) << v;
    }
    // Ring 4 sits on bone 2: bones 1 and 3 share the rest, 4 none.
    const BoneInfluence& middle = mesh->m_Skin[4 * 6];
    EXPECT_EQ(2, middle.boneIndex[0]);
    EXPECT_FLOAT_EQ(0.5f, middle.weight[0]);
    // weight[2] needs no line here: the sum of 1 checked above leaves it 0.25.
    EXPECT_FLOAT_EQ(0.25f, middle.weight[1]);
    EXPECT_EQ(0.0f, middle.weight[3]);
    const std::vector<Vector3f> generated = mesh->m_Normals;
    mesh->RecalculateNormals();
    for (size_t i = 0; i < generated.size(); ++i)
        EXPECT_GT(Dot(generated[i], mesh->m_Normals[i]), 0.98f) << i;

    const ContentGenerator tube = FindContentGenerator("SkinnedTube");
    ASSERT_NE(nullptr, tube);
    nlohmann::ordered_json fields;
    std::string error;
    ASSERT_TRUE(tube({{"rings", 100}, {"sides", 30}, {"bones", 30}}, fields, error)) << error;
    EXPECT_EQ(3000u, fields["m_Vertices"].size());
    EXPECT_EQ(3000u, fields["m_Skin"].size());
    // 1000 rings of 100 sides would need 100000 vertices, against 3000 for the call above.
    EXPECT_FALSE(tube({{"rings", 1000}, {"sides", 100}}, fields, error));
    EXPECT_NE(std::string::npos, error.find("65000"));
}
