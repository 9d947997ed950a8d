// File access for the whole engine: the File record for positioned reads and writes,
// whole-file operations, folder tests, creation, listing and recursive deletion, the
// process-wide base directory that relative paths resolve against, and the folder of
// the running application.
//
// Threads: a File belongs to one thread at a time. The base directory is set once at
// start-up and only read afterwards. Folder and whole-file functions may run on worker
// threads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

class File
{
public:
    enum Mode
    {
        kReadMode = 0,      // "rb"
        kWriteMode = 1,     // "wb": create or truncate
        kReadWriteMode = 2, // "r+b": the file must exist
        kAppendMode = 3,    // "ab": position starts at the end
    };
    enum Flags
    {
        kSilentFlag = 1, // no log entry when opening fails
        kRetryFlag = 2,  // up to kOpenAttempts attempts, kRetryDelaySeconds apart
    };
    static const int kOpenAttempts = 5;
    static constexpr double kRetryDelaySeconds = 0.2;

    File() : m_Position(0), m_Handle(nullptr) {}
    // Closes a handle the caller left open, so buffered writes still reach the file.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes any open handle, then opens `path` (made absolute with ToAbsolutePath).
    // Logs "Failed to open file at path: <path>" after the last failed attempt unless silent.
    bool Open(const std::string& path, int mode, int flags = 0);
    // False when the close (the final flush of buffered writes) failed, after logging
    // "Closing file <path>": a writer must count that as a failed write. The File is closed
    // either way. True on a closed File.
    bool Close();

    // Reads up to `size` bytes at `position`; answers the count, 0 on failure (also
    // without a handle: "Reading failed because the file was not opened"). Seeks only
    // when `position` differs from where the last operation ended. A short read at the
    // end of the file is no error; a failed seek or read sets the position to -1.
    int Read(int position, void* buffer, int size);
    // Writes at the current position; false without a handle ("Writing failed because
    // the file was not opened") or on a short write, which leaves the position as it was.
    bool Write(const void* bytes, int size);

    bool IsOpen() const { return m_Handle != nullptr; }
    int GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

    // The wait between retries; tests install a recorder. Null restores the default
    // (Thread::Sleep). Set it while no File is being opened.
    typedef void (*SleepFunction)(double seconds);
    static void SetRetrySleepFunction(SleepFunction sleep);

private:
    int m_Position; // byte offset last set or reached; -1 after a failed seek or read
    std::string m_Path;
    FILE* m_Handle;
};

// True when the path is non-empty and starts with "/".
bool IsAbsolutePath(const std::string& path);

// The folder relative paths resolve against; empty at start-up (relative paths then
// resolve against the working directory).
const std::string& GetBaseDirectory();
void SetBaseDirectory(const std::string& path);
// The path itself when absolute, else JoinPath(base directory, path).
std::string ToAbsolutePath(const std::string& path);

// The path made absolute with every symbolic link, "." and ".." resolved; empty when it
// does not exist.
std::string GetRealPath(const std::string& path);

// The folder holding the running executable (the application bundle); cached after the
// first call, empty when it cannot be determined.
const std::string& GetApplicationContentsPath();

// The functions below make their path absolute first.
bool IsDirectoryPresent(const std::string& path); // the folder can be opened for listing
bool IsFilePresent(const std::string& path);      // exists and is a regular file
// False when a regular file has the path, true when the folder exists; otherwise makes
// it with permissions 0755 (parent folders are not made).
bool CreateDirectory(const std::string& path);
// Deletes a file or a whole folder tree; true on success.
bool DeletePath(const std::string& path);
// 0 or the failing call's result. A folder's items are deleted first, stopping at the
// first failure; symbolic links are removed themselves, never followed.
int DeletePathRecursive(const std::string& absolutePath);
// Adds JoinPath(path as given, name) for every item not hidden by IsIgnoredDirectoryEntry;
// false when the folder cannot be opened.
bool ListDirectory(const std::string& path, std::set<std::string>& paths);
// True for "", names starting with ".", "cvs" in any case, names ending in "~" and names
// ending in ".tmp" in any case.
bool IsIgnoredDirectoryEntry(const char* name, int length);

// Whole files. Reading opens silently; writing logs an open failure.
int64_t GetFileLength(const std::string& path); // 0 when it cannot be opened or measured
// False with an empty `content` when the file cannot be opened, measured or fully read.
bool ReadWholeFile(std::string& content, const std::string& path);
// True when the file holds at least `length` bytes and the first `length` were read.
bool ReadFileIntoBuffer(const std::string& path, void* buffer, int length);
// Creates or truncates the file and writes the bytes; false when any step fails,
// including the final flush when the file is closed.
bool WriteBytesToFile(const void* bytes, int length, const std::string& path);
