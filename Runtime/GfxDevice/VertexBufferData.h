// VertexBufferData: the vertex channel model and the stream description that passes vertex data
// between meshes and vertex buffers, with the routines that interleave separate channel streams.
//
// Threads: plain values and pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

enum VertexChannel
{
    kChannelVertex = 0,    // 3 floats
    kChannelNormal = 1,    // 3 floats
    kChannelColor = 2,     // ColorRGBA32
    kChannelTexCoord0 = 3, // 2 floats
    kChannelTexCoord1 = 4, // 2 floats
    kChannelTangent = 5,   // 4 floats
    kChannelCount = 6
};

enum VertexChannelMask
{
    kChannelMaskVertex = 1 << kChannelVertex,
    kChannelMaskNormal = 1 << kChannelNormal,
    kChannelMaskColor = 1 << kChannelColor,
    kChannelMaskTexCoord0 = 1 << kChannelTexCoord0,
    kChannelMaskTexCoord1 = 1 << kChannelTexCoord1,
    kChannelMaskTangent = 1 << kChannelTangent,
};

// Packed size in bytes: 12, 12, 4, 8, 8, 16.
int GetChannelByteSize(int channel);

// Separate or interleaved channel streams. A stride of 0 means packed (the channel's own size).
// Buffers hand it back with pointers replaced by offsets into their interleaved vertex.
struct VertexBufferData
{
    void* m_Channels[kChannelCount];
    int16_t m_Strides[kChannelCount];
    void* m_IndexData;
    int m_IndexElementSize; // 2 or 4 bytes
    int m_VertexCount;
    int m_IndexCount;

    VertexBufferData();
    int GetChannelMask() const;
    int GetStride(int channel) const;
};

// Vertex count x the summed packed sizes of the present channels.
size_t CalculateVertexDataSize(const VertexBufferData& data);
// Interleaves the present channels into destination in channel order at their packed sizes and
// answers the stride, or 0 (nothing copied) for a combination without a routine, such as one
// without positions.
int CopyVertexStreams(const VertexBufferData& data, void* destination);
