/*
 * Exercises CPU skinning on small meshes, both through DeformSkinnedMesh and through the vector
 * and generic loops called directly. DeformVertices48 runs fixed 48-byte vertices whose results
 * can be worked out by hand, while SkinFixture builds random meshes whose whole output buffers are
 * compared byte by byte. SkinLayout supplies the offsets and stride that the fixture and its info
 * record must agree on. The direct loop calls need skin matrices filled beforehand, which the
 * fixture does in its constructor; DeformSkinnedMesh fills its own.
 */
#include "Runtime/Filters/Deformation/Skinning.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A packed vertex layout: position, normal (optional), copied words, tangent (optional).
struct SkinLayout
{
    bool normals;
    int copiedWords;
    bool tangents;

    int NormalOffset() const { return 12; }
    int CopyOffset() const { return normals ? 24 : 12; }
    // With normals and two copied words the copy starts at 24, the tangent at 32 and the stride is
    // 48; without tangents the same layout ends at 32.
    int TangentOffset() const { return CopyOffset() + 4 * copiedWords; }
    int Stride() const { return TangentOffset() + (tangents ? 16 : 0); }
};

struct SkinFixture
{
    // Info hands out raw pointers into these vectors, so the fixture has to outlive an info made
    // from it and the vectors must not be resized meanwhile.
    std::vector<Matrix4x4f> world;
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint8_t> source;
    std::vector<uint8_t> destination;
    std::vector<int> oneBone;
    std::vector<BoneInfluence2> twoBones;
    std::vector<BoneInfluence> fourBones;
    std::vector<Matrix4x4f> skin;

    // Random vertices and influences; every bone a random affine matrix.
    SkinFixture(const SkinLayout& layout, int vertexCount, int boneCount, uint32_t seed)
    {
        Rand rand(seed);
        auto value = [&rand] { return RangedRandomFloat(rand, -3.0f, 3.0f); };
        for (int b = 0; b < boneCount; ++b)
        {
            Matrix4x4f m;
            // The loop below fills only the upper three rows, so the identity's bottom row 0 0 0 1
            // stays and the matrix is affine.
            m.SetIdentity();
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    m.Get(row, column) = value();
            world.push_back(m);
            Matrix4x4f pose;
            pose.SetIdentity();
            pose.Get(0, 3) = value();
            bindPoses.push_back(pose);
        }
        source.resize(static_cast<size_t>(vertexCount * layout.Stride()));
        // The stride is a multiple of four, so whole floats cover the buffer, copied words
        // included; memcpy writes them because the storage is bytes.
        for (size_t i = 0; i < source.size() / 4; ++i)
        {
            const float f = value();
            std::memcpy(&source[i * 4], &f, 4);
        }
        destination.assign(source.size(), 0xCD);
        for (int v = 0; v < vertexCount; ++v)
        {
            const int b0 = RangedRandomInt(rand, 0, boneCount), b1 = RangedRandomInt(rand, 0, boneCount);
            oneBone.push_back(b0);
            const float w = rand.GetFloat();
            twoBones.push_back(BoneInfluence2{{w, 1.0f - w}, {b0, b1}});
            BoneInfluence four;
            for (int k = 0; k < 4; ++k)
            {
                four.weight[k] = rand.GetFloat() * 0.25f;
                four.boneIndex[k] = RangedRandomInt(rand, 0, boneCount);
            }
            fourBones.push_back(four);
        }
        skin.resize(static_cast<size_t>(boneCount));
        // These matrices leave out the root, which matches the identity root that Info sets; a
        // test that changes the root must go through DeformSkinnedMesh to have it applied.
        MultiplyMatrixArray4x4_NEON(world.data(), bindPoses.data(), skin.data(), boneCount);
    }

    SkinMeshInfo Info(const SkinLayout& layout, int bones)
    {
        SkinMeshInfo info = {};
        info.rootMatrix.SetIdentity();
        info.boneWorldMatrices = world.data();
        info.bindPoses = bindPoses.data();
        info.bonesPerVertex = bones;
        info.influences = bones == 1   ? static_cast<const void*>(oneBone.data())
                          : bones == 2 ? static_cast<const void*>(twoBones.data())
                                       : static_cast<const void*>(fourBones.data());
        info.boneCount = static_cast<int>(world.size());
        info.inVertices = source.data();
        info.outVertices = destination.data();
        info.inStride = info.outStride = layout.Stride();
        info.normalOffset = layout.NormalOffset();
        info.copyOffset = layout.CopyOffset();
        info.copySize = 4 * layout.copiedWords;
        info.tangentOffset = layout.TangentOffset();
        info.hasNormals = layout.normals;
        info.hasTangents = layout.tangents;
        // The count is recovered from the buffer size, so layout must be the one the fixture was
        // built with: 1776 bytes at a stride of 48 give 37 vertices.
        info.vertexCount = static_cast<int>(source.size()) / layout.Stride();
        info.skinMatrices = skin.data();
        return info;
    }
};

// One vertex of position, normal, uv and tangent (48 bytes) at the origin.
struct SkinVertex48
{
    // The members lie at bytes 0, 12, 24 and 32 without padding, and DeformVertices48 states the
    // same offsets as literals, so a change here has to be made there too.
    Vector3f position;
    Vector3f normal;
    float uv[2];
    float tangent[4];
};

// Only the fourth column differs from identity, so points move while normals and tangents, which
// skip that column, keep their values.
Matrix4x4f TranslationMatrix(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    m.Get(2, 3) = z;
    return m;
}

// DeformSkinnedMesh over packed 48-byte vertices with identity bind poses and root.
std::vector<SkinVertex48> DeformVertices48(const std::vector<SkinVertex48>& in, const std::vector<Matrix4x4f>& bones,
                                           int bonesPerVertex, const void* influences, AABB* bounds)
{
    std::vector<SkinVertex48> out(in.size());
    std::memset(static_cast<void*>(out.data()), 0, out.size() * sizeof(SkinVertex48));
    std::vector<Matrix4x4f> poses(bones.size());
    for (Matrix4x4f& p : poses)
        p.SetIdentity();
    SkinMeshInfo info = {};
    info.rootMatrix.SetIdentity();
    info.boneWorldMatrices = bones.data();
    info.bindPoses = poses.data();
    info.bonesPerVertex = bonesPerVertex;
    info.influences = influences;
    info.boneCount = static_cast<int>(bones.size());
    info.inVertices = in.data();
    info.outVertices = out.data();
    info.inStride = info.outStride = sizeof(SkinVertex48);
    info.normalOffset = 12;
    info.copyOffset = 24;
    info.copySize = 8;
    info.tangentOffset = 32;
    info.hasNormals = info.hasTangents = true;
    // A null bounds lets the vector routine be tried first, while a non-null one selects a plain
    // loop, so the caller steers the path with this argument.
    info.bounds = bounds;
    info.vertexCount = static_cast<int>(in.size());
    DeformSkinnedMesh(info);
    return out;
}
} // namespace

TEST(SkinningTest, OneBoneTranslationMovesPositionsAndKeepsNormalsAndTangentW)
{
    std::vector<SkinVertex48> in = {{{1, 1, 1}, {0, 1, 0}, {0.5f, 0.25f}, {1, 0, 0, -1}},
                                    {{-2, 0, 4}, {1, 0, 0}, {1, 0}, {0, 0, 1, 1}}};
    const std::vector<int> bone = {0, 0, 0};
    // One bone with tangents has no vector routine, so both rounds run plain loops, once without
    // and once with bounds.
    for (bool withBounds : {false, true})
    {
        AABB bounds;
        const auto out = DeformVertices48(in, {TranslationMatrix(1, 2, 3)}, 1, bone.data(), withBounds ? &bounds : nullptr);
        for (size_t v = 0; v < in.size(); ++v)
        {
            EXPECT_EQ(in[v].position + Vector3f(1, 2, 3), out[v].position);
            EXPECT_EQ(in[v].normal, out[v].normal);
            EXPECT_EQ(0, std::memcmp(in[v].uv, out[v].uv, 8));
            EXPECT_EQ(0, std::memcmp(in[v].tangent, out[v].tangent, 16));
        }
        // The positions become (2, 3, 4) and (-1, 2, 7), so the box runs from (-1, 2, 4) to (2, 3,
        // 7).
        if (withBounds)
        {
            // Exactly the extremes of the skinned positions.
            EXPECT_EQ(Vector3f(0.5f, 2.5f, 5.5f), bounds.m_Center);
            EXPECT_EQ(Vector3f(1.5f, 0.5f, 1.5f), bounds.m_Extent);
        }
    }
}

TEST(SkinningTest, TwoAndFourBoneWeightsBlendTheBoneMatrices)
{
    const std::vector<SkinVertex48> in = {{{0, 0, 0}, {0, 0, 1}, {0, 0}, {1, 0, 0, 1}}};
    // A quarter of the 4 along x plus three quarters of the 4 along y gives (1, 3, 0) for a vertex
    // at the origin; these weights are exact in binary, so equality holds.
    const std::vector<Matrix4x4f> bones = {TranslationMatrix(4, 0, 0), TranslationMatrix(0, 4, 0)};
    const BoneInfluence2 two[2] = {{{0.25f, 0.75f}, {0, 1}}, {}};
    EXPECT_EQ(Vector3f(1, 3, 0), DeformVertices48(in, bones, 2, two, nullptr)[0].position);
    const BoneInfluence four = {{0.25f, 0.75f, 0, 0}, {0, 1, 0, 0}};
    AABB bounds;
    EXPECT_EQ(Vector3f(1, 3, 0), DeformVertices48(in, bones, 4, &four, &bounds)[0].position);
    EXPECT_EQ(Vector3f(1, 3, 0), bounds.m_Center);
}

TEST(SkinningTest, SkinMatrixIsRootTimesWorldTimesBindPose)
{
    SkinLayout layout{false, 2, false};
    SkinFixture fixture(layout, 3, 2, 7);
    SkinMeshInfo info = fixture.Info(layout, 1);
    // The root differs from the identity assumed by fixture.skin, so using the fixture's matrices
    // unchanged would give a z that is off by 5.
    info.rootMatrix = TranslationMatrix(0, 0, 5);
    std::vector<uint8_t> expected = fixture.source;
    for (int v = 0; v < 3; ++v)
    {
        Matrix4x4f product, skin;
        // World times bind pose is formed first and the root applied after; grouping the products
        // otherwise can change the last bits, and the buffers are compared byte for byte.
        MultiplyMatrices4x4(&product, fixture.world[fixture.oneBone[v]], fixture.bindPoses[fixture.oneBone[v]]);
        MultiplyMatrices4x4(&skin, info.rootMatrix, product);
        Vector3f p;
        std::memcpy(&p, &fixture.source[v * 20], 12);
        p = skin.MultiplyPoint3(p);
        std::memcpy(&expected[v * 20], &p, 12);
    }
    DeformSkinnedMesh(info);
    EXPECT_EQ(expected, fixture.destination);
}

// Every vector routine against the generic loop of its layout, byte for byte, through the
// dispatch's choice and directly.
TEST(SkinningTest, VectorRoutinesEqualGenericLoopsBitForBit)
{
    int routines = 0;
    for (int bones : {1, 2, 4})
        for (int channels = 0; channels < 3; ++channels)
            for (int words : {2, 4})
            {
                const SkinLayout layout{channels > 0, words, channels == 2};
                if (FindSkinVerticesFunction(bones, layout.normals, layout.tangents, words) == nullptr)
                    continue;
                ++routines;
                SCOPED_TRACE(testing::Message() << bones << " bones, channels " << channels << ", words " << words);
                // Both fixtures use the same seed, so they start from the same vertices,
                // influences and matrices; counting first gives each combination its own seed,
                // from 12 to 27.
                SkinFixture vector(layout, 37, 5, 11u + routines);
                SkinFixture generic(layout, 37, 5, 11u + routines);
                ASSERT_TRUE(TrySkinVerticesVector(vector.Info(layout, bones), words));
                MinMaxAABB box;
                SkinVerticesGeneric(generic.Info(layout, bones), box);
                // Without SSE2 the vector routines forward to the generic loop, and this compares
                // that loop with itself.
                EXPECT_EQ(generic.destination, vector.destination);
            }
    // Three bone counts, three channel sets and two word counts make 18 combinations, less the two
    // one-bone layouts with tangents; the total catches a table entry lost to null.
    EXPECT_EQ(16, routines);
}

TEST(SkinningTest, OnlyPackedLayoutsTakeAVectorRoutine)
{
    struct Case
    {
        int stride, copyOffset, copySize, tangentOffset, bones;
        bool normals, tangents, vector;
    };
    // An accepted row has 8 or 16 copied bytes and a stride ending right after its last channel,
    // as in 24 + 8 + 16 = 48 for the first.
    const Case cases[] = {
        {48, 24, 8, 32, 4, true, true, true},    // position, normal, uv0, tangent
        {52, 24, 12, 36, 4, true, true, false},  // with a colour: three copied words
        {48, 24, 8, 32, 1, true, true, false},   // one bone with tangents
        {32, 24, 8, 32, 2, true, false, true},   // position, normal, uv0
        {40, 24, 16, 40, 2, true, false, true},  // both uv sets
        {28, 24, 4, 28, 2, true, false, false},  // colour only
        {24, 24, 0, 24, 2, true, false, false},  // nothing copied
        {36, 12, 8, 20, 4, false, true, false},  // tangent without normal
        {20, 12, 8, 20, 4, false, false, true},  // position, uv0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stride " << c.stride << " bones " << c.bones);
        std::vector<uint8_t> in(static_cast<size_t>(c.stride) * 2, 0), out(in.size(), 0xAB);
        const Matrix4x4f skin = TranslationMatrix(1, 0, 0);
        // Two-bone records are half this size, so vertex 1 reads the index half of the first
        // record: zero weights and bone 0, still within the single matrix.
        const BoneInfluence influence[2] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}};
        SkinMeshInfo info = {};
        info.bonesPerVertex = c.bones;
        info.influences = influence; // large enough for every record size
        info.inVertices = in.data();
        info.outVertices = out.data();
        info.inStride = info.outStride = c.stride;
        info.normalOffset = 12;
        info.copyOffset = c.copyOffset;
        info.copySize = c.copySize;
        info.tangentOffset = c.tangentOffset;
        info.hasNormals = c.normals;
        info.hasTangents = c.tangents;
        info.vertexCount = 2;
        info.skinMatrices = const_cast<Matrix4x4f*>(&skin);
        EXPECT_EQ(c.vector, TrySkinVerticesVector(info, c.copySize / 4));
        // Refused layouts are left untouched.
        if (!c.vector)
        {
            // A written position would have x = 1, whose bytes include no 0xAB, so the first byte
            // is enough to tell.
            EXPECT_EQ(0xAB, out[0]);
        }
    }
}

TEST(SkinningTest, UnsupportedBonesPerVertexWritesNothing)
{
    std::vector<SkinVertex48> in(2, SkinVertex48{{1, 2, 3}, {0, 1, 0}, {0, 0}, {1, 0, 0, 1}});
    const BoneInfluence four[2] = {};
    AABB bounds(Vector3f(7, 7, 7), Vector3f(1, 1, 1));
    const auto out = DeformVertices48(in, {TranslationMatrix(1, 0, 0)}, 3, four, &bounds);
    EXPECT_EQ(Vector3f(0, 0, 0), out[0].position);
    EXPECT_EQ(Vector3f(7, 7, 7), bounds.m_Center);
}

TEST(SkinningTest, MatrixRoutinesMultiplyColumnMajor)
{
    const Matrix4x4f a = TranslationMatrix(1, 2, 3);
    Matrix4x4f b;
    b.SetIdentity();
    b.Get(0, 0) = 2.0f;
    Matrix4x4f ab, expected, base = TranslationMatrix(0, 0, 1), withBase;
    MultiplyMatrices4x4_NEON(&a, &b, &ab);
    MultiplyMatrices4x4(&expected, a, b);
    EXPECT_EQ(0, std::memcmp(&expected, &ab, sizeof(ab)));
    // The point is scaled first to (2, 0, 0), moved by a to (3, 2, 3) and by the base to (3, 2,
    // 4); swapping a and b would give x = 4.
    MultiplyMatrixArrayWithBase4x4_NEON(&base, &a, &b, &withBase, 1);
    EXPECT_EQ(Vector3f(3, 2, 4), withBase.MultiplyPoint3(Vector3f(1, 0, 0)));
    Matrix4x4f transposed, copy;
    TransposeMatrix4x4_NEON(&a, &transposed);
    EXPECT_EQ(1.0f, transposed.Get(3, 0));
    CopyMatrix_NEON(a.m_Data, copy.m_Data);
    EXPECT_EQ(0, std::memcmp(&a, &copy, sizeof(a)));
}
