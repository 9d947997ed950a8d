// VertexBufferData: channel sizes and the interleaving routines. Each supported sequence of
// channel sizes has its own loop, so the inner loop copies fixed-size words without branching.
#include "Runtime/GfxDevice/VertexBufferData.h"

#include <cstring>

namespace
{
// Indexed by VertexChannel. The numbers are also what kRoutines is matched on, so a changed size
// needs changed routines.
const int kChannelSizes[kChannelCount] = {12, 12, 4, 8, 8, 16};

struct Stream
{
    const uint8_t* m_Source;
    int m_Stride;
};

// Copies `count` channels of the given sizes, vertex by vertex.
template <int... Sizes> struct InterleaveRoutine
{
    static void Copy(const Stream* streams, uint8_t* destination, int vertexCount)
    {
        // The sizes are compile-time constants, so the compiler can unroll the channel loop and
        // turn each memcpy into plain word moves.
        constexpr int kSizes[] = {Sizes...};
        constexpr int kCount = sizeof...(Sizes);
        constexpr int kStride = (Sizes + ...);
        for (int vertex = 0; vertex < vertexCount; ++vertex)
        {
            // Widened before multiplying so that a large mesh does not overflow int.
            uint8_t* out = destination + static_cast<size_t>(vertex) * kStride;
            int offset = 0;
            for (int channel = 0; channel < kCount; ++channel)
            {
                std::memcpy(out + offset,
                            streams[channel].m_Source + static_cast<size_t>(vertex) * streams[channel].m_Stride,
                            kSizes[channel]);
                offset += kSizes[channel];
            }
        }
    }
};

typedef void (*CopyFunction)(const Stream*, uint8_t*, int);

struct RoutineEntry
{
    int m_Count;
    int m_Sizes[6];
    CopyFunction m_Copy;
};

#define ORVIK_ROUTINE(count, ...)                                                                                      \
    {                                                                                                                  \
        count, {__VA_ARGS__}, &InterleaveRoutine<__VA_ARGS__>::Copy                                                    \
    }
// Matched by sizes, not by channel names: position with either texture coordinate set is 12, 8 and
// shares one routine. Sizes stand in channel order. Position, colour, both coordinate sets and
// tangent (12, 4, 8, 8, 16) have no entry, so CopyVertexStreams answers 0 for them.
const RoutineEntry kRoutines[] = {
    ORVIK_ROUTINE(1, 12),
    ORVIK_ROUTINE(2, 12, 16),
    ORVIK_ROUTINE(2, 12, 12),
    ORVIK_ROUTINE(2, 12, 8),
    ORVIK_ROUTINE(2, 12, 4),
    ORVIK_ROUTINE(3, 12, 12, 16),
    ORVIK_ROUTINE(3, 12, 12, 8),
    ORVIK_ROUTINE(3, 12, 12, 4),
    ORVIK_ROUTINE(3, 12, 8, 16),
    ORVIK_ROUTINE(3, 12, 8, 8),
    ORVIK_ROUTINE(3, 12, 4, 16),
    ORVIK_ROUTINE(3, 12, 4, 8),
    ORVIK_ROUTINE(4, 12, 12, 8, 16),
    ORVIK_ROUTINE(4, 12, 12, 8, 8),
    ORVIK_ROUTINE(4, 12, 12, 4, 8),
    ORVIK_ROUTINE(4, 12, 12, 4, 16),
    ORVIK_ROUTINE(4, 12, 4, 8, 16),
    ORVIK_ROUTINE(4, 12, 4, 8, 8),
    ORVIK_ROUTINE(5, 12, 12, 8, 8, 16),
    ORVIK_ROUTINE(5, 12, 12, 4, 8, 16),
    ORVIK_ROUTINE(5, 12, 12, 4, 8, 8),
    ORVIK_ROUTINE(6, 12, 12, 4, 8, 8, 16),
};
#undef ORVIK_ROUTINE
} // namespace

int GetChannelByteSize(int channel)
{
    // An out-of-range channel gives 0 instead of reading past the table.
    return channel >= 0 && channel < kChannelCount ? kChannelSizes[channel] : 0;
}

VertexBufferData::VertexBufferData()
{
    // Clearing raw bytes works while the members are plain pointers and integers; a member with
    // its own constructor would be overwritten.
    std::memset(this, 0, sizeof(*this));
}

int VertexBufferData::GetChannelMask() const
{
    int mask = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (m_Channels[channel])
            mask |= 1 << channel;
    return mask;
}

int VertexBufferData::GetStride(int channel) const
{
    return m_Strides[channel] != 0 ? m_Strides[channel] : kChannelSizes[channel];
}

size_t CalculateVertexDataSize(const VertexBufferData& data)
{
    size_t stride = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (data.m_Channels[channel])
            stride += kChannelSizes[channel];
    // Position, normal and one coordinate set make 12 + 12 + 8 = 32 bytes, so 100 vertices need
    // 3200. A negative count gives 0.
    return stride * static_cast<size_t>(data.m_VertexCount > 0 ? data.m_VertexCount : 0);
}

// Source strides are honoured but the result is packed, so destination must hold
// CalculateVertexDataSize bytes. Present channels are first gathered without gaps, then their size
// list picks the routine.
int CopyVertexStreams(const VertexBufferData& data, void* destination)
{
    // Every routine starts with positions.
    if (!data.m_Channels[kChannelVertex])
        return 0;
    Stream streams[kChannelCount];
    int sizes[kChannelCount];
    int count = 0;
    int stride = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        if (!data.m_Channels[channel])
            continue;
        streams[count].m_Source = static_cast<const uint8_t*>(data.m_Channels[channel]);
        streams[count].m_Stride = data.GetStride(channel);
        sizes[count] = kChannelSizes[channel];
        stride += sizes[count];
        ++count;
    }
    for (const RoutineEntry& routine : kRoutines)
    {
        // The count is compared first: only the first count entries of sizes are filled in.
        if (routine.m_Count != count || std::memcmp(routine.m_Sizes, sizes, sizeof(int) * count) != 0)
            continue;
        routine.m_Copy(streams, static_cast<uint8_t*>(destination), data.m_VertexCount);
        return stride;
    }
    return 0;
}
