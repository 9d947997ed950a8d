/*
 * Packs a view ID into 16 or 32 bits and reads it back. Leading flags name the form: 0 for short
 * or 1 for long, in the long form a second bit written as 0, then 0 for a scene ID or 1 for an
 * allocated one. Write and Read must agree on flags and field widths bit for bit, since nothing
 * else marks where an ID ends.
 */
#include "Runtime/Network/NetworkViewID.h"

#include "External/netkit/BitStream.h"

#include <cstdio>

namespace
{
// Right-aligned from the value's little-endian bytes, as the kit's WriteBits takes them.
void WriteViewIDField(RakNet::BitStream& stream, uint32_t value, uint32_t bits)
{
    // The value 600 in 10 bits goes out as the whole byte 0x58, then the low two bits of 0x02.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    stream.WriteBits(bytes, bits, true);
}

uint32_t ReadViewIDField(RakNet::BitStream& stream, uint32_t bits)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    stream.ReadBits(bytes, bits, true); // the caller checked the unread count
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}
} // namespace

bool NetworkViewID::Write(RakNet::BitStream& stream) const
{
    if (m_Type != 0)
    {
        // Scene ID 7 with prefix 3 takes 2 + 4 + 10 = 16 bits. Prefix 16 or ID 1024 moves it to
        // the form of 3 + 15 + 14 = 32.
        if (m_ID < 1024 && m_LevelPrefix >= 0 && m_LevelPrefix <= 15)
        {
            stream.Write0();
            stream.Write0();
            WriteViewIDField(stream, static_cast<uint32_t>(m_LevelPrefix), 4);
            WriteViewIDField(stream, m_ID, 10);
            return true;
        }
        else if (m_ID < 16384 && m_LevelPrefix >= 0 && m_LevelPrefix < 32768)
        {
            stream.Write1();
            stream.Write0();
            stream.Write0();
            WriteViewIDField(stream, static_cast<uint32_t>(m_LevelPrefix), 15);
            WriteViewIDField(stream, m_ID, 14);
            return true;
        }
        return false;
    }
    else if (m_ID < 16384)
    {
        stream.Write0();
        stream.Write1();
        WriteViewIDField(stream, m_ID, 14);
        return true;
    }
    else if (m_ID < (1u << 29))
    {
        stream.Write1();
        stream.Write0();
        stream.Write1();
        WriteViewIDField(stream, m_ID, 29);
        return true;
    }
    return false;
}

bool NetworkViewID::Read(RakNet::BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool longForm = false, wide = false, allocated = false;
    stream.ReadBit(longForm);
    if (longForm)
    {
        // Marks where the ID began, so a long form cut short gives its flag bits back before the
        // failure is reported.
        const uint32_t start = stream.GetReadOffset() - 1;
        stream.ReadBit(wide);
        if (stream.GetNumberOfUnreadBits() < (wide ? 62u : 30u))
        {
            stream.SetReadOffset(start);
            return false;
        }
    }
    stream.ReadBit(allocated);
    if (wide)
    {
        m_Type = allocated ? 0 : 1;
        return true;
    }
    if (allocated)
    {
        m_ID = ReadViewIDField(stream, longForm ? 29 : 14);
    }
    else
    {
        m_Type = 1;
        m_LevelPrefix = static_cast<int32_t>(ReadViewIDField(stream, longForm ? 15 : 4));
        m_ID = ReadViewIDField(stream, longForm ? 14 : 10);
    }
    return true;
}

std::string NetworkViewID::ToString() const
{
    char buffer[128];
    if (m_Type == 1)
        std::snprintf(buffer, sizeof(buffer), "SceneID: %d Level Prefix: %d", static_cast<int>(m_ID), m_LevelPrefix);
    else
        std::snprintf(buffer, sizeof(buffer), "AllocatedID: %d", static_cast<int>(m_ID));
    return buffer;
}
