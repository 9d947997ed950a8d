// Vertex transform: the strided routines (SSE2, one vertex an iteration, the matrix columns held
// in registers), their tables, and the per-channel loop they must agree with.
#include "Runtime/Filters/Mesh/TransformVertices.h"

#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Math/Matrix4x4.h"

#include <emmintrin.h>

#include <cstring>

namespace
{
// Writes packed vertices, transforming positions, normals and tangents and copying the rest.
// TransformVerticesStrided decides the path: it checks that the source pointers fit the layout
// TransformStrided walks, counts the copied words and calls through one of three tables, or
// otherwise builds a source list and a mask for TransformVerticesChannels. The table entries are
// thin wrappers, made by macros, around the one template. No state is kept between calls, and no
// routine is told the destination's capacity, so the caller must size it. A change to the
// arithmetic of one path has to be matched in the other.
enum StridedForm
{
    // The wrapper macros paste kForm in front of their form argument, so these names and the
    // routine names are tied together.
    kFormXYZ,
    kFormXYZN,
    kFormXYZNT
};

struct Columns
{
    // c3 is the translation and is added for positions only. The fourth lane goes through the
    // arithmetic but is dropped by Store3.
    __m128 c0, c1, c2, c3;
};

inline Columns LoadColumns(const Matrix4x4f& m)
{
    // Column k starts at m_Data + 4k, so the matrix is read column by column. The unaligned loads
    // mean m_Data needs no 16-byte boundary.
    return {_mm_loadu_ps(m.m_Data), _mm_loadu_ps(m.m_Data + 4), _mm_loadu_ps(m.m_Data + 8),
            _mm_loadu_ps(m.m_Data + 12)};
}

// (c0·x + c1·y) + c2·z, lane by lane: the same operations, in the same order, as
// Matrix4x4f::MultiplyVector3.
inline __m128 MultiplyDirection(const Columns& m, const uint8_t* source)
{
    // Exactly 12 bytes are read. A four-float load could run past the end of the source when the
    // vector is the last thing in it.
    float v[3];
    std::memcpy(v, source, sizeof(v));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.c0, _mm_set1_ps(v[0])), _mm_mul_ps(m.c1, _mm_set1_ps(v[1]))),
                      _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

inline void Store3(uint8_t* destination, __m128 value)
{
    // The four lanes go to a local first, so that only three reach the destination. A direct
    // 16-byte store would write 4 bytes too many, past the packed size on a last vertex that ends
    // with this vector.
    float lanes[4];
    _mm_storeu_ps(lanes, value);
    std::memcpy(destination, lanes, 12);
}

// Form and N are compile-time constants, so the tests on them in the loop are settled per
// instantiation. The stride must be positive or the loop never reaches end. With XYZN, N = 3 and a
// stride of 40, each pass writes 12 + 12 + 12 = 36 bytes and moves the source pointers on by 40.
template <int Form, int N>
void TransformStrided(const void* position, const void* end, const void* copied, const Matrix4x4f& matrix,
                      void* destination, int stride, const void* tangent)
{
    const Columns m = LoadColumns(matrix);
    const uint8_t* source = static_cast<const uint8_t*>(position);
    const uint8_t* sourceEnd = static_cast<const uint8_t*>(end);
    const uint8_t* words = static_cast<const uint8_t*>(copied);
    const uint8_t* tangents = static_cast<const uint8_t*>(tangent);
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (source < sourceEnd)
    {
        // The translation is added last, after the three products are summed. Regrouping these
        // additions would change the rounding and break the match with MultiplyPoint3.
        Store3(out, _mm_add_ps(MultiplyDirection(m, source), m.c3));
        out += 12;
        if (Form != kFormXYZ)
        {
            // The normal has no pointer of its own: it is read 12 bytes after the position, which
            // the chooser must have checked. It is a direction, so c3 is left out.
            Store3(out, MultiplyDirection(m, source + 12));
            out += 12;
        }
        if (N != 0)
        {
            // With N = 0 the copied pointer is neither read nor advanced, so it may be null.
            std::memcpy(out, words, 4 * N);
            out += 4 * N;
            words += stride;
        }
        if (Form == kFormXYZNT)
        {
            // Only x, y and z are turned. The fourth float is copied bit for bit, so the scale of
            // the matrix never reaches it.
            Store3(out, MultiplyDirection(m, tangents));
            std::memcpy(out + 12, tangents + 12, 4);
            out += 16;
            tangents += stride;
        }
        source += stride;
    }
}
} // namespace

// The null tangent is never read, because these two forms skip the tangent branch.
#define ORVIK_DEFINE_STRIDED_TRANSFORM(form, n)                                                                        \
    void s_TransformVertices_Strided_##form##_##n##_NEON(const void* position, const void* end, const void* copied,    \
                                                         const Matrix4x4f& matrix, void* destination, int stride)      \
    {                                                                                                                  \
        TransformStrided<kForm##form, n>(position, end, copied, matrix, destination, stride, nullptr);                 \
    }
#define ORVIK_DEFINE_STRIDED_TANGENT_TRANSFORM(n)                                                                      \
    void s_TransformVertices_Strided_XYZNT_##n##_NEON(const void* position, const void* end, const void* copied,       \
                                                      const Matrix4x4f& matrix, void* destination, int stride,         \
                                                      const void* tangent)                                             \
    {                                                                                                                  \
        TransformStrided<kFormXYZNT, n>(position, end, copied, matrix, destination, stride, tangent);                  \
    }
#define ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY(n)                                                                       \
    ORVIK_DEFINE_STRIDED_TRANSFORM(XYZ, n)                                                                             \
    ORVIK_DEFINE_STRIDED_TRANSFORM(XYZN, n)                                                                            \
    ORVIK_DEFINE_STRIDED_TANGENT_TRANSFORM(n)

ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY(0)
ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY(1)
ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY(2)
ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY(3)
ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY(4)
ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY(5)
#undef ORVIK_DEFINE_STRIDED_TRANSFORM_FAMILY
#undef ORVIK_DEFINE_STRIDED_TANGENT_TRANSFORM
#undef ORVIK_DEFINE_STRIDED_TRANSFORM

const TransformStridedFunc kTransformVerticesStridedXYZ[6] = {
    s_TransformVertices_Strided_XYZ_0_NEON, s_TransformVertices_Strided_XYZ_1_NEON,
    s_TransformVertices_Strided_XYZ_2_NEON, s_TransformVertices_Strided_XYZ_3_NEON,
    s_TransformVertices_Strided_XYZ_4_NEON, s_TransformVertices_Strided_XYZ_5_NEON};
const TransformStridedFunc kTransformVerticesStridedXYZN[6] = {
    s_TransformVertices_Strided_XYZN_0_NEON, s_TransformVertices_Strided_XYZN_1_NEON,
    s_TransformVertices_Strided_XYZN_2_NEON, s_TransformVertices_Strided_XYZN_3_NEON,
    s_TransformVertices_Strided_XYZN_4_NEON, s_TransformVertices_Strided_XYZN_5_NEON};
const TransformStridedTangentFunc kTransformVerticesStridedXYZNT[6] = {
    s_TransformVertices_Strided_XYZNT_0_NEON, s_TransformVertices_Strided_XYZNT_1_NEON,
    s_TransformVertices_Strided_XYZNT_2_NEON, s_TransformVertices_Strided_XYZNT_3_NEON,
    s_TransformVertices_Strided_XYZNT_4_NEON, s_TransformVertices_Strided_XYZNT_5_NEON};

void TransformVerticesChannels(const void* const sources[6], const int strides[6], int channelMask, void* destination,
                               const Matrix4x4f& matrix, int count, bool swapColorBytes)
{
    // There is one read position per channel but a single write position, which is what packs the
    // output in channel order.
    const uint8_t* read[kChannelCount];
    int step[kChannelCount];
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        read[channel] = static_cast<const uint8_t*>(sources[channel]);
        // A negative stride is treated like 0, so sources are never walked backwards. A position
        // with stride 0 advances by 12 bytes.
        step[channel] = strides[channel] > 0 ? strides[channel] : GetChannelByteSize(channel);
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (int vertex = 0; vertex < count; ++vertex)
    {
        for (int channel = 0; channel < kChannelCount; ++channel)
        {
            if ((channelMask & (1 << channel)) == 0)
                continue;
            const int size = GetChannelByteSize(channel);
            const uint8_t* source = read[channel];
            if (source == nullptr)
                std::memset(out, 0, size);
            else if (channel == kChannelVertex || channel == kChannelNormal || channel == kChannelTangent)
            {
                Vector3f v;
                std::memcpy(&v, source, 12);
                const Vector3f result =
                    channel == kChannelVertex ? matrix.MultiplyPoint3(v) : matrix.MultiplyVector3(v);
                std::memcpy(out, &result, 12);
                if (channel == kChannelTangent)
                    std::memcpy(out + 12, source + 12, 4);
            }
            else
            {
                // The whole colour is copied first, then bytes 0 and 2 are overwritten from the
                // source, not from out, so no temporary is needed: 10, 20, 30, 40 becomes 30, 20,
                // 10, 40.
                std::memcpy(out, source, size);
                if (channel == kChannelColor && swapColorBytes)
                {
                    out[0] = source[2];
                    out[2] = source[0];
                }
            }
            // A null source stays null, so the test above still holds for the next vertex.
            if (source != nullptr)
                read[channel] += step[channel];
            out += size;
        }
    }
}

void TransformVerticesStrided(const void* position, const void* normal, const void* color, const void* uv0,
                              const void* uv1, const void* tangent, void* destination, const Matrix4x4f& matrix,
                              int count, int stride)
{
    if (count <= 0 || position == nullptr)
        return;
    const uint8_t* base = static_cast<const uint8_t*>(position);
    auto at = [](const void* pointer) { return static_cast<const uint8_t*>(pointer); };
    // The copied words run from the first present of colour, uv0, uv1 without gaps.
    const void* copied = color ? color : uv0 ? uv0 : uv1;
    // Colour with uv1 but no uv0 is refused by presence alone, since neither check below compares
    // those two pointers.
    bool contiguous = !(color && uv1 && !uv0);
    // A colour takes 4 bytes and a UV set 8, hence the distances required here and below.
    if (color && uv0 && at(uv0) != at(color) + 4)
        contiguous = false;
    if (uv0 && uv1 && at(uv1) != at(uv0) + 8)
        contiguous = false;
    const bool normalFollows = normal == nullptr || at(normal) == base + 12;
    // The tangent routines write a normal as well, so a tangent alone has no table entry. A stride
    // of 0 or less would keep the strided loop from ending, while the per-channel loop replaces it
    // with the packed sizes.
    if (!contiguous || !normalFollows || (tangent && !normal) || stride <= 0)
    {
        const void* sources[kChannelCount] = {position, normal, color, uv0, uv1, tangent};
        const int strides[kChannelCount] = {stride, stride, stride, stride, stride, stride};
        // Only channels with a source get a bit, so no zero filling happens here and the vertex
        // size equals that of a strided routine for the same channels.
        int mask = 0;
        for (int channel = 0; channel < kChannelCount; ++channel)
            if (sources[channel])
                mask |= 1 << channel;
        TransformVerticesChannels(sources, strides, mask, destination, matrix, count, false);
        return;
    }
    // Colour with both UV sets gives 1 + 2 + 2 = 5, the last index of the tables.
    const int words = (color ? 1 : 0) + (uv0 ? 2 : 0) + (uv1 ? 2 : 0);
    // The cast widens the product, which could overflow an int for a large mesh.
    const uint8_t* end = base + static_cast<ptrdiff_t>(count) * stride;
    if (tangent)
        kTransformVerticesStridedXYZNT[words](position, end, copied, matrix, destination, stride, tangent);
    else if (normal)
        kTransformVerticesStridedXYZN[words](position, end, copied, matrix, destination, stride);
    else
        kTransformVerticesStridedXYZ[words](position, end, copied, matrix, destination, stride);
}
