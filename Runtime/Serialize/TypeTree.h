// TypeTree: one node of a class's serialized layout, as the type-tree visitor records it by
// running the class's transfer function. The root is named "Base" and typed by the class name;
// each visited field is a child in visiting order, so a tree walk in child order meets the
// fields in the order of their bytes. Tools (the data build, dump) encode and decode objects
// through these trees; the player's files carry none.
//
// Threads: a tree belongs to whoever built it; generating one only reads the class registry.
#pragma once

#include <cstdint>
#include <list>
#include <string>

// Meta flags of a field: given by its class's transfer, kept in its type-tree node (ORed with its
// parent's) and handed with each reference to the remapping functors. The visitors read 0x1000,
// 0x4000 and 0x8000, the remapping functors 0x2, 0x4, 0x40 and 0x80; the other bits are carried for
// the readers of the type trees.
enum TransferMetaFlags : uint32_t
{
    kNoTransferFlags = 0,
    kMetaFlagHidden = 0x1,               // kept from view: reference IDs, names, string contents
    kMetaFlagNeverRemapped = 0x2,        // a reference cloning keeps (a behaviour's script)
    kMetaFlagClearedOnClone = 0x4,       // a reference cloning clears when its options ask for it
    kMetaFlagReadOnly = 0x10,            // set by the system, not by hand (script class names)
    kMetaFlagStructural = 0x20,          // a reference that shapes its object: script, hierarchy
    kMetaFlagOwnedReference = 0x40,      // followed when collecting the objects that belong together
    kMetaFlagClearedOutsideClone = 0x80, // cleared when its target is not cloned (a parent)
    kMetaFlagToggle = 0x100,             // a bool or byte shown as a switch
    kMetaFlagSetting = 0x800,            // a value set by the user: settings, pose, script fields
    kMetaFlagNoIndex = 0x1000,           // index -1 under kTypeTreeOmitNoIndex
    kMetaFlagInlineValue = 0x2000,       // a small value struct (a colour) shown as one value
    kMetaFlagAlignAfter = 0x4000,        // padding to a multiple of 4 follows this field
    kMetaFlagChildAligns = 0x8000,       // an aligned child or descendant; not inherited
    kMetaFlagHierarchyLink = 0x10000,    // a link between a game object, its components and transforms

    // A game object's components, a component's game object, a transform's children (0x10061).
    kMetaFlagsOwnedLink = kMetaFlagHidden | kMetaFlagStructural | kMetaFlagOwnedReference | kMetaFlagHierarchyLink,
    // A transform's parent (0x10081).
    kMetaFlagsParentLink = kMetaFlagHidden | kMetaFlagClearedOutsideClone | kMetaFlagHierarchyLink,
    // A behaviour's script (0x22).
    kMetaFlagsScriptReference = kMetaFlagNeverRemapped | kMetaFlagStructural,
};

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
    uint32_t m_MetaFlag;  // the field's flags ORed with its parent's, without kMetaFlagChildAligns
    int m_ByteOffset;     // offset of the field inside the object's memory; -1 when outside
    void* m_DirectPtr;    // the field's storage while the tree was generated; not owned

private:
    void RelinkChildren();
};
