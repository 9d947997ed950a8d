// Test helper: a type tree as text, one node a line (type, name, byte size, array flag, version,
// meta flags), indented by depth; what the committed type-tree files hold. Any thread.
#pragma once

#include "Runtime/Serialize/TypeTree.h"

#include <cstdio>
#include <sstream>
#include <string>

inline void AppendTypeTreeText(const TypeTree& node, int depth, std::ostringstream& out)
{
    char line[512];
    std::snprintf(line, sizeof(line), "%*s%s %s %d %d %d 0x%x\n", depth * 2, "", node.m_Type.c_str(),
                  node.m_Name.c_str(), node.m_ByteSize, node.m_IsArray ? 1 : 0, node.m_Version,
                  node.m_MetaFlag.GetBits());
    out << line;
    for (const TypeTree& child : node.m_Children)
        AppendTypeTreeText(child, depth + 1, out);
}

inline std::string TypeTreeText(const TypeTree& tree)
{
    std::ostringstream out;
    AppendTypeTreeText(tree, 0, out);
    return out.str();
}
