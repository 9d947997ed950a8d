// SerializedInt: a 32-bit integer field whose type-tree name is "int" rather than "SInt32"
// (script fields, curve infinity codes); the bytes are the same. Any thread.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>

struct SerializedInt
{
    int32_t m_Value;
};

template <> struct SerializeTraits<SerializedInt>
{
    static const char* GetTypeString() { return "int"; }
    static constexpr bool kIsBasicType = true;
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction> static void Transfer(SerializedInt& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

static_assert(sizeof(SerializedInt) == 4, "SerializedInt is read and written as its four bytes");

// A plain int member transferred as an "int" field.
template <class TransferFunction>
void TransferAsInt(TransferFunction& transfer, int& value, const char* name,
                   TransferMetaFlags metaFlags = kNoTransferFlags)
{
    if constexpr (TransferFunction::IsTypeTree())
    {
        transfer.BeginTransfer(name, "int", &value, metaFlags);
        transfer.TransferBasicData(value);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(value, name, metaFlags);
}

// A uint32_t member transferred as an "unsigned int" field.
template <class TransferFunction>
void TransferAsUnsignedInt(TransferFunction& transfer, uint32_t& value, const char* name,
                           TransferMetaFlags metaFlags = kNoTransferFlags)
{
    if constexpr (TransferFunction::IsTypeTree())
    {
        transfer.BeginTransfer(name, "unsigned int", &value, metaFlags);
        transfer.TransferBasicData(value);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(value, name, metaFlags);
}
