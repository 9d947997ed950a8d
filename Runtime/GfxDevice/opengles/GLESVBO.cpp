// GLESVBO: interleaved copy, static GL buffer, client-array draws.
#include "Runtime/GfxDevice/opengles/GLESVBO.h"

#include "Runtime/GfxDevice/GLESDrawCalls.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/VertexArraysGLES.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <cstring>

namespace
{
bool HasVertexArrays()
{
    return GetDeviceCaps().m_HasVertexArrayObject && GetGLES().BindVertexArrayOES;
}
} // namespace

GLESVBO::GLESVBO()
    : m_Buffer(0), m_VertexDataSize(0), m_Stride(0), m_ChannelMask(0), m_VertexMemory(nullptr), m_ReadMapping(false)
{
}

GLESVBO::~GLESVBO()
{
    ReleaseBuffers();
}

// Walks the channels in the order CopyVertexStreams packs them, so the offsets agree with the
// copy: position, normal and the first coordinate set lie at 0, 12 and 24 with stride 32.
// m_ChannelMask and m_Stride must be current.
void GLESVBO::DescribeStreams(const uint8_t* base, VertexBufferData& data) const
{
    int offset = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if ((m_ChannelMask & (1u << channel)) == 0)
        {
            data.m_Channels[channel] = nullptr;
            data.m_Strides[channel] = 0;
            continue;
        }
        data.m_Channels[channel] = const_cast<uint8_t*>(base) + offset;
        data.m_Strides[channel] = static_cast<int16_t>(m_Stride);
        offset += GetChannelByteSize(channel);
    }
}

void GLESVBO::UpdateVertexData(const VertexBufferData& data)
{
    const int size = static_cast<int>(CalculateVertexDataSize(data));
    // Memory is reallocated only when the byte size changes; a failed allocation leaves size 0 and
    // no copy.
    if (size != m_VertexDataSize)
    {
        std::free(m_VertexMemory);
        m_VertexMemory = size > 0 ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
        m_VertexDataSize = m_VertexMemory ? size : 0;
    }
    // Takes the index fields over too, so indices given earlier through UpdateIndexData are
    // replaced by those in data.
    m_Streams = data;
    m_Stride = m_VertexMemory ? CopyVertexStreams(data, m_VertexMemory) : 0;
    // Presence is kept apart from the description: in the GL buffer the first channel sits at
    // offset 0, a null pointer.
    m_ChannelMask = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (data.m_Channels[channel] != nullptr)
            m_ChannelMask |= 1u << channel;
    // Dynamic buffers get no GL buffer and draw from m_VertexMemory; others create one once and
    // keep its name.
    if (!m_Buffer && m_Usage != kVBOUsageDynamic)
        GetGLES().GenBuffers(1, &m_Buffer);
    DescribeStreams(m_Buffer ? nullptr : m_VertexMemory, m_Streams);
    if (!m_Buffer)
    {
        DeleteVertexArrays();
        return;
    }
    Upload();
}

void GLESVBO::Upload()
{
    GLESEntryPoints& gl = GetGLES();
    gl.BindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    gl.BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_VertexMemory, GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    GetGfxDevice().GetFrameStats().AddUpload(m_VertexDataSize);
    // Recorded array objects hold the old offsets and stride, which a new channel layout makes
    // stale.
    DeleteVertexArrays();
}

void GLESVBO::UpdateIndexData(const VertexBufferData& data)
{
    // Only the pointer is kept, so the mesh's index memory must outlive its use in draws.
    m_Streams.m_IndexData = data.m_IndexData;
    m_Streams.m_IndexElementSize = data.m_IndexElementSize;
    m_Streams.m_IndexCount = data.m_IndexCount;
}

void GLESVBO::DeleteVertexArrays()
{
    if (!m_VertexArrays.empty() && GetGLES().DeleteVertexArraysOES)
        for (const auto& entry : m_VertexArrays)
            GetGLES().DeleteVertexArraysOES(1, &entry.second);
    m_VertexArrays.clear();
}

void GLESVBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstByte, uint32_t indexCount, int topology,
                      int triangleCount, int firstVertex, int vertexCount, int missingChannels)
{
    if (!m_Streams.m_IndexData)
        return;
    // firstByte is a byte offset into the indices: with 16-bit indices, starting at index 6 means
    // 12.
    Draw(channels, static_cast<const uint8_t*>(m_Streams.m_IndexData) + firstByte, indexCount, topology, triangleCount,
         vertexCount, missingChannels);
}

void GLESVBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                int topology, int triangleCount, int firstVertex, int vertexCount, int missingChannels)
{
    Draw(channels, indices, indexCount, topology, triangleCount, vertexCount, missingChannels);
}

// With a GL buffer and no texgen, the client-array setup is recorded once per key in a vertex
// array object and later draws only bind it. Otherwise the arrays are set up anew for this draw.
void GLESVBO::Draw(const ChannelAssigns& channels, const void* indices, uint32_t indexCount, int topology,
                   int triangleCount, int vertexCount, int missingChannels)
{
    GLESEntryPoints& gl = GetGLES();
    GfxDeviceGLES& device = GetGfxDeviceGLES();
    // The enabled-array tracking describes the default object; it is saved here because recording
    // a new object changes it.
    const uint32_t rememberedArrays = GetEnabledClientArraysGLES();
    unsigned vertexArray = 0;
    bool recorded = false;
    if (HasVertexArrays() && m_Buffer)
    {
        // Texgen feeds positions or normals per draw: no cached setup then.
        const int mask = GetCacheableSourceMaskGLES(channels);
        if (!device.AnyUnitUsesPositionTexGen() && !device.AnyUnitUsesNormalTexGen() && mask >= 0)
        {
            // Missing channels change the setup as well, so they join the key above the source
            // mask: mask 0x09 with missing 0x20 gives 0x2009.
            const int key = mask | (missingChannels << 8);
            VertexArrayCache::iterator found = m_VertexArrays.find(key);
            if (found != m_VertexArrays.end())
            {
                vertexArray = found->second;
                recorded = true;
            }
            else
            {
                gl.GenVertexArraysOES(1, &vertexArray);
                // Stored now, filled below: recorded stays false, so BindClientArraysGLES runs
                // with the new object bound.
                m_VertexArrays[key] = vertexArray;
                // A new object starts with every array disabled.
                SetEnabledClientArraysGLES(0);
            }
        }
        gl.BindVertexArrayOES(vertexArray);
    }
    if (!recorded)
    {
        // With m_Buffer 0 this unbinds, and m_Streams then holds real memory pointers instead of
        // offsets.
        gl.BindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        BindClientArraysGLES(channels, m_Streams, missingChannels);
    }
    device.PrepareDraw();
    DrawElementsCountedGLES(device.GetFrameStats(), topology == 1, static_cast<int>(indexCount), indices, triangleCount,
                            vertexCount);
    if (vertexArray != 0)
    {
        // Back to the default object so that later array changes do not alter the recorded one.
        gl.BindVertexArrayOES(0);
        SetEnabledClientArraysGLES(rememberedArrays);
    }
}

void GLESVBO::ReleaseBuffers()
{
    if (m_Buffer && GetGLES().DeleteBuffers)
        GetGLES().DeleteBuffers(1, &m_Buffer);
    m_Buffer = 0;
    std::free(m_VertexMemory);
    m_VertexMemory = nullptr;
    m_VertexDataSize = 0;
    DeleteVertexArrays();
}

void GLESVBO::Recreate()
{
    // After context loss the old name means nothing, so a new one is generated without deleting
    // it; the vertices come from the memory copy. Dynamic buffers, or ones without a copy, only
    // drop their cached array objects.
    if (m_Usage != kVBOUsageDynamic && m_VertexMemory)
    {
        GetGLES().GenBuffers(1, &m_Buffer);
        DescribeStreams(nullptr, m_Streams);
        Upload();
    }
    else
        DeleteVertexArrays();
}

bool GLESVBO::MapVertexStream(VertexBufferData& data)
{
    GetGLES().BindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    data = m_Streams;
    // m_Streams holds buffer offsets here, so the caller gets pointers into the memory copy; its
    // edits reach GL in UnmapVertexStream.
    if (m_Buffer)
        DescribeStreams(m_VertexMemory, data);
    m_Mapped = true;
    return true;
}

bool GLESVBO::MapVertexStreamForRead(VertexBufferData& data)
{
    data = m_Streams;
    if (m_Buffer)
        DescribeStreams(m_VertexMemory, data);
    m_Mapped = true;
    // Makes UnmapVertexStream skip the upload, as a reader changes nothing.
    m_ReadMapping = true;
    return true;
}

void GLESVBO::UnmapVertexStream()
{
    m_Mapped = false;
    if (m_ReadMapping)
    {
        m_ReadMapping = false;
        return;
    }
    GLESEntryPoints& gl = GetGLES();
    if (m_Buffer)
    {
        gl.BindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        gl.BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_VertexMemory, GL_STATIC_DRAW);
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

bool GLESVBO::IsVertexBufferLost() const
{
    // Also true for a non-dynamic buffer before its first UpdateVertexData.
    return !m_Buffer && m_Usage != kVBOUsageDynamic;
}

bool GLESVBO::GetVertexStreams(VertexBufferData& data)
{
    // With a GL buffer the channel pointers are offsets, not readable addresses.
    data = m_Streams;
    return true;
}

bool GLESVBO::MapIndexData(VertexBufferData& data)
{
    data.m_IndexData = m_Streams.m_IndexData;
    data.m_IndexElementSize = m_Streams.m_IndexElementSize;
    data.m_IndexCount = m_Streams.m_IndexCount;
    return m_Streams.m_IndexData != nullptr;
}
