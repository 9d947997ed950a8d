// MemoryStream: the kit's byte stream over a growable block of memory. Cooking writes into one
// and mesh creation reads it back; it can also read memory the caller owns (never written then:
// the first store copies into a block of its own). Growth adds 4096 bytes for small stores, twice
// the length for large ones, also when a store would fill the block exactly; grown memory is
// zeroed, and a store that would take the block past 4 GiB writes nothing. Reads are bounded by
// the capacity: one that does not fit copies nothing and keeps the read position.
//
// Threads: one stream is used by one thread at a time; streams share nothing.
#pragma once

#include "External/physicskit/PhysicsKit.h"

class MemoryStream : public KitStream
{
public:
    // With data: reads the caller's size bytes. Without: owns a zeroed block of size bytes.
    MemoryStream(const uint8_t* data = nullptr, uint32_t size = 0);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t ReadByte() override;
    uint16_t ReadWord() override;
    uint32_t ReadDword() override;
    float ReadFloat() override;
    double ReadDouble() override;
    bool ReadBuffer(void* destination, uint32_t length) override;

    KitStream& StoreByte(uint8_t value) override;
    KitStream& StoreWord(uint16_t value) override;
    KitStream& StoreDword(uint32_t value) override;
    KitStream& StoreFloat(float value) override;
    KitStream& StoreDouble(double value) override;
    // False (nothing written) when the block could not grow.
    bool Store(const void* source, uint32_t length);
    KitStream& StoreBuffer(const void* source, uint32_t length) override;

    const uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetWritePosition() const { return m_WritePosition; } // bytes written
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    void SetReadPosition(uint32_t position) { m_ReadPosition = position; }
    bool OwnsBuffer() const { return m_OwnsBuffer; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition;
    uint32_t m_WritePosition;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
