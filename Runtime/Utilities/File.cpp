// File record, whole-file operations, folders and the base directory, over stdio and
// POSIX directory calls. See File.h for the threading rules.
#include "Runtime/Utilities/File.h"

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Indexed directly by the open mode, so the order must match the mode constants; Open checks the
// range first. "wb" empties an existing file, while "r+b" needs the file to exist.
const char* const kOpenModes[] = {"rb", "wb", "r+b", "ab"};

// Never null: SetRetrySleepFunction turns null into Thread::Sleep, so Open calls it without a
// check.
File::SleepFunction s_RetrySleep = Thread::Sleep;

std::string& BaseDirectoryStorage()
{
    // Built on first call, so code running during static initialization can use it.
    // GetBaseDirectory hands out a reference to this string, and its text changes with the next
    // SetBaseDirectory.
    static std::string s_BaseDirectory;
    return s_BaseDirectory;
}

// Opens a regular file for reading and measures it. Other kinds (folders, devices,
// pipes) have no usable length and count as unmeasurable.
FILE* OpenAndMeasure(const std::string& path, int64_t& length)
{
    // On Linux, opening a folder for reading succeeds here, so the kind of file has to be checked
    // on the open handle.
    FILE* handle = std::fopen(ToAbsolutePath(path).c_str(), "rb");
    if (handle == nullptr)
        return nullptr;
    struct stat info;
    // The checks run in order and stop at the first failure. The length is the offset of the end,
    // and the last seek goes back to the start so callers read from byte 0. After a failure the
    // length means nothing; a failed ftello leaves -1 in it.
    if (fstat(fileno(handle), &info) != 0 || !S_ISREG(info.st_mode) || fseeko(handle, 0, SEEK_END) != 0 ||
        (length = ftello(handle)) < 0 || fseeko(handle, 0, SEEK_SET) != 0)
    {
        std::fclose(handle);
        return nullptr;
    }
    // The caller owns the handle and must close it.
    return handle;
}
} // namespace

File::~File()
{
    // Buffered data is still flushed here, but a failure can only be logged. Callers that need the
    // result must call Close themselves.
    if (m_Handle != nullptr)
        Close();
}

void File::SetRetrySleepFunction(SleepFunction sleep)
{
    s_RetrySleep = sleep != nullptr ? sleep : Thread::Sleep;
}

bool File::Open(const std::string& path, int mode, int flags)
{
    // Comes before the path is stored because Close clears m_Path, and it needs the old path for
    // its error message.
    Close();
    m_Path = path;
    m_Position = 0;
    ORVIK_ASSERT(mode >= kReadMode && mode <= kAppendMode);
    // Tested apart from the assertion so that a bad mode cannot index past kOpenModes.
    if (mode < kReadMode || mode > kAppendMode)
        return false;

    // Resolved once, so every attempt aims at the same file even if the base directory changes
    // during the delays.
    const std::string absolutePath = ToAbsolutePath(path);
    const int attempts = (flags & kRetryFlag) ? kOpenAttempts : 1;
    for (int attempt = 1; attempt <= attempts; ++attempt)
    {
        m_Handle = std::fopen(absolutePath.c_str(), kOpenModes[mode]);
        if (m_Handle != nullptr)
        {
            if (mode == kAppendMode)
            {
                // C leaves open whether an append stream starts at the beginning or the end, so
                // the seek settles it. For a file of 120 bytes m_Position starts at 120.
                std::fseek(m_Handle, 0, SEEK_END);
                m_Position = static_cast<int>(std::ftell(m_Handle));
            }
            return true;
        }
        // Sleeps only between attempts: n attempts have n - 1 delays, and the last failure is
        // reported at once.
        if (attempt < attempts)
            s_RetrySleep(kRetryDelaySeconds);
    }

    if (!(flags & kSilentFlag))
        ErrorString("Failed to open file at path: " + path);
    return false;
}

bool File::Close()
{
    // Closing a record without an open file counts as success, so repeated calls do no harm.
    bool closed = true;
    if (m_Handle != nullptr)
    {
        // fclose flushes stdio's buffer: a failure here loses written data.
        closed = std::fclose(m_Handle) == 0;
        if (!closed)
            ErrorString("Closing file " + m_Path);
        // Dropped even after a failed fclose, because the stream is gone either way and must not
        // be closed twice.
        m_Handle = nullptr;
    }
    m_Path.clear();
    return closed;
}

int File::Read(int position, void* buffer, int size)
{
    if (m_Handle == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    // Sequential reads skip the seek: it would throw away stdio's read-ahead buffer.
    if (position != m_Position)
    {
        if (std::fseek(m_Handle, position, SEEK_SET) != 0)
        {
            // -1 marks the stream position as unknown, so the next read at a valid position seeks
            // instead of trusting it.
            m_Position = -1;
            return 0;
        }
        m_Position = position;
    }
    // Checked after the seek, so an empty read still moves the position.
    if (size <= 0)
        return 0;
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(size), m_Handle);
    // A short count at the end of the file is a normal result; only a stream error turns it into
    // 0. In a 10-byte file, reading 4 bytes at 8 returns 2 and leaves m_Position at 10.
    if (count < static_cast<size_t>(size) && std::ferror(m_Handle))
    {
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int>(count);
    return static_cast<int>(count);
}

bool File::Write(const void* bytes, int size)
{
    if (m_Handle == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (size < 0)
        return false;
    // Success means stdio took the bytes, which may still be in its buffer; a full disk may show
    // up only in Close. A size of 0 succeeds.
    if (std::fwrite(bytes, 1, static_cast<size_t>(size), m_Handle) != static_cast<size_t>(size))
        return false;
    m_Position += size;
    return true;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

const std::string& GetBaseDirectory()
{
    return BaseDirectoryStorage();
}

void SetBaseDirectory(const std::string& path)
{
    BaseDirectoryStorage() = path;
}

std::string ToAbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path))
        return path;
    return JoinPath(GetBaseDirectory(), path);
}

namespace
{
std::string FindApplicationContentsPath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink cuts a long path without an error, so a completely filled buffer is treated as a
    // failure. It also adds no terminator, hence the explicit length below.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof(buffer)))
    {
        ErrorString("Could not determine the path of the running executable");
        return std::string();
    }
    return ParentPath(std::string(buffer, static_cast<size_t>(length)));
}
} // namespace

const std::string& GetApplicationContentsPath()
{
    // Looked up once per process. A failure is kept too: it is logged once and every later call
    // gets the empty path.
    static const std::string s_ContentsPath = FindApplicationContentsPath();
    return s_ContentsPath;
}

std::string GetRealPath(const std::string& path)
{
    // With a null buffer realpath allocates the result, which must be freed here. It fails when a
    // part of the path does not exist, and the caller then gets an empty string.
    char* real = realpath(ToAbsolutePath(path).c_str(), nullptr);
    if (real == nullptr)
        return std::string();
    std::string result(real);
    std::free(real);
    return result;
}

bool IsDirectoryPresent(const std::string& path)
{
    // Tests whether the folder can be opened, so one without read permission also counts as
    // absent.
    DIR* folder = opendir(ToAbsolutePath(path).c_str());
    if (folder == nullptr)
        return false;
    closedir(folder);
    return true;
}

bool IsFilePresent(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links: a link to a regular file counts as present, a folder does not.
    return stat(ToAbsolutePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    const std::string absolutePath = ToAbsolutePath(path);
    struct stat info;
    // An existing folder is success and a regular file a refusal. Other kinds fall through to
    // mkdir, which fails because the name is taken.
    if (stat(absolutePath.c_str(), &info) == 0)
    {
        if (S_ISREG(info.st_mode))
            return false;
        if (S_ISDIR(info.st_mode))
            return true;
    }
    // Creates the last component only, so the parent must exist. The process umask may reduce the
    // mode.
    return mkdir(absolutePath.c_str(), 0755) == 0;
}

bool DeletePath(const std::string& path)
{
    return DeletePathRecursive(ToAbsolutePath(path)) == 0;
}

int DeletePathRecursive(const std::string& absolutePath)
{
    // lstat, not stat: a symbolic link is an item of this tree to unlink, never a way
    // into another tree.
    struct stat info;
    int result = lstat(absolutePath.c_str(), &info);
    if (result != 0)
        return result;
    if (!S_ISDIR(info.st_mode))
        return unlink(absolutePath.c_str());

    DIR* folder = opendir(absolutePath.c_str());
    if (folder == nullptr)
        return -1;
    // Names are collected before anything is deleted, so removal cannot disturb the listing.
    std::vector<std::string> names;
    while (dirent* entry = readdir(folder))
    {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    // Closed before the recursion, so a deep tree does not hold one open folder per level.
    closedir(folder);

    for (const std::string& name : names)
    {
        result = DeletePathRecursive(JoinPath(absolutePath, name));
        // The first failure stops the walk, and what was deleted up to then stays deleted.
        if (result != 0)
            return result;
    }
    // rmdir accepts only an empty folder, so the children have to go first.
    return rmdir(absolutePath.c_str());
}

bool ListDirectory(const std::string& path, std::set<std::string>& paths)
{
    DIR* folder = opendir(ToAbsolutePath(path).c_str());
    if (folder == nullptr)
        return false;
    while (dirent* entry = readdir(folder))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (IsIgnoredDirectoryEntry(name, static_cast<int>(std::strlen(name))))
            continue;
        // Joined to the path as given, so a relative folder yields relative entries. The set is
        // added to, not cleared, and it sorts names that readdir returns in no particular order.
        paths.insert(JoinPath(path, name));
    }
    closedir(folder);
    return true;
}

bool IsIgnoredDirectoryEntry(const char* name, int length)
{
    if (length <= 0 || name[0] == '.')
        return true;
    if (length == 3 && CompareIgnoreCase(name, "cvs") == 0)
        return true;
    if (name[length - 1] == '~')
        return true;
    // Compares the last four characters up to the terminator, so length must be the full length of
    // the name. For "a.TMP" the comparison starts at index 1.
    return length >= 4 && CompareIgnoreCase(name + length - 4, ".tmp") == 0;
}

int64_t GetFileLength(const std::string& path)
{
    int64_t length = 0;
    FILE* handle = OpenAndMeasure(path, length);
    // A file that cannot be measured gives 0, the same answer as an empty file.
    if (handle == nullptr)
        return 0;
    std::fclose(handle);
    return length;
}

bool ReadWholeFile(std::string& content, const std::string& path)
{
    content.clear();
    int64_t length = 0;
    FILE* handle = OpenAndMeasure(path, length);
    if (handle == nullptr)
        return false;
    content.resize(static_cast<size_t>(length));
    // An empty file skips the read and succeeds with empty content.
    const size_t count = length > 0 ? std::fread(&content[0], 1, content.size(), handle) : 0;
    std::fclose(handle);
    // The file may have shrunk since it was measured. Clearing the content keeps callers from
    // seeing a partial file.
    if (count != content.size())
    {
        content.clear();
        return false;
    }
    return true;
}

bool ReadFileIntoBuffer(const std::string& path, void* buffer, int length)
{
    int64_t fileLength = 0;
    FILE* handle = OpenAndMeasure(path, fileLength);
    if (handle == nullptr)
        return false;
    // A longer file is fine, as only its first length bytes are read. A negative length or a
    // shorter file fails before the buffer is touched, and the sign check also protects the cast
    // to size_t.
    const bool ok = length >= 0 && fileLength >= length &&
                    std::fread(buffer, 1, static_cast<size_t>(length), handle) == static_cast<size_t>(length);
    std::fclose(handle);
    return ok;
}

bool WriteBytesToFile(const void* bytes, int length, const std::string& path)
{
    File file;
    // Opening for writing empties an existing file at once, so a later failure does not bring the
    // old content back.
    if (!file.Open(path, File::kWriteMode))
        return false;
    const bool written = file.Write(bytes, length);
    // The close flushes stdio's buffer: a failure there loses the data just as surely.
    const bool closed = file.Close();
    return written && closed;
}
