// Combining meshes: two passes check the inputs and size the output, then the channels and
// indices are copied source by source with a running vertex offset.
#include "Runtime/Filters/Mesh/MeshCombiner.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

namespace
{
// 16-bit indices reach this many vertices.
constexpr size_t kMaxCombinedVertices = 65536;

// Collects one sub-mesh's indices as 32-bit values, so that 16-bit and 32-bit sources go through
// the same code afterwards. The result replaces what out held, which lets the caller reuse one
// vector for every source. firstByte counts bytes, so it is divided by the source's own index
// size: 12 is index 3 in a 32-bit buffer and index 6 in a 16-bit one.
void ReadIndices(const Mesh& mesh, const SubMesh& subMesh, std::vector<uint32_t>& out)
{
    out.clear();
    const size_t first = subMesh.firstByte / static_cast<size_t>(mesh.GetIndexSize());
    for (size_t i = first; i < first + subMesh.indexCount; ++i)
        out.push_back(mesh.GetIndex(i));
}

// The upper 3x3 with each column made unit length: the rotation without the scale.
Matrix4x4f RotationOnly(const Matrix4x4f& m)
{
    // The copy brings over the fourth row and column of m; the loop rewrites the upper 3x3. A
    // column (0, 2, 0) becomes (0, 1, 0) and (0, -2, 0) becomes (0, -1, 0), so a mirrored axis
    // stays mirrored.
    Matrix4x4f r = m;
    for (int column = 0; column < 3; ++column)
    {
        const Vector3f axis = NormalizeSafe(Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column)));
        r.Get(0, column) = axis.x;
        r.Get(1, column) = axis.y;
        r.Get(2, column) = axis.z;
    }
    return r;
}

void AppendIndex(std::vector<uint8_t>& buffer, uint32_t index)
{
    // The cast drops the high bits, so the index must be below 65536. The caller's limit on the
    // vertex total gives that as long as each source's indices stay below its own vertex count.
    const uint16_t narrow = static_cast<uint16_t>(index);
    const size_t at = buffer.size();
    buffer.resize(at + 2);
    std::memcpy(&buffer[at], &narrow, 2);
}

// Here i counts 16-bit indices, not bytes, and must lie inside the buffer.
uint16_t IndexAt(const std::vector<uint8_t>& buffer, size_t i)
{
    uint16_t value;
    std::memcpy(&value, &buffer[i * 2], 2);
    return value;
}
} // namespace

// The checks all come before the first write to output, which is why a refusal leaves it
// untouched. Each source channel must be empty or as long as the source's vertices, because the
// copy loop reads it with the vertex index and no further check.
void MeshCombiner::CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& output, bool mergeSubMeshes,
                                 bool useMatrices)
{
    bool normals = false, tangents = false, uv = false, uv1 = false, colors = false, skin = false;
    size_t vertexTotal = 0, collisionTotal = 0, bindPoseTotal = 0, instanceCount = 0;
    bool allStrips = true;
    for (const CombineInstance& instance : instances)
    {
        const Mesh* mesh = instance.mesh;
        if (mesh == nullptr)
            continue;
        // The output is emptied before the sources are read, so a mesh used as both would lose its
        // geometry before it could be copied.
        if (mesh == &output)
        {
            ErrorString("Output mesh can't be the same as one of the input meshes!");
            return;
        }
        // One source with a channel is enough to give it to the whole output; sources without it
        // get fill-in values in the copy loop.
        normals = normals || !mesh->m_Normals.empty();
        tangents = tangents || !mesh->m_Tangents.empty();
        uv = uv || !mesh->m_UV.empty();
        uv1 = uv1 || !mesh->m_UV1.empty();
        colors = colors || !mesh->m_Colors.empty();
        // Weights without bind poses do not count as skin, since their bone indices would have
        // nothing to point into.
        skin = skin || (!mesh->m_Skin.empty() && !mesh->m_BindPose.empty());
        vertexTotal += mesh->m_Vertices.size();
        collisionTotal += mesh->m_CollisionTriangles.size();
        bindPoseTotal += mesh->m_BindPose.size();
        ++instanceCount;
        // This check stops at the first list, because isTriStrip need not be read after that.
        // Instances behind that list are covered by the second pass below.
        if (allStrips)
        {
            if (instance.subMeshIndex < 0 || instance.subMeshIndex >= mesh->GetSubMeshCount())
            {
                ErrorString("Submesh index out of range: " + std::to_string(instance.subMeshIndex) + "!");
                return;
            }
            if (!mesh->m_SubMeshes[instance.subMeshIndex].isTriStrip)
                allStrips = false;
        }
    }
    if (!allStrips)
    {
        for (const CombineInstance& instance : instances)
        {
            if (instance.mesh != nullptr &&
                (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount()))
            {
                ErrorString("Submesh index out of range!");
                return;
            }
        }
    }
    // 16-bit indices would wrap past this and join wrong vertices.
    if (vertexTotal > kMaxCombinedVertices)
    {
        ErrorString("Combined mesh would have " + std::to_string(vertexTotal) +
                    " vertices; its 16-bit indices reach 65536 at most.");
        return;
    }

    // Nothing below refuses any more, so the old contents can go.
    output.Clear();
    output.m_Use16BitIndices = 1;
    output.m_SubMeshes.assign(mergeSubMeshes ? 1 : instanceCount, SubMesh());
    output.m_Vertices.resize(vertexTotal);
    output.m_CollisionTriangles.clear();
    output.m_CollisionTriangles.reserve(collisionTotal);
    output.m_IndexBuffer.clear();
    if (normals)
        output.m_Normals.resize(vertexTotal);
    if (tangents)
        output.m_Tangents.resize(vertexTotal);
    if (uv)
        output.m_UV.resize(vertexTotal);
    if (uv1)
        output.m_UV1.resize(vertexTotal);
    if (colors)
        output.m_Colors.resize(vertexTotal);
    if (skin)
    {
        // Vertices from a source without skin keep these zero weights, which holds the skin array
        // at the length of the vertex array.
        output.m_Skin.assign(vertexTotal, BoneInfluence{{0, 0, 0, 0}, {0, 0, 0, 0}});
        output.m_BindPose.clear();
        output.m_BindPose.reserve(bindPoseTotal);
    }

    std::vector<uint32_t> indices;
    size_t offset = 0;
    size_t record = 0;
    uint32_t collisionHighest = 0;
    ColorRGBA32 white;
    // All four bytes are 255, so the colour is opaque white whatever the order of its components.
    const uint32_t whiteBits = 0xFFFFFFFFu;
    std::memcpy(&white, &whiteBits, 4);
    for (const CombineInstance& instance : instances)
    {
        const Mesh* mesh = instance.mesh;
        if (mesh == nullptr)
            continue;
        const size_t n = mesh->m_Vertices.size();
        const Matrix4x4f rotation = RotationOnly(instance.transform);
        for (size_t i = 0; i < n; ++i)
        {
            output.m_Vertices[offset + i] =
                useMatrices ? instance.transform.MultiplyPoint3(mesh->m_Vertices[i]) : mesh->m_Vertices[i];
            if (normals)
            {
                // The fill-in normal is given in the output's space, so the matrix is not applied
                // to it. The fill-in tangent below is treated the same way.
                const Vector3f normal = mesh->m_Normals.empty() ? Vector3f(0, 1, 0) : mesh->m_Normals[i];
                output.m_Normals[offset + i] =
                    useMatrices && !mesh->m_Normals.empty() ? rotation.MultiplyVector3(normal) : normal;
            }
            if (tangents)
            {
                Vector4f tangent = mesh->m_Tangents.empty() ? Vector4f{1, 0, 0, 1} : mesh->m_Tangents[i];
                if (useMatrices && !mesh->m_Tangents.empty())
                {
                    const Vector3f v = rotation.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z));
                    // w is a sign and not part of the direction, so it is carried over unrotated.
                    tangent = Vector4f{v.x, v.y, v.z, tangent.w};
                }
                output.m_Tangents[offset + i] = tangent;
            }
            if (uv)
                output.m_UV[offset + i] = mesh->m_UV.empty() ? Vector2f(0, 0) : mesh->m_UV[i];
            if (uv1)
                output.m_UV1[offset + i] = mesh->m_UV1.empty() ? Vector2f(0, 0) : mesh->m_UV1[i];
            if (colors)
                output.m_Colors[offset + i] = mesh->m_Colors.empty() ? white : mesh->m_Colors[i];
        }
        if (skin)
        {
            const bool hasSkin = !mesh->m_Skin.empty() && !mesh->m_BindPose.empty();
            if (hasSkin)
            {
                // Taken before this source's poses are appended, so it is the place where they
                // will start. After a first source with two poses, bone 1 of the second source
                // becomes bone 3.
                const int boneOffset = static_cast<int>(output.m_BindPose.size());
                for (size_t i = 0; i < n; ++i)
                {
                    BoneInfluence influence = mesh->m_Skin[i];
                    for (int& bone : influence.boneIndex)
                        bone += boneOffset;
                    output.m_Skin[offset + i] = influence;
                }
            }
            // Poses are appended even when the source has no weights; the next offset is read from
            // the array's size, so later bones still match.
            output.m_BindPose.insert(output.m_BindPose.end(), mesh->m_BindPose.begin(), mesh->m_BindPose.end());
        }

        const SubMesh& source = mesh->m_SubMeshes[instance.subMeshIndex];
        ReadIndices(*mesh, source, indices);
        const uint32_t base = static_cast<uint32_t>(offset);
        const size_t before = output.m_IndexBuffer.size() / 2;
        if (allStrips)
        {
            // The bridge repeats the last index written and the first one to come, and every
            // triangle across the join has two equal corners. Strips {0,1,2,3} and {0,1,2,3} with
            // base 4 give 0 1 2 3 3 4 4 5 6 7. An empty side needs no bridge.
            if (before != 0 && !indices.empty())
            {
                const uint32_t last = IndexAt(output.m_IndexBuffer, before - 1);
                AppendIndex(output.m_IndexBuffer, last);
                AppendIndex(output.m_IndexBuffer, indices[0] + base);
                // Winding alternates along a strip, so each source must start at an even position.
                // With 4 indices before, two bridge indices lead to position 6; with 5, a third
                // one leads to 8 instead of 7.
                if ((before & 1) != 0)
                    AppendIndex(output.m_IndexBuffer, indices[0] + base);
            }
        }
        else if (source.isTriStrip)
        {
            // A list cannot hold a strip, so the strip is expanded first; {0,1,2,3} becomes two
            // triangles with six indices.
            std::vector<uint32_t> list;
            Destripify(indices.data(), static_cast<int>(indices.size()), list);
            indices.swap(list);
        }
        // Read after the bridge, so a separate record starts at its own first index and leaves the
        // bridge outside every sub-mesh.
        const size_t firstIndex = output.m_IndexBuffer.size() / 2;
        for (uint32_t index : indices)
            AppendIndex(output.m_IndexBuffer, index + base);
        if (!mergeSubMeshes)
        {
            SubMesh& subMesh = output.m_SubMeshes[record++];
            subMesh.firstByte = static_cast<uint32_t>(firstIndex * 2);
            subMesh.indexCount = static_cast<uint32_t>(indices.size());
            subMesh.isTriStrip = allStrips ? 1 : 0;
            // The indices are still without base here. Adding the same number to all of them would
            // not change which are equal, so the count of non-degenerate triangles is the same.
            subMesh.triangleCount =
                allStrips
                    ? static_cast<uint32_t>(CountTrianglesInStrip(indices.data(), static_cast<int>(indices.size())))
                    : static_cast<uint32_t>(indices.size() / 3);
            subMesh.firstVertex = base;
            subMesh.vertexCount = static_cast<uint32_t>(n);
        }
        for (uint32_t index : mesh->m_CollisionTriangles)
        {
            output.m_CollisionTriangles.push_back(index + base);
            // The highest collision index plus one, over all sources; it stays 0 when none has
            // collision triangles.
            collisionHighest = std::max(collisionHighest, index + base + 1);
        }
        // Moved last, because the channels, indices and collision triangles of this source all use
        // the old value.
        offset += n;
    }
    output.m_CollisionVertexCount = static_cast<int>(collisionHighest);

    if (mergeSubMeshes)
    {
        // One record spans the whole buffer, bridges included, and firstByte keeps its default of
        // 0. For strips the bridges are part of indexCount but add nothing to triangleCount: the
        // ten indices of two four-index strips hold four triangles.
        SubMesh& subMesh = output.m_SubMeshes[0];
        const size_t total = output.m_IndexBuffer.size() / 2;
        subMesh.indexCount = static_cast<uint32_t>(total);
        subMesh.isTriStrip = allStrips ? 1 : 0;
        subMesh.firstVertex = 0;
        subMesh.vertexCount = static_cast<uint32_t>(vertexTotal);
        subMesh.triangleCount =
            allStrips ? static_cast<uint32_t>(CountTrianglesInStrip(
                            reinterpret_cast<const uint16_t*>(output.m_IndexBuffer.data()), static_cast<int>(total)))
                      : static_cast<uint32_t>(total / 3);
    }
    // The arrays were filled directly and not through the mesh's setters, so the change has to be
    // announced here, before the bounds are worked out from the new vertices.
    output.MarkModified(true, true);
    output.RecalculateBounds();
}
