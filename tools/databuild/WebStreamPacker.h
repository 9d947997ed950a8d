// WebStreamPacker: packs Data files into one LZMA-compressed web stream, the download form of
// levels and bundles that the engine's OrvikWebStream reads.
//
// A pack description (JSON; content paths relative to its folder):
//   {"levelsBeforeReady": 1,                       (optional, default 1, at most the level count)
//    "levels": [[{"name": "BuildPlayer-Start", "content": ["start.bin"]},
//                {"name": "BuildPlayer-Start.sharedAssets", "content": ["a.bin", "b.bin"]}],
//               [...]]}
// Each level is a list of Data files; a file's bytes are its content files joined in order.
// A file may instead be a serialized file the data build makes from content descriptions:
//   {"name": "CustomAssetBundle-Heroes", "objects": ["hero.json"],
//    "bundle": {"assets": [{"path": "Hero", "asset": {"file": "hero.json", "name": "Hero"}}],
//               "mainAsset": {"file": "hero.json", "name": "Hero"}}}
// Its layout follows its name ("BuildPlayer-NAME" a level, "BuildPlayer-NAME.sharedAssets" its
// shared assets, "CustomAssetBundle-NAME" with "bundle" the AssetBundle at path ID 1): see
// DataBuild::StreamFile. References between such files name the file by its name.
// The decoded data starts with the directory (files by byte-wise name), then the files' bytes in
// level order, each file starting on a 16-byte boundary (zero padding between); each level ends
// where its last file ends. The output depends only on the input:
// reruns give the same bytes.
//
// Threads: the data-build tool's one thread (any single thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WebStreamPacker
{
public:
    struct PackedFile
    {
        std::string m_Name;
        std::vector<uint8_t> m_Bytes;
    };
    typedef std::vector<PackedFile> Level;

    // Reads a pack description and its content files. False with one message in `error`.
    bool ReadDescription(const std::string& descriptionPath, std::string& error);
    void SetLevels(std::vector<Level> levels, uint32_t levelsBeforeReady);
    // The LZMA level, 0 to 9 (default 5); lower levels pack faster into larger streams.
    void SetCompressionLevel(int level) { m_CompressionLevel = level; }
    // The whole stream file. False with one message in `error`.
    bool Pack(std::vector<uint8_t>& out, std::string& error) const;

private:
    std::vector<Level> m_Levels;
    uint32_t m_LevelsBeforeReady = 1;
    int m_CompressionLevel = 5;
};
