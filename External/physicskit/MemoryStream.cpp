// MemoryStream. See the header for the growth and bounds rules.
#include "External/physicskit/MemoryStream.h"

#include <cstdlib>
#include <cstring>

// Ownership follows from data alone, so a null data gives an owning stream even when size is 0;
// the first store then makes the block. Casting const away holds because Store writes only into an
// owned block.
MemoryStream::MemoryStream(const uint8_t* data, uint32_t size)
    : m_OwnsBuffer(data == nullptr), m_ReadPosition(0), m_WritePosition(0), m_Capacity(size), m_Buffer(nullptr)
{
    if (data)
        m_Buffer = const_cast<uint8_t*>(data);
    else if (size != 0)
    {
        m_Buffer = static_cast<uint8_t*>(std::calloc(size, 1));
        // With capacity 0 a non-empty read fails its bounds test instead of copying from null, and
        // a later store can still try to grow.
        if (!m_Buffer)
            m_Capacity = 0;
    }
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        std::free(m_Buffer);
}

bool MemoryStream::ReadBuffer(void* destination, uint32_t length)
{
    // In 64 bits: a huge length must not wrap past the capacity test.
    if (static_cast<uint64_t>(m_ReadPosition) + length > m_Capacity)
        return false;
    if (length != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, length);
    m_ReadPosition += length;
    return true;
}

namespace
{
// Zero when it does not fit.
template <class T> T ReadValue(MemoryStream& stream)
{
    // ReadBuffer leaves value alone on failure, so this initial zero is what the caller gets. The
    // bytes are taken in the host's order and need no alignment.
    T value = T();
    stream.ReadBuffer(&value, sizeof(value));
    return value;
}
} // namespace

uint8_t MemoryStream::ReadByte()
{
    return ReadValue<uint8_t>(*this);
}

uint16_t MemoryStream::ReadWord()
{
    return ReadValue<uint16_t>(*this);
}

uint32_t MemoryStream::ReadDword()
{
    return ReadValue<uint32_t>(*this);
}

float MemoryStream::ReadFloat()
{
    return ReadValue<float>(*this);
}

double MemoryStream::ReadDouble()
{
    return ReadValue<double>(*this);
}

bool MemoryStream::Store(const void* source, uint32_t length)
{
    const uint64_t end = static_cast<uint64_t>(m_WritePosition) + length;
    // Equality counts as full: with 10 bytes written in 4096, storing 4086 gives end 4096 and
    // grows the block to 8192. A borrowed buffer is replaced whatever its size.
    if (end >= m_Capacity || !m_OwnsBuffer)
    {
        const uint64_t grown = static_cast<uint64_t>(m_Capacity) + (length <= 4096 ? 4096u : 2ull * length);
        if (grown > 0xFFFFFFFFull)
            return false;
        uint8_t* block = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(grown), 1));
        if (!block)
            return false;
        // Only the bytes written so far move over, before the old block is freed; a failed
        // allocation has already returned with the stream unchanged.
        if (m_WritePosition != 0)
            std::memcpy(block, m_Buffer, m_WritePosition);
        if (m_OwnsBuffer)
            std::free(m_Buffer);
        m_Buffer = block;
        m_OwnsBuffer = true;
        m_Capacity = static_cast<uint32_t>(grown);
    }
    if (length != 0)
        std::memcpy(m_Buffer + m_WritePosition, source, length);
    m_WritePosition += length;
    return true;
}

// Drops Store's result to allow chaining, so a failed store shows only as an unchanged write
// position.
KitStream& MemoryStream::StoreBuffer(const void* source, uint32_t length)
{
    Store(source, length);
    return *this;
}

KitStream& MemoryStream::StoreByte(uint8_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

KitStream& MemoryStream::StoreWord(uint16_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

KitStream& MemoryStream::StoreDword(uint32_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

KitStream& MemoryStream::StoreFloat(float value)
{
    return StoreBuffer(&value, sizeof(value));
}

KitStream& MemoryStream::StoreDouble(double value)
{
    return StoreBuffer(&value, sizeof(value));
}
