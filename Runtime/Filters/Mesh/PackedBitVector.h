// Bit-packed arrays of quantized values, as compressed meshes and compressed rotation curves store
// them. Three kinds share the type name "PackedBitVector" and one bit stream: item i occupies bits
// [i * b, i * b + b), bit k of the stream is bit (k mod 8) of byte k / 8, least significant bit
// first within a code and across bytes; unused high bits of the last byte are 0.
//   PackedFloatVector: value = start + code / (2^b - 1) * range.
//   PackedIntVector:   unsigned codes of b bits.
//   PackedQuatVector:  32 bits per unit quaternion (3-bit header, 9 + 10 + 10 bits).
// Decoders of data read from files call IsConsistent first: the counts and bit sizes are only as
// good as the file.
// Plain value types; any thread.
#pragma once

#include "Runtime/Math/Quaternion.h"

#include <cstdint>
#include <vector>

class PackedBitVector
{
public:
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    // Bytes that m_NumItems items of bitSize bits need.
    static uint64_t ByteCountFor(uint64_t items, int bitSize) { return (items * bitSize + 7) / 8; }

protected:
    // Sizes m_Data for the items, zero-filled, ready for AppendBits.
    void Allocate(uint32_t items, int bitSize);
    // Items written from the least significant bit up; `bitPosition` advances.
    void WriteBits(uint64_t& bitPosition, uint32_t code, int bitSize);
    uint32_t ReadBits(uint64_t& bitPosition, int bitSize) const;
    // The stream holds m_NumItems items of bitSize bits.
    bool HoldsItems(int bitSize) const;
};

class PackedFloatVector : public PackedBitVector
{
public:
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Quantizes the values to bitSize bits over [min, max]; with adjustToRange the bit size grows
    // by ceil(log2(range)), so wide ranges keep their precision. The bit size ends within 0 to 32.
    void EncodeFloats(const float* values, uint32_t count, int bitSize, bool adjustToRange);
    // Items [first, first + count); count -1 = to the end. The caller checks IsConsistent and
    // the range first.
    void DecodeFloats(float* out, uint32_t first = 0, int64_t count = -1) const;
    bool IsConsistent() const { return m_BitSize <= 32 && HoldsItems(m_BitSize); }
};

class PackedIntVector : public PackedBitVector
{
public:
    uint8_t m_BitSize = 0;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // b = the bits of the largest value (ceil(log2(max + 1)); 0 when every value is 0).
    void EncodeInts(const uint32_t* values, uint32_t count);
    void EncodeInts(const uint16_t* values, uint32_t count);
    // Every item, each masked to the bit size; `out` holds m_NumItems values.
    void DecodeInts(uint32_t* out) const;
    void DecodeInts(uint16_t* out) const;
    bool IsConsistent() const { return m_BitSize <= 32 && HoldsItems(m_BitSize); }
};

class PackedQuatVector : public PackedBitVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The largest component (ties keep the earlier one) is dropped and rebuilt on decoding; the
    // header holds its index plus 4 when it is negative. The others in index order: 9 bits for
    // the one after the dropped index, 10 for the two others.
    void EncodeQuaternions(const Quaternionf* values, uint32_t count);
    void DecodeQuaternions(Quaternionf* out) const;
    bool IsConsistent() const { return HoldsItems(32); }
};

// Field by field: m_NumItems, (range, start,) the data bytes aligned, (the bit size, aligned).
template <class TransferFunction> void PackedFloatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction> void PackedIntVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction> void PackedQuatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}
