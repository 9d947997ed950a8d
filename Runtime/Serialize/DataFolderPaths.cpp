#include "Runtime/Serialize/DataFolderPaths.h"

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

namespace
{
typedef std::vector<std::pair<std::string, std::string>> RemapList;

bool LessIgnoreCase(const std::pair<std::string, std::string>& entry, const std::string& path)
{
    return CompareIgnoreCase(entry.first.c_str(), path.c_str()) < 0;
}

bool IsSamePath(RemapList::const_iterator found, const RemapList& remaps, const std::string& path)
{
    return found != remaps.end() && CompareIgnoreCase(found->first.c_str(), path.c_str()) == 0;
}

// The real location of the data folder: the base directory, else the working directory.
std::string GetRealDataFolder()
{
    return GetRealPath(GetBaseDirectory().empty() ? "." : GetBaseDirectory());
}

// An absolute path whose text lies in the data folder, as given or at its real location.
bool IsInDataFolderByText(const std::string& absolutePath)
{
    const std::string& base = GetBaseDirectory();
    if (IsAbsolutePath(base) && IsPathInFolder(absolutePath, base))
        return true;
    const std::string realFolder = GetRealDataFolder();
    return !realFolder.empty() && IsPathInFolder(absolutePath, realFolder);
}
} // namespace

void DataFolderPaths::SetRemap(const std::string& path, const std::string& absolutePath)
{
    RemapList::iterator found = std::lower_bound(m_Remaps.begin(), m_Remaps.end(), path, LessIgnoreCase);
    const bool exists = IsSamePath(found, m_Remaps, path);
    if (absolutePath.empty())
    {
        if (exists)
            m_Remaps.erase(found);
    }
    else if (exists)
        found->second = absolutePath;
    else
        m_Remaps.insert(found, std::make_pair(path, absolutePath));
}

std::string DataFolderPaths::ToAbsolutePath(const std::string& path) const
{
    RemapList::const_iterator found = std::lower_bound(m_Remaps.begin(), m_Remaps.end(), path, LessIgnoreCase);
    if (IsSamePath(found, m_Remaps, path))
        return found->second;
    return ::ToAbsolutePath(path);
}

bool DataFolderPaths::IsExternalPathAllowed(const std::string& path)
{
    std::string collapsed;
    if (!CollapseDotSegments(path, collapsed))
        return false;
    return !IsAbsolutePath(collapsed) || IsInDataFolderByText(collapsed);
}

bool DataFolderPaths::IsFileAllowed(const std::string& path, const std::string& absolutePath,
                                    std::string& realPath) const
{
    // A remapped path and an absolute path outside the data folder come only from the engine:
    // IsExternalPathAllowed gives no stream to such a path read from a file.
    const bool remapped = ToAbsolutePath(path) != ::ToAbsolutePath(path);
    if (remapped || (IsAbsolutePath(path) && !IsInDataFolderByText(::ToAbsolutePath(path))))
        return true;
    // The file's real location, every symbolic link followed.
    realPath = GetRealPath(absolutePath);
    const std::string realFolder = GetRealDataFolder();
    return !realPath.empty() && !realFolder.empty() && IsPathInFolder(realPath, realFolder);
}
