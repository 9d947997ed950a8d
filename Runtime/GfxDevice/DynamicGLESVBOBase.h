// DynamicGLESVBOBase: what the two GL devices' buffers for per-frame geometry share. Chunks are
// written into two growable client-memory blocks (interleaved vertices, 16-bit indices) and drawn
// straight from them without GL buffers; quads use a shared index list made on first use. Each
// device binds the released chunk's channels its own way (ES 1.1 client arrays, ES 2.0 generic
// attributes) and then calls DrawPrimitives.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexBufferData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DeviceFrameStats;

class DynamicGLESVBOBase : public DynamicVBO
{
public:
    ~DynamicGLESVBOBase() override;

    bool GetChunk(unsigned channelMask, int maxVertices, int maxIndices, int primitive, void** vertices,
                  void** indices) override;
    void ReleaseChunk(int actualVertices, int actualIndices) override;

    // For tests: the bytes reserved for vertices.
    size_t GetVertexCapacity() const { return m_VertexCapacity; }

protected:
    // vertexSlack: bytes added to a vertex block that is not a multiple of 64 bytes.
    explicit DynamicGLESVBOBase(size_t vertexSlack);

    // Draws the released chunk, its channels bound and the draw prepared, and counts it in stats.
    void DrawPrimitives(DeviceFrameStats& stats, int triangleCount);

    VertexBufferData m_Chunk; // channel pointers (null where absent) and strides of the released chunk

private:
    uint8_t* m_Vertices;
    size_t m_VertexCapacity;
    uint16_t* m_Indices;
    size_t m_IndexCapacity;
    size_t m_VertexSlack;
    std::vector<uint16_t> m_QuadIndices;
};
