// TypeTreeTransfer: node bookkeeping. Threads: see the header.
#include "Runtime/Serialize/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, int options, void* objectPtr, int objectSize)
    : m_Root(root), m_Active(nullptr), m_Options(options), m_ObjectPtr(static_cast<uint8_t*>(objectPtr)),
      m_ObjectSize(objectSize), m_Index(0)
{
}

void TypeTreeTransfer::BeginTransfer(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags)
{
    TypeTree* node;
    // The first call fills the caller's root instead of adding a child, so it has to come before
    // any call that uses the active node.
    if (m_Active == nullptr)
    {
        node = &m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        node = &m_Active->AddChild();
        // Flags pass down from the parent, except kMetaFlagChildAligns, which only travels upward;
        // kept here, it would mark fields that follow an aligned sibling.
        node->m_MetaFlag = (metaFlags | m_Active->m_MetaFlag) & ~kMetaFlagChildAligns;
    }
    node->m_Type = typeName;
    node->m_Name = name;
    // Replaces the constructor's -1, because EndTransfer adds the children's sizes to this value.
    node->m_ByteSize = 0;

    // An omitted node takes no number, so the nodes after it stay consecutive.
    if ((node->m_MetaFlag & kMetaFlagNoIndex) && (m_Options & kTypeTreeOmitNoIndex))
        node->m_Index = -1;
    else
        node->m_Index = m_Index++;

    if (m_ObjectPtr != nullptr && data != nullptr)
    {
        // Compared as integers: most fields lie inside the object, elements and counts do not.
        const intptr_t offset = reinterpret_cast<intptr_t>(data) - reinterpret_cast<intptr_t>(m_ObjectPtr);
        // A field outside this half-open range keeps the constructor's -1.
        if (offset >= 0 && offset < m_ObjectSize)
            node->m_ByteOffset = static_cast<int>(offset);
    }
    node->m_DirectPtr = data;
    m_Active = node;
}

void TypeTreeTransfer::EndTransfer()
{
    TypeTree* child = m_Active;
    TypeTree* parent = child->m_Father;
    if (parent == nullptr)
        return; // the root stays active
    // Once -1, a size stays -1; otherwise sizes add up without padding, as 1 + 4 = 5 for a bool
    // and an int.
    if (parent->m_ByteSize == -1 || child->m_ByteSize == -1)
        parent->m_ByteSize = -1;
    else
        parent->m_ByteSize += child->m_ByteSize;
    if (child->m_MetaFlag & kMetaFlagChildAligns)
        parent->m_MetaFlag |= kMetaFlagChildAligns;
    m_Active = parent;
}

void TypeTreeTransfer::BeginArrayTransfer(const char* name, const char* typeName, int32_t& size,
                                          TransferMetaFlags metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Active->m_IsArray = true;
    Transfer(size, "size");
}

void TypeTreeTransfer::EndArrayTransfer()
{
    // Has to precede EndTransfer, which folds this size into the parent.
    m_Active->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeTransfer::Align()
{
    if (m_Active->m_Children.empty())
        return;
    m_Active->m_Children.back().m_MetaFlag |= kMetaFlagAlignAfter;
    m_Active->m_MetaFlag |= kMetaFlagChildAligns;
}

void TypeTreeTransfer::TransferTypelessData(int32_t size, void* data, const char* name, TransferMetaFlags metaFlags)
{
    // A local zero stands in for the real size, so the layout does not depend on the object's
    // contents.
    int32_t count = 0;
    BeginArrayTransfer(name, "TypelessData", count, metaFlags);
    uint8_t element = 0;
    Transfer(element, "data");
    EndArrayTransfer();
    // The array is closed by now, so its own node is the last child and receives the align flag.
    Align();
}

void TypeTreeTransfer::AddPPtrChildren()
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    Transfer(fileID, "m_FileID", kMetaFlagHidden);
    Transfer(pathID, "m_PathID", kMetaFlagHidden);
}
