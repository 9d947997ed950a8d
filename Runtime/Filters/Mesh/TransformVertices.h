// Vertex transform for dynamic batching: vertices taken into world space on the processor and
// written packed in channel order (position, normal, colour, uv0, uv1, tangent) into a dynamic
// chunk. Positions get M · (p, 1), normals and tangents the upper 3x3 (nothing renormalised),
// tangent w, colours and texture coordinates are copied.
//
// Three forms: the per-channel loop (any sources, each with its own stride), the 18 strided
// routines for interleaved vertices (SSE2; their exported names are kept), and the plain strided
// loop where the copied words are not contiguous. Every form sums in one order,
// ((c0·x + c1·y) + c2·z) + c3, so they agree to the bit (the build has no contraction).
// Sources and destinations need no alignment.
//
// Threads: pure functions; any thread.
#pragma once

#include <cstdint>

class Matrix4x4f;

// A strided routine's copied-word count N: colour 1, one UV set 2, both 4, plus one with colour.
// XYZ and XYZN routines: (source position, source end, copied words, matrix, destination, stride).
typedef void (*TransformStridedFunc)(const void* position, const void* end, const void* copied,
                                     const Matrix4x4f& matrix, void* destination, int stride);
// XYZNT routines take the source tangent last.
typedef void (*TransformStridedTangentFunc)(const void* position, const void* end, const void* copied,
                                            const Matrix4x4f& matrix, void* destination, int stride,
                                            const void* tangent);

// Indexed by N (0 to 5). XYZ writes 12 + 4N bytes a vertex, XYZN 24 + 4N, XYZNT 40 + 4N.
extern const TransformStridedFunc kTransformVerticesStridedXYZ[6];
extern const TransformStridedFunc kTransformVerticesStridedXYZN[6];
extern const TransformStridedTangentFunc kTransformVerticesStridedXYZNT[6];

#define ORVIK_DECLARE_STRIDED_TRANSFORMS(form, ...)                                                                    \
    void s_TransformVertices_Strided_##form##_0_NEON(__VA_ARGS__);                                                     \
    void s_TransformVertices_Strided_##form##_1_NEON(__VA_ARGS__);                                                     \
    void s_TransformVertices_Strided_##form##_2_NEON(__VA_ARGS__);                                                     \
    void s_TransformVertices_Strided_##form##_3_NEON(__VA_ARGS__);                                                     \
    void s_TransformVertices_Strided_##form##_4_NEON(__VA_ARGS__);                                                     \
    void s_TransformVertices_Strided_##form##_5_NEON(__VA_ARGS__);
ORVIK_DECLARE_STRIDED_TRANSFORMS(XYZ, const void*, const void*, const void*, const Matrix4x4f&, void*, int)
ORVIK_DECLARE_STRIDED_TRANSFORMS(XYZN, const void*, const void*, const void*, const Matrix4x4f&, void*, int)
ORVIK_DECLARE_STRIDED_TRANSFORMS(XYZNT, const void*, const void*, const void*, const Matrix4x4f&, void*, int,
                                 const void*)
#undef ORVIK_DECLARE_STRIDED_TRANSFORMS

// Interleaved sources (null where absent) read at one stride: a strided routine when the copied
// words (colour, uv0, uv1) are contiguous and the normal follows the position, else the plain
// strided loop. Colours are copied unchanged. A count of 0 reads and writes nothing.
void TransformVerticesStrided(const void* position, const void* normal, const void* color, const void* uv0,
                              const void* uv1, const void* tangent, void* destination, const Matrix4x4f& matrix,
                              int count, int stride);

// The per-channel loop: for each vertex, each channel of channelMask in order, read at its own
// source and stride (0: the channel's packed size). A channel without a source is written as
// zeros, so the following vertices stay in place. Colours have their first and third bytes
// exchanged when swapColorBytes is set. Writes count x the packed size of channelMask bytes.
void TransformVerticesChannels(const void* const sources[6], const int strides[6], int channelMask, void* destination,
                               const Matrix4x4f& matrix, int count, bool swapColorBytes);
