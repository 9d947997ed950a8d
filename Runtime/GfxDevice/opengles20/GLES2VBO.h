// GLES2VBO: a mesh's vertex buffer on OpenGL ES 2.0. The interleaved vertices live in a memory
// copy and in GL buffers (three used in turn for buffers rewritten every frame), indices in one
// GL index buffer; draws may reuse vertex array objects cached by channel set.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/VBO.h"

#include <map>

class GLES2VBO : public VBO
{
public:
    GLES2VBO();
    ~GLES2VBO() override;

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
    int GetVertexDataSize() const override;

    // For tests.
    int GetGLBufferCount() const;
    unsigned GetCurrentGLBuffer() const { return m_VertexBuffers[m_CurrentBuffer]; }
    int GetIndexBufferSize() const { return m_IndexBufferSize; }

private:
    typedef std::map<uint32_t, unsigned> VertexArrayCache;

    int BufferCountForUsage() const { return m_Usage == kVBOUsageDynamic ? 3 : 1; }
    void CreateVertexBuffers();
    void UploadVertexBuffer(int index);
    void DeleteVertexArrays();
    void Draw(const ChannelAssigns& channels, const void* indices, bool useIndexBuffer, uint32_t indexCount,
              int topology, int triangleCount, int vertexCount, int missingChannels);
    // The copy's description with pointers at base (null: offsets).
    void DescribeStreams(const uint8_t* base, VertexBufferData& data) const;

    uint8_t* m_VertexMemory;
    int m_VertexMemorySize;
    int m_VertexDataSize;
    int m_Stride;
    int m_VertexCount;
    int m_ChannelOffsets[kChannelCount]; // -1 absent
    VertexBufferData m_ReadStreams;      // the caller's description, for read mappings without a copy
    unsigned m_VertexBuffers[3];
    int m_VertexBufferSizes[3];
    int m_CurrentBuffer;
    unsigned m_GLUsage;
    unsigned m_IndexBuffer;
    const void* m_IndexData;
    int m_IndexElementSize;
    int m_IndexCount;
    int m_IndexBufferSize;
    VertexArrayCache m_IndexedVertexArrays;
    VertexArrayCache m_CustomVertexArrays;
    bool m_AllowVertexArrays;
    bool m_ReadMapping;
};
