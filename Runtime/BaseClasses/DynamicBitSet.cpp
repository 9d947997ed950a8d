// DynamicBitSet storage changes. Not synchronised.
#include "Runtime/BaseClasses/DynamicBitSet.h"

DynamicBitSet::DynamicBitSet(size_t bitCount) : m_Words(WordCountFor(bitCount), 0u), m_BitCount(bitCount) {}

void DynamicBitSet::Resize(size_t bitCount, bool value)
{
    if (bitCount == m_BitCount)
        return;
    if (bitCount == 0)
    {
        std::vector<uint32_t>().swap(m_Words);
        m_BitCount = 0;
        return;
    }

    const size_t oldBitCount = m_BitCount;
    const size_t oldWordCount = m_Words.size();
    const size_t newWordCount = WordCountFor(bitCount);
    m_Words.resize(newWordCount, value ? 0xFFFFFFFFu : 0u);

    // The old last word's unused bits were 0 by invariant; they become `value` too.
    if (value && (oldBitCount & 31) != 0 && oldWordCount <= newWordCount)
        m_Words[oldWordCount - 1] |= 0xFFFFFFFFu << (oldBitCount & 31);

    m_BitCount = bitCount;
    if ((bitCount & 31) != 0)
        m_Words[newWordCount - 1] &= (1u << (bitCount & 31)) - 1u;
}
