// The user preferences over the SQLite store while another connection holds the store file's
// lock (as a second process of the game would): failures are logged once per kind, reads answer
// their defaults, and the store is tried again after its rest, not on every call.
#include "PlatformDependent/Linux/SqlitePreferenceStore.h"

#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace
{
double s_StoreNow = 0.0;
double StoreClock()
{
    return s_StoreNow;
}

// A second connection that holds the store file's lock until released: the whole file (no one
// can open it), or only the write lock (readers of the WAL store go on, writers wait).
class LockHolder
{
public:
    LockHolder(const std::string& path, bool wholeFile)
    {
        EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &m_Database, SQLITE_OPEN_READWRITE, nullptr));
        const char* sql = wholeFile ? "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;" : "BEGIN EXCLUSIVE;";
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(m_Database, sql, nullptr, nullptr, nullptr)) << sqlite3_errmsg(m_Database);
    }
    ~LockHolder() { Release(); }
    void Release()
    {
        sqlite3_close(m_Database); // closing ends the transaction and drops the lock
        m_Database = nullptr;
    }

private:
    sqlite3* m_Database = nullptr;
};

class BusyPreferenceStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_StoreNow = 100.0;
        SetElapsedTimeSource(StoreClock);
        // The busy path runs for real, only shorter.
        SqlitePreferenceStore::SetBusyTimeout(20);
        ASSERT_TRUE(PlayerPrefs::SetInt("score", 7));
        PlayerPrefs::SetStorePath(m_Store.GetPath()); // closes: the next call opens afresh
    }
    void TearDown() override
    {
        SqlitePreferenceStore::SetBusyTimeout(SqlitePreferenceStore::kDefaultBusyTimeoutMilliseconds);
        SetElapsedTimeSource(nullptr);
    }
    std::string Line(const char* what, const char* cause = "database is locked") const
    {
        return std::string("PlayerPrefs: ") + what + " the preferences store '" + m_Store.GetPath() + "': " + cause;
    }

    ScopedPlayerPrefsStore m_Store;
};
} // namespace

TEST_F(BusyPreferenceStoreTest, AFailedOpenIsTriedAgainAfterTheRest)
{
    LogCapture log;
    LockHolder holder(m_Store.GetPath(), true);
    EXPECT_EQ(5, PlayerPrefs::GetInt("score", 5));
    EXPECT_EQ(std::vector<std::string>{Line("cannot open")}, log.Take());

    // Released, but the store rests: these calls do not touch it (an open would now succeed).
    holder.Release();
    EXPECT_EQ(5, PlayerPrefs::GetInt("score", 5));
    EXPECT_FALSE(PlayerPrefs::HasKey("score"));
    EXPECT_FALSE(PlayerPrefs::SetInt("other", 1));
    EXPECT_TRUE(log.Take().empty());

    s_StoreNow += 10.0;
    EXPECT_EQ(7, PlayerPrefs::GetInt("score", 5));
    EXPECT_TRUE(PlayerPrefs::SetInt("score", 8));
    EXPECT_EQ(8, PlayerPrefs::GetInt("score", 5));
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(BusyPreferenceStoreTest, AWriteWhileAnotherHoldsTheWriteLockFailsOnceThenSucceeds)
{
    EXPECT_EQ(7, PlayerPrefs::GetInt("score")); // the store is open
    LogCapture log;
    LockHolder holder(m_Store.GetPath(), false);
    EXPECT_FALSE(PlayerPrefs::SetInt("score", 9));
    EXPECT_FALSE(PlayerPrefs::SetInt("score", 9)); // resting
    EXPECT_EQ(std::vector<std::string>{Line("cannot write")}, log.Take());
    holder.Release();
    s_StoreNow += 10.0;
    EXPECT_TRUE(PlayerPrefs::SetInt("score", 9));
    EXPECT_EQ(9, PlayerPrefs::GetInt("score"));
    EXPECT_TRUE(log.Take().empty());
}

// A store that opens but whose data pages are damaged: every read fails.
TEST_F(BusyPreferenceStoreTest, AReadErrorGivesTheDefaultAndIsLoggedOncePerKind)
{
    // The store is closed, so all its data sits in the main file; pages 2 and 3 hold the table
    // and its key index.
    std::string content;
    ASSERT_TRUE(ReadWholeFile(content, m_Store.GetPath()));
    ASSERT_GE(content.size(), 3u * 4096u);
    content.replace(4096, 8192, std::string(8192, '\xff'));
    ASSERT_TRUE(WriteBytesToFile(content.data(), static_cast<int>(content.size()), m_Store.GetPath()));

    LogCapture log;
    for (int rest = 0; rest < 3; ++rest)
    {
        EXPECT_EQ(5, PlayerPrefs::GetInt("score", 5)) << rest;
        EXPECT_EQ(2.5f, PlayerPrefs::GetFloat("score", 2.5f)) << rest;
        EXPECT_EQ("fallback", PlayerPrefs::GetString("score", "fallback")) << rest;
        EXPECT_FALSE(PlayerPrefs::HasKey("score")) << rest;
        s_StoreNow += 10.0; // the next call reads the store again
    }
    EXPECT_EQ(std::vector<std::string>{Line("cannot read", "database disk image is malformed")}, log.Take())
        << "one line for the kind, not one per call";
}
