// TypeTreeTransfer: the visitor that records a class's serialized layout as a tree of TypeTree
// nodes by running its transfer function. Each visited field becomes a node (type name, field
// name, byte size or -1, index in visiting order, meta flags, offset inside the object); arrays
// get an "Array" node with "size" and one "data" element, visited once on a default element.
//
// Threads: the tree belongs to the caller; the visitor reads nothing shared.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <utility>

class TypeTreeTransfer
{
public:
    // `root` becomes the first node opened (the object's "Base"). With `objectPtr` given, nodes
    // of fields that lie in [objectPtr, objectPtr + objectSize) record their offset.
    TypeTreeTransfer(TypeTree& root, int options, void* objectPtr, int objectSize);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsTypeTree() { return true; }
    static constexpr bool IsRemapPPtr() { return false; }
    uint32_t GetFlags() const { return 0; }

    template <class T> void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }
    template <class T> void TransferBasicData(T&) { m_Active->m_ByteSize = static_cast<int>(sizeof(T)); }
    // "m_FileID" and "m_PathID", SInt32 each, meta flags 1.
    template <class T> void TransferPPtr(T&) { AddPPtrChildren(); }

    template <class T> void TransferSTLStyleArray(T& container, TransferMetaFlags metaFlags)
    {
        int32_t size = 0;
        BeginArrayTransfer("Array", "Array", size, metaFlags);
        typename T::value_type element = typename T::value_type();
        Transfer(element, "data");
        EndArrayTransfer();
    }
    template <class T> void TransferSTLStyleMap(T& map)
    {
        int32_t size = 0;
        BeginArrayTransfer("Array", "Array", size, kNoTransferFlags);
        std::pair<typename T::key_type, typename T::mapped_type> element;
        Transfer(element, "data");
        EndArrayTransfer();
    }

    // The typeless field is one array node of type "TypelessData" ("size", "data" UInt8), then
    // Align. The header adds nothing here.
    void TransferTypelessDataHeader(int32_t& size, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags) {}
    void TransferTypelessData(int32_t size, void* data, const char* name,
                              TransferMetaFlags metaFlags = kNoTransferFlags);

    // Opens a node under the active one (or fills the root) and makes it active.
    void BeginTransfer(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags);
    // Closes the active node: the parent adds its byte size (-1 absorbs) and takes on
    // kMetaFlagChildAligns.
    void EndTransfer();
    // Opens an array node with its "size" child.
    void BeginArrayTransfer(const char* name, const char* typeName, int32_t& size, TransferMetaFlags metaFlags);
    // Marks the array variable-sized, then closes it.
    void EndArrayTransfer();
    // Both act on the node being visited: inside a class's or a struct's own Transfer, its node.
    void SetVersion(int version) { m_Active->m_Version = version; }
    // ORs `metaFlags` into that node; fields visited after the call inherit them.
    void AddMetaFlag(TransferMetaFlags metaFlags) { m_Active->m_MetaFlag |= metaFlags; }
    // The active node's last child gets kMetaFlagAlignAfter, the active node kMetaFlagChildAligns.
    void Align();

private:
    void AddPPtrChildren();

    TypeTree& m_Root;
    TypeTree* m_Active; // null until the root is opened
    int m_Options;
    uint8_t* m_ObjectPtr;
    int m_ObjectSize;
    int m_Index;
};
