// DynamicGLESVBO: chunks in client memory.
#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/VertexArraysGLES.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <GLES/gl.h>

#include <chrono>
#include <cstdlib>

namespace
{
const size_t kInitialVertexBytes = 32768;
const size_t kInitialIndexBytes = 8096;
const int kQuadCount = 16380;

bool Grow(void*& block, size_t& capacity, size_t bytes)
{
    if (bytes <= capacity)
        return true;
    void* grown = std::realloc(block, bytes);
    if (!grown)
        return false;
    block = grown;
    capacity = bytes;
    return true;
}

int64_t NowTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

DynamicGLESVBO::DynamicGLESVBO()
    : m_Vertices(static_cast<uint8_t*>(std::malloc(kInitialVertexBytes))), m_VertexCapacity(kInitialVertexBytes),
      m_Indices(static_cast<uint16_t*>(std::malloc(kInitialIndexBytes))), m_IndexCapacity(kInitialIndexBytes)
{
    if (!m_Vertices)
        m_VertexCapacity = 0;
    if (!m_Indices)
        m_IndexCapacity = 0;
    m_LastChunkChannels = 0;
    m_LastChunkStride = 0;
    m_LastChunkVertices = 0;
    m_LastChunkIndices = 0;
    m_LastPrimitive = kDynamicTriangles;
    m_LendsChunk = false;
}

DynamicGLESVBO::~DynamicGLESVBO()
{
    std::free(m_Vertices);
    std::free(m_Indices);
}

bool DynamicGLESVBO::GetChunk(unsigned channelMask, int maxVertices, int maxIndices, int primitive, void** vertices,
                              void** indices)
{
    m_LendsChunk = true;
    m_LastPrimitive = primitive;
    m_LastChunkChannels = channelMask;
    int stride = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += GetChannelByteSize(channel);
    m_LastChunkStride = stride;
    const size_t vertexBytes = static_cast<size_t>(stride) * (maxVertices > 0 ? maxVertices : 8);
    void* vertexBlock = m_Vertices;
    const bool vertexOk = Grow(vertexBlock, m_VertexCapacity, vertexBytes);
    m_Vertices = static_cast<uint8_t*>(vertexBlock);
    if (!vertexOk)
        return false;
    if ((primitive == kDynamicTriangles || primitive == kDynamicIndexedStrip) && maxIndices > 0)
    {
        void* indexBlock = m_Indices;
        const bool indexOk = Grow(indexBlock, m_IndexCapacity, static_cast<size_t>(maxIndices) * 2);
        m_Indices = static_cast<uint16_t*>(indexBlock);
        if (!indexOk)
            return false;
    }
    *vertices = m_Vertices;
    if (indices)
        *indices = m_Indices;
    return true;
}

void DynamicGLESVBO::ReleaseChunk(int actualVertices, int actualIndices)
{
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    m_LendsChunk = false;
    const bool indexed = m_LastPrimitive == kDynamicTriangles || m_LastPrimitive == kDynamicIndexedStrip;
    if (actualVertices <= 0 || (indexed && actualIndices <= 0))
    {
        // Nothing to draw.
        m_LastChunkChannels = 0;
        return;
    }
    int offset = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        m_Chunk.m_Strides[channel] = static_cast<int16_t>(m_LastChunkStride);
        if (m_LastChunkChannels & (1u << channel))
        {
            m_Chunk.m_Channels[channel] = m_Vertices + offset;
            offset += GetChannelByteSize(channel);
        }
        else
            m_Chunk.m_Channels[channel] = nullptr;
    }
}

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels, int triangleCount)
{
    if (m_LastChunkChannels == 0)
        return;
    GLESEntryPoints& gl = GetGLES();
    GfxDeviceGLES& device = GetGfxDeviceGLES();
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Channels the pass reads but the chunk lacks stay off.
    const int missing = static_cast<int>(channels.GetSourceMap() & ~m_LastChunkChannels);
    BindClientArraysGLES(channels, m_Chunk, missing);
    device.PrepareDraw();
    const int64_t start = NowTicks();
    int drawn = triangleCount;
    switch (m_LastPrimitive)
    {
    case kDynamicTriangles:
        gl.DrawElements(GL_TRIANGLES, m_LastChunkIndices, GL_UNSIGNED_SHORT, m_Indices);
        drawn = m_LastChunkIndices / 3;
        break;
    case kDynamicTriangleStrip:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, m_LastChunkVertices);
        drawn = m_LastChunkVertices - 2;
        break;
    case kDynamicQuads:
        if (m_QuadIndices.empty())
        {
            m_QuadIndices.resize(static_cast<size_t>(kQuadCount) * 6);
            GfxDeviceGLESBase::FillQuadIndices(m_QuadIndices.data(), kQuadCount);
        }
        gl.DrawElements(GL_TRIANGLES, m_LastChunkVertices / 2 * 3, GL_UNSIGNED_SHORT, m_QuadIndices.data());
        drawn = m_LastChunkVertices / 2;
        break;
    default:
        gl.DrawElements(GL_TRIANGLE_STRIP, m_LastChunkIndices, GL_UNSIGNED_SHORT, m_Indices);
        drawn = m_LastChunkIndices - 2;
        break;
    }
    device.GetFrameStats().AddDrawCall(triangleCount, m_LastChunkVertices, NowTicks() - start, drawn);
}
