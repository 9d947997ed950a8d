// Pure path-name functions. Reentrant; any thread.
#include "Runtime/Utilities/PathNameUtility.h"

#include "Runtime/Utilities/StringUtility.h"

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    // Each side brings a separator, so the one from b is dropped: "/" + "/" gives "/".
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + '/' + b;
}

namespace
{
// Index of the extension's "." or npos when the last component has none.
size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string::npos;
    const size_t slash = path.rfind('/');
    // A slash after the dot means the dot belongs to a folder name: in "dir.x/file" the dot is at
    // 3 and the slash at 5, so there is no extension.
    if (slash != std::string::npos && slash > dot)
        return std::string::npos;
    return dot;
}
} // namespace

std::string StripPathExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    // For "file.tar.gz" the last dot is at 8, which leaves "file.tar". A leading dot counts too,
    // so ".hidden" strips to an empty text.
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetPathExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    // For "name." the start equals the length, which substr accepts and answers with an empty
    // text, the same answer as for no dot.
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string AppendPathExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + '.' + extension;
}

std::string LastPathComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsPathPrefixIgnoreCase(const std::string& path, const std::string& folder)
{
    if (path.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        if (ToLowerChar(path[i]) != ToLowerChar(folder[i]))
            return false;
    }
    // The equal-size test comes first so that the index is in range. "AssetsX" against "assets"
    // reaches path[6], an "X", and is refused.
    return path.size() == folder.size() || folder.empty() || path[folder.size()] == '/';
}

bool CollapseDotSegments(const std::string& path, std::string& collapsed)
{
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> components;
    // SplitString drops empty pieces, so leading, repeated and trailing slashes vanish here; only
    // the absolute flag remembers a leading one.
    for (const std::string& component : SplitString(path, '/'))
    {
        if (component == ".")
            continue;
        if (component != "..")
            components.push_back(component);
        else if (components.empty())
            return false;
        else
            components.pop_back();
    }
    // The output is first written here, after the last read of path, so a false return leaves it
    // untouched and both arguments may be the same string.
    collapsed = absolute ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i)
    {
        if (i != 0)
            collapsed += '/';
        collapsed += components[i];
    }
    return true;
}

bool IsPathInFolder(const std::string& path, const std::string& folder)
{
    std::string collapsedPath;
    std::string collapsedFolder;
    if (!CollapseDotSegments(path, collapsedPath) || !CollapseDotSegments(folder, collapsedFolder))
        return false;
    const bool pathAbsolute = !collapsedPath.empty() && collapsedPath[0] == '/';
    if (collapsedFolder.empty()) // the folder a relative path starts from
        return !pathAbsolute;
    // Root is the one collapsed folder that ends in "/". The general test below would look at
    // path[1], the "d" of "/data", and wrongly refuse it.
    if (collapsedFolder == "/")
        return pathAbsolute;
    // A prefix match alone is not enough: "/dataX/level0" matches the five characters of "/data",
    // but the next one is "X". A path shorter than the folder already fails the compare, so the
    // index stays in range.
    return collapsedPath.compare(0, collapsedFolder.size(), collapsedFolder) == 0 &&
           (collapsedPath.size() == collapsedFolder.size() || collapsedPath[collapsedFolder.size()] == '/');
}

void ConvertBackslashes(std::string& path)
{
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
}

std::string ToPlatformPath(const std::string& path)
{
    return path;
}
