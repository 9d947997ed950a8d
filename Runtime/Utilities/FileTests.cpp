/*
 * Runs the file functions against a real file system and checks results, positions and log lines.
 * Each test starts in a fresh temporary folder that is also the process-wide base directory, so a
 * relative name such as "sub/f" lands there, and teardown puts the shared settings back before it
 * deletes the folder. Waits between open attempts go to a recorder instead of the clock, which
 * keeps the retry tests instant and lets one of them create a file between two attempts. A device
 * that is always full and a FIFO stand in for flush and seek failures.
 */
#include "Runtime/Utilities/File.h"

#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/LogCapture.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Every test works in its own temporary folder, which is also the base directory.
class FileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/orvik-file-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_SavedBase = GetBaseDirectory();
        SetBaseDirectory(m_Folder);
    }
    void TearDown() override
    {
        // The base directory and the sleep function are process-wide. Left as they are, the next
        // test would resolve against a deleted folder, or call RecordSleep with no vector to write
        // to.
        SetBaseDirectory(m_SavedBase);
        File::SetRetrySleepFunction(nullptr);
        std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    std::string Path(const std::string& name) const { return JoinPath(m_Folder, name); }
    // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
    // runs on.
    void Touch(const std::string& name, const std::string& content = "")
    {
        ASSERT_TRUE(WriteBytesToFile(content.data(), static_cast<int>(content.size()), Path(name)));
    }

    std::string m_Folder;
    std::string m_SavedBase;
};

// Also captures the lines logged through the log callback.
class FileLogTest : public FileTest
{
protected:
    LogCapture m_Log;
};

// SleepFunction is a plain function pointer and carries no context, so the recorder reaches the
// running test's vector through this pointer. RecordSleep uses it unchecked: set it before an Open
// that retries.
std::vector<double>* s_Sleeps = nullptr;
std::string* s_CreateOnFourthSleep = nullptr;
void RecordSleep(double seconds)
{
    s_Sleeps->push_back(seconds);
    // Five attempts have four waits between them, so the fourth wait is the last moment at which a
    // new file can still be found.
    if (s_CreateOnFourthSleep != nullptr && s_Sleeps->size() == 4)
        WriteBytesToFile("late", 4, *s_CreateOnFourthSleep);
}
} // namespace

TEST_F(FileTest, AbsolutePathsAndTheBaseDirectory)
{
    EXPECT_TRUE(IsAbsolutePath("/a"));
    EXPECT_FALSE(IsAbsolutePath("a/b"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_EQ("/x/y", ToAbsolutePath("/x/y"));
    EXPECT_EQ(m_Folder + "/sub/f", ToAbsolutePath("sub/f"));

    Touch("f", "abc");
    EXPECT_TRUE(IsFilePresent("f"));
    EXPECT_FALSE(IsDirectoryPresent("f"));
    // An empty path is not absolute, so it resolves to the base directory itself.
    EXPECT_TRUE(IsDirectoryPresent(""));
    EXPECT_FALSE(IsFilePresent("missing"));
}

TEST_F(FileTest, ApplicationContentsPathHoldsTheRunningExecutable)
{
    const std::string& contents = GetApplicationContentsPath();
    EXPECT_TRUE(IsAbsolutePath(contents));
    // Depends on the test executable's file name; renaming the binary breaks this check.
    EXPECT_TRUE(IsFilePresent(JoinPath(contents, "orvik-native-tests")));
    // Equal addresses show that the second call answers the same cached string.
    EXPECT_EQ(&contents, &GetApplicationContentsPath());
}

TEST_F(FileTest, CreateDirectory)
{
    Touch("plain");
    EXPECT_TRUE(CreateDirectory("new"));
    EXPECT_TRUE(IsDirectoryPresent("new"));
    EXPECT_TRUE(CreateDirectory("new"));    // exists already
    EXPECT_TRUE(CreateDirectory(m_Folder)); // absolute and existing
    EXPECT_FALSE(CreateDirectory("plain")); // a regular file has the path
    EXPECT_FALSE(CreateDirectory("a/b/c")); // parents are not made
    EXPECT_FALSE(IsDirectoryPresent("a"));
}

TEST_F(FileTest, IsIgnoredDirectoryEntry)
{
    struct Case
    {
        const char* name;
        bool ignored;
    };
    // The near misses fix the edges of each rule: "cvsx" shows that the whole name must match,
    // "atmp" that the dot counts, and "a~b" that the tilde must come last.
    const Case cases[] = {
        {"", true},        {".DS_Store", true}, {".", true},         {"CVS", true},  {"cvs", true},   {"cVs", true},
        {"backup~", true}, {"a.TMP", true},     {"x.tmp", true},     {".tmp", true}, {"cvsx", false}, {"tmp", false},
        {"atmp", false},   {"a.tmpx", false},   {"file.txt", false}, {"a~b", false}, {"TMP", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ignored, IsIgnoredDirectoryEntry(c.name, static_cast<int>(std::strlen(c.name)))) << c.name;
}

TEST_F(FileTest, ListDirectoryHidesIgnoredNamesAndKeepsThePathAsGiven)
{
    ASSERT_TRUE(CreateDirectory("sub"));
    for (const char* name : {".DS_Store", "CVS", "backup~", "a.TMP", "b.txt", "cvs2", "a"})
        Touch(std::string("sub/") + name);
    ASSERT_TRUE(CreateDirectory("sub/folder"));

    std::set<std::string> listed;
    ASSERT_TRUE(ListDirectory("sub", listed));
    // Four of the seven files are hidden, which leaves three and the folder. The entries start
    // with "sub/" and not with the base directory, although the lookup itself used the absolute
    // path.
    EXPECT_EQ(std::set<std::string>({"sub/a", "sub/b.txt", "sub/cvs2", "sub/folder"}), listed);

    std::set<std::string> missing;
    EXPECT_FALSE(ListDirectory("nowhere", missing));
    EXPECT_TRUE(missing.empty());
}

TEST_F(FileTest, DeletePathRemovesATreeButNeverFollowsSymbolicLinks)
{
    // Outside the tree: a folder and a file that links inside the tree point to.
    ASSERT_TRUE(CreateDirectory("outside"));
    Touch("outside/keep.txt", "keep");
    Touch("outside-file.txt", "keep");

    ASSERT_TRUE(CreateDirectory("tree"));
    ASSERT_TRUE(CreateDirectory("tree/sub"));
    Touch("tree/sub/a.txt", "a");
    Touch("tree/b.txt", "b");
    ASSERT_EQ(0, symlink(Path("outside").c_str(), Path("tree/sub/folder-link").c_str()));
    ASSERT_EQ(0, symlink(Path("outside-file.txt").c_str(), Path("tree/file-link").c_str()));
    // The target "gone" never exists, so a deletion that examined link targets instead of the
    // links would fail here.
    ASSERT_EQ(0, symlink(Path("gone").c_str(), Path("tree/dangling-link").c_str()));

    EXPECT_TRUE(DeletePath("tree"));
    EXPECT_FALSE(IsDirectoryPresent("tree"));
    std::string content;
    // This file is reachable through folder-link, so it would be lost if the deletion descended
    // into links.
    EXPECT_TRUE(ReadWholeFile(content, "outside/keep.txt"));
    EXPECT_EQ("keep", content);
    EXPECT_TRUE(IsFilePresent("outside-file.txt"));

    // A link given as the root is removed itself as well.
    ASSERT_EQ(0, symlink(Path("outside").c_str(), Path("root-link").c_str()));
    // DeletePathRecursive takes an absolute path, unlike DeletePath, hence the call to Path.
    EXPECT_EQ(0, DeletePathRecursive(Path("root-link")));
    EXPECT_TRUE(IsFilePresent("outside/keep.txt"));

    EXPECT_TRUE(DeletePath("outside-file.txt"));
    EXPECT_FALSE(IsFilePresent("outside-file.txt"));
    EXPECT_FALSE(DeletePath("missing"));
    EXPECT_NE(0, DeletePathRecursive(Path("missing")));
}

TEST_F(FileTest, OpenRetriesFiveTimesFifthOfASecondApart)
{
    std::vector<double> sleeps;
    s_Sleeps = &sleeps;
    File::SetRetrySleepFunction(RecordSleep);

    File file;
    EXPECT_FALSE(file.Open("missing", File::kReadMode, File::kRetryFlag | File::kSilentFlag));
    // Four waits for five attempts: there is none after the last failure.
    EXPECT_EQ(std::vector<double>(4, 0.2), sleeps);
    EXPECT_FALSE(file.IsOpen());

    // Without the retry flag there is one attempt only.
    sleeps.clear();
    EXPECT_FALSE(file.Open("missing", File::kReadMode, File::kSilentFlag));
    EXPECT_TRUE(sleeps.empty());

    // A file that appears before the fifth attempt is opened by it.
    sleeps.clear();
    std::string late = Path("late");
    s_CreateOnFourthSleep = &late;
    EXPECT_TRUE(file.Open("late", File::kReadMode, File::kRetryFlag));
    // Both static pointers refer to locals of this test, so they are cleared before those go out
    // of scope.
    s_CreateOnFourthSleep = nullptr;
    EXPECT_EQ(4u, sleeps.size());
    char buffer[8];
    EXPECT_EQ(4, file.Read(0, buffer, sizeof(buffer)));
    file.Close();
    s_Sleeps = nullptr;
}

TEST_F(FileLogTest, OpenFailureIsLoggedOnceAfterTheLastAttempt)
{
    std::vector<double> sleeps;
    s_Sleeps = &sleeps;
    File::SetRetrySleepFunction(RecordSleep);

    File file;
    EXPECT_FALSE(file.Open("missing", File::kReadMode, File::kRetryFlag));
    // The message carries the path as the caller gave it, not the absolute one.
    EXPECT_EQ(std::vector<std::string>({"Failed to open file at path: missing"}), m_Log.Take());

    EXPECT_FALSE(file.Open("missing", File::kReadWriteMode, File::kRetryFlag | File::kSilentFlag));
    EXPECT_FALSE(file.Open("missing", File::kReadMode, File::kSilentFlag));
    EXPECT_TRUE(m_Log.Take().empty());
    s_Sleeps = nullptr;
}

TEST_F(FileLogTest, ReadAndWriteWithoutAHandleAreLogged)
{
    File file;
    char buffer[4];
    EXPECT_EQ(0, file.Read(0, buffer, 4));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_TRUE(file.Close());
    // The list has to match exactly, which also shows that Close on a closed File logs nothing.
    EXPECT_EQ(std::vector<std::string>(
                  {"Reading failed because the file was not opened", "Writing failed because the file was not opened"}),
              m_Log.Take());
}

TEST_F(FileLogTest, FailedFinalFlushIsLoggedAndReported)
{
    // /dev/full accepts the open and the buffered write; only the flush at close fails.
    EXPECT_FALSE(WriteBytesToFile("data", 4, "/dev/full"));
    EXPECT_EQ(std::vector<std::string>({"Closing file /dev/full"}), m_Log.Take());

    File file;
    ASSERT_TRUE(file.Open("/dev/full", File::kWriteMode));
    // Four bytes fit in the stdio buffer, so Write succeeds although nothing has reached the
    // device. Only the result of Close tells a writer that the data was lost.
    EXPECT_TRUE(file.Write("data", 4));
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(std::vector<std::string>({"Closing file /dev/full"}), m_Log.Take());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ("", file.GetPath());
    EXPECT_TRUE(file.Close()); // nothing left to close
}

TEST_F(FileTest, WriteBytesToFileReportsAFailedFinalFlush)
{
    // Repeats the check without a log capture: the result alone must report the failure.
    EXPECT_FALSE(WriteBytesToFile("data", 4, "/dev/full"));
}

TEST_F(FileTest, ReadTracksThePositionAndSeeksOnlyWhenItMoves)
{
    // A FIFO cannot seek, so any seek shows up as a failed read.
    const std::string fifo = Path("fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // Holding both ends open lets the read-only Open below return at once instead of waiting for a
    // writer.
    const int writer = open(fifo.c_str(), O_RDWR); // a FIFO opened read-write does not block
    ASSERT_GE(writer, 0);
    ASSERT_EQ(8, write(writer, "abcdefgh", 8));

    File file;
    ASSERT_TRUE(file.Open("fifo", File::kReadMode));
    // Has to come after Open, which would otherwise block. With no writer left, a buffered read
    // that asks for more than eight bytes meets the end of the data instead of waiting.
    close(writer);
    char buffer[8] = {};
    EXPECT_EQ(3, file.Read(0, buffer, 3));
    EXPECT_EQ(3, file.GetPosition());
    EXPECT_EQ(5, file.Read(3, buffer + 3, 5)); // where the last read ended: no seek
    EXPECT_EQ(0, std::memcmp("abcdefgh", buffer, 8));
    EXPECT_EQ(0, file.Read(0, buffer, 1)); // moving back needs a seek, which fails here
    EXPECT_EQ(-1, file.GetPosition());
    file.Close();
}

TEST_F(FileTest, ReadAtPositionsAndShortReads)
{
    Touch("data", "0123456789");
    File file;
    ASSERT_TRUE(file.Open("data", File::kReadMode));
    EXPECT_EQ(0, file.GetPosition());
    char buffer[16] = {};
    EXPECT_EQ(3, file.Read(6, buffer, 3));
    EXPECT_EQ(0, std::memcmp("678", buffer, 3));
    EXPECT_EQ(9, file.GetPosition());
    EXPECT_EQ(2, file.Read(2, buffer, 2));
    EXPECT_EQ(0, std::memcmp("23", buffer, 2));
    EXPECT_EQ(4, file.Read(6, buffer, 10)); // short read at the end is no error
    EXPECT_EQ(10, file.GetPosition());
    // A read at the end also answers 0, but the position stays at 10; after a failure it is -1.
    // That is how a caller tells the two apart.
    EXPECT_EQ(0, file.Read(10, buffer, 4));
    EXPECT_EQ(10, file.GetPosition());
    EXPECT_EQ(0, file.Read(-5, buffer, 4)); // bad seek
    EXPECT_EQ(-1, file.GetPosition());
    // The position -1 differs from 0, so this read seeks again and leaves the failed state.
    EXPECT_EQ(3, file.Read(0, buffer, 3)); // recovers with the next positioned read
    EXPECT_EQ("data", file.GetPath());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ("", file.GetPath());
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, WriteModes)
{
    File file;
    ASSERT_TRUE(file.Open("w", File::kWriteMode));
    EXPECT_TRUE(file.Write("hello", 5));
    EXPECT_TRUE(file.Write(" world", 6));
    EXPECT_EQ(11, file.GetPosition());
    file.Close();

    std::string content;
    ASSERT_TRUE(ReadWholeFile(content, "w"));
    EXPECT_EQ("hello world", content);

    ASSERT_TRUE(file.Open("w", File::kAppendMode));
    EXPECT_EQ(11, file.GetPosition());
    EXPECT_TRUE(file.Write("!", 1));
    EXPECT_EQ(12, file.GetPosition());
    file.Close();

    // Read-write overwrites in place, at the position the last read ended.
    ASSERT_TRUE(file.Open("w", File::kReadWriteMode));
    char buffer[6];
    EXPECT_EQ(6, file.Read(0, buffer, 6));
    // The read ended at 6, so "W" replaces the "w" of "world" and the length stays 12.
    EXPECT_TRUE(file.Write("W", 1));
    file.Close();
    ASSERT_TRUE(ReadWholeFile(content, "w"));
    EXPECT_EQ("hello World!", content);

    EXPECT_FALSE(file.Open("absent", File::kReadWriteMode, File::kSilentFlag));
    EXPECT_FALSE(IsFilePresent("absent"));

    // Truncation by mode 1.
    ASSERT_TRUE(file.Open("w", File::kWriteMode));
    file.Close();
    EXPECT_EQ(0, GetFileLength("w"));
}

TEST_F(FileTest, DestroyingAnOpenFileKeepsItsWrites)
{
    {
        // The inner scope ends the File's life before the file is read back; until then the bytes
        // may exist only in its buffer.
        File file;
        ASSERT_TRUE(file.Open("forgotten", File::kWriteMode));
        EXPECT_TRUE(file.Write("kept", 4));
    }
    std::string content;
    EXPECT_TRUE(ReadWholeFile(content, "forgotten"));
    EXPECT_EQ("kept", content);
}

TEST_F(FileTest, WholeFileOperations)
{
    // The explicit length keeps the zero byte inside the string; without it the text would end
    // after "a".
    const std::string bytes("a\0b\xFF", 4);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), 4, "bin"));
    EXPECT_EQ(4, GetFileLength("bin"));
    EXPECT_EQ(4, GetFileLength(Path("bin")));

    std::string content = "stale";
    EXPECT_TRUE(ReadWholeFile(content, "bin"));
    EXPECT_EQ(bytes, content);

    char buffer[4] = {};
    EXPECT_TRUE(ReadFileIntoBuffer("bin", buffer, 3));
    EXPECT_EQ(0, std::memcmp(bytes.data(), buffer, 3));
    EXPECT_TRUE(ReadFileIntoBuffer("bin", buffer, 4));
    EXPECT_FALSE(ReadFileIntoBuffer("bin", buffer, 5));

    Touch("empty");
    // An empty file and a missing one both leave "" behind; only the return value separates them.
    EXPECT_TRUE(ReadWholeFile(content, "empty"));
    EXPECT_EQ("", content);

    // Filled again because the empty string from the check above would make the next one pass
    // without any clearing.
    content = "stale";
    EXPECT_FALSE(ReadWholeFile(content, "missing"));
    EXPECT_EQ("", content);
    EXPECT_EQ(0, GetFileLength("missing"));
    EXPECT_FALSE(ReadFileIntoBuffer("missing", buffer, 1));

    // A folder opens for reading but has no length.
    ASSERT_TRUE(CreateDirectory("folder"));
    EXPECT_EQ(0, GetFileLength("folder"));
    content = "stale";
    EXPECT_FALSE(ReadWholeFile(content, "folder"));
    EXPECT_EQ("", content);
}
