// BitField: a 32-bit set of flags stored as one serialized structure (layer masks of cameras,
// lights and physics queries). Plain value type; any thread.
#pragma once

#include <cstdint>

struct BitField
{
    uint32_t m_Bits;

    BitField() : m_Bits(0) {}
    explicit BitField(uint32_t bits) : m_Bits(bits) {}

    // Serialized as a "BitField" node with one "UInt32" field "m_Bits".
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Bits, "m_Bits"); }
};
