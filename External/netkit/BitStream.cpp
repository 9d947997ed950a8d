/*
 * Packs bits into a byte vector from the most significant bit down, with separate bit positions
 * for writing (m_BitsUsed) and reading (m_ReadOffset). Whole bytes on a byte boundary are copied
 * in one go; other transfers go bit by bit.
 */
#include "External/netkit/BitStream.h"

#include <algorithm>

namespace RakNet
{
// All eight bits of each byte count as used, so padding in a received last byte is readable too.
BitStream::BitStream(const unsigned char* data, uint32_t byteCount)
    : m_Data(data, data + byteCount), m_BitsUsed(byteCount * 8)
{
}

void BitStream::Reset()
{
    m_Data.clear();
    m_BitsUsed = 0;
    m_ReadOffset = 0;
}

void BitStream::WriteBit(bool bit)
{
    // A fresh zero byte is added at every eighth bit, so a false bit needs no store. Bit 10 goes
    // into byte 1 under mask 0x20.
    if ((m_BitsUsed & 7) == 0)
        m_Data.push_back(0);
    if (bit)
        m_Data[m_BitsUsed >> 3] |= static_cast<unsigned char>(0x80u >> (m_BitsUsed & 7));
    ++m_BitsUsed;
}

bool BitStream::ReadBit(bool& bit)
{
    if (m_ReadOffset >= m_BitsUsed)
        return false;
    bit = PeekBit(m_ReadOffset++);
    return true;
}

void BitStream::WriteBits(const unsigned char* input, uint32_t bitCount, bool rightAligned)
{
    if ((m_BitsUsed & 7) == 0 && (bitCount & 7) == 0)
    {
        // Whole bytes onto a byte boundary: copied as they are.
        m_Data.insert(m_Data.end(), input, input + (bitCount >> 3));
        m_BitsUsed += bitCount;
        return;
    }
    // Three right-aligned bits of 0x05 start at bit 5 and give 101; left-aligned they would give
    // 000.
    for (uint32_t byteIndex = 0; bitCount > 0; ++byteIndex)
    {
        const uint32_t bits = std::min<uint32_t>(bitCount, 8);
        // A partial byte's bits sit in its low bits when right-aligned, else in its high bits.
        const uint32_t firstBit = (bits < 8 && rightAligned) ? 8 - bits : 0;
        for (uint32_t i = 0; i < bits; ++i)
            WriteBit((input[byteIndex] & (0x80u >> (firstBit + i))) != 0);
        bitCount -= bits;
    }
}

bool BitStream::ReadBits(unsigned char* output, uint32_t bitCount, bool rightAligned)
{
    // Checked before anything moves, because PeekBit does no bounds check.
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    if ((m_ReadOffset & 7) == 0 && (bitCount & 7) == 0)
    {
        std::copy_n(m_Data.begin() + (m_ReadOffset >> 3), bitCount >> 3, output);
        m_ReadOffset += bitCount;
        return true;
    }
    for (uint32_t byteIndex = 0; bitCount > 0; ++byteIndex)
    {
        const uint32_t bits = std::min<uint32_t>(bitCount, 8);
        const uint32_t firstBit = (bits < 8 && rightAligned) ? 8 - bits : 0;
        // Starts at zero, so the unused bits of a partial byte read as 0.
        unsigned char value = 0;
        for (uint32_t i = 0; i < bits; ++i)
            if (PeekBit(m_ReadOffset++))
                value |= static_cast<unsigned char>(0x80u >> (firstBit + i));
        output[byteIndex] = value;
        bitCount -= bits;
    }
    return true;
}

void BitStream::Write(const char* data, uint32_t byteCount)
{
    WriteBits(reinterpret_cast<const unsigned char*>(data), byteCount * 8, true);
}

bool BitStream::Read(char* data, uint32_t byteCount)
{
    // Checked before multiplying, so a hostile count cannot wrap round to a small bit count.
    if (byteCount > GetNumberOfUnreadBits() / 8)
        return false;
    return ReadBits(reinterpret_cast<unsigned char*>(data), byteCount * 8, true);
}

void BitStream::Reverse(unsigned char* bytes, uint32_t count)
{
    // Turns little-endian 02 01 00 00 into 00 00 01 02 for WriteTyped, and back for ReadTyped.
    std::reverse(bytes, bytes + count);
}
} // namespace RakNet
