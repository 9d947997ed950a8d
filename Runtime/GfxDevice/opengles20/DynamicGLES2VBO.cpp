// DynamicGLES2VBO: chunks in client memory.
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <algorithm>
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
} // namespace

DynamicGLES2VBO::DynamicGLES2VBO()
    : m_Vertices(static_cast<uint8_t*>(std::malloc(kInitialVertexBytes))), m_VertexCapacity(kInitialVertexBytes),
      m_Indices(static_cast<uint16_t*>(std::malloc(kInitialIndexBytes))),
      m_IndexCapacity(kInitialIndexBytes), m_ChannelPointers{}, m_Buffers{0, 0, 0}
{
    if (!m_Vertices)
        m_VertexCapacity = 0;
    if (!m_Indices)
        m_IndexCapacity = 0;
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    std::free(m_Vertices);
    std::free(m_Indices);
    GLESEntryPoints& gl = GetGLES();
    for (unsigned buffer : m_Buffers)
        if (buffer && gl.DeleteBuffers)
            gl.DeleteBuffers(1, &buffer);
}

bool DynamicGLES2VBO::GetChunk(unsigned channelMask, int maxVertices, int maxIndices, int primitive, void** vertices,
                               void** indices)
{
    if (maxVertices <= 0)
        maxVertices = 8;
    int stride = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += GetChannelByteSize(channel);
    size_t vertexBytes = static_cast<size_t>(stride) * maxVertices;
    if (vertexBytes % 64 != 0)
        vertexBytes += 32;
    void* vertexBlock = m_Vertices;
    const bool vertexOk = Grow(vertexBlock, m_VertexCapacity, vertexBytes);
    m_Vertices = static_cast<uint8_t*>(vertexBlock);
    if (!vertexOk)
        return false;
    const bool indexed = (primitive == kDynamicTriangles || primitive == kDynamicIndexedStrip) && maxIndices > 0;
    if (indexed)
    {
        void* indexBlock = m_Indices;
        const bool indexOk = Grow(indexBlock, m_IndexCapacity, static_cast<size_t>(maxIndices) * 2);
        m_Indices = static_cast<uint16_t*>(indexBlock);
        if (!indexOk)
            return false;
    }
    m_LastChunkChannels = channelMask;
    m_LastChunkStride = stride;
    m_LastPrimitive = primitive;
    m_LendsChunk = true;
    if (vertices)
        *vertices = m_Vertices;
    if (indices)
        *indices = indexed ? m_Indices : nullptr;
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(int actualVertices, int actualIndices)
{
    m_LendsChunk = false;
    const bool indexed = m_LastPrimitive == kDynamicTriangles || m_LastPrimitive == kDynamicIndexedStrip;
    if (actualVertices <= 0 || (indexed && actualIndices <= 0))
    {
        m_LastChunkChannels = 0;
        m_LastChunkVertices = 0;
        m_LastChunkIndices = 0;
        return;
    }
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = indexed ? actualIndices : 0;
    int offset = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if (m_LastChunkChannels & (1u << channel))
        {
            m_ChannelPointers[channel] = m_Vertices + offset;
            offset += GetChannelByteSize(channel);
        }
        else
            m_ChannelPointers[channel] = nullptr;
    }
}

void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels, int triangleCount)
{
    if (m_LastChunkChannels == 0)
        return;
    GLESEntryPoints& gl = GetGLES();
    GfxDeviceGLES20& device = GetGfxDeviceGLES20();
    // Client memory: no buffers, and vertex array object 0 (Mesa refuses client pointers otherwise).
    BindVertexArrayGLES20(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    device.SetVertexColorsEnabled((m_LastChunkChannels & kChannelMaskColor) != 0);
    device.PrepareDraw();
    VertexStreamLayout layout;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        layout.m_Pointers[channel] = m_ChannelPointers[channel];
        layout.m_Strides[channel] = m_LastChunkStride;
    }
    layout.m_AvailableChannels = m_LastChunkChannels;
    SetupVertexAttribsGLES20(channels, layout);

    const int64_t start = std::chrono::steady_clock::now().time_since_epoch().count();
    int drawn = 0;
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
    {
        if (m_QuadIndices.empty())
        {
            m_QuadIndices.resize(static_cast<size_t>(kQuadCount) * 6);
            GfxDeviceGLESBase::FillQuadIndices(m_QuadIndices.data(), kQuadCount);
        }
        const int quads = std::min(m_LastChunkVertices / 4, kQuadCount);
        gl.DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, m_QuadIndices.data());
        drawn = quads * 2;
        break;
    }
    case kDynamicIndexedStrip:
        gl.DrawElements(GL_TRIANGLE_STRIP, m_LastChunkIndices, GL_UNSIGNED_SHORT, m_Indices);
        drawn = m_LastChunkIndices - 2;
        break;
    default:
        break;
    }
    const int64_t ticks = std::chrono::steady_clock::now().time_since_epoch().count() - start;
    device.GetFrameStats().AddDrawCall(triangleCount, m_LastChunkVertices, ticks, drawn);
}
