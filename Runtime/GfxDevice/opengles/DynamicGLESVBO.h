// DynamicGLESVBO: the ES 1.1 device's buffer for per-frame geometry. Chunks are written into
// growable client memory and drawn straight from it through the fixed-function client arrays;
// quads use a shared index list made on first use.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexBufferData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DynamicGLESVBO : public DynamicVBO
{
public:
    DynamicGLESVBO();
    ~DynamicGLESVBO() override;

    bool GetChunk(unsigned channelMask, int maxVertices, int maxIndices, int primitive, void** vertices,
                  void** indices) override;
    void ReleaseChunk(int actualVertices, int actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels, int triangleCount) override;

private:
    uint8_t* m_Vertices;
    size_t m_VertexCapacity;
    uint16_t* m_Indices;
    size_t m_IndexCapacity;
    VertexBufferData m_Chunk; // channel pointers and strides of the released chunk
    std::vector<uint16_t> m_QuadIndices;
};
