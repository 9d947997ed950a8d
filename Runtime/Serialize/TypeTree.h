// TypeTree: one node of a class's serialized layout, as the type-tree visitor records it by
// running the class's transfer function. The root is named "Base" and typed by the class name;
// each visited field is a child in visiting order, so a tree walk in child order meets the
// fields in the order of their bytes. Tools (the data build, dump) encode and decode objects
// through these trees; the player's files carry none.
//
// Threads: a tree belongs to whoever built it; generating one only reads the class registry.
#pragma once

#include "Runtime/Utilities/TransferMetaFlags.h"

#include <cstdint>
#include <list>
#include <string>

// Type-tree generation options.
enum TypeTreeOptions : uint32_t
{
    kTypeTreeOmitNoIndex = 0x20,
};

class TypeTree
{
public:
    typedef std::list<TypeTree> TypeTreeList; // a list: children keep their addresses as siblings are added

    TypeTree();
    // Deep copies; the copy's children point at their new parents.
    TypeTree(const TypeTree& other);
    TypeTree& operator=(const TypeTree& other);

    // Appends an empty child whose parent is this node.
    TypeTree& AddChild();

    TypeTreeList m_Children;
    TypeTree* m_Father;   // null at the root
    std::string m_Type;   // "SInt32", "vector", "PPtr<GameObject>", a class or structure name
    std::string m_Name;   // "Base" at the root; "Array", "size", "data" inside arrays
    int m_ByteSize;       // bytes of a fixed-size field; -1 when variable
    int m_Index;          // visiting order; -1 when omitted
    bool m_IsArray;       // set on "Array" nodes
    int m_Version;        // 1 unless the class sets another
    TransferMetaFlags m_MetaFlag; // the field's flags ORed with its parent's, without kMetaFlagChildAligns
    int m_ByteOffset;     // offset of the field inside the object's memory; -1 when outside
    void* m_DirectPtr;    // the field's storage while the tree was generated; not owned

private:
    void RelinkChildren();
};
