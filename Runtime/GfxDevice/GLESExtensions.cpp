// GLESExtensions: the cached extension string and whole-word matching.
#include "Runtime/GfxDevice/GLESExtensions.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"

#include <cstring>
#include <string>

namespace
{
// Answers extension queries from a copy of the driver's string, fetched on first demand.
// HasGLExtension takes that string through the cache and searches it for a whole word, so after a
// reset the next query asks GL again.
bool s_Cached = false;
std::string s_Extensions;
} // namespace

bool IsExtensionInList(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    // Searching on after a partial hit matters: for GL_foo in "GL_foo_bar GL_foo", the first hit
    // ends at '_' and only the second counts.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

const char* GetGLExtensionString()
{
    if (!s_Cached)
    {
        const GLubyte* extensions = GetGLES().GetString ? GetGLES().GetString(GL_EXTENSIONS) : nullptr;
        s_Extensions = extensions ? reinterpret_cast<const char*>(extensions) : "";
        // A null answer leaves the cache unset, so the next call tries again.
        s_Cached = extensions != nullptr;
    }
    return s_Extensions.c_str();
}

bool HasGLExtension(const char* name)
{
    return IsExtensionInList(GetGLExtensionString(), name);
}

void ResetGLExtensionCache()
{
    s_Cached = false;
    s_Extensions.clear();
}
