// WebStreamPacker: the pack description reader and the stream writer (header, LZMA payload).
// Threads: any single thread.
#include "tools/databuild/WebStreamPacker.h"

#include "tools/databuild/DataBuild.h"

#include <lzma/LzmaEnc.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace
{
void* LzmaAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void LzmaFree(void*, void* address)
{
    std::free(address);
}
// Stateless malloc and free pair. Pack passes it to LzmaEncode twice, once for small and once for
// large allocations, so one pair serves both.
ISzAlloc s_LzmaAllocator = {LzmaAlloc, LzmaFree};

const uint32_t kFormatVersion = 2;
const uint64_t kFileAlignment = 16;

// Writes the highest byte first whatever the host's byte order: 0x00000102 becomes 00 00 01 02.
// The header and the directory use this order, while the size field in the LZMA payload is
// little-endian.
void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

// The text has no length prefix and ends at its NUL, so a NUL inside it would cut it short and
// shift what follows. Pack rejects such file names before they get here.
void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}
} // namespace

// Validates and collects in one pass over the levels, then has DataBuild make all "objects" files
// in a single call and fills their bytes in. The members change only in the final SetLevels, so a
// failed read leaves the packer's earlier levels in place.
bool WebStreamPacker::ReadDescription(const std::string& descriptionPath, std::string& error)
{
    std::ifstream file(descriptionPath, std::ios::binary);
    if (!file)
    {
        error = "cannot read the pack description '" + descriptionPath + "'";
        return false;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which the check below
    // reports like any other failure.
    const nlohmann::ordered_json description = nlohmann::ordered_json::parse(file, nullptr, false);
    const std::string where = "pack description '" + descriptionPath + "': ";
    if (description.is_discarded() || !description.is_object())
    {
        error = where + "not a JSON object";
        return false;
    }
    const auto levels = description.find("levels");
    if (levels == description.end() || !levels->is_array() || levels->empty())
    {
        error = where + "\"levels\" must be a non-empty array";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(descriptionPath).parent_path();
    std::vector<Level> read;
    // Serialized files the data build makes, and where each goes (level, file).
    std::vector<DataBuild::StreamFile> built;
    std::vector<std::pair<size_t, size_t>> builtAt;
    for (size_t levelIndex = 0; levelIndex < levels->size(); ++levelIndex)
    {
        const nlohmann::ordered_json& level = (*levels)[levelIndex];
        const std::string levelWhere = where + "level " + std::to_string(levelIndex) + ": ";
        if (!level.is_array() || level.empty())
        {
            error = levelWhere + "must be a non-empty array of files";
            return false;
        }
        Level files;
        for (const nlohmann::ordered_json& entry : level)
        {
            const bool isObject = entry.is_object();
            const bool hasContent = isObject && entry.contains("content");
            const bool hasObjects = isObject && entry.contains("objects");
            bool known = isObject;
            // The isObject test in the loop condition is needed because key() throws on iterators
            // of anything but an object.
            for (auto it = entry.begin(); isObject && it != entry.end(); ++it)
                known = known && (it.key() == "name" || it.key() == "content" || it.key() == "objects" ||
                                  it.key() == "bundle");
            // The order of the tests matters: `known` is false for a non-object, which stops the
            // evaluation before value() could throw on it. hasContent == hasObjects refuses a file
            // with both keys as well as one with neither. The const operator[] needs an existing
            // key, so each lookup follows its own has-test.
            if (!known || !entry.value("name", nlohmann::ordered_json()).is_string() || hasContent == hasObjects ||
                (hasContent && !entry["content"].is_array()) || (hasObjects && !entry["objects"].is_array()) ||
                (hasContent && entry.contains("bundle")))
            {
                error = levelWhere + "each file needs a \"name\" text and either a \"content\" array of raw files or "
                                     "an \"objects\" array of content files (with an optional \"bundle\")";
                return false;
            }
            PackedFile packed;
            packed.m_Name = entry["name"].get<std::string>();
            if (hasObjects)
            {
                DataBuild::StreamFile file;
                file.m_Name = packed.m_Name;
                for (const nlohmann::ordered_json& part : entry["objects"])
                {
                    if (!part.is_string())
                    {
                        error = levelWhere + "file '" + packed.m_Name + "': content files are paths, not " + part.dump();
                        return false;
                    }
                    file.m_Content.push_back(part.get<std::string>());
                }
                file.m_Bundle = entry.value("bundle", nlohmann::ordered_json());
                built.push_back(std::move(file));
                // Neither the file nor its level has been pushed yet, so the two current sizes are
                // the indices they are about to get. Indices stay valid when the vectors grow and
                // move, where pointers would not.
                builtAt.push_back(std::make_pair(read.size(), files.size()));
            }
            // An "objects" file has no "content" and loops over an empty array here; its bytes
            // stay empty until the build below. An empty "content" array is accepted and gives a
            // file of zero bytes.
            for (const nlohmann::ordered_json& part : entry.value("content", nlohmann::ordered_json::array()))
            {
                std::vector<uint8_t> bytes;
                if (!part.is_string() || !ReadWholeFile(folder / part.get<std::string>(), bytes))
                {
                    error = levelWhere + "file '" + packed.m_Name + "': cannot read content " + part.dump();
                    return false;
                }
                packed.m_Bytes.insert(packed.m_Bytes.end(), bytes.begin(), bytes.end());
            }
            files.push_back(std::move(packed));
        }
        read.push_back(std::move(files));
    }
    if (!built.empty())
    {
        DataBuild build;
        std::string problem;
        // All built files go in together. A description path without a directory part, such as
        // "pack.json", has an empty parent, which is passed as ".".
        if (!build.BuildStreamFiles(folder.empty() ? std::string(".") : folder.string(), built, problem))
        {
            error = where + problem;
            return false;
        }
        // Relies on GetFiles() listing the results in the order of `built`, since both are matched
        // by the index i.
        for (size_t i = 0; i < built.size(); ++i)
            read[builtAt[i].first][builtAt[i].second].m_Bytes = build.GetFiles()[i].m_Bytes;
    }
    uint32_t levelsBeforeReady = 1;
    const auto before = description.find("levelsBeforeReady");
    if (before != description.end())
    {
        // Negative and fractional numbers are not unsigned and fail the first test. The comparison
        // is made in 64 bits, before the value is narrowed. The default of 1 needs no check
        // because "levels" is not empty.
        if (!before->is_number_unsigned() || before->get<uint64_t>() > read.size())
        {
            error = where + "\"levelsBeforeReady\" must be a whole number from 0 to the level count";
            return false;
        }
        levelsBeforeReady = before->get<uint32_t>();
    }
    SetLevels(std::move(read), levelsBeforeReady);
    return true;
}

void WebStreamPacker::SetLevels(std::vector<Level> levels, uint32_t levelsBeforeReady)
{
    m_Levels = std::move(levels);
    m_LevelsBeforeReady = levelsBeforeReady;
}

// Lays out first and writes second: the directory comes before the data but holds its offsets, so
// every position must be known beforehand. `out` is replaced only at the end and keeps its old
// contents on failure.
bool WebStreamPacker::Pack(std::vector<uint8_t>& out, std::string& error) const
{
    if (m_LevelsBeforeReady > m_Levels.size())
    {
        error = "levelsBeforeReady exceeds the level count";
        return false;
    }
    // The directory lists files by byte-wise name; their data follows it in level order.
    std::map<std::string, const PackedFile*> byName;
    // Starts with the 4-byte file count; each file then adds its name, a NUL and two 4-byte words.
    // Files "a" and "b" give 4 + 10 + 10 = 24.
    uint64_t directorySize = 4;
    for (const Level& level : m_Levels)
        for (const PackedFile& file : level)
        {
            if (file.m_Name.empty() || file.m_Name.find('\0') != std::string::npos)
            {
                error = "file names must be non-empty and hold no NUL";
                return false;
            }
            // One map covers all levels, so a name may not recur in a different level either.
            if (!byName.emplace(file.m_Name, &file).second)
            {
                error = "the file name '" + file.m_Name + "' appears twice";
                return false;
            }
            directorySize += file.m_Name.size() + 1 + 8;
        }
    // Keyed by the address of the file inside m_Levels, which this method does not change, so all
    // passes find the same entries.
    std::map<const PackedFile*, uint64_t> offsets;
    std::vector<uint32_t> levelEnds;
    uint64_t position = directorySize;
    for (const Level& level : m_Levels)
    {
        for (const PackedFile& file : level)
        {
            // Serialized files align their fields to the stream position: each file starts on a
            // 16-byte boundary of the decoded data.
            position = (position + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
            // With a directory of 24 bytes, the first file starts at 32; if it holds 5 bytes it
            // ends at 37, and the next starts at 48.
            offsets[&file] = position;
            position += file.m_Bytes.size();
        }
        // The cast may wrap for oversized data, but positions never decrease, so the check after
        // the loop catches that before the value is used.
        levelEnds.push_back(uint32_t(position));
    }
    // The reader keeps offsets and sizes in 32 bits and level ends as signed 32-bit numbers.
    if (position > 0x7FFFFFFFu)
    {
        error = "the packed data exceeds 2 GiB";
        return false;
    }
    std::vector<uint8_t> data;
    data.reserve(size_t(position));
    PutWord(data, uint32_t(byName.size()));
    for (const auto& entry : byName)
    {
        PutString(data, entry.first);
        PutWord(data, uint32_t(offsets[entry.second]));
        PutWord(data, uint32_t(entry.second->m_Bytes.size()));
    }
    for (const Level& level : m_Levels)
        for (const PackedFile& file : level)
        {
            // Zero-fills the gap up to the file's offset. This loop must visit files in the same
            // order as the layout loop: offsets then only grow, and resize never cuts off bytes
            // already written.
            data.resize(size_t(offsets[&file]), 0);
            data.insert(data.end(), file.m_Bytes.begin(), file.m_Bytes.end());
        }

    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    // The level must be set before LzmaEncProps_Normalize, which derives the settings still left
    // open from it.
    props.level = m_CompressionLevel;
    props.reduceSize = uint32_t(data.size()); // a dictionary no larger than the data needs
    props.numThreads = 1;
    LzmaEncProps_Normalize(&props);
    // Room for 5 property bytes, the 8-byte size and the compressed data, with slack for input
    // that does not shrink: 300 bytes of data get 13 + 300 + 100 + 256 = 669.
    std::vector<uint8_t> payload(13 + data.size() + data.size() / 3 + 256);
    SizeT payloadSize = payload.size() - 13;
    SizeT propsSize = LZMA_PROPS_SIZE;
    // payloadSize and propsSize go in as capacities and come back as the bytes written. The 0 asks
    // for no end mark, so the stream's end is known from the size field stored below.
    const SRes result = LzmaEncode(payload.data() + 13, &payloadSize, data.data(), data.size(), &props, payload.data(),
                                   &propsSize, 0, nullptr, &s_LzmaAllocator, &s_LzmaAllocator);
    if (result != SZ_OK || propsSize != LZMA_PROPS_SIZE)
    {
        error = "LZMA compression failed (code " + std::to_string(result) + ")";
        return false;
    }
    // The real decoded size, 64-bit little-endian, after the 5 property bytes.
    for (int i = 0; i < 8; ++i)
        payload[5 + i] = uint8_t(uint64_t(data.size()) >> (8 * i));
    payload.resize(13 + payloadSize);

    std::vector<uint8_t> header;
    PutString(header, "OrvikWeb");
    PutWord(header, kFormatVersion);
    PutString(header, "orvik-databuild");
    PutString(header, "1");
    PutWord(header, 0); // word1: not interpreted by the reader
    // The header's size is known only once the level table is written, so a zero holds its place
    // here, at offset 35, and is overwritten below. It counts from the signature to the last word:
    // 59 bytes for one level, plus 8 for each further one. The LZMA payload starts right there.
    const size_t headerSizeAt = header.size();
    PutWord(header, 0);
    PutWord(header, m_LevelsBeforeReady);
    PutWord(header, uint32_t(m_Levels.size()));
    for (uint32_t levelEnd : levelEnds)
    {
        PutWord(header, 0); // levelWord0: not interpreted by the reader
        // Level ends are positions in the decoded data, counted from the start of the directory,
        // not in the compressed file.
        PutWord(header, levelEnd);
    }
    PutWord(header, 0); // word2: not interpreted by the reader
    const uint32_t headerSize = uint32_t(header.size());
    for (int i = 0; i < 4; ++i)
        header[headerSizeAt + i] = uint8_t(headerSize >> (24 - 8 * i));

    out = std::move(header);
    out.insert(out.end(), payload.begin(), payload.end());
    return true;
}
