// Test helper: builds type trees by hand the way the type-tree visitor lays them out (strings
// and byte vectors align after their "Array", references hold m_FileID and m_PathID), so the
// codec can be tested without class transfer functions. Test binaries only; one thread.
#pragma once

#include "Runtime/Serialize/TypeTree.h"

#include <string>

namespace TypeTreeBuilder
{
inline TypeTree& Add(TypeTree& parent, const std::string& type, const std::string& name, int byteSize)
{
    TypeTree& node = parent.AddChild();
    node.m_Type = type;
    node.m_Name = name;
    node.m_ByteSize = byteSize;
    node.m_MetaFlag = parent.m_MetaFlag & ~kMetaFlagChildAligns;
    return node;
}

// What the visitor's Align does inside `node`.
inline void Align(TypeTree& node)
{
    if (node.m_Children.empty())
        return;
    node.m_Children.back().m_MetaFlag |= kMetaFlagAlignAfter;
    node.m_MetaFlag |= kMetaFlagChildAligns;
}

inline TypeTree MakeRoot(const std::string& className)
{
    TypeTree root;
    root.m_Type = className;
    root.m_Name = "Base";
    return root;
}

inline TypeTree& AddArray(TypeTree& parent)
{
    TypeTree& array = Add(parent, "Array", "Array", -1);
    array.m_IsArray = true;
    Add(array, "SInt32", "size", 4);
    return array;
}

inline TypeTree& AddString(TypeTree& parent, const std::string& name)
{
    TypeTree& text = Add(parent, "string", name, -1);
    TypeTree& array = AddArray(text);
    Add(array, "char", "data", 1);
    Align(text);
    return text;
}

// Returns the "Array" node; the caller adds the "data" element template to it.
inline TypeTree& AddVector(TypeTree& parent, const std::string& name)
{
    TypeTree& vector = Add(parent, "vector", name, -1);
    return AddArray(vector);
}

inline TypeTree& AddReference(TypeTree& parent, const std::string& className, const std::string& name)
{
    TypeTree& reference = Add(parent, "PPtr<" + className + ">", name, 8);
    Add(reference, "SInt32", "m_FileID", 4);
    Add(reference, "SInt32", "m_PathID", 4);
    return reference;
}
} // namespace TypeTreeBuilder
