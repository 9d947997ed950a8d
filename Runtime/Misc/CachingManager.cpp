// CachingManager: the cache root, the scan of the cache folders and the index. Main thread.
#include "Runtime/Misc/CachingManager.h"

#include "Runtime/Misc/Application.h"
#include "Runtime/Misc/CacheFolder.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <ctime>
#include <set>

namespace
{
// Finds the cache root and keeps the list of caches below it. The root comes from a path set by
// the caller or from the platform, and the first GetCaches scans it into CacheFolder objects that
// m_Caches owns until Reset. Changing the documents path does not touch an existing list, so Reset
// must follow it.
bool s_DocumentsPathSet = false;
std::string s_DocumentsPath;

std::string DocumentsPath()
{
    // The separate flag lets an empty path count as a real setting.
    return s_DocumentsPathSet ? s_DocumentsPath : GetPlatformDocumentsPath();
}

// Makes a folder and any missing parents.
bool CreateDirectoryWithParents(const std::string& path)
{
    if (path.empty() || IsDirectoryPresent(path))
        return !path.empty();
    const std::string parent = ParentPath(path);
    // The parent != path test ends the recursion at a path that is its own parent.
    if (!parent.empty() && parent != path && !IsDirectoryPresent(parent) && !CreateDirectoryWithParents(parent))
        return false;
    return CreateDirectory(path);
}
} // namespace

CachingManager& GetCachingManager()
{
    static CachingManager s_Manager;
    return s_Manager;
}

CachingManager::~CachingManager()
{
    // Deleting the caches joins their cleaning threads.
    Reset();
}

void CachingManager::SetDocumentsPath(const std::string& path)
{
    s_DocumentsPathSet = true;
    s_DocumentsPath = path;
}

void CachingManager::UsePlatformDocumentsPath()
{
    s_DocumentsPathSet = false;
    s_DocumentsPath.clear();
}

std::string CachingManager::GetCacheRoot() const
{
    const std::string documents = DocumentsPath();
    if (documents.empty())
        return std::string();
    return JoinPath(documents, "Orvik");
}

std::string CachingManager::GetCachePath(const std::string& name, bool create) const
{
    const std::string root = GetCacheRoot();
    if (root.empty())
        return std::string();
    const std::string path = name.empty() ? root : JoinPath(root, name);
    if (create && !CreateDirectoryWithParents(path))
        return std::string();
    return path;
}

const std::vector<CacheFolder*>& CachingManager::GetCaches()
{
    if (!m_Scanned)
    {
        m_Scanned = true;
        ScanCaches(true);
    }
    return m_Caches;
}

void CachingManager::ScanCaches(bool force)
{
    Reset();
    // Reset has just cleared the flag. Setting it before the early return keeps a missing root
    // from being scanned on every GetCaches.
    m_Scanned = true;
    const std::string root = GetCacheRoot();
    if (root.empty() || !IsDirectoryPresent(root))
        return;
    std::set<std::string> items; // ascending byte-wise path order
    ListDirectory(root, items);
    const int now = int(std::time(nullptr));
    for (const std::string& item : items)
    {
        if (!IsDirectoryPresent(item))
            continue;
        const std::string name = LastPathComponent(item);
        // Neither listed nor deleted, whatever its "__info" says.
        if (name == "Temp")
            continue;
        CacheFolder* cache = new CacheFolder();
        cache->Init(name, force);
        // An "__info" of "100\n" gives 100, long past, so the folder goes. Without a readable one
        // Init chose now plus the delay, so it stays.
        if (cache->GetExpiration() >= now)
        {
            m_Caches.push_back(cache);
            continue;
        }
        // Its cleaning thread may be listing the folder: joined before the folder goes.
        delete cache;
        DeletePath(item);
    }
}

bool CachingManager::CleanNamedCache(const std::string& name)
{
    // May trigger the first scan, which also deletes expired caches.
    for (CacheFolder* cache : GetCaches())
        if (cache->GetName() == name)
            return cache->Clear();
    return false;
}

void CachingManager::Reset()
{
    // Pointers handed out by GetCaches dangle after this.
    for (CacheFolder* cache : m_Caches)
        delete cache;
    m_Caches.clear();
    m_Scanned = false;
}
