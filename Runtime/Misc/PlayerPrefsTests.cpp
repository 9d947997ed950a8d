/*
 * Runs the user preferences against a real store file: typed reads of stored text, defaults and
 * deletes, odd keys, a killed writer and a file that is no database. gtest builds a new fixture
 * for each test, so each fixture test starts on an empty scratch store and no key leaks into the
 * next. The path test stands outside the fixture: it sets no store path, but it changes
 * environment variables and has to put them back.
 */
#include "Runtime/Misc/PlayerPrefs.h"

#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "Runtime/Misc/PreferenceStore.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class PlayerPrefsTest : public testing::Test
{
protected:
    // Its constructor runs before the test body and its destructor after it, so a test can reopen
    // the store at GetPath() as often as it needs.
    ScopedPlayerPrefsStore m_Store;
};

TEST_F(PlayerPrefsTest, ValuesReadThroughTheirText)
{
    enum Kind
    {
        kInt,
        kFloat,
        kString
    };
    struct Case
    {
        Kind kind;
        int intValue;
        float floatValue;
        const char* stringValue;
        int expectedInt;
        float expectedFloat;
        const char* expectedString;
    };
    // Each row stores one value and reads it back as all three types. The int reading stops at the
    // first character that cannot continue a whole number, so "+7.5e1" gives 7 where the float
    // reading gives 75, and "1e50" gives 1 where the float overflows to HUGE_VALF. An int out of
    // range is clamped: "99999999999" gives INT_MAX.
    const Case cases[] = {
        {kFloat, 0, 2.75f, "", 2, 2.75f, "2.75"},
        {kFloat, 0, -0.5f, "", 0, -0.5f, "-0.5"},
        {kFloat, 0, 0.1f, "", 0, 0.1f, "0.1"},
        {kInt, 3, 0, "", 3, 3.0f, "3"},
        {kInt, 5, 0, "", 5, 5.0f, "5"},
        {kInt, INT_MIN, 0, "", INT_MIN, -2147483648.0f, "-2147483648"},
        {kString, 0, 0, "12ab", 12, 12.0f, "12ab"},
        {kString, 0, 0, "ab", 0, 0.0f, "ab"}, // no number: 0, not the default
        {kString, 0, 0, "", 0, 0.0f, ""},
        {kString, 0, 0, "  -42 apples", -42, -42.0f, "  -42 apples"},
        {kString, 0, 0, "+7.5e1", 7, 75.0f, "+7.5e1"},
        {kString, 0, 0, "99999999999", INT_MAX, 99999999999.0f, "99999999999"},
        {kString, 0, 0, "1e50", 1, HUGE_VALF, "1e50"},
    };
    for (const Case& c : cases)
    {
        // All rows share one key, so each write must also replace a value that was stored as
        // another type.
        const char* key = "value";
        switch (c.kind)
        {
        case kInt:
            EXPECT_TRUE(PlayerPrefs::SetInt(key, c.intValue));
            break;
        case kFloat:
            EXPECT_TRUE(PlayerPrefs::SetFloat(key, c.floatValue));
            break;
        case kString:
            EXPECT_TRUE(PlayerPrefs::SetString(key, c.stringValue));
            break;
        }
        // Read after the write, so a failure below is reported with the text that the store really
        // holds.
        SCOPED_TRACE(PlayerPrefs::GetString(key, "<none>"));
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        // No row expects 1234 or "default", so getting one of them back means a present key was
        // treated as missing.
        EXPECT_EQ(c.expectedInt, PlayerPrefs::GetInt(key, 1234));
        // An exact comparison: 0.1f has to survive the trip through the text "0.1" without losing
        // a bit.
        EXPECT_EQ(c.expectedFloat, PlayerPrefs::GetFloat(key, 1234.0f));
        EXPECT_EQ(c.expectedString, PlayerPrefs::GetString(key, "default"));
    }
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaultAndDeletesRemoveKeys)
{
    EXPECT_EQ(17, PlayerPrefs::GetInt("missing", 17));
    EXPECT_EQ(1.5f, PlayerPrefs::GetFloat("missing", 1.5f));
    EXPECT_EQ("dflt", PlayerPrefs::GetString("missing", "dflt"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_FALSE(IsFilePresent(m_Store.GetPath())) << "reading made a store";
    // Nothing is stored yet, so these two calls only have to return normally.
    PlayerPrefs::DeleteKey("missing");
    PlayerPrefs::DeleteAll();

    PlayerPrefs::SetInt("int", 1);
    PlayerPrefs::SetFloat("float", 2.0f);
    PlayerPrefs::SetString("string", "three");
    for (const char* key : {"int", "float", "string"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    PlayerPrefs::DeleteKey("float");
    EXPECT_FALSE(PlayerPrefs::HasKey("float"));
    EXPECT_EQ(-1, PlayerPrefs::GetInt("float", -1));
    EXPECT_TRUE(PlayerPrefs::HasKey("int"));

    PlayerPrefs::DeleteAll();
    for (const char* key : {"int", "float", "string"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // Emptying the store must leave it usable for new writes.
    PlayerPrefs::SetInt("int", 4);
    EXPECT_EQ(4, PlayerPrefs::GetInt("int"));
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreStoredVerbatim)
{
    // Pasted into an SQL statement, this key would close the literal and delete all rows; "keep"
    // is read back below to show that it did not.
    const std::string hostile = "x'); DELETE FROM prefs; --";
    const std::string quoted = "\"name\" = 'value' OR 1=1";
    // The escapes are a two-byte and a three-byte UTF-8 sequence.
    const std::string unicode = "Spieler \xC3\xBC \xE2\x9C\x93";
    PlayerPrefs::SetString("keep", "kept");
    PlayerPrefs::SetString(hostile, quoted);
    PlayerPrefs::SetString(quoted, hostile);
    PlayerPrefs::SetString(unicode, unicode);
    EXPECT_EQ(quoted, PlayerPrefs::GetString(hostile));
    EXPECT_EQ(hostile, PlayerPrefs::GetString(quoted));
    EXPECT_EQ(unicode, PlayerPrefs::GetString(unicode));
    EXPECT_EQ("kept", PlayerPrefs::GetString("keep"));
    PlayerPrefs::DeleteKey(hostile);
    EXPECT_FALSE(PlayerPrefs::HasKey(hostile));
    EXPECT_TRUE(PlayerPrefs::HasKey(quoted));
    EXPECT_EQ("kept", PlayerPrefs::GetString("keep"));
}

TEST_F(PlayerPrefsTest, WriteSurvivesAKilledProcess)
{
    PlayerPrefs::SetInt("before", 1);
    // The child must not share the parent's connection: close it and let the child open its own.
    PlayerPrefs::SetStorePath(m_Store.GetPath());
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0)
    {
        PlayerPrefs::SetStorePath(m_Store.GetPath());
        PlayerPrefs::SetInt("HighScore", 9001);
        PlayerPrefs::SetString("Player", "Ada");
        // SIGKILL cannot be caught, so no destructor, exit handler or late flush runs in the
        // child. What the parent reads afterwards was on disk when each Set call returned.
        raise(SIGKILL);
        // Reached only if raise fails. It ends the child without running the test framework's exit
        // code a second time, and the WIFSIGNALED check then fails in the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    PlayerPrefs::SetStorePath(m_Store.GetPath());
    EXPECT_EQ(9001, PlayerPrefs::GetInt("HighScore"));
    EXPECT_EQ("Ada", PlayerPrefs::GetString("Player"));
    EXPECT_EQ(1, PlayerPrefs::GetInt("before"));
}

TEST_F(PlayerPrefsTest, CorruptStoreIsReportedAndLeftAlone)
{
    const std::string garbage(4096, 'x');
    // The fixture creates only the scratch folder, not the "prefs" folder inside it, so writing
    // the file directly would fail.
    ASSERT_TRUE(CreateDirectory(ParentPath(m_Store.GetPath())));
    ASSERT_TRUE(WriteBytesToFile(garbage.data(), static_cast<int>(garbage.size()), m_Store.GetPath()));

    LogCapture log;
    EXPECT_EQ(5, PlayerPrefs::GetInt("key", 5));
    EXPECT_FALSE(PlayerPrefs::SetInt("key", 6));
    EXPECT_FALSE(PlayerPrefs::HasKey("key"));
    PlayerPrefs::DeleteAll();
    const std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(1u, entries.size()) << "one line, not one per call";
    EXPECT_EQ(kLogTypeError, entries[0].type);
    EXPECT_EQ("PlayerPrefs: cannot open the preferences store '" + m_Store.GetPath() + "': file is not a database",
              entries[0].message);

    // The refused write and DeleteAll must not have touched the file: the bytes are compared
    // whole.
    std::string content;
    ASSERT_TRUE(ReadWholeFile(content, m_Store.GetPath()));
    EXPECT_EQ(garbage, content);
}

TEST(PlayerPrefsStorePath, LiesInTheUserDataFolder)
{
    struct Saved
    {
        const char* name;
        // Tells an unset variable from one set to an empty string; the restore loop handles the
        // two differently.
        bool set;
        std::string value;
    } saved[] = {{"XDG_DATA_HOME", false, ""}, {"HOME", false, ""}};
    for (Saved& s : saved)
    {
        if (const char* value = getenv(s.name))
        {
            s.set = true;
            // Copied, because the pointer from getenv may go stale once setenv changes the
            // variable.
            s.value = value;
        }
    }

    struct Case
    {
        const char* dataHome; // null: unset
        const char* home;
        const char* expectedFolder;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/home", "/home/ada", "/data/home/orvik/"},
        {nullptr, "/home/ada", "/home/ada/.local/share/orvik/"},
        {"", "/home/ada", "/home/ada/.local/share/orvik/"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/orvik/"},
    };
    for (const Case& c : cases)
    {
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        const std::string path = GetPlatformPreferenceStorePath();
        EXPECT_EQ(c.expectedFolder, path.substr(0, std::string(c.expectedFolder).size()));
        // One folder per application, named after the executable.
        EXPECT_EQ("PlayerPrefs.sqlite", LastPathComponent(path));
        // Two steps up from the file: past the application's folder to the one named "orvik".
        EXPECT_EQ("orvik", LastPathComponent(ParentPath(ParentPath(path))));
    }

    // The checks above are EXPECTs, which carry on after a failure, so this loop still runs; an
    // ASSERT there would leave the changed environment to later tests.
    for (const Saved& s : saved)
    {
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    }
}
} // namespace
