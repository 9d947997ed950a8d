// CachingManager: the process-wide download cache: the cache root under the documents folder,
// the index of existing caches, and the enabled flag. Cached downloads themselves are not
// supported on this platform, so the name-and-version questions have fixed answers. Main thread.
#pragma once

#include <string>
#include <vector>

class CacheFolder;

class CachingManager
{
public:
    CachingManager() {}
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    // The cache root lies in the platform's documents folder (the user preferences' folder).
    // Tests put it elsewhere ("" means none: then no cache exists) and go back to the platform's.
    static void SetDocumentsPath(const std::string& path);
    static void UsePlatformDocumentsPath();

    // The documents folder joined with "Orvik"; empty while there is no documents folder.
    std::string GetCacheRoot() const;
    // The root joined with `name` (the root for ""); `create` makes the folder and its parents,
    // answering "" when that fails.
    std::string GetCachePath(const std::string& name, bool create) const;

    // The caches under the root; the first call scans them (deleting expired ones), later calls
    // return the same list.
    const std::vector<CacheFolder*>& GetCaches();
    // Always false here: downloads are never cached.
    bool IsVersionCached(const std::string& url, int version) const { return false; }
    // Clears the listed cache of that name (its entry folders are deleted); false when there
    // is none.
    bool CleanNamedCache(const std::string& name);
    // The cache of the running download; never made on this platform.
    CacheFolder* GetCurrentCache() const { return nullptr; }

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // Destroys every listed cache; the next GetCaches scans again.
    void Reset();

private:
    void ScanCaches(bool force);

    std::vector<CacheFolder*> m_Caches;
    bool m_Scanned = false;
    bool m_Enabled = true;
};

CachingManager& GetCachingManager();
