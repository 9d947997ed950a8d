// The skinning dispatch and its generic loops: one template instance per combination of bones
// per vertex (1, 2, 4), channels (position; normals; normals and tangents), layout (fixed: normal
// at 12, eight copied bytes at 24; or the info's offsets) and bounds, so the inner loops have no
// per-vertex branches.
#include "Runtime/Filters/Deformation/Skinning.h"

#include "Runtime/Filters/Mesh/Mesh.h"

#include <cstring>
#include <memory>

namespace
{
// Copying through memcpy lets the vertex data be read at any byte offset, without alignment or
// aliasing assumptions.
inline Vector3f LoadVector3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void StoreVector3(uint8_t* p, const Vector3f& v)
{
    std::memcpy(p, &v, sizeof(v));
}

template <int Bones> struct SkinInfluence;

template <> struct SkinInfluence<1>
{
    using Record = int;
    // With a single bone the skin matrix is returned directly and the scratch matrix stays unused,
    // which saves copying 16 floats per vertex.
    static const Matrix4x4f& Blend(const Matrix4x4f* skin, const Record& r, Matrix4x4f&) { return skin[r]; }
};

template <> struct SkinInfluence<2>
{
    using Record = BoneInfluence2;
    // Blends whole matrices element by element, so a vertex is transformed once whatever its bone
    // count. With weights 0.25 and 0.75 and elements 0 and 4, the result is 3. Weights are used as
    // given, without normalizing.
    static const Matrix4x4f& Blend(const Matrix4x4f* skin, const Record& r, Matrix4x4f& out)
    {
        const float* a = skin[r.boneIndex[0]].m_Data;
        const float* b = skin[r.boneIndex[1]].m_Data;
        for (int e = 0; e < 16; ++e)
            out.m_Data[e] = r.weight[0] * a[e] + r.weight[1] * b[e];
        return out;
    }
};

template <> struct SkinInfluence<4>
{
    using Record = BoneInfluence;
    static const Matrix4x4f& Blend(const Matrix4x4f* skin, const Record& r, Matrix4x4f& out)
    {
        const float* a = skin[r.boneIndex[0]].m_Data;
        const float* b = skin[r.boneIndex[1]].m_Data;
        const float* c = skin[r.boneIndex[2]].m_Data;
        const float* d = skin[r.boneIndex[3]].m_Data;
        for (int e = 0; e < 16; ++e)
            out.m_Data[e] = r.weight[0] * a[e] + r.weight[1] * b[e] + r.weight[2] * c[e] + r.weight[3] * d[e];
        return out;
    }
};

enum SkinChannels
{
    kSkinPositions = 0,
    kSkinNormals = 1,
    kSkinNormalsTangents = 2
};

// Skins one vertex per step from the source layout to the same offsets in the output. The tests on
// template parameters are constant in each instance. Transformed normals and tangents keep
// whatever length the blended matrix gives them.
template <int Bones, int Channels, bool Fixed, bool Bounds>
void SkinLoop(const SkinMeshInfo& info, MinMaxAABB& box)
{
    using Influence = SkinInfluence<Bones>;
    const auto* influence = static_cast<const typename Influence::Record*>(info.influences);
    const uint8_t* src = static_cast<const uint8_t*>(info.inVertices);
    uint8_t* dst = static_cast<uint8_t*>(info.outVertices);
    const int normalOffset = Fixed ? 12 : info.normalOffset;
    const int copyOffset = Fixed ? 24 : info.copyOffset;
    const int copySize = Fixed ? 8 : info.copySize;
    const int tangentOffset = info.tangentOffset;
    Matrix4x4f blended;
    for (int v = 0; v < info.vertexCount; ++v)
    {
        const Matrix4x4f& m = Influence::Blend(info.skinMatrices, influence[v], blended);
        const Vector3f position = m.MultiplyPoint3(LoadVector3(src));
        StoreVector3(dst, position);
        if (Bounds)
            box.Encapsulate(position);
        if (Channels != kSkinPositions)
            StoreVector3(dst + normalOffset, m.MultiplyVector3(LoadVector3(src + normalOffset)));
        // Whole four-byte words are copied, so a size of 10 would copy 8. A size of 0, as in the
        // positions-only case, copies nothing.
        std::memcpy(dst + copyOffset, src + copyOffset, static_cast<size_t>(copySize / 4 * 4));
        if (Channels == kSkinNormalsTangents)
        {
            // Only the first three tangent components are transformed; the fourth is carried over
            // unchanged.
            StoreVector3(dst + tangentOffset, m.MultiplyVector3(LoadVector3(src + tangentOffset)));
            std::memcpy(dst + tangentOffset + 12, src + tangentOffset + 12, 4);
        }
        src += info.inStride;
        dst += info.outStride;
    }
}

// The vector routines take no box, so they are tried only when no bounds are wanted. If none fits,
// the generic loop does the same work.
template <int Bones, int Channels, bool Fixed, bool Bounds> void SkinEntry(const SkinMeshInfo& info, MinMaxAABB& box)
{
    if (!Bounds && TrySkinVerticesVector(info, Fixed ? 2 : info.copySize / 4))
        return;
    SkinLoop<Bones, Channels, Fixed, Bounds>(info, box);
}

using SkinLoopFunction = void (*)(const SkinMeshInfo&, MinMaxAABB&);

// Rows: positions; normals fixed; normals general; tangents fixed; tangents general.
template <bool Bounds, int Bones> constexpr SkinLoopFunction kSkinRow[5] = {
    SkinEntry<Bones, kSkinPositions, false, Bounds>,       SkinEntry<Bones, kSkinNormals, true, Bounds>,
    SkinEntry<Bones, kSkinNormals, false, Bounds>,         SkinEntry<Bones, kSkinNormalsTangents, true, Bounds>,
    SkinEntry<Bones, kSkinNormalsTangents, false, Bounds>,
};

template <bool Bounds> SkinLoopFunction FindSkinLoop(int bones, int row)
{
    switch (bones)
    {
    case 1: return kSkinRow<Bounds, 1>[row];
    case 2: return kSkinRow<Bounds, 2>[row];
    case 4: return kSkinRow<Bounds, 4>[row];
    default: return nullptr;
    }
}

template <int Bones, int Channels> void SkinLoopGeneral(const SkinMeshInfo& info, MinMaxAABB& box)
{
    SkinLoop<Bones, Channels, false, false>(info, box);
}

// Yields the column in kSkinRow, so both must keep the same order. Normals and tangents with the
// copied block at 24 and 8 bytes long give 3; any other block gives 4. Without normals the row is
// 0, whatever the tangent flag says.
int SkinRow(const SkinMeshInfo& info)
{
    if (!info.hasNormals)
        return 0;
    const bool fixed = info.copyOffset == 24 && info.copySize == 8;
    return (info.hasTangents ? 3 : 1) + (fixed ? 0 : 1);
}
} // namespace

// Uses the info's own offsets throughout and never fills the box. A bone count other than 1, 2 or
// 4 leaves the output untouched.
void SkinVerticesGeneric(const SkinMeshInfo& info, MinMaxAABB& box)
{
    const int channels = !info.hasNormals ? kSkinPositions : info.hasTangents ? kSkinNormalsTangents : kSkinNormals;
    static constexpr SkinLoopFunction kLoops[3][3] = {
        {SkinLoopGeneral<1, kSkinPositions>, SkinLoopGeneral<1, kSkinNormals>, SkinLoopGeneral<1, kSkinNormalsTangents>},
        {SkinLoopGeneral<2, kSkinPositions>, SkinLoopGeneral<2, kSkinNormals>, SkinLoopGeneral<2, kSkinNormalsTangents>},
        {SkinLoopGeneral<4, kSkinPositions>, SkinLoopGeneral<4, kSkinNormals>, SkinLoopGeneral<4, kSkinNormalsTangents>},
    };
    const int boneRow = info.bonesPerVertex == 1 ? 0 : info.bonesPerVertex == 2 ? 1 : info.bonesPerVertex == 4 ? 2 : -1;
    if (boneRow >= 0)
        kLoops[boneRow][channels](info, box);
}

// Returns true only if the vertices are done, so false tells the caller to run its own loop. Both
// strides and all offsets must match the packed layout exactly. With normals, tangents and two
// copied words the stride is 24 + 8 + 16 = 48 and the tangent sits at 32.
bool TrySkinVerticesVector(const SkinMeshInfo& info, int copiedWords)
{
    const bool tangents = info.hasNormals && info.hasTangents;
    SkinVerticesFunction routine = FindSkinVerticesFunction(info.bonesPerVertex, info.hasNormals, tangents, copiedWords);
    if (routine == nullptr)
        return false;
    // Only the packed layout: position, normal, the copied words, tangent, nothing between.
    const int afterPosition = info.hasNormals ? 24 : 12;
    const int stride = afterPosition + 4 * copiedWords + (tangents ? 16 : 0);
    if (info.inStride != stride || info.outStride != stride || info.copyOffset != afterPosition ||
        info.copySize != 4 * copiedWords || (info.hasNormals && info.normalOffset != 12) ||
        (tangents && info.tangentOffset != afterPosition + 4 * copiedWords))
        return false;
    // An empty mesh still counts as handled, without a call to the routine.
    if (info.vertexCount > 0)
    {
        const uint8_t* source = static_cast<const uint8_t*>(info.inVertices);
        routine(info.skinMatrices, source, source + static_cast<size_t>(info.vertexCount) * stride, info.influences,
                info.outVertices);
    }
    return true;
}

// Takes info by value, so skinMatrices can point to a local array without the caller ever holding
// that pointer. The caller's bounds are still reached through info.bounds.
void DeformSkinnedMesh(SkinMeshInfo info)
{
    SkinLoopFunction loop = info.bounds != nullptr ? FindSkinLoop<true>(info.bonesPerVertex, SkinRow(info))
                                                   : FindSkinLoop<false>(info.bonesPerVertex, SkinRow(info));
    if (loop == nullptr || info.boneCount <= 0)
        return;
    std::unique_ptr<Matrix4x4f[]> skin(new Matrix4x4f[static_cast<size_t>(info.boneCount)]);
    // Root, bone and bind pose matrices are combined once per bone here, so the vertex loops need
    // one matrix per influence. The bone and bind pose arrays must both hold boneCount entries,
    // which PrepareSkin checks beforehand.
    MultiplyMatrixArrayWithBase4x4_NEON(&info.rootMatrix, info.boneWorldMatrices, info.bindPoses, skin.get(),
                                        info.boneCount);
    info.skinMatrices = skin.get();
    MinMaxAABB box;
    box.Init();
    loop(info, box);
    // The box was grown from transformed positions, so the bounds are in the space rootMatrix maps
    // to.
    if (info.bounds != nullptr)
        *info.bounds = AABB(box);
}
