// The mesh combiner: one mesh out of sub-meshes of several meshes, each placed by its own matrix
// (static batching and the scripts' Mesh.CombineMeshes). The output always has 16-bit indices;
// when every input is a strip the output is one strip (joined by degenerate bridges), else a
// list. Failures log one error and leave the output as it was.
// Main thread.
#pragma once

#include "Runtime/Math/Matrix4x4.h"

#include <vector>

class Mesh;

struct CombineInstance
{
    Mesh* mesh; // null: skipped
    int subMeshIndex;
    Matrix4x4f transform;
};

class MeshCombiner
{
public:
    // With merge one sub-mesh, else one per instance with a mesh; with useMatrices positions,
    // normals and tangents are placed by each instance's matrix.
    static void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& output, bool mergeSubMeshes,
                              bool useMatrices);
};
