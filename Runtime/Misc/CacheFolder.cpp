// CacheFolder: info files, the cleaning thread and expiry. Main thread, except Clean and
// AddEntry, which run on the folder's cleaning thread.
#include "Runtime/Misc/CacheFolder.h"

#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace
{
// Keeps one cache folder's entry list in step with the disk. Init fixes the path, reads "__info"
// and may start a thread that runs Clean. Clean sizes each real subfolder, hands it to AddEntry to
// be recorded or deleted, then writes "__info" back. m_Entries and m_SpaceOccupied are shared
// under m_Mutex, while m_Ready both reports the end of cleaning and asks the thread to stop. Init
// must come before the other calls that touch the disk, since they use its path.
const char* const kInfoFileName = "__info";

int Now()
{
    return int(std::time(nullptr));
}

// The non-empty lines of a text.
std::vector<std::string> InfoLines(const std::string& text)
{
    // Blank lines are dropped, not counted: "5\n\n7" gives "5" and "7". The last line needs no
    // newline.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A folder itself, not a symbolic link to one.
bool IsRealFolder(const std::string& path)
{
    struct stat info;
    // lstat describes the link itself, so a link to a folder fails the S_ISDIR test.
    return lstat(ToAbsolutePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The bytes of every regular file below a folder. Links are never followed: one pointing back up
// would make the walk endless, one pointing elsewhere would count bytes the cache does not hold.
uint64_t FolderSize(const std::string& path)
{
    std::set<std::string> items;
    ListDirectory(path, items);
    uint64_t size = 0;
    for (const std::string& item : items)
    {
        struct stat info;
        // An item that vanished after the listing adds nothing and does not stop the walk.
        if (lstat(ToAbsolutePath(item).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            size += FolderSize(item);
        else if (S_ISREG(info.st_mode))
            size += uint64_t(info.st_size);
    }
    return size;
}

// The time of an entry's "__info"; 0 when it is missing or unreadable.
int ReadEntryTime(const std::string& entryPath)
{
    std::string text;
    if (!ReadWholeFile(text, JoinPath(entryPath, kInfoFileName)))
        return 0;
    const std::vector<std::string> lines = InfoLines(text);
    long long marker, time;
    // Needs three lines, a negative marker first and a time that fits an int; the third line must
    // exist but is not parsed. So "1\n5\n0\n" gives 0, not 5.
    if (lines.size() < 3 || !ParseWholeNumber(lines[0], marker) || marker >= 0 || !ParseWholeNumber(lines[1], time) ||
        time < INT_MIN || time > INT_MAX)
        return 0;
    return int(time);
}
} // namespace

CacheFolder::CacheFolder()
    : m_Expiration(kNoExpiration), m_SpaceOccupied(0), m_ExpirationDelay(kMaxExpirationDelay), m_Ready(true)
{
}

CacheFolder::~CacheFolder()
{
    // Clean tests this flag before each item. The join must follow before any member goes, because
    // the thread works on this object and still writes "__info" after stopping early.
    m_Ready.store(true, std::memory_order_release);
    m_Thread.WaitForExit(false);
    Mutex::AutoLock lock(m_Mutex);
    m_Entries.clear();
}

void CacheFolder::Init(const std::string& name, bool force)
{
    m_Name = name;
    m_Path = GetCachingManager().GetCachePath(name, false);
    const int now = Now();
    // Default for a folder whose "__info" is missing or rejected; ReadInfo overwrites it only on
    // success.
    m_Expiration = int32_t(int64_t(now) + m_ExpirationDelay);
    int earliest = now;
    ReadInfo(earliest);
    // An expired cache is not cleaned unless forced. An earliest time of 0, as written for an
    // empty cache, also passes the age test and starts the thread.
    if (force || (now < m_Expiration && earliest < now - m_ExpirationDelay))
    {
        // Must be false before the thread starts, or Clean would take it as a request to stop.
        m_Ready.store(false, std::memory_order_release);
        {
            Mutex::AutoLock lock(m_Mutex);
            m_Entries.clear();
            m_SpaceOccupied = 0;
        }
        // Without a thread nobody else would set the flag, and the folder would never become
        // ready.
        if (!m_Thread.Run(CleaningThread, this))
            m_Ready.store(true, std::memory_order_release);
    }
    else
        m_Ready.store(true, std::memory_order_release);
}

bool CacheFolder::ReadInfo(int& earliestEntryTime)
{
    std::string text;
    if (!ReadWholeFile(text, JoinPath(GetPath(), kInfoFileName)))
        return false;
    const std::vector<std::string> lines = InfoLines(text);
    long long expiration, count, earliest;
    if (lines.empty() || !ParseWholeNumber(lines[0], expiration))
        return false;
    // One line is enough, but a second makes the third compulsory: "100\n" is accepted, "5\n0\n"
    // is rejected. All checks come before the assignment, so a rejected file changes nothing.
    if (lines.size() > 1 &&
        (!ParseWholeNumber(lines[1], count) || count < 1 || lines.size() < 3 || !ParseWholeNumber(lines[2], earliest)))
        return false;
    // Written with "%u": the signed 32-bit time it was made from.
    m_Expiration = int32_t(uint32_t(expiration));
    if (lines.size() > 2)
        earliestEntryTime = int(uint32_t(earliest));
    return true;
}

bool CacheFolder::WriteInfo(bool updateExpiration)
{
    if (updateExpiration)
        m_Expiration = int32_t(int64_t(Now()) + m_ExpirationDelay);
    unsigned earliest = 0;
    {
        // Held only for this read, so the file work below does not block the getters.
        Mutex::AutoLock lock(m_Mutex);
        // The set is ordered by time, so its first element is the earliest. One entry without a
        // time makes this 0.
        if (!m_Entries.empty())
            earliest = unsigned(m_Entries.begin()->time);
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%u\n%d\n%u\n", unsigned(m_Expiration), 1, earliest);
    if (m_Path.empty() || (!CreateDirectory(ParentPath(m_Path)) || !CreateDirectory(m_Path)))
        return false;
    // Silent: the answer is the only report.
    FILE* file = std::fopen(JoinPath(m_Path, kInfoFileName).c_str(), "wb");
    if (file == nullptr)
        return false;
    const size_t length = std::strlen(text);
    const bool written = std::fwrite(text, 1, length, file) == length;
    // fclose runs whatever fwrite returned, so the file is closed either way, and a failure to
    // flush buffered bytes counts too.
    return std::fclose(file) == 0 && written;
}

// The new delay also moves the cache's own expiration, written out at once. Entries already listed
// are not tested again here.
void CacheFolder::SetExpirationDelay(int seconds)
{
    m_ExpirationDelay = seconds;
    if (seconds > kMaxExpirationDelay)
    {
        char line[96];
        // A test compares this message word for word.
        std::snprintf(line, sizeof(line), "Cache expiration may not be higher then %d", kMaxExpirationDelay);
        ErrorString(line);
        m_ExpirationDelay = kMaxExpirationDelay;
    }
    WriteInfo(true);
}

bool CacheFolder::Clear()
{
    // The entry list is complete only once the cleaning thread has listed the folder.
    WaitForCleaning();
    // Locked only after the join: the cleaning thread takes this mutex too, so waiting while
    // holding it would deadlock.
    Mutex::AutoLock lock(m_Mutex);
    for (const CacheEntry& entry : m_Entries)
        DeletePath(entry.path);
    m_SpaceOccupied = 0;
    m_Entries.clear();
    return true;
}

void CacheFolder::WaitForCleaning()
{
    m_Thread.WaitForExit(false);
}

uint64_t CacheFolder::GetSpaceOccupied()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_SpaceOccupied;
}

std::vector<CacheEntry> CacheFolder::GetEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    // A copy in ascending time order, which the caller can walk without the lock.
    return std::vector<CacheEntry>(m_Entries.begin(), m_Entries.end());
}

int CacheFolder::VersionFromName(const std::string& folderName)
{
    const std::string::size_type at = folderName.rfind('@');
    if (at == std::string::npos)
        return 0;
    // Text without a leading number gives 0, the same as no "@": "x@abc" -> 0.
    return std::atoi(folderName.c_str() + at + 1);
}

void* CacheFolder::CleaningThread(void* self)
{
    static_cast<CacheFolder*>(self)->Clean();
    return nullptr;
}

void CacheFolder::Clean()
{
    std::set<std::string> items;
    ListDirectory(GetPath(), items);
    for (const std::string& item : items)
    {
        if (m_Ready.load(std::memory_order_acquire))
            break;
        // Skips plain files, such as the cache's own "__info", as well as links.
        if (IsRealFolder(item))
        {
            const uint64_t size = FolderSize(item);
            // The entry's size field has 32 bits, so larger sizes are capped: 5 GiB is recorded as
            // 4294967295, and the total adds that capped value.
            AddEntry(item, size > UINT32_MAX ? UINT32_MAX : uint32_t(size));
        }
    }
    // Keeps the expiration from Init. Written before the flag is set, so after a full pass a ready
    // folder has its "__info" attempt behind it.
    WriteInfo(false);
    m_Ready.store(true, std::memory_order_release);
}

void CacheFolder::AddEntry(const std::string& path, uint32_t size)
{
    const int time = ReadEntryTime(path);
    // With the delay at 12960000, an entry stamped 12960100 seconds ago is deleted and one stamped
    // exactly 12960000 ago stays. Times of 0 or below never expire.
    if (time > 0 && time < Now() - m_ExpirationDelay)
    {
        DeletePath(path);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    m_SpaceOccupied += size;
    // The order looks at time alone; the multiset is what lets entries with equal times coexist.
    m_Entries.insert(CacheEntry{path, size, VersionFromName(LastPathComponent(path)), time});
}
