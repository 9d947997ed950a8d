// DynamicBatcher: the render loops hand it every object they draw; it holds consecutive mesh
// renderers drawn with one pass and draws them at the next flush, as few draw calls as it can:
// - members of one static batch (sub-meshes of one combined mesh) as one draw of their
//   concatenated indices;
// - small meshes (channels x vertices <= 900, run indices <= 900) transformed into world space on
//   the processor and written into one chunk of the device's dynamic buffer;
// - everything else one by one with its own matrix.
//
// Calling it from a render loop (one batcher per loop, owned by it):
//   for each object and pass:  channels = the pass's set-up (Material::SetPassWithShader);
//       batcher.Add(renderer, subsetIndex, *channels, slot.m_Matrix, slot.m_TransformType);
//   and batcher.Flush() whenever the pass, the render queue or the object's own properties change
//   (BaseRenderer::ApplyCustomProperties answered true), and at the end of the loop.
// Add compares the ChannelAssigns by address, not contents: a new pass set-up flushes. Renderers
// other than mesh renderers, and any object while a texture unit generates coordinates from
// positions or normals, draw at once; entries already held stay held until the flush.
//
// Threads: main thread (the render loops); the static index buffer is shared and not guarded.
#pragma once

#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>
#include <vector>

class BaseRenderer;
class ChannelAssigns;
class Mesh;
struct SubMesh;

class DynamicBatcher
{
public:
    // The largest channels x vertices of a member and index budget of a run (first member's
    // indices + 1, each further member's + 3) for processor-side batching.
    static constexpr int kMaxAttributes = 900;
    static constexpr int kMaxIndexBudget = 900;
    // The static index buffer: 98304 bytes of 16-bit indices.
    static constexpr int kStaticIndexBufferBytes = 98304;

    struct Entry
    {
        Matrix4x4f m_Matrix;
        BaseRenderer* m_Renderer;
        int m_SubMesh;
        int m_TransformType;
    };

    DynamicBatcher();
    DynamicBatcher(const DynamicBatcher&) = delete;
    DynamicBatcher& operator=(const DynamicBatcher&) = delete;

    // matrix and transformType: the object's scene record (SceneSlot::m_Matrix, m_TransformType).
    void Add(BaseRenderer& renderer, int subMesh, const ChannelAssigns& channels, const Matrix4x4f& matrix,
             int transformType);
    void Flush();
    int GetHeldCount() const { return static_cast<int>(m_Entries.size()); }

    // Appends a sub-mesh's 16-bit indices (indexData: the whole index buffer) to a static run,
    // joining strips with two degenerate triangles and padding odd strips; answers the sub-mesh's
    // vertex count.
    static int AppendStaticIndices(uint16_t* buffer, int& used, const SubMesh& subMesh, const uint8_t* indexData);
    // Appends one member to a dynamic chunk: its vertices transformed by matrix, its indices
    // rebased to baseVertex. All four first arguments advance.
    static void AppendTransformed(uint8_t*& vertices, uint16_t*& indices, int& baseVertex, int& written,
                                  const Matrix4x4f& matrix, Mesh& mesh, const SubMesh& subMesh,
                                  const ChannelAssigns& channels, int stride);

private:
    void DrawBatch(const Entry* entries, int count, const ChannelAssigns& channels);

    std::vector<Entry> m_Entries;
    const ChannelAssigns* m_Channels;
};
