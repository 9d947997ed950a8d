// PPtrRemapTransfer: the meta-flag stack. Main thread.
#include "Runtime/Serialize/PPtrRemapTransfer.h"

#include <cstring>

// Keeps the running OR of meta flags as a stack, so that leaving a field is a plain step back to
// the entry below. The bottom entry stays for the object's life, and each push needs its matching
// pop.
PPtrRemapTransfer::PPtrRemapTransfer(uint32_t flags, bool writeBack)
    : m_MetaFlagStack(nullptr), m_StackSize(1), m_StackCapacity(4), m_CurrentMetaFlags(), m_Functor(nullptr),
      m_Flags(flags), m_WriteBack(writeBack)
{
    // Temporary memory: released with the frame, never freed one by one.
    m_MetaFlagStack =
        static_cast<TransferMetaFlags*>(m_Allocator.Allocate(m_StackCapacity * sizeof(TransferMetaFlags)));
    m_MetaFlagStack[0] = kNoTransferFlags;
}

void PPtrRemapTransfer::PushMetaFlag(TransferMetaFlags flags)
{
    // The bottom entry takes one of the first 4 slots, so the fourth nested push doubles the
    // capacity to 8.
    if (m_StackSize == m_StackCapacity)
    {
        TransferMetaFlags* grown =
            static_cast<TransferMetaFlags*>(m_Allocator.Allocate(2 * m_StackCapacity * sizeof(TransferMetaFlags)));
        std::memcpy(grown, m_MetaFlagStack, m_StackSize * sizeof(TransferMetaFlags));
        m_MetaFlagStack = grown;
        m_StackCapacity *= 2;
    }
    m_CurrentMetaFlags |= flags;
    m_MetaFlagStack[m_StackSize++] = m_CurrentMetaFlags;
}

void PPtrRemapTransfer::PopMetaFlag()
{
    if (m_StackSize > 1)
        --m_StackSize;
    m_CurrentMetaFlags = m_MetaFlagStack[m_StackSize - 1];
}
