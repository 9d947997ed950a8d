// CompressedMesh: a mesh's channels quantized into packed vectors, as compressed meshes are
// stored in files. Positions 20 bits per component, UVs 16 bits plus the range adjustment (uv1
// after uv, one range for both), normals and tangents x and y in 8 bits with the sign of z (and
// of the tangent's w) in sign vectors, skin weights in 31 steps with at most three stored per
// vertex, indices in the fewest bits. Log source "Runtime/Filters/Mesh/CompressedMesh".
// Plain value type; the thread of the mesh it packs or fills.
#pragma once

#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <string>

class Mesh;

class CompressedMesh
{
public:
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses; // read when present; the packer leaves it empty
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;

    // Limits of the channels that are not per vertex, checked before unpacking: 16M indices and
    // 64K bind poses (a 0-bit channel names any count in no data).
    static constexpr uint32_t kMaxIndexCount = 1u << 24;
    static constexpr uint32_t kMaxBindPoseCount = 1u << 16;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
    }

    // Fills this (empty) record from the mesh's live data; levels 1 to 3 pack alike.
    void PackMesh(const Mesh& mesh, int level);
    // Rebuilds the mesh's index buffer and channels (in its index width). False, with the reason
    // in `problem` and the mesh's channels untouched, when the record cannot describe a mesh:
    // bit sizes over 32, data shorter than the counts, counts past the mesh's vertex limit or the
    // limits above, UV, normal, tangent, sign, weight or bone counts that do not fit the vertex
    // count, indices or weights past the vertices.
    bool UnpackMesh(Mesh& mesh, std::string& problem) const;
};
