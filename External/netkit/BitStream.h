// The network kit's bit stream: a bit-addressed buffer. Bits fill each byte from its most
// significant bit. Whole typed values travel in network byte order; short fields go through
// WriteBits with right alignment. A read that would pass the end fails and consumes nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace RakNet
{
class BitStream
{
public:
    BitStream() = default;
    // Reads (and may append to) a copy of the given bytes.
    BitStream(const unsigned char* data, uint32_t byteCount);

    void Reset();
    void ResetReadPointer() { m_ReadOffset = 0; }

    void Write0() { WriteBit(false); }
    void Write1() { WriteBit(true); }
    void WriteBit(bool bit);
    bool ReadBit(bool& bit);

    // Right-aligned: whole bytes go out most significant bit first, lowest byte first; the
    // last partial byte gives its low bits. Reading puts a partial byte's bits in its low bits.
    void WriteBits(const unsigned char* input, uint32_t bitCount, bool rightAligned = true);
    bool ReadBits(unsigned char* output, uint32_t bitCount, bool rightAligned = true);

    // Bytes as they are.
    void Write(const char* data, uint32_t byteCount);
    bool Read(char* data, uint32_t byteCount);

    // Typed whole values in network byte order (this target is little-endian).
    template <class T> void WriteTyped(T value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        Reverse(bytes, sizeof(T));
        WriteBits(bytes, sizeof(T) * 8, true);
    }
    template <class T> bool ReadTyped(T& value)
    {
        unsigned char bytes[sizeof(T)];
        if (!ReadBits(bytes, sizeof(T) * 8, true))
            return false;
        Reverse(bytes, sizeof(T));
        std::memcpy(&value, bytes, sizeof(T));
        return true;
    }

    uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(uint32_t bitOffset) { m_ReadOffset = bitOffset > m_BitsUsed ? m_BitsUsed : bitOffset; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const unsigned char* GetData() const { return m_Data.data(); }

private:
    static void Reverse(unsigned char* bytes, uint32_t count);
    bool PeekBit(uint32_t position) const { return (m_Data[position >> 3] & (0x80u >> (position & 7))) != 0; }

    std::vector<unsigned char> m_Data;
    uint32_t m_BitsUsed = 0;
    uint32_t m_ReadOffset = 0;
};
} // namespace RakNet
