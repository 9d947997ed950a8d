// The packed-layout vector skin routines and the 4x4 matrix routines, in SSE2 where the compiler
// offers it and plain loops elsewhere. Each lane sums in the order of the generic loops (column
// by column, left to right) and nothing is fused, so both give the same bits. Loads and stores
// are unaligned: mapped device buffers promise no alignment.
#include "Runtime/Filters/Deformation/Skinning.h"

#include "Runtime/Filters/Mesh/Mesh.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
#if defined(__SSE2__)
// One column per register, so each lane is a row and a matrix-vector product needs no horizontal
// adds.
struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns LoadColumns(const Matrix4x4f& m)
{
    return {_mm_loadu_ps(m.m_Data), _mm_loadu_ps(m.m_Data + 4), _mm_loadu_ps(m.m_Data + 8),
            _mm_loadu_ps(m.m_Data + 12)};
}

inline Columns WeighColumns(const Matrix4x4f& m, float weight)
{
    const __m128 w = _mm_set1_ps(weight);
    const Columns c = LoadColumns(m);
    return {_mm_mul_ps(c.c0, w), _mm_mul_ps(c.c1, w), _mm_mul_ps(c.c2, w), _mm_mul_ps(c.c3, w)};
}

inline void AddColumns(Columns& sum, const Columns& more)
{
    sum.c0 = _mm_add_ps(sum.c0, more.c0);
    sum.c1 = _mm_add_ps(sum.c1, more.c1);
    sum.c2 = _mm_add_ps(sum.c2, more.c2);
    sum.c3 = _mm_add_ps(sum.c3, more.c3);
}

template <int Bones> Columns BlendColumns(const Matrix4x4f* skin, const void* record);

template <> inline Columns BlendColumns<1>(const Matrix4x4f* skin, const void* record)
{
    // The record is copied out because its address need not be aligned for an int; the index is
    // used unchecked and must lie within the skin matrices.
    int bone;
    std::memcpy(&bone, record, sizeof(bone));
    return LoadColumns(skin[bone]);
}

template <> inline Columns BlendColumns<2>(const Matrix4x4f* skin, const void* record)
{
    BoneInfluence2 r;
    std::memcpy(&r, record, sizeof(r));
    // The first product starts the sum itself, since adding it to zero would turn a negative zero
    // into a positive one. Weights are used as given, without bringing their sum to one.
    Columns m = WeighColumns(skin[r.boneIndex[0]], r.weight[0]);
    AddColumns(m, WeighColumns(skin[r.boneIndex[1]], r.weight[1]));
    return m;
}

template <> inline Columns BlendColumns<4>(const Matrix4x4f* skin, const void* record)
{
    BoneInfluence r;
    std::memcpy(&r, record, sizeof(r));
    Columns m = WeighColumns(skin[r.boneIndex[0]], r.weight[0]);
    // Bones are added strictly in record order, since another grouping may round differently from
    // the generic loop. A bone of zero weight is still loaded and multiplied, so its index has to
    // be valid as well.
    for (int k = 1; k < 4; ++k)
        AddColumns(m, WeighColumns(skin[r.boneIndex[k]], r.weight[k]));
    return m;
}

// Gives c0·x + c1·y + c2·z without the translation; a point adds c3 afterwards, which makes it the
// last term of the sum as the bit-for-bit rule requires. Lane 3 is computed too but dropped by
// Store3.
inline __m128 TransformDirection(const Columns& m, const float* v)
{
    __m128 r = _mm_mul_ps(m.c0, _mm_set1_ps(v[0]));
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, _mm_set1_ps(v[1])));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

// Goes through a temporary because a full register store at a position would also write bytes 12
// to 15, which belong to the next channel.
inline void Store3(uint8_t* dst, __m128 v)
{
    float lanes[4];
    _mm_storeu_ps(lanes, v);
    std::memcpy(dst, lanes, 12);
}

// Walks vertices and influence records in step, blending one matrix per vertex and applying it to
// each channel present. Offsets and flags are compile-time constants, so each instantiation serves
// exactly one layout and the caller must pick the matching one.
template <int Bones, bool Normals, bool Tangents, int CopyWords>
void SkinPacked(const Matrix4x4f* skin, const void* source, const void* sourceEnd, const void* influences,
                void* destination)
{
    // These sizes must equal the records that BlendColumns copies: an int, two weights with two
    // indices, or four of each.
    constexpr int kInfluenceSize = Bones == 1 ? 4 : Bones == 2 ? 16 : 32;
    constexpr int kCopyOffset = Normals ? 24 : 12;
    constexpr int kTangentOffset = kCopyOffset + 4 * CopyWords;
    constexpr int kStride = kTangentOffset + (Tangents ? 16 : 0);
    const uint8_t* src = static_cast<const uint8_t*>(source);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    uint8_t* dst = static_cast<uint8_t*>(destination);
    // An empty range writes nothing. The end must lie a whole number of strides past the source,
    // since a remainder would still be treated as a full vertex.
    for (; src < end; src += kStride, dst += kStride, influence += kInfluenceSize)
    {
        const Columns m = BlendColumns<Bones>(skin, influence);
        float in[3];
        std::memcpy(in, src, 12);
        Store3(dst, _mm_add_ps(TransformDirection(m, in), m.c3));
        // Normals take the same blended matrix and are not renormalised, so a scaling bone changes
        // their length.
        if (Normals)
        {
            std::memcpy(in, src + 12, 12);
            Store3(dst + 12, TransformDirection(m, in));
        }
        std::memcpy(dst + kCopyOffset, src + kCopyOffset, 4 * CopyWords);
        if (Tangents)
        {
            std::memcpy(in, src + kTangentOffset, 12);
            Store3(dst + kTangentOffset, TransformDirection(m, in));
            // The tangent's fourth float is no direction component and passes through unchanged.
            std::memcpy(dst + kTangentOffset + 12, src + kTangentOffset + 12, 4);
        }
    }
}
#else
// Rebuilds an info record from the fixed layout and runs the generic loop, so builds without SSE2
// keep the same entry points and results.
template <int Bones, bool Normals, bool Tangents, int CopyWords>
void SkinPacked(const Matrix4x4f* skin, const void* source, const void* sourceEnd, const void* influences,
                void* destination)
{
    constexpr int kCopyOffset = Normals ? 24 : 12;
    constexpr int kStride = kCopyOffset + 4 * CopyWords + (Tangents ? 16 : 0);
    SkinMeshInfo info = {};
    info.skinMatrices = const_cast<Matrix4x4f*>(skin);
    info.bonesPerVertex = Bones;
    info.influences = influences;
    info.inVertices = source;
    info.outVertices = destination;
    info.inStride = info.outStride = kStride;
    info.normalOffset = 12;
    info.copyOffset = kCopyOffset;
    info.copySize = 4 * CopyWords;
    info.tangentOffset = kCopyOffset + 4 * CopyWords;
    info.hasNormals = Normals;
    info.hasTangents = Tangents;
    // The routines receive an end pointer while the generic loop counts vertices: 96 bytes at a
    // stride of 48 give 2.
    info.vertexCount = static_cast<int>((static_cast<const uint8_t*>(sourceEnd) - static_cast<const uint8_t*>(source)) /
                                        kStride);
    MinMaxAABB unused;
    SkinVerticesGeneric(info, unused);
}
#endif
} // namespace

// Each use defines one function of the header as a SkinPacked instantiation; the arguments given
// must match the name's suffixes and its slot in kRoutines.
#define ORVIK_SKIN_ROUTINE(name, bones, normals, tangents, words)                                                      \
    void name(const Matrix4x4f* skin, const void* source, const void* end, const void* influences, void* destination) \
    {                                                                                                                  \
        SkinPacked<bones, normals, tangents, words>(skin, source, end, influences, destination);                      \
    }

ORVIK_SKIN_ROUTINE(s_SkinVertices_NEON, 1, true, false, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices_Copy4Ints_NEON, 1, true, false, 4)
ORVIK_SKIN_ROUTINE(s_SkinVertices_NoNormals_NEON, 1, false, false, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices_NoNormals_Copy4Ints_NEON, 1, false, false, 4)
ORVIK_SKIN_ROUTINE(s_SkinVertices2Bones_NEON, 2, true, false, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices2Bones_Copy4Ints_NEON, 2, true, false, 4)
ORVIK_SKIN_ROUTINE(s_SkinVertices2Bones_NoNormals_NEON, 2, false, false, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices2Bones_NoNormals_Copy4Ints_NEON, 2, false, false, 4)
ORVIK_SKIN_ROUTINE(s_SkinVertices2Bones_Tangents_NEON, 2, true, true, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices2Bones_Tangents_Copy4Ints_NEON, 2, true, true, 4)
ORVIK_SKIN_ROUTINE(s_SkinVertices4Bones_NEON, 4, true, false, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices4Bones_Copy4Ints_NEON, 4, true, false, 4)
ORVIK_SKIN_ROUTINE(s_SkinVertices4Bones_NoNormals_NEON, 4, false, false, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices4Bones_NoNormals_Copy4Ints_NEON, 4, false, false, 4)
ORVIK_SKIN_ROUTINE(s_SkinVertices4Bones_Tangents_NEON, 4, true, true, 2)
ORVIK_SKIN_ROUTINE(s_SkinVertices4Bones_Tangents_Copy4Ints_NEON, 4, true, true, 4)

#undef ORVIK_SKIN_ROUTINE

SkinVerticesFunction FindSkinVerticesFunction(int bones, bool normals, bool tangents, int copiedWords)
{
    if (copiedWords != 2 && copiedWords != 4)
        return nullptr;
    // Tangents with one bone are rejected here, so the null pair in the one-bone row only keeps
    // the table rectangular.
    if (tangents && (!normals || bones == 1))
        return nullptr;
    const int words = copiedWords == 4 ? 1 : 0;
    // [bones][channels: no normals, normals, tangents][two or four words]
    static constexpr SkinVerticesFunction kRoutines[3][3][2] = {
        {{s_SkinVertices_NoNormals_NEON, s_SkinVertices_NoNormals_Copy4Ints_NEON},
         {s_SkinVertices_NEON, s_SkinVertices_Copy4Ints_NEON},
         {nullptr, nullptr}},
        {{s_SkinVertices2Bones_NoNormals_NEON, s_SkinVertices2Bones_NoNormals_Copy4Ints_NEON},
         {s_SkinVertices2Bones_NEON, s_SkinVertices2Bones_Copy4Ints_NEON},
         {s_SkinVertices2Bones_Tangents_NEON, s_SkinVertices2Bones_Tangents_Copy4Ints_NEON}},
        {{s_SkinVertices4Bones_NoNormals_NEON, s_SkinVertices4Bones_NoNormals_Copy4Ints_NEON},
         {s_SkinVertices4Bones_NEON, s_SkinVertices4Bones_Copy4Ints_NEON},
         {s_SkinVertices4Bones_Tangents_NEON, s_SkinVertices4Bones_Tangents_Copy4Ints_NEON}},
    };
    const int boneRow = bones == 1 ? 0 : bones == 2 ? 1 : bones == 4 ? 2 : -1;
    if (boneRow < 0)
        return nullptr;
    // Four bones with normals, tangents and four words select [2][2][1],
    // s_SkinVertices4Bones_Tangents_Copy4Ints_NEON.
    return kRoutines[boneRow][tangents ? 2 : normals ? 1 : 0][words];
}

void CopyMatrix_NEON(const float* in, float* out)
{
    std::memcpy(out, in, 16 * sizeof(float));
}

void TransposeMatrix4x4_NEON(const Matrix4x4f* in, Matrix4x4f* out)
{
    // In place, the later rows would read elements already overwritten, so in and out must be
    // distinct.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out->Get(row, column) = in->Get(column, row);
}

void MultiplyMatrices4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    MultiplyMatrices4x4(out, *a, *b);
}

void MultiplyMatrixArray4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4(&out[i], a[i], b[i]);
}

void MultiplyMatrixArrayWithBase4x4_NEON(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                         Matrix4x4f* out, int count)
{
    // A separate product keeps the grouping base × (a × b) and avoids reading out while it is
    // being written.
    Matrix4x4f product;
    for (int i = 0; i < count; ++i)
    {
        MultiplyMatrices4x4(&product, a[i], b[i]);
        MultiplyMatrices4x4(&out[i], *base, product);
    }
}
