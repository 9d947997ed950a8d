// GLESVBO: a mesh's vertex buffer on OpenGL ES 1.1. The interleaved vertices live in a memory
// copy (kept for re-uploads, mapping and context loss) and in one static GL array buffer; indices
// stay in the mesh's own memory (client-side, 16-bit). Draws bind the fixed-function client arrays
// and cache one vertex array object per source-channel set while no unit emulates texgen.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/VBO.h"

#include <map>

class GLESVBO : public VBO
{
public:
    GLESVBO();
    ~GLESVBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const VertexBufferData& data) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstByte, uint32_t indexCount, int topology,
                 int triangleCount, int firstVertex, int vertexCount, int missingChannels) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount, int topology,
                           int triangleCount, int firstVertex, int vertexCount, int missingChannels) override;
    void ReleaseBuffers() override;
    void Recreate() override;
    bool MapVertexStream(VertexBufferData& data) override;
    void UnmapVertexStream() override;
    bool IsVertexBufferLost() const override;
    bool MapVertexStreamForRead(VertexBufferData& data) override;
    bool GetVertexStreams(VertexBufferData& data) override;
    bool MapIndexData(VertexBufferData& data) override;
    int GetVertexDataSize() const override { return m_VertexDataSize; }

    unsigned GetGLBuffer() const { return m_Buffer; }

private:
    typedef std::map<int, unsigned> VertexArrayCache;

    void Upload();
    void DeleteVertexArrays();
    // The copy's description with pointers at base (null: offsets into the GL buffer).
    void DescribeStreams(const uint8_t* base, VertexBufferData& data) const;
    void Draw(const ChannelAssigns& channels, const void* indices, uint32_t indexCount, int topology, int triangleCount,
              int vertexCount, int missingChannels);

    VertexBufferData m_Streams; // the interleaved copy's description (offsets when a GL buffer exists)
    unsigned m_Buffer;
    int m_VertexDataSize;
    int m_Stride;
    uint32_t m_ChannelMask; // channels present in the copy, bit per channel
    uint8_t* m_VertexMemory;
    VertexArrayCache m_VertexArrays;
    bool m_ReadMapping;
};
