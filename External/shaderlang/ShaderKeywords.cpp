// Shader keywords and tag names: the two registries and the global keyword set.
#include "External/shaderlang/ShaderKeywords.h"

#include "Runtime/Utilities/StringUtility.h"

#include <map>

namespace
{
// Turns keyword and tag names into small integers through two maps that grow on first use, and
// holds the one global keyword mask. Enabling or disabling by name goes through the keyword lookup
// first, so either can register a new name. This array's order fixes the built-in indices: its
// position is the bit number.
const char* const kBuiltinKeywords[] = {
    "SPOT",          "DIRECTIONAL",    "DIRECTIONAL_COOKIE", "POINT",          "POINT_COOKIE",
    "SHADOWS_OFF",   "SHADOWS_DEPTH",  "SHADOWS_SCREEN",     "SHADOWS_CUBE",   "SHADOWS_SOFT",
    "SHADOWS_NATIVE", "LIGHTMAP_OFF",  "LIGHTMAP_ON",        "VERTEXLIGHT_ON", "SOFTPARTICLES_ON"};
const int kMaxKeywords = 31;

typedef std::map<std::string, ShaderKeyword> KeywordTable;
KeywordTable* s_Keywords = nullptr;

struct TagLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return CompareIgnoreCase(a.c_str(), b.c_str()) < 0;
    }
};
typedef std::map<std::string, int, TagLess> TagTable;
TagTable s_Tags;

ShaderKeywordSet s_KeywordSet;
} // namespace

ShaderKeyword GetShaderKeyword(const std::string& name)
{
    if (s_Keywords == nullptr)
    {
        // The table pointer is set before the built-ins are added, so the nested calls find a
        // table and skip this block.
        s_Keywords = new KeywordTable;
        for (const char* builtin : kBuiltinKeywords)
            GetShaderKeyword(builtin);
    }
    KeywordTable::const_iterator found = s_Keywords->find(name);
    if (found != s_Keywords->end())
        return found->second;
    // The next index is the current size, which stays dense because entries are never removed
    // singly.
    const int count = static_cast<int>(s_Keywords->size());
    if (count >= kMaxKeywords)
        return count;
    s_Keywords->insert(KeywordTable::value_type(name, count));
    return count;
}

void CleanupShaderKeywords()
{
    // The global mask keeps its bits, while names beyond the built-ins are numbered anew by order
    // of use.
    delete s_Keywords;
    s_Keywords = nullptr;
}

ShaderKeywordSet& GetShaderKeywordSet()
{
    return s_KeywordSet;
}

void EnableShaderKeyword(const std::string& name)
{
    s_KeywordSet.Enable(GetShaderKeyword(name));
}

void DisableShaderKeyword(const std::string& name)
{
    s_KeywordSet.Disable(GetShaderKeyword(name));
}

int GetShaderTagID(const std::string& name)
{
    TagTable::const_iterator found = s_Tags.find(name);
    if (found != s_Tags.end())
        return found->second;
    const int id = static_cast<int>(s_Tags.size());
    s_Tags.insert(TagTable::value_type(name, id));
    return id;
}

const char* GetShaderTagName(int id)
{
    // The map is keyed by name, so finding an ID takes a linear walk. The returned pointer refers
    // to the stored key and lasts until ClearShaderTags.
    for (const TagTable::value_type& entry : s_Tags)
        if (entry.second == id)
            return entry.first.c_str();
    return "<unknown tag>";
}

void ClearShaderTags()
{
    s_Tags.clear();
}
