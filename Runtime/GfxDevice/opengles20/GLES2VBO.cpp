// GLES2VBO: uploads, mappings and draws of static vertex buffers.
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"

#include "Runtime/GfxDevice/GLESDrawCalls.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Keeps a mesh's interleaved vertices in one memory block, mirrors them into GL buffers and draws
// from either. UpdateVertexData builds the block and the channel offsets and fills the buffers;
// both draw calls end in Draw, which reads the buffer at m_CurrentBuffer, or the block itself when
// that name is 0. MapVertexStream and UnmapVertexStream work as a pair: a null m_VertexMemory
// tells the second that the caller wrote into GL memory. Vertex array objects remember offsets and
// buffer names, so code that changes those drops them or stops using them.
GLES2VBO::GLES2VBO()
    : m_VertexMemory(nullptr), m_VertexMemorySize(0), m_VertexDataSize(0), m_Stride(0),
      m_VertexCount(0), m_VertexBuffers{0, 0, 0}, m_VertexBufferSizes{0, 0, 0}, m_CurrentBuffer(0),
      m_GLUsage(GL_STATIC_DRAW), m_IndexBuffer(0), m_IndexData(nullptr), m_IndexElementSize(2), m_IndexCount(0),
      m_IndexBufferSize(0), m_AllowVertexArrays(true), m_ReadMapping(false)
{
    // 0 is a real offset, that of the first channel present, so absence needs -1.
    for (int& offset : m_ChannelOffsets)
        offset = -1;
}

GLES2VBO::~GLES2VBO()
{
    if (GetGLES().DeleteBuffers)
        ReleaseBuffers();
    std::free(m_VertexMemory);
}

int GLES2VBO::GetGLBufferCount() const
{
    int count = 0;
    for (unsigned buffer : m_VertexBuffers)
        count += buffer != 0;
    return count;
}

// Absent channels get a null pointer and stride 0, present ones base plus their offset and the
// shared stride. Index fields are left as they were.
void GLES2VBO::DescribeStreams(const uint8_t* base, VertexBufferData& data) const
{
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        const int offset = m_ChannelOffsets[channel];
        data.m_Channels[channel] = offset >= 0 ? const_cast<uint8_t*>(base) + offset : nullptr;
        data.m_Strides[channel] = static_cast<int16_t>(offset >= 0 ? m_Stride : 0);
    }
    data.m_VertexCount = m_VertexCount;
}

void GLES2VBO::DeleteVertexArrays()
{
    GLESEntryPoints& gl = GetGLES();
    for (VertexArrayCache* cache : {&m_IndexedVertexArrays, &m_CustomVertexArrays})
    {
        for (const VertexArrayCache::value_type& entry : *cache)
        {
            // GL falls back to object 0 when the bound one is deleted; unbinding first keeps the
            // tracked binding from naming a dead object.
            if (GetBoundVertexArrayGLES20() == entry.second)
                BindVertexArrayGLES20(0);
            gl.DeleteVertexArraysOES(1, &entry.second);
        }
        cache->clear();
    }
}

void GLES2VBO::CreateVertexBuffers()
{
    const int count = BufferCountForUsage();
    for (int i = 0; i < count; ++i)
    {
        if (!m_VertexBuffers[i])
        {
            GetGLES().GenBuffers(1, &m_VertexBuffers[i]);
            // -1 matches no real size, so the first upload takes the BufferData path and allocates
            // storage.
            m_VertexBufferSizes[i] = -1;
        }
    }
}

void GLES2VBO::UploadVertexBuffer(int index)
{
    GLESEntryPoints& gl = GetGLES();
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[index]);
    if (m_VertexBufferSizes[index] != m_VertexMemorySize)
    {
        gl.BufferData(GL_ARRAY_BUFFER, m_VertexMemorySize, m_VertexMemory, m_GLUsage);
        m_VertexBufferSizes[index] = m_VertexMemorySize;
    }
    else
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexMemorySize, m_VertexMemory);
    GetGfxDevice().GetFrameStats().AddUpload(m_VertexMemorySize);
}

// Rebuilds the block, the offsets and the buffers. The new block is allocated before the old one
// is freed, so a failed allocation leaves the previous vertices in use. The divisor of 1 covers a
// mesh without vertices.
void GLES2VBO::UpdateVertexData(const VertexBufferData& data)
{
    const int stride =
        static_cast<int>(CalculateVertexDataSize(data) / (data.m_VertexCount > 0 ? data.m_VertexCount : 1));
    // 32 zeroed bytes follow the vertices: 100 vertices of 24 bytes give a block of 2432, while
    // m_VertexDataSize holds 2400.
    const int size = 32 + data.m_VertexCount * stride;
    uint8_t* memory = static_cast<uint8_t*>(std::calloc(1, size));
    if (!memory)
        return;
    std::free(m_VertexMemory);
    m_VertexMemory = memory;
    m_VertexMemorySize = size;
    m_VertexDataSize = data.m_VertexCount * stride;
    m_Stride = CopyVertexStreams(data, m_VertexMemory);
    m_VertexCount = data.m_VertexCount;
    int offset = 0;
    // Offsets are the running sum of the present channels' sizes, in the order CopyVertexStreams
    // has to pack them. If the first two present channels take 12 bytes each, the third starts at
    // 24.
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        m_ChannelOffsets[channel] = data.m_Channels[channel] && m_Stride ? offset : -1;
        if (data.m_Channels[channel])
            offset += GetChannelByteSize(channel);
    }
    m_GLUsage = m_Usage == kVBOUsageDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    CreateVertexBuffers();
    for (int i = 0; i < BufferCountForUsage(); ++i)
        UploadVertexBuffer(i);
    GetGLES().BindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentBuffer = 0;
    // A later write mapping may free the block; this description is then what
    // MapVertexStreamForRead has left to give.
    if (GetDeviceCaps().m_HasMapBuffer)
        m_ReadStreams = data;
    // Cached vertex arrays still hold the old offsets and stride.
    DeleteVertexArrays();
}

// Uploads the indices plus 8 spare bytes: 300 two-byte indices give 608. The buffer name is kept
// across updates, so indexed vertex arrays that recorded it stay valid.
void GLES2VBO::UpdateIndexData(const VertexBufferData& data)
{
    GLESEntryPoints& gl = GetGLES();
    if (!m_IndexBuffer)
        gl.GenBuffers(1, &m_IndexBuffer);
    const int dataBytes = data.m_IndexData ? data.m_IndexElementSize * data.m_IndexCount : 0;
    m_IndexBufferSize = dataBytes + 8;
    // The padding after the indices is zeroed; the caller's block ends with its indices.
    std::vector<uint8_t> bytes(static_cast<size_t>(m_IndexBufferSize), 0);
    if (dataBytes > 0)
        std::memcpy(bytes.data(), data.m_IndexData, dataBytes);
    // The element buffer binding belongs to the bound vertex array object; with a cached one still
    // bound, the calls below would rewrite its index buffer.
    BindVertexArrayGLES20(0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, m_IndexBufferSize, bytes.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GetGfxDevice().GetFrameStats().AddUpload(m_IndexBufferSize);
    // Only the pointer is kept. Recreate and MapIndexData use it later, so the caller's indices
    // have to stay alive.
    m_IndexData = data.m_IndexData;
    m_IndexElementSize = data.m_IndexElementSize;
    m_IndexCount = data.m_IndexCount;
}

// With useIndexBuffer, indices is a byte offset into the index buffer; otherwise it points to
// client memory. The two cases have separate caches because a vertex array also records the
// element buffer.
void GLES2VBO::Draw(const ChannelAssigns& channels, const void* indices, bool useIndexBuffer, uint32_t indexCount,
                    int topology, int triangleCount, int vertexCount, int missingChannels)
{
    GLESEntryPoints& gl = GetGLES();
    GfxDeviceGLES20& device = GetGfxDeviceGLES20();
    const unsigned vertexBuffer = m_VertexBuffers[m_CurrentBuffer];
    VertexArrayCache* cache = useIndexBuffer ? &m_IndexedVertexArrays : &m_CustomVertexArrays;
    // Cached arrays serve only vertices in a GL buffer. Coordinates generated from positions or
    // normals depend on texture unit state, which the cache key does not hold, so those draws set
    // their attributes each time.
    const bool useVertexArray = GetDeviceCaps().m_HasVertexArrayObject && vertexBuffer != 0 && m_AllowVertexArrays &&
                                !device.AnyUnitUsesPositionTexGen() && !device.AnyUnitUsesNormalTexGen() &&
                                channels.IsDirectlyWired();
    const bool vertexColors = channels.GetSourceForTarget(kBindColor) == kChannelColor;
    const uint32_t enabledBefore = GetEnabledVertexAttribsGLES20();
    bool needsSetup = true;
    if (useVertexArray)
    {
        const uint32_t key = channels.GetSourceMap();
        VertexArrayCache::iterator found = cache->find(key);
        if (found != cache->end())
        {
            BindVertexArrayGLES20(found->second);
            needsSetup = false;
        }
        else
        {
            GLuint vertexArray = 0;
            gl.GenVertexArraysOES(1, &vertexArray);
            (*cache)[key] = vertexArray;
            BindVertexArrayGLES20(vertexArray);
            // A new vertex array starts with all attributes disabled; the tracked mask has to say
            // so before the setup below.
            SetEnabledVertexAttribsGLES20(0);
        }
    }
    else
        BindVertexArrayGLES20(0);
    device.SetVertexColorsEnabled(vertexColors);
    if (needsSetup)
    {
        gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, useIndexBuffer ? m_IndexBuffer : 0);
        VertexStreamLayout layout;
        const uint8_t* base = vertexBuffer ? nullptr : m_VertexMemory;
        for (int channel = 0; channel < kChannelCount; ++channel)
        {
            const int offset = m_ChannelOffsets[channel];
            layout.m_Pointers[channel] = offset >= 0 ? base + offset : nullptr;
            layout.m_Strides[channel] = m_Stride;
        }
        // Offset 0 from a null base looks like an absent channel, so this mask tells them apart.
        // Channels 0 and 1 present give 3; a missingChannels of 2 reduces that to 1.
        layout.m_AvailableChannels = 0;
        for (int channel = 0; channel < kChannelCount; ++channel)
            if (m_ChannelOffsets[channel] >= 0)
                layout.m_AvailableChannels |= 1u << channel;
        layout.m_AvailableChannels &= ~static_cast<unsigned>(missingChannels);
        SetupVertexAttribsGLES20(channels, layout);
    }
    device.PrepareDraw();
    DrawElementsCountedGLES(device.GetFrameStats(), topology == 1, static_cast<int>(indexCount), indices, triangleCount,
                            vertexCount);
    // The vertex array stays bound until something needs object 0 (BindVertexArrayGLES20(0)
    // comes first wherever attributes or client pointers are set): repeated draws of one mesh then
    // bind nothing. The cache goes on describing object 0.
    if (useVertexArray)
        SetEnabledVertexAttribsGLES20(enabledBefore);
}

void GLES2VBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstByte, uint32_t indexCount, int topology,
                       int triangleCount, int firstVertex, int vertexCount, int missingChannels)
{
    if (!m_IndexBuffer)
        return;
    // firstByte counts bytes, not indices: with two-byte indices, 600 starts at index 300.
    Draw(channels, reinterpret_cast<const void*>(static_cast<uintptr_t>(firstByte)), true, indexCount, topology,
         triangleCount, vertexCount, missingChannels);
}

void GLES2VBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                 int topology, int triangleCount, int firstVertex, int vertexCount, int missingChannels)
{
    if (!indices)
        return;
    Draw(channels, indices, false, indexCount, topology, triangleCount, vertexCount, missingChannels);
}

// Deletes the GL objects but keeps the block, the index pointer and m_IndexBufferSize, from which
// Recreate can rebuild. Until then DrawVBO draws nothing.
void GLES2VBO::ReleaseBuffers()
{
    GLESEntryPoints& gl = GetGLES();
    DeleteVertexArrays();
    for (int i = 0; i < 3; ++i)
    {
        if (m_VertexBuffers[i])
            gl.DeleteBuffers(1, &m_VertexBuffers[i]);
        m_VertexBuffers[i] = 0;
        m_VertexBufferSizes[i] = 0;
    }
    if (m_IndexBuffer)
        gl.DeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
    BindVertexArrayGLES20(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Rebuilds the GL objects for a new context. Old names are overwritten with 0, not deleted,
// because in the new context they could belong to other objects.
void GLES2VBO::Recreate()
{
    GLESEntryPoints& gl = GetGLES();
    if (m_VertexMemory)
    {
        for (unsigned& buffer : m_VertexBuffers)
            buffer = 0;
        CreateVertexBuffers();
        for (int i = 0; i < BufferCountForUsage(); ++i)
            UploadVertexBuffer(i);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        m_CurrentBuffer = 0;
    }
    // The size test catches an index buffer whose name ReleaseBuffers has already zeroed.
    if (m_IndexBuffer || m_IndexBufferSize > 0)
    {
        m_IndexBuffer = 0;
        VertexBufferData indices;
        indices.m_IndexData = const_cast<void*>(m_IndexData);
        indices.m_IndexElementSize = m_IndexElementSize;
        indices.m_IndexCount = m_IndexCount;
        UpdateIndexData(indices);
    }
    m_IndexedVertexArrays.clear();
    m_CustomVertexArrays.clear();
}

// Hands out writable pointers into the block or, with buffer mapping, into GL memory. A false
// result leaves m_Mapped unset and the block in place.
bool GLES2VBO::MapVertexStream(VertexBufferData& data)
{
    GLESEntryPoints& gl = GetGLES();
    const bool mapBuffer = GetDeviceCaps().m_HasMapBuffer;
    // Only buffers rewritten every frame rotate: a one-buffer VBO has no next buffer to move to.
    if (mapBuffer && BufferCountForUsage() == 3)
    {
        // Moves 0, 1, 2, 0, so the buffer written now is not the one drawn last. A vertex array
        // holds a fixed buffer name, so from here on they stay off for this VBO.
        m_CurrentBuffer = (m_CurrentBuffer + 1) % 3;
        m_AllowVertexArrays = false;
    }
    const unsigned buffer = m_VertexBuffers[m_CurrentBuffer];
    if (!buffer || !mapBuffer)
    {
        if (!m_VertexMemory)
            return false;
        DescribeStreams(m_VertexMemory, data);
    }
    else
    {
        BindVertexArrayGLES20(0);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        // Null data asks for fresh storage, so mapping need not wait for draws still reading the
        // old contents.
        gl.BufferData(GL_ARRAY_BUFFER, m_VertexMemorySize, nullptr, m_GLUsage);
        m_VertexBufferSizes[m_CurrentBuffer] = m_VertexMemorySize;
        uint8_t* mapped = static_cast<uint8_t*>(gl.MapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        if (!mapped)
        {
            gl.BindBuffer(GL_ARRAY_BUFFER, 0);
            return false;
        }
        DescribeStreams(mapped, data);
        // The caller writes straight into GL; the copy is given up.
        std::free(m_VertexMemory);
        m_VertexMemory = nullptr;
    }
    m_Mapped = true;
    m_ReadMapping = false;
    return true;
}

// A read mapping ends without GL work, a write into the block is uploaded whole, and a write into
// GL memory is only unmapped. Without a buffer, draws read the block directly and nothing is sent.
void GLES2VBO::UnmapVertexStream()
{
    m_Mapped = false;
    if (m_ReadMapping)
    {
        m_ReadMapping = false;
        return;
    }
    GLESEntryPoints& gl = GetGLES();
    const unsigned buffer = m_VertexBuffers[m_CurrentBuffer];
    if (!buffer)
        return;
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (m_VertexMemory)
    {
        gl.BufferData(GL_ARRAY_BUFFER, m_VertexMemorySize, m_VertexMemory, m_GLUsage);
        m_VertexBufferSizes[m_CurrentBuffer] = m_VertexMemorySize;
        GetGfxDevice().GetFrameStats().AddUpload(m_VertexMemorySize);
    }
    else
        gl.UnmapBufferOES(GL_ARRAY_BUFFER);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

bool GLES2VBO::IsVertexBufferLost() const
{
    return m_VertexBuffers[m_CurrentBuffer] == 0;
}

// Returns true with the block's pointers while the block exists, else false with the description
// saved by UpdateVertexData. Both results set the mapped flags, which UnmapVertexStream clears.
bool GLES2VBO::MapVertexStreamForRead(VertexBufferData& data)
{
    m_Mapped = true;
    m_ReadMapping = true;
    if (m_VertexMemory)
    {
        DescribeStreams(m_VertexMemory, data);
        return true;
    }
    data = m_ReadStreams;
    return false;
}

bool GLES2VBO::GetVertexStreams(VertexBufferData& data)
{
    data.m_Channels[kChannelVertex] = nullptr;
    data.m_Strides[kChannelVertex] = 0;
    data.m_VertexCount = 0;
    data.m_IndexData = const_cast<void*>(m_IndexData);
    data.m_IndexElementSize = m_IndexElementSize;
    data.m_IndexCount = m_IndexCount;
    return true;
}

int GLES2VBO::GetVertexDataSize() const
{
    // Counts the vertices once, however many buffers hold them, without their padding but with the
    // indices' 8 bytes: 2400 + 608 = 3008.
    return m_VertexDataSize + m_IndexBufferSize;
}

bool GLES2VBO::MapIndexData(VertexBufferData& data)
{
    data.m_IndexData = const_cast<void*>(m_IndexData);
    data.m_IndexElementSize = m_IndexElementSize;
    data.m_IndexCount = m_IndexCount;
    return m_IndexData != nullptr;
}
