// CPU vertex skinning: the bones' world matrices, the mesh's bind poses and per-vertex bone
// influences deform a vertex array into a destination (normally a mapped device buffer), and
// optionally give the bounds of the result. DeformSkinnedMesh picks one loop specialised for
// bones per vertex (1, 2, 4), channels (position; with normals; with normals and tangents), a
// fixed common layout and bounds; without bounds a packed-layout vector routine is tried first.
//
// Every path sums in one order so that vector and plain code agree to the bit: a point is
// ((c0·x + c1·y) + c2·z) + c3 over the matrix columns, a blended matrix
// ((w0·M0 + w1·M1) + w2·M2) + w3·M3 element by element, a skin matrix root × (world × bind pose).
// Buffers need no particular alignment.
//
// Threads: any thread; a call touches only the buffers of its info record.
#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class SkinnedMeshRenderer;

// The influence record of two-bone skinning: the mesh's two-bone skin cache.
struct BoneInfluence2;

struct SkinMeshInfo
{
    Matrix4x4f rootMatrix; // the renderer's world-to-local matrix without scale
    const Matrix4x4f* boneWorldMatrices;
    const Matrix4x4f* bindPoses;
    int bonesPerVertex; // 1: int bone index; 2: BoneInfluence2; 4: BoneInfluence
    const void* influences;
    int boneCount;
    const void* inVertices;
    void* outVertices;
    int inStride;
    int outStride;
    // Bytes of each vertex copied unchanged (colour and texture coordinates).
    int copyOffset;
    int copySize;
    int normalOffset;
    int tangentOffset;
    bool hasNormals;
    bool hasTangents; // only looked at with normals
    bool outIsDeviceBuffer;
    AABB* bounds; // null: no bounds wanted
    int vertexCount;
    Matrix4x4f* skinMatrices; // filled and freed by DeformSkinnedMesh
    SkinnedMeshRenderer* renderer;
};

// Skins info.vertexCount vertices. An unsupported bones-per-vertex value writes nothing.
void DeformSkinnedMesh(SkinMeshInfo info);

// Runs the packed-layout vector routine for info when its layout is exactly position, normal
// (when present), copiedWords words and tangent (when present, with normals, 2 or 4 bones), with
// copiedWords 2 or 4; false and nothing written otherwise. info.skinMatrices must be filled.
bool TrySkinVerticesVector(const SkinMeshInfo& info, int copiedWords);

// The generic loop of info's combination, without trying the vector routine; for comparisons.
void SkinVerticesGeneric(const SkinMeshInfo& info, MinMaxAABB& box);

// Packed-layout vector skin routines: (skin matrices, source, source end, influences,
// destination). Suffixes: 2Bones/4Bones the influence record (none: one int bone index);
// NoNormals position only; Tangents with a tangent last; Copy4Ints four copied words, else two.
using SkinVerticesFunction = void (*)(const Matrix4x4f* skin, const void* source, const void* sourceEnd,
                                      const void* influences, void* destination);
void s_SkinVertices_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices_NoNormals_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices_NoNormals_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_NoNormals_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_NoNormals_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_Tangents_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_Tangents_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_NoNormals_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_NoNormals_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_Tangents_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_Tangents_Copy4Ints_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);

// The routine for a packed layout, or null when there is none (one bone with tangents,
// tangents without normals, copied words other than 2 and 4, bones other than 1, 2, 4).
SkinVerticesFunction FindSkinVerticesFunction(int bones, bool normals, bool tangents, int copiedWords);

// 4x4 matrix routines on column-major matrices; the array forms take count >= 1 and out may not
// alias an input. Products sum as MultiplyMatrices4x4 does.
void CopyMatrix_NEON(const float* in, float* out);
void TransposeMatrix4x4_NEON(const Matrix4x4f* in, Matrix4x4f* out);
void MultiplyMatrices4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
void MultiplyMatrixArray4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] = base × (a[i] × b[i]).
void MultiplyMatrixArrayWithBase4x4_NEON(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                         Matrix4x4f* out, int count);
