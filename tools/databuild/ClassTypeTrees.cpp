// Type trees and defaults per class. See ClassTypeTrees.h.
#include "tools/databuild/ClassTypeTrees.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "tools/databuild/TypeTreeCodec.h"

namespace
{
TypeTree& AddNode(TypeTree& parent, const char* type, const char* name, int byteSize)
{
    TypeTree& node = parent.AddChild();
    node.m_Type = type;
    node.m_Name = name;
    node.m_ByteSize = byteSize;
    return node;
}

TypeTree& AddArrayNode(TypeTree& parent)
{
    TypeTree& array = AddNode(parent, "Array", "Array", -1);
    array.m_IsArray = true;
    AddNode(array, "SInt32", "size", 4);
    return array;
}

// PreloadData's layout (its name, then the references of the assets to preload) until the
// class has its own transfer function.
void BuildPreloadDataTree(TypeTree& root)
{
    TypeTree& name = AddNode(root, "string", "m_Name", -1);
    TypeTree& characters = AddArrayNode(name);
    AddNode(characters, "char", "data", 1);
    characters.m_MetaFlag |= kMetaFlagAlignAfter;
    name.m_MetaFlag |= kMetaFlagChildAligns;
    TypeTree& assets = AddNode(root, "vector", "m_Assets", -1);
    TypeTree& reference = AddNode(AddArrayNode(assets), "PPtr<Object>", "data", 8);
    AddNode(reference, "SInt32", "m_FileID", 4);
    AddNode(reference, "SInt32", "m_PathID", 4);
}
} // namespace

const ClassTypeTrees::Entry* ClassTypeTrees::Find(int classID, std::string& error)
{
    std::map<int, Entry>::iterator found = m_Entries.find(classID);
    if (found != m_Entries.end())
        return &found->second;

    const ClassInfo* info = FindClassInfo(classID);
    if (info == nullptr)
    {
        error = "unknown class ID " + std::to_string(classID);
        return nullptr;
    }
    Entry entry;
    entry.m_Tree.m_Type = info->m_ClassName;
    entry.m_Tree.m_Name = "Base";
    if (classID == kClassIDPreloadData)
    {
        BuildPreloadDataTree(entry.m_Tree);
    }
    else if (info->m_IsAbstract)
    {
        error = "the class " + info->m_ClassName + " is abstract";
        return nullptr;
    }
    else if (info->m_Factory == nullptr)
    {
        error = "the class " + info->m_ClassName + " is not built yet";
        return nullptr;
    }
    entry.m_Defaults = ZeroFields(entry.m_Tree);
    return &m_Entries.emplace(classID, std::move(entry)).first->second;
}

void RegisterClassesForDataBuild()
{
    static bool s_Registered = false;
    if (s_Registered)
        return;
    s_Registered = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GetManagerContext().InitializeClassIds();
}
