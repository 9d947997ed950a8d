// The download cache over a scratch documents folder: the scan (Temp kept, expired caches
// deleted), the root in the user preferences' folder, entries (versions, expiry by time, sizes),
// the info files, the delay's bound, and cleaning that deletes the entry folders.
#include "Runtime/Misc/CacheFolder.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/PreferenceStore.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <unistd.h>

namespace
{
// Runs the cache code against real folders in a scratch directory under /tmp. SetUp points the
// process-wide manager there and drops any earlier list; each test then builds folders with
// MakeFolder and triggers the scan through ScanAndWait, which joins every cleaning thread so that
// sizes, entries and info files are final. Folders must be made before the first GetCaches,
// because later calls do not scan again. TearDown restores the shared manager for the next test.
class CachingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/orvik-cache-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(nullptr, made);
        m_Documents = made;
        CachingManager::SetDocumentsPath(m_Documents);
        GetCachingManager().Reset();
        m_Root = GetCachingManager().GetCacheRoot();
        // Taken before any scan, so expirations computed later can only be equal or larger while
        // the clock runs forward; the tests therefore compare them with GE.
        m_Now = int(std::time(nullptr));
    }
    void TearDown() override
    {
        // Joins the cleaning threads before the folder goes; one still running could write its
        // "__info" and make folders again.
        GetCachingManager().Reset();
        CachingManager::UsePlatformDocumentsPath();
        DeletePath(m_Documents);
    }
    // Makes the folder (and its parents) and, when `info` is given, its "__info".
    void MakeFolder(const std::string& relative, const char* info = nullptr, const std::string& payload = "")
    {
        const std::string path = GetCachingManager().GetCachePath(relative, true);
        // A fatal assertion leaves only this helper; the test that called it carries on.
        ASSERT_FALSE(path.empty());
        if (info != nullptr)
        {
            ASSERT_TRUE(WriteBytesToFile(info, int(std::strlen(info)), JoinPath(path, "__info")));
        }
        if (!payload.empty())
        {
            ASSERT_TRUE(WriteBytesToFile(payload.data(), int(payload.size()), JoinPath(path, "data")));
        }
    }
    // Serves both kinds of "__info": for a cache the first number is the expiration, for an entry
    // it is the negative marker and the second is the time.
    std::string Info(long long a, long long b, long long c)
    {
        return std::to_string(a) + "\n" + std::to_string(b) + "\n" + std::to_string(c) + "\n";
    }
    // The pointers still belong to the manager and hold until its Reset.
    std::map<std::string, CacheFolder*> ScanAndWait()
    {
        std::map<std::string, CacheFolder*> byName;
        for (CacheFolder* cache : GetCachingManager().GetCaches())
        {
            cache->WaitForCleaning();
            // The flag is the last thing Clean sets, so it must be true after the join.
            EXPECT_TRUE(cache->IsReady());
            byName[cache->GetName()] = cache;
        }
        return byName;
    }

    std::string m_Documents;
    std::string m_Root;
    int m_Now = 0;
};
} // namespace

TEST_F(CachingManagerTest, TheScanSkipsTempDeletesExpiredCachesAndRewritesTheInfo)
{
    EXPECT_EQ(JoinPath(m_Documents, "Orvik"), m_Root);
    // Carries an expired info on purpose: the folder survives only because its name is checked
    // first.
    MakeFolder("Temp", "100\n");
    MakeFolder("Plain");
    MakeFolder("Expired", "100\n"); // line 1 alone, in the past
    const std::string future = Info(m_Now + 1000, 1, 0);
    MakeFolder("Fresh", future.c_str());
    MakeFolder("Unreadable", "5\n0\n"); // a second line below 1: kept, expiring from now
    const std::map<std::string, CacheFolder*> caches = ScanAndWait();
    ASSERT_EQ(3u, caches.size());
    EXPECT_TRUE(caches.count("Plain") && caches.count("Fresh") && caches.count("Unreadable"));
    EXPECT_TRUE(IsDirectoryPresent(JoinPath(m_Root, "Temp")));
    EXPECT_FALSE(IsDirectoryPresent(JoinPath(m_Root, "Expired")));
    EXPECT_EQ(m_Now + 1000, caches.at("Fresh")->GetExpiration());
    // ReadInfo rejects the whole file, so the 5 is not used and the default of now plus the delay
    // remains.
    EXPECT_GE(caches.at("Unreadable")->GetExpiration(), m_Now + CacheFolder::kMaxExpirationDelay);
    // Without entries the info ends with the line "0".
    std::string text;
    ASSERT_TRUE(ReadWholeFile(text, JoinPath(JoinPath(m_Root, "Fresh"), "__info")));
    // Cleaning rewrites the file with the same expiration, the fixed "1" and 0 for no entries, so
    // the text matches byte for byte.
    EXPECT_EQ(future, text);
    // Later calls answer the same list.
    EXPECT_EQ(&GetCachingManager().GetCaches(), &GetCachingManager().GetCaches());
}

TEST_F(CachingManagerTest, EntriesGetVersionsSizesAndExpireByTime)
{
    MakeFolder("Bundles");
    const std::string recent = Info(-1, m_Now, 0);
    // 100 seconds past the limit.
    const std::string expired = Info(-1, m_Now - CacheFolder::kMaxExpirationDelay - 100, 0);
    MakeFolder("Bundles/x@7", recent.c_str(), "0123456789");
    MakeFolder("Bundles/x", nullptr, "abc");           // no info: time 0, never expires
    MakeFolder("Bundles/never@2", "-1\n0\n0\n", "ab"); // time 0, never expires
    MakeFolder("Bundles/a@b@3", recent.c_str());
    MakeFolder("Bundles/old@1", expired.c_str(), "zz");
    // The marker is not negative, so the 5 is ignored. Taken as a time it would be long expired
    // and the folder deleted.
    MakeFolder("Bundles/positive@4", "1\n5\n0\n"); // unreadable: time 0
    CacheFolder* cache = ScanAndWait().at("Bundles");
    std::map<std::string, CacheEntry> entries;
    for (const CacheEntry& entry : cache->GetEntries())
        entries[LastPathComponent(entry.path)] = entry;
    // Six folders were made and only "old@1" has expired.
    ASSERT_EQ(5u, entries.size());
    EXPECT_FALSE(IsDirectoryPresent(JoinPath(m_Root, "Bundles/old@1")));
    EXPECT_EQ(7, entries.at("x@7").version);
    EXPECT_EQ(0, entries.at("x").version);
    EXPECT_EQ(3, entries.at("a@b@3").version);
    EXPECT_EQ(0, entries.at("x").time);
    EXPECT_EQ(0, entries.at("positive@4").time);
    EXPECT_EQ(m_Now, entries.at("x@7").time);
    // The 10 payload bytes plus the entry's own "__info", which counts like any other file.
    EXPECT_EQ(10u + recent.size(), entries.at("x@7").size);
    uint64_t total = 0;
    for (const auto& entry : entries)
        total += entry.second.size;
    EXPECT_EQ(total, cache->GetSpaceOccupied());
    // The info's line 3 is the earliest entry time.
    std::string text;
    ASSERT_TRUE(ReadWholeFile(text, JoinPath(JoinPath(m_Root, "Bundles"), "__info")));
    // The first line depends on the clock and is cut off. The last is 0, not m_Now, because the
    // entries without a time sort first.
    EXPECT_EQ("\n1\n0\n", text.substr(text.find('\n')));
}

// Sizing never follows a link: a loop back up the entry, or a link to a folder or file outside the
// cache, adds nothing, and the cleaning thread finishes.
TEST_F(CachingManagerTest, EntrySizesCountOnlyTheFilesTheEntryHolds)
{
    MakeFolder("Links");
    MakeFolder("Links/entry@1", nullptr, "0123456789");
    MakeFolder("Links/entry@1/inner", nullptr, "abcd");
    const std::string entry = JoinPath(m_Root, "Links/entry@1");
    const std::string outside = JoinPath(m_Documents, "outside");
    ASSERT_TRUE(CreateDirectory(outside));
    ASSERT_TRUE(WriteBytesToFile("big outside file", 16, JoinPath(outside, "file")));
    // Points from "inner" back to the entry that holds it; a walk that followed it would come
    // round to "inner" again and again.
    ASSERT_EQ(0, symlink(entry.c_str(), JoinPath(entry, "inner/loop").c_str()));
    ASSERT_EQ(0, symlink(outside.c_str(), JoinPath(entry, "away").c_str()));
    ASSERT_EQ(0, symlink(JoinPath(outside, "file").c_str(), JoinPath(entry, "file-link").c_str()));
    // A link in place of an entry folder is no entry.
    ASSERT_EQ(0, symlink(outside.c_str(), JoinPath(m_Root, "Links/linked@2").c_str()));

    CacheFolder* cache = ScanAndWait().at("Links");
    const std::vector<CacheEntry> entries = cache->GetEntries();
    ASSERT_EQ(1u, entries.size());
    // "linked@2" leads to a real folder but is itself a link, so Clean passes over it.
    EXPECT_EQ(entry, entries[0].path);
    // 10 bytes in the entry and 4 in "inner". The 16 bytes outside are absent, and so are the
    // lengths of the links themselves.
    EXPECT_EQ(14u, entries[0].size);
    EXPECT_EQ(14u, cache->GetSpaceOccupied());
}

TEST_F(CachingManagerTest, TheExpirationDelayIsBounded)
{
    LogCapture log;
    MakeFolder("Bundles");
    // Waiting first keeps the cleaning thread's write of "__info" from overlapping those of
    // SetExpirationDelay.
    CacheFolder* cache = ScanAndWait().at("Bundles");
    // One above the limit is the smallest value that is lowered and logged; the limit itself, set
    // below, passes silently.
    cache->SetExpirationDelay(CacheFolder::kMaxExpirationDelay + 1);
    EXPECT_EQ(CacheFolder::kMaxExpirationDelay, cache->GetExpirationDelay());
    EXPECT_EQ(std::vector<std::string>{"Cache expiration may not be higher then 12960000"}, log.Take());
    cache->SetExpirationDelay(CacheFolder::kMaxExpirationDelay);
    cache->SetExpirationDelay(60);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(60, cache->GetExpirationDelay());
    EXPECT_GE(cache->GetExpiration(), m_Now + 60);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(text, JoinPath(JoinPath(m_Root, "Bundles"), "__info")));
    // SetExpirationDelay writes the file itself, without a new scan. The last line is 0 because
    // the cache has no entries.
    EXPECT_EQ(std::to_string(cache->GetExpiration()) + "\n1\n0\n", text);
}

TEST_F(CachingManagerTest, CleaningACacheDeletesItsEntryFolders)
{
    MakeFolder("Bundles/x@1", nullptr, "abc");
    MakeFolder("Bundles/y@2", nullptr, "defg");
    MakeFolder("Other/z@3", nullptr, "h");
    // This first call runs the scan, so all folders had to exist by now.
    EXPECT_FALSE(GetCachingManager().CleanNamedCache("Missing"));
    // Clear joins the cleaning thread before deleting, so the test need not wait here.
    EXPECT_TRUE(GetCachingManager().CleanNamedCache("Bundles"));
    // Returns the list already scanned, so the empty entries below show that Clear emptied the
    // list, not that a new scan found nothing.
    CacheFolder* bundles = ScanAndWait().at("Bundles");
    EXPECT_TRUE(bundles->GetEntries().empty());
    EXPECT_EQ(0u, bundles->GetSpaceOccupied());
    EXPECT_FALSE(IsDirectoryPresent(JoinPath(m_Root, "Bundles/x@1")));
    EXPECT_FALSE(IsDirectoryPresent(JoinPath(m_Root, "Bundles/y@2")));
    // Only the named cache is touched.
    EXPECT_TRUE(IsDirectoryPresent(JoinPath(m_Root, "Other/z@3")));
    EXPECT_FALSE(GetCachingManager().IsVersionCached("http://127.0.0.1/a", 1));
}

TEST_F(CachingManagerTest, WithoutADocumentsFolderThereAreNoCaches)
{
    CachingManager::SetDocumentsPath("");
    GetCachingManager().Reset();
    EXPECT_EQ("", GetCachingManager().GetCacheRoot());
    // Even with create set, the empty root answers before any folder is made.
    EXPECT_EQ("", GetCachingManager().GetCachePath("Bundles", true));
    // The scan stops at the empty root and leaves the list empty.
    EXPECT_TRUE(GetCachingManager().GetCaches().empty());
}

TEST_F(CachingManagerTest, TheRootIsInTheUserPreferencesFolder)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv below may invalidate the text getenv returned; afterwards the pointer
    // is only compared with null.
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", m_Documents.c_str(), 1);
    CachingManager::UsePlatformDocumentsPath();
    const std::string root = GetCachingManager().GetCacheRoot();
    EXPECT_EQ(JoinPath(ParentPath(GetPlatformPreferenceStorePath()), "Orvik"), root);
    // The 7 is the length of "/orvik/", so this checks that the root lies in that folder below
    // XDG_DATA_HOME.
    EXPECT_EQ(m_Documents + "/orvik/", root.substr(0, m_Documents.size() + 7));
    // The checks above are non-fatal, so this always restores the environment. A variable that was
    // unset is removed, not left empty.
    if (saved != nullptr)
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
