// CacheFolder: one cache of the download cache, a folder of entry folders (downloaded streams
// found by name and version) that expire after a delay. Made and destroyed on the main thread;
// its cleaning thread sizes the entries and deletes the expired ones, changing `entries` and the
// occupied space under the folder's mutex. Getters may be called from any thread.
#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct CacheEntry
{
    std::string path; // the entry folder
    uint32_t size;    // bytes of all files below it
    int version;      // the number after the last "@" of its name, 0 without one
    int time;         // seconds since 1970; 0 when its "__info" is missing or unreadable
};

class CacheFolder
{
public:
    static constexpr int kMaxExpirationDelay = 12960000; // 150 days
    static constexpr int32_t kNoExpiration = 2147483647;

    CacheFolder();
    // Stops the cleaning thread after its current item and joins it.
    ~CacheFolder();
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    // Reads the folder's "__info" and starts the cleaning thread when forced or when an entry
    // may have expired (otherwise the folder is ready at once).
    void Init(const std::string& name, bool force);
    // Cleaning thread: records an entry folder, or deletes it when it has expired.
    void AddEntry(const std::string& path, uint32_t size);
    // The cache's "__info": false when missing or unreadable (the expiration then stays).
    bool ReadInfo(int& earliestEntryTime);
    bool WriteInfo(bool updateExpiration);
    // Seconds, at most kMaxExpirationDelay (larger values are logged and lowered).
    void SetExpirationDelay(int seconds);
    // Deletes every entry folder and forgets the entries; waits for the cleaning thread first.
    bool Clear();
    // Joins the cleaning thread (it ends by itself once it has listed the folder).
    void WaitForCleaning();

    const std::string& GetName() const { return m_Name; }
    const std::string& GetPath() const { return m_Path; }
    int32_t GetExpiration() const { return m_Expiration; }
    int GetExpirationDelay() const { return m_ExpirationDelay; }
    uint64_t GetSpaceOccupied();
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    std::vector<CacheEntry> GetEntries();

    // "x@7" -> 7, "x" -> 0, "a@b@3" -> 3.
    static int VersionFromName(const std::string& folderName);

private:
    struct EarlierTime
    {
        bool operator()(const CacheEntry& a, const CacheEntry& b) const { return a.time < b.time; }
    };

    static void* CleaningThread(void* self);
    void Clean();

    std::string m_Name;
    std::string m_Path; // fixed at Init: the cleaning thread never asks the manager
    int32_t m_Expiration;
    uint64_t m_SpaceOccupied; // under m_Mutex
    int m_ExpirationDelay;
    Mutex m_Mutex;
    Thread m_Thread;
    std::atomic<bool> m_Ready;                        // the thread has finished; set early, it asks the thread to stop
    std::multiset<CacheEntry, EarlierTime> m_Entries; // under m_Mutex
};
