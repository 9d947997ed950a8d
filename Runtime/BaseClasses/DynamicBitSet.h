// DynamicBitSet: a growable array of bits in 32-bit words. Bit n lives in word n >> 5 at
// position n & 31; the bits of the last word above the bit count are always 0. Holds the
// class registry's derived-from matrix and other per-class tables.
// Not synchronised: the owner decides which threads may touch it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DynamicBitSet
{
public:
    // Assigning to a reference sets or resets the one bit it names.
    class Reference
    {
    public:
        Reference(DynamicBitSet& bitSet, size_t index) : m_BitSet(bitSet), m_Index(index) {}
        Reference& operator=(bool value)
        {
            m_BitSet.Assign(m_Index, value);
            return *this;
        }
        operator bool() const { return m_BitSet.Test(m_Index); }

    private:
        DynamicBitSet& m_BitSet;
        size_t m_Index;
    };

    DynamicBitSet() : m_BitCount(0) {}
    explicit DynamicBitSet(size_t bitCount); // all bits 0; no storage for 0 bits

    // Keeps the bits that still fit; new bits take `value`. A count of 0 frees the storage.
    void Resize(size_t bitCount, bool value = false);

    size_t GetBitCount() const { return m_BitCount; }
    size_t GetWordCount() const { return m_Words.size(); }
    const uint32_t* GetWords() const { return m_Words.data(); }

    // Index checks are the caller's: these sit on the class registry's hot path.
    bool Test(size_t bit) const { return (m_Words[bit >> 5] >> (bit & 31)) & 1u; }
    void Set(size_t bit) { m_Words[bit >> 5] |= 1u << (bit & 31); }
    void Reset(size_t bit) { m_Words[bit >> 5] &= ~(1u << (bit & 31)); }
    void Assign(size_t bit, bool value) { value ? Set(bit) : Reset(bit); }
    Reference operator[](size_t bit) { return Reference(*this, bit); }
    bool operator[](size_t bit) const { return Test(bit); }

private:
    static size_t WordCountFor(size_t bitCount) { return (bitCount + 31) / 32; }

    std::vector<uint32_t> m_Words;
    size_t m_BitCount;
};
