// Test support for the movie stand-in: MP4 files built box by box, and a scratch folder laid out
// as the player's (a "Data" folder with "Raw" inside). Main thread.
#pragma once

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

inline std::string BigEndian32(uint32_t value)
{
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                       static_cast<char>(value)};
}

inline std::string BigEndian64(uint64_t value)
{
    return BigEndian32(static_cast<uint32_t>(value >> 32)) + BigEndian32(static_cast<uint32_t>(value));
}

// A box with a 32-bit size.
inline std::string MovieBox(const char* type, const std::string& content)
{
    return BigEndian32(static_cast<uint32_t>(8 + content.size())) + type + content;
}

// A movie header box: version 0 with 32-bit times and duration, or version 1 with 64-bit ones;
// the rest of the header (rate, volume, matrix, ...) as zeros.
inline std::string MovieHeaderBox(uint32_t timescale, uint64_t duration, int version = 0)
{
    std::string content(1, static_cast<char>(version));
    content += std::string(3, '\0');
    if (version == 1)
        content += BigEndian64(1) + BigEndian64(2) + BigEndian32(timescale) + BigEndian64(duration);
    else
        content += BigEndian32(1) + BigEndian32(2) + BigEndian32(timescale) + BigEndian32(static_cast<uint32_t>(duration));
    content += std::string(80, '\0');
    return MovieBox("mvhd", content);
}

// A small movie file of that length: "ftyp", "free", then "moov" holding the header.
inline std::string MovieOfLength(uint32_t timescale, uint64_t duration)
{
    return MovieBox("ftyp", "isom\0\0\0\0isom") + MovieBox("free", "") +
           MovieBox("moov", MovieHeaderBox(timescale, duration) + MovieBox("trak", std::string(16, '\0')));
}

class MovieFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvik-movies-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_DataFolder = JoinPath(m_Folder, "Data");
        ASSERT_TRUE(CreateDirectory(m_DataFolder));
        ASSERT_TRUE(CreateDirectory(JoinPath(m_DataFolder, "Raw")));
    }
    void TearDown() override { DeletePathRecursive(m_Folder); }

    // Writes the bytes at the path relative to the scratch folder; its full path.
    std::string WriteMovie(const std::string& relativePath, const std::string& bytes)
    {
        const std::string path = JoinPath(m_Folder, relativePath);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string m_Folder;
    std::string m_DataFolder;
};
