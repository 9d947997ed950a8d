// DynamicGLESVBOBase: chunk memory and the chunk's draw calls.
#include "Runtime/GfxDevice/DynamicGLESVBOBase.h"

#include "Runtime/GfxDevice/GLESDrawCalls.h"
#include "Runtime/GfxDevice/GfxDeviceGLESBase.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Lends out client memory for one chunk of geometry at a time and draws the released chunk from
// that same memory. GetChunk makes room and records the layout, ReleaseChunk turns the layout into
// one pointer per channel in m_Chunk, and DrawPrimitives picks the GL call from the recorded
// primitive and counts. The pointers a caller gets hold only until the next GetChunk, which may
// move a block while growing it.
const size_t kInitialVertexBytes = 32768;
const size_t kInitialIndexBytes = 8096;
const int kQuadCount = 16380; // the most quads 16-bit indices reach

// Grows a malloc'ed block to at least bytes; on failure the block and capacity stay as they were.
template <typename T> bool Grow(T*& block, size_t& capacity, size_t bytes)
{
    // Blocks never shrink, so after the largest chunk has been seen later ones need no allocation.
    if (bytes <= capacity)
        return true;
    // The result goes into its own variable because a failed realloc returns null and leaves the
    // old block allocated; assigning it to block directly would lose that memory. A null block
    // also works, as realloc then allocates a new one.
    void* grown = std::realloc(block, bytes);
    if (!grown)
        return false;
    block = static_cast<T*>(grown);
    capacity = bytes;
    return true;
}

bool IsIndexed(int primitive)
{
    // These two primitives read indices the caller writes; quads draw from the shared list and
    // plain strips need none.
    return primitive == kDynamicTriangles || primitive == kDynamicIndexedStrip;
}
} // namespace

DynamicGLESVBOBase::DynamicGLESVBOBase(size_t vertexSlack)
    : m_Vertices(static_cast<uint8_t*>(std::malloc(kInitialVertexBytes))), m_VertexCapacity(kInitialVertexBytes),
      m_Indices(static_cast<uint16_t*>(std::malloc(kInitialIndexBytes))), m_IndexCapacity(kInitialIndexBytes),
      m_VertexSlack(vertexSlack)
{
    // With a capacity of 0 the next chunk that needs room goes through Grow and tries the
    // allocation again, instead of writing through a null block.
    if (!m_Vertices)
        m_VertexCapacity = 0;
    if (!m_Indices)
        m_IndexCapacity = 0;
}

DynamicGLESVBOBase::~DynamicGLESVBOBase()
{
    std::free(m_Vertices);
    std::free(m_Indices);
}

bool DynamicGLESVBOBase::GetChunk(unsigned channelMask, int maxVertices, int maxIndices, int primitive, void** vertices,
                                  void** indices)
{
    FlushPendingDraws();
    if (maxVertices <= 0)
        maxVertices = 8;
    // The stride is the sum of the sizes of the channels present, with no padding between them;
    // ReleaseChunk walks the channels in the same order to find their offsets.
    int stride = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += GetChannelByteSize(channel);
    size_t vertexBytes = static_cast<size_t>(stride) * maxVertices;
    // For example, 10 vertices of 24 bytes take 240 bytes, which is no multiple of 64, so the
    // slack is added; 8 such vertices take 192 bytes and get none.
    if (vertexBytes % 64 != 0)
        vertexBytes += m_VertexSlack;
    if (!Grow(m_Vertices, m_VertexCapacity, vertexBytes))
        return false;
    const bool indexed = IsIndexed(primitive) && maxIndices > 0;
    // Two bytes for each 16-bit index.
    if (indexed && !Grow(m_Indices, m_IndexCapacity, static_cast<size_t>(maxIndices) * 2))
        return false;
    // A chunk that could not be had leaves the last one as it was.
    m_LastChunkChannels = channelMask;
    m_LastChunkStride = stride;
    m_LastPrimitive = primitive;
    m_LendsChunk = true;
    if (vertices)
        *vertices = m_Vertices;
    // Callers that ask for indices with another primitive, or with a maximum of 0, get null here
    // and must not write any.
    if (indices)
        *indices = indexed ? m_Indices : nullptr;
    return true;
}

void DynamicGLESVBOBase::ReleaseChunk(int actualVertices, int actualIndices)
{
    m_LendsChunk = false;
    const bool indexed = IsIndexed(m_LastPrimitive);
    // Quads and plain strips pass with an index count of 0, since only the vertices decide whether
    // they draw.
    if (actualVertices <= 0 || (indexed && actualIndices <= 0))
    {
        // Nothing to draw.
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
        // Absent channels get the stride too; it is the null pointer that marks them as absent.
        m_Chunk.m_Strides[channel] = static_cast<int16_t>(m_LastChunkStride);
        if (m_LastChunkChannels & (1u << channel))
        {
            // Offsets add up over the present channels only: if the first two take 12 and 4 bytes,
            // the third starts at byte 16 of each vertex.
            m_Chunk.m_Channels[channel] = m_Vertices + offset;
            offset += GetChannelByteSize(channel);
        }
        else
            m_Chunk.m_Channels[channel] = nullptr;
    }
}

void DynamicGLESVBOBase::DrawPrimitives(DeviceFrameStats& stats, int triangleCount)
{
    switch (m_LastPrimitive)
    {
    case kDynamicTriangles:
        DrawElementsCountedGLES(stats, false, m_LastChunkIndices, m_Indices, triangleCount, m_LastChunkVertices);
        break;
    case kDynamicTriangleStrip:
        DrawArraysCountedGLES(stats, true, m_LastChunkVertices, triangleCount, m_LastChunkVertices);
        break;
    case kDynamicQuads:
    {
        if (m_QuadIndices.empty())
        {
            // Made once at full size, 16380 x 6 = 98280 indices, so that any smaller quad draw can
            // use the front of the same list.
            m_QuadIndices.resize(static_cast<size_t>(kQuadCount) * 6);
            GfxDeviceGLESBase::FillQuadIndices(m_QuadIndices.data(), kQuadCount);
        }
        // Whole quads only, and no more than the index list holds.
        const int quads = std::min(m_LastChunkVertices / 4, kQuadCount);
        // With 10 vertices this draws 2 quads from 12 indices; the two left over are not drawn,
        // though the stats still count all 10 vertices.
        DrawElementsCountedGLES(stats, false, quads * 6, m_QuadIndices.data(), triangleCount, m_LastChunkVertices);
        break;
    }
    case kDynamicIndexedStrip:
        DrawElementsCountedGLES(stats, true, m_LastChunkIndices, m_Indices, triangleCount, m_LastChunkVertices);
        break;
    default:
        // An unknown primitive draws nothing but is counted.
        stats.AddDrawCall(triangleCount, m_LastChunkVertices, 0, 0);
        break;
    }
}
