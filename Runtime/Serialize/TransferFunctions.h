// The four transfer visitors together, and ORVIK_IMPLEMENT_TRANSFER: included by the .cpp of each
// class with serialized fields (never by headers), where the class's Transfer is instantiated
// once per visitor.
// Threads: those of each visitor.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// The root node "Base", typed by the object's class name, around the class's Transfer.
template <class Class> void TransferObjectTypeTree(Class& object, TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", object.GetClassName().c_str(), &object, kNoTransferFlags);
    object.Transfer(transfer);
    transfer.EndTransfer();
}

// In the .cpp of a class that declares ORVIK_DECLARE_TRANSFER, after its Transfer definition.
#define ORVIK_IMPLEMENT_TRANSFER(Name)                                                                                 \
    void Name::TransferTypeTree(TypeTreeTransfer& transfer)                                                            \
    {                                                                                                                  \
        TransferObjectTypeTree(*this, transfer);                                                                       \
    }                                                                                                                  \
    void Name::TransferBinaryWrite(BinaryWriteTransfer& transfer)                                                      \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Name::TransferBinaryRead(BinaryReadTransfer& transfer)                                                        \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Name::TransferPPtrRemap(PPtrRemapTransfer& transfer)                                                          \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    template void Name::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);                                                 \
    template void Name::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);                                           \
    template void Name::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);                                             \
    template void Name::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&)
