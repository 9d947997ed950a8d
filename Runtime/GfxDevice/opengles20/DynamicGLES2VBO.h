// DynamicGLES2VBO: per-frame geometry on OpenGL ES 2.0, drawn from client memory (two growing
// heap blocks for vertices and indices) without GL buffers.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexBufferData.h"

#include <vector>

class DynamicGLES2VBO : public DynamicVBO
{
public:
    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    bool GetChunk(unsigned channelMask, int maxVertices, int maxIndices, int primitive, void** vertices,
                  void** indices) override;
    void ReleaseChunk(int actualVertices, int actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels, int triangleCount) override;

    // For tests: the bytes reserved for vertices.
    size_t GetVertexCapacity() const { return m_VertexCapacity; }

private:
    uint8_t* m_Vertices;
    size_t m_VertexCapacity;
    uint16_t* m_Indices;
    size_t m_IndexCapacity;
    uint8_t* m_ChannelPointers[kChannelCount];
    std::vector<uint16_t> m_QuadIndices;
    unsigned m_Buffers[3]; // never made here
};
