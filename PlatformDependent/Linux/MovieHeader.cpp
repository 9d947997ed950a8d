// MovieHeader: walks the MP4 box tree down to the movie header.
#include "PlatformDependent/Linux/MovieHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
class MovieFile
{
public:
    explicit MovieFile(const std::string& path) : m_File(std::fopen(path.c_str(), "rb")) {}
    ~MovieFile()
    {
        if (m_File != nullptr)
            std::fclose(m_File);
    }
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    bool IsOpen() const { return m_File != nullptr; }
    int64_t Length()
    {
        if (fseeko(m_File, 0, SEEK_END) != 0)
            return -1;
        return ftello(m_File);
    }
    bool Read(int64_t offset, void* bytes, size_t count)
    {
        return fseeko(m_File, offset, SEEK_SET) == 0 && std::fread(bytes, 1, count, m_File) == count;
    }

private:
    std::FILE* m_File;
};

uint32_t ReadBigEndian32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

uint64_t ReadBigEndian64(const unsigned char* bytes)
{
    return static_cast<uint64_t>(ReadBigEndian32(bytes)) << 32 | ReadBigEndian32(bytes + 4);
}

// Finds the box of `type` among the boxes between begin and end; its content's range on success.
// Every step moves past at least one box header, so the walk ends on any input.
bool FindBox(MovieFile& file, int64_t begin, int64_t end, const char* type, int64_t& contentBegin,
             int64_t& contentEnd)
{
    int64_t at = begin;
    while (end - at >= 8)
    {
        unsigned char header[16];
        if (!file.Read(at, header, 8))
            return false;
        uint64_t size = ReadBigEndian32(header);
        int64_t headerSize = 8;
        if (size == 1)
        {
            // A 64-bit size follows the type.
            if (end - at < 16 || !file.Read(at + 8, header + 8, 8))
                return false;
            size = ReadBigEndian64(header + 8);
            headerSize = 16;
        }
        else if (size == 0)
            size = static_cast<uint64_t>(end - at); // the box runs to the end
        if (size < static_cast<uint64_t>(headerSize) || size > static_cast<uint64_t>(end - at))
            return false;
        if (std::memcmp(header + 4, type, 4) == 0)
        {
            contentBegin = at + headerSize;
            contentEnd = at + static_cast<int64_t>(size);
            return true;
        }
        at += static_cast<int64_t>(size);
    }
    return false;
}
} // namespace

bool ReadMovieDuration(const std::string& path, double& seconds, std::string& error)
{
    MovieFile file(path);
    if (!file.IsOpen())
    {
        error = "The movie file '" + path + "' could not be opened";
        return false;
    }
    const int64_t length = file.Length();
    int64_t moovBegin, moovEnd, mvhdBegin, mvhdEnd;
    if (length < 0 || !FindBox(file, 0, length, "moov", moovBegin, moovEnd) ||
        !FindBox(file, moovBegin, moovEnd, "mvhd", mvhdBegin, mvhdEnd))
    {
        error = "The movie file '" + path + "' has no readable movie header";
        return false;
    }

    // Version 0: version and flags, creation and modification times (32 bits each), timescale,
    // duration (32 bits). Version 1: the times and the duration take 64 bits.
    unsigned char fields[32];
    uint32_t timescale = 0;
    uint64_t duration = 0;
    bool unknown = false;
    const int64_t available = mvhdEnd - mvhdBegin;
    const bool version1 = available >= 1 && file.Read(mvhdBegin, fields, 1) && fields[0] == 1;
    const int64_t needed = version1 ? 32 : 20;
    if (available < needed || !file.Read(mvhdBegin, fields, static_cast<size_t>(needed)))
    {
        error = "The movie file '" + path + "' has a truncated movie header";
        return false;
    }
    if (version1)
    {
        timescale = ReadBigEndian32(fields + 20);
        duration = ReadBigEndian64(fields + 24);
        unknown = duration == UINT64_MAX;
    }
    else
    {
        timescale = ReadBigEndian32(fields + 12);
        duration = ReadBigEndian32(fields + 16);
        unknown = duration == UINT32_MAX;
    }
    if (timescale == 0 || unknown)
    {
        error = "The movie file '" + path + "' does not say how long it is";
        return false;
    }
    seconds = static_cast<double>(duration) / timescale;
    return true;
}
