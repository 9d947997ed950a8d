// The data build's web stream packer: what the engine's stream reader finds in its output, byte
// for byte, and the faults of a pack description.
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/CompressedFileStreamMemory.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/WebStreamPacker.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

namespace
{
// The characters go over as they stand with no terminating zero, so "shared" gives 6 bytes. Used
// for the contents handed to the packer and for those expected back.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A file of the stream's directory, gathered from the decoded blocks.
std::vector<uint8_t> FileBytes(const WebStreamFileEntry& entry)
{
    // `offset` and `end` count from the start of the whole decoded stream, `end` exclusive, so an
    // entry with the two equal gives no bytes. The quotient picks the block and the remainder the
    // byte in it: position kBlockSize + 5 is byte 5 of block 1. The blocks are reached through the
    // entry, so read them before the stream is released.
    std::vector<uint8_t> bytes;
    for (uint32_t position = entry.offset; position < entry.end; ++position)
        bytes.push_back((*entry.blocks)[position / CompressedFileStreamMemory::kBlockSize]
                                       [position % CompressedFileStreamMemory::kBlockSize]);
    return bytes;
}
} // namespace

TEST(WebStreamPacker, TheStreamReaderFindsEveryFileAndLevelAndRerunsAreIdentical)
{
    std::vector<WebStreamPacker::Level> levels(2);
    levels[0].push_back({"BuildPlayer-Start", Bytes("start scene")});
    levels[0].push_back({"BuildPlayer-Start.sharedAssets", Bytes("shared")});
    // Bigger than a decoded block, so the level crosses block borders.
    std::vector<uint8_t> big(250000);
    // A fixed pattern in which neighbours differ (0, 247, 238, 230, ...), so a byte shifted by one
    // shows, and each run packs the same input.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t((i * 7919u) >> 5);
    levels[1].push_back({"BuildPlayer-Alpha", big});
    WebStreamPacker packer;
    // The 2 is the number of levels before ready, read back from the header below.
    packer.SetLevels(levels, 2);
    std::vector<uint8_t> packed, again;
    std::string error;
    ASSERT_TRUE(packer.Pack(packed, error)) << error;
    // The same packer packs a second time: a Pack that left something behind in the packer would
    // change these bytes.
    ASSERT_TRUE(packer.Pack(again, error)) << error;
    EXPECT_EQ(packed, again);

    WebStreamHeader header;
    ASSERT_EQ(OrvikWebStream::kParsed,
              OrvikWebStream::ParseHeader(header, packed.data(), packed.data() + packed.size()));
    EXPECT_EQ(2u, header.levelsBeforeReady);
    // Fatal on a mismatch, because both levels are indexed from here on.
    ASSERT_EQ(2u, header.levels.size());
    // The LZMA header carries the real decoded size: the end of the last level.
    uint64_t size = 0;
    // The LZMA data starts at `headerSize`: one properties byte, four of dictionary size, then the
    // decoded size in eight bytes, lowest first. Bytes 90 D0 03 and five zeros would give
    // 0x03D090, which is 250000. The cast comes before the shift, since an int can't be shifted by
    // 32 or more.
    for (int i = 0; i < 8; ++i)
        size |= uint64_t(packed[header.headerSize + 5 + i]) << (8 * i);
    EXPECT_EQ(uint64_t(header.levels[1].levelEnd), size);

    OrvikWebStream* stream = new OrvikWebStream(nullptr, 0);
    // Paired with the Release at the end of the test; nothing here deletes the stream directly.
    stream->Retain();
    stream->FeedData(packed.data(), packed.size(), true);
    // The error, the level count and the directory are read only after this wait, when decoding is
    // done.
    stream->WaitForDecompression();
    EXPECT_EQ(nullptr, stream->GetError());
    EXPECT_EQ(2, stream->GetLevelsLoaded());
    // A reference into the stream's decompressor, as are the entries taken from it, so every use
    // comes before Release.
    const CompressedFileStream::Directory& directory = stream->GetDecompressor().GetDirectory();
    ASSERT_EQ(3u, directory.size());
    // Data in level order, each file on the next 16-byte boundary: level 0's files end where
    // level 0 ends, level 1 follows.
    const WebStreamFileEntry& start = directory.at("BuildPlayer-Start");
    const WebStreamFileEntry& shared = directory.at("BuildPlayer-Start.sharedAssets");
    const WebStreamFileEntry& alpha = directory.at("BuildPlayer-Alpha");
    // Rounds up to a multiple of 16 and leaves a multiple as it is. If "BuildPlayer-Start" began
    // at 160, its 11 bytes would end at 171, the shared file would run from 176 to 182 and the
    // next level's file would begin at 192.
    auto aligned = [](uint32_t offset) { return (offset + 15) / 16 * 16; };
    EXPECT_EQ(0u, start.offset % 16);
    EXPECT_EQ(aligned(start.end), shared.offset);
    // The level ends at its last file's last byte; the padding before the next file is not counted
    // in it.
    EXPECT_EQ(uint32_t(header.levels[0].levelEnd), shared.end);
    EXPECT_EQ(aligned(shared.end), alpha.offset);
    EXPECT_EQ(Bytes("start scene"), FileBytes(start));
    EXPECT_EQ(Bytes("shared"), FileBytes(shared));
    // Compared as a bool, so a failure says only that the bytes differ.
    EXPECT_TRUE(big == FileBytes(alpha));
    stream->Release();
}

TEST(WebStreamPacker, DescriptionFaultsAreOneMessage)
{
    ScratchFolder folder;
    // Both files exist so that the cases naming them get as far as the fault they are about.
    // "missing.txt" is never written, and the only object in o.json is named "T".
    folder.Write("a.txt", "alpha");
    folder.Write("o.json", "{\"objects\": [{\"class\": \"TextAsset\", \"name\": \"T\", \"fields\": {}}]}");
    struct Case
    {
        // The whole text of pack.json for the case.
        const char* description;
        const char* expected; // part of the message
    };
    // Each description carries one fault. The last one puts the same file name in two different
    // levels: names must be unique over the whole stream, not just within a level.
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {"{\"levels\": []}", "\"levels\" must be a non-empty array"},
        {"{\"levels\": [[]]}", "level 0: must be a non-empty array of files"},
        {"{\"levels\": [[{\"name\": \"A\"}]]}", "needs a \"name\" text and either a \"content\" array"},
        {"{\"levels\": [[{\"name\": \"A\", \"content\": [], \"objects\": []}]]}", "needs a \"name\" text and either"},
        {"{\"levels\": [[{\"name\": \"A\", \"objects\": [], \"bundle\": {}}]]}",
         "file \"A\": only a \"CustomAssetBundle-\" file holds a bundle"},
        {"{\"levels\": [[{\"name\": \"CustomAssetBundle-A\", \"objects\": [\"o.json\"], \"bundle\": {\"assets\": "
         "[{\"path\": \"X\", \"asset\": {\"file\": \"o.json\", \"name\": \"Missing\"}}]}}]]}",
         "bundle.assets[0]: no object named \"Missing\""},
        {"{\"levels\": [[{\"name\": \"CustomAssetBundle-A\", \"objects\": [\"o.json\"], \"bundle\": {\"extra\": 1}}]]}",
         "unknown key \"extra\""},
        {"{\"levels\": [[{\"name\": \"A\", \"content\": [\"missing.txt\"]}]]}", "cannot read content \"missing.txt\""},
        {"{\"levelsBeforeReady\": 2, \"levels\": [[{\"name\": \"A\", \"content\": [\"a.txt\"]}]]}",
         "\"levelsBeforeReady\" must be"},
        {"{\"levels\": [[{\"name\": \"A\", \"content\": [\"a.txt\"]}], [{\"name\": \"A\", \"content\": []}]]}",
         "the file name 'A' appears twice"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        folder.Write("pack.json", c.description);
        WebStreamPacker packer;
        std::vector<uint8_t> out;
        std::string error;
        // Pack runs only if the description was read. A fault may surface in either step, and the
        // case does not care which.
        const bool ok = packer.ReadDescription(folder.Path("pack.json"), error) && packer.Pack(out, error);
        EXPECT_FALSE(ok);
        // An empty error fails here too, so a refusal without a message does not pass.
        EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    }
    // levelsBeforeReady defaults to 1, and may equal the level count.
    folder.Write("pack.json", "{\"levels\": [[{\"name\": \"A\", \"content\": [\"a.txt\", \"a.txt\"]}]]}");
    WebStreamPacker packer;
    std::vector<uint8_t> out;
    std::string error;
    // Listing "a.txt" twice as content is accepted, unlike a repeated file name.
    ASSERT_TRUE(packer.ReadDescription(folder.Path("pack.json"), error) && packer.Pack(out, error)) << error;
    WebStreamHeader header;
    ASSERT_EQ(OrvikWebStream::kParsed, OrvikWebStream::ParseHeader(header, out.data(), out.data() + out.size()));
    EXPECT_EQ(1u, header.levelsBeforeReady);
}

TEST(WebStreamPacker, ABundleFileGetsItsGeneratedBundleAtPathIDOneAndRerunsAreIdentical)
{
    const std::string description = std::string(ORVIK_SOURCE_DIR) + "/tests/webstream/heroes.json";
    std::vector<uint8_t> packed, again;
    std::string error;
    WebStreamPacker packer;
    ASSERT_TRUE(packer.ReadDescription(description, error) && packer.Pack(packed, error)) << error;
    // A second packer reads the description afresh, so reading and bundle generation are repeated
    // as well as packing.
    WebStreamPacker second;
    ASSERT_TRUE(second.ReadDescription(description, error) && second.Pack(again, error)) << error;
    EXPECT_EQ(packed, again);

    // The generator's fields: lower-case keys in the given order; each asset's slice holds the
    // asset, then what it references (the transform of the game object, once); an asset listed
    // again, as the main asset, shares its slice.
    DataBuild::StreamFile file;
    file.m_Name = "CustomAssetBundle-Heroes";
    file.m_Content = {"bundle/hero.json"};
    // In nlohmann's brace lists, a list made up only of pairs that start with a string becomes an
    // object, and other lists become arrays. So "assets" is an array of two objects; mind the
    // brace depth when changing it.
    file.m_Bundle = {{"assets",
                      {{{"path", "Characters/Hero"}, {"asset", {{"file", "bundle/hero.json"}, {"name", "Hero"}}}},
                       {{"path", "Lore"}, {"asset", {{"file", "bundle/hero.json"}, {"name", "Lore"}}}}}},
                     {"mainAsset", {{"file", "bundle/hero.json"}, {"name", "Hero"}}}};
    DataBuild build;
    ASSERT_TRUE(build.BuildStreamFiles(std::string(ORVIK_SOURCE_DIR) + "/tests/webstream", {file}, error)) << error;
    // The generated bundle stands before the file's own content objects. The reference points into
    // `build`, which must outlive it.
    const DataBuild::OutputObject& bundle = build.GetFiles()[0].m_Objects[0];
    EXPECT_EQ(1, bundle.m_PathID);
    EXPECT_EQ(kClassIDAssetBundle, bundle.m_ClassID);
    // The form of an expected object reference: the file that holds the object and its path ID
    // there.
    auto at = [](int pathID) {
        return nlohmann::ordered_json{{"file", "CustomAssetBundle-Heroes"}, {"pathID", pathID}};
    };
    // Content order: Hero 2, its transform 3, Lore 4.
    EXPECT_EQ(nlohmann::ordered_json::array({at(2), at(3), at(4)}), bundle.m_Fields["m_PreloadTable"]);
    EXPECT_EQ("characters/hero", bundle.m_Fields["m_Container"][0]["first"]);
    // Index and size cut a slice from the preload table: rows 0 and 1, which are path IDs 2 and 3.
    // The next slice starts at 0 + 2 = 2 and holds only path ID 4.
    EXPECT_EQ((nlohmann::ordered_json{{"preloadIndex", 0}, {"preloadSize", 2}, {"asset", at(2)}}),
              bundle.m_Fields["m_Container"][0]["second"]);
    EXPECT_EQ("lore", bundle.m_Fields["m_Container"][1]["first"]);
    EXPECT_EQ((nlohmann::ordered_json{{"preloadIndex", 2}, {"preloadSize", 1}, {"asset", at(4)}}),
              bundle.m_Fields["m_Container"][1]["second"]);
    EXPECT_EQ(bundle.m_Fields["m_Container"][0]["second"], bundle.m_Fields["m_MainAsset"]);
    // The file's name without its "CustomAssetBundle-" prefix.
    EXPECT_EQ("Heroes", bundle.m_Fields["m_Name"]);
}

TEST(WebStreamPacker, ADirectoryPastTheFirstDecodedBlockCannotBeRead)
{
    // 500 names of 250 letters: about 130,000 bytes of directory, more than one decoded block.
    std::vector<WebStreamPacker::Level> levels(1);
    for (int i = 0; i < 500; ++i)
    {
        // Counting from 1000 keeps the number at four digits, so the names stay distinct once 234
        // letters pad them to 250. The names alone take 125,000 bytes.
        std::string name = "BuildPlayer-" + std::to_string(1000 + i);
        name.resize(250, 'x');
        levels[0].push_back({name, Bytes("x")});
    }
    WebStreamPacker packer;
    packer.SetLevels(levels, 1);
    std::vector<uint8_t> packed;
    std::string error;
    // Packing succeeds: the limit lies with the reader, which reports it only when it decodes the
    // stream.
    ASSERT_TRUE(packer.Pack(packed, error)) << error;
    OrvikWebStream* stream = new OrvikWebStream(nullptr, 0);
    stream->Retain();
    stream->FeedData(packed.data(), packed.size(), true);
    stream->WaitForDecompression();
    EXPECT_STREQ("Invalid Orvik Web File (Can't read Directory).", stream->GetError());
    // The directory error stops everything after it: no level counts as loaded and the stream
    // never becomes ready.
    EXPECT_EQ(0, stream->GetLevelsLoaded());
    EXPECT_FALSE(stream->IsReadyToStream());
    stream->Release();
}
