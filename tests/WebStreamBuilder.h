// Test helper: web stream bytes made in memory, for streams the data build will not pack (any
// directory, names it refuses) and for the fuzz target. The decoded data is compressed with the
// LZMA SDK's encoder (linked into the binaries that include this). Any single thread.
#pragma once

#include <lzma/LzmaEnc.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace WebStreamBuilder
{
struct File
{
    std::string name;
    std::vector<uint8_t> bytes;
};

inline void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// The decoded data: the directory (in the order given, as a stream lists it by name), then each
// file's bytes.
inline std::vector<uint8_t> MakeDecodedData(const std::vector<File>& files)
{
    size_t directorySize = 4;
    for (const File& file : files)
        directorySize += file.name.size() + 1 + 8;
    std::vector<uint8_t> out;
    PutWord(out, uint32_t(files.size()));
    uint32_t offset = uint32_t(directorySize);
    for (const File& file : files)
    {
        out.insert(out.end(), file.name.begin(), file.name.end());
        out.push_back(0);
        PutWord(out, offset);
        PutWord(out, uint32_t(file.bytes.size()));
        offset += uint32_t(file.bytes.size());
    }
    for (const File& file : files)
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    return out;
}

// The LZMA payload of the decoded data: 5 property bytes, the size (64-bit little-endian), the
// compressed data. Empty when the encoder fails.
inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& decoded)
{
    ISzAlloc alloc = {[](void*, size_t size) { return std::malloc(size); },
                      [](void*, void* address) { std::free(address); }};
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 0;
    props.reduceSize = decoded.size();
    props.numThreads = 1;
    LzmaEncProps_Normalize(&props);
    std::vector<uint8_t> payload(13 + decoded.size() + decoded.size() / 3 + 256);
    SizeT compressedSize = payload.size() - 13;
    SizeT propsSize = LZMA_PROPS_SIZE;
    if (LzmaEncode(payload.data() + 13, &compressedSize, decoded.data(), decoded.size(), &props, payload.data(),
                   &propsSize, 0, nullptr, &alloc, &alloc) != SZ_OK)
        return std::vector<uint8_t>();
    for (int i = 0; i < 8; ++i)
        payload[5 + i] = uint8_t(uint64_t(decoded.size()) >> (8 * i));
    payload.resize(13 + compressedSize);
    return payload;
}

// A whole stream: a version-2 header with one level per given end (all of the data when none),
// then the payload.
inline std::vector<uint8_t> MakeStream(const std::vector<uint8_t>& payload, uint32_t decodedSize,
                                       std::vector<uint32_t> levelEnds = {})
{
    if (levelEnds.empty())
        levelEnds.push_back(decodedSize);
    std::vector<uint8_t> out;
    const std::string start = std::string("OrvikWeb") + '\0';
    out.insert(out.end(), start.begin(), start.end());
    PutWord(out, 2);
    out.insert(out.end(), {'t', 0, '1', 0});
    PutWord(out, 0);
    const size_t headerSizeAt = out.size();
    PutWord(out, 0);
    PutWord(out, 1); // levelsBeforeReady
    PutWord(out, uint32_t(levelEnds.size()));
    for (uint32_t end : levelEnds)
    {
        PutWord(out, 0);
        PutWord(out, end);
    }
    PutWord(out, 0);
    const uint32_t headerSize = uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[headerSizeAt + i] = uint8_t(headerSize >> (24 - 8 * i));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

inline std::vector<uint8_t> MakeStream(const std::vector<File>& files)
{
    const std::vector<uint8_t> decoded = MakeDecodedData(files);
    return MakeStream(Compress(decoded), uint32_t(decoded.size()));
}
} // namespace WebStreamBuilder
