// The data build's web stream packer: what the engine's stream reader finds in its output, byte
// for byte, and the faults of a pack description.
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/CompressedFileStreamMemory.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tools/databuild/WebStreamPacker.h"

#include <gtest/gtest.h>

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A file of the stream's directory, gathered from the decoded blocks.
std::vector<uint8_t> FileBytes(const WebStreamFileEntry& entry)
{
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
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t((i * 7919u) >> 5);
    levels[1].push_back({"BuildPlayer-Alpha", big});
    WebStreamPacker packer;
    packer.SetLevels(levels, 2);
    std::vector<uint8_t> packed, again;
    std::string error;
    ASSERT_TRUE(packer.Pack(packed, error)) << error;
    ASSERT_TRUE(packer.Pack(again, error)) << error;
    EXPECT_EQ(packed, again);

    WebStreamHeader header;
    ASSERT_EQ(OrvikWebStream::kParsed,
              OrvikWebStream::ParseHeader(header, packed.data(), packed.data() + packed.size()));
    EXPECT_EQ(2u, header.levelsBeforeReady);
    ASSERT_EQ(2u, header.levels.size());
    // The LZMA header carries the real decoded size: the end of the last level.
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i)
        size |= uint64_t(packed[header.headerSize + 5 + i]) << (8 * i);
    EXPECT_EQ(uint64_t(header.levels[1].levelEnd), size);

    OrvikWebStream* stream = new OrvikWebStream(nullptr, 0);
    stream->Retain();
    stream->FeedData(packed.data(), packed.size(), true);
    stream->WaitForDecompression();
    EXPECT_EQ(nullptr, stream->GetError());
    EXPECT_EQ(2, stream->GetLevelsLoaded());
    const CompressedFileStream::Directory& directory = stream->GetDecompressor().GetDirectory();
    ASSERT_EQ(3u, directory.size());
    // Data in level order: level 0's files end where level 0 ends, level 1 follows.
    const WebStreamFileEntry& start = directory.at("BuildPlayer-Start");
    const WebStreamFileEntry& shared = directory.at("BuildPlayer-Start.sharedAssets");
    const WebStreamFileEntry& alpha = directory.at("BuildPlayer-Alpha");
    EXPECT_EQ(start.end, shared.offset);
    EXPECT_EQ(uint32_t(header.levels[0].levelEnd), shared.end);
    EXPECT_EQ(shared.end, alpha.offset);
    EXPECT_EQ(Bytes("start scene"), FileBytes(start));
    EXPECT_EQ(Bytes("shared"), FileBytes(shared));
    EXPECT_TRUE(big == FileBytes(alpha));
    stream->Release();
}

TEST(WebStreamPacker, DescriptionFaultsAreOneMessage)
{
    ScratchFolder folder;
    folder.Write("a.txt", "alpha");
    struct Case
    {
        const char* description;
        const char* expected; // part of the message
    };
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {"{\"levels\": []}", "\"levels\" must be a non-empty array"},
        {"{\"levels\": [[]]}", "level 0: must be a non-empty array of files"},
        {"{\"levels\": [[{\"name\": \"A\"}]]}", "needs a \"name\" text and a \"content\" array"},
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
        const bool ok = packer.ReadDescription(folder.Path("pack.json"), error) && packer.Pack(out, error);
        EXPECT_FALSE(ok);
        EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    }
    // levelsBeforeReady defaults to 1, and may equal the level count.
    folder.Write("pack.json", "{\"levels\": [[{\"name\": \"A\", \"content\": [\"a.txt\", \"a.txt\"]}]]}");
    WebStreamPacker packer;
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(packer.ReadDescription(folder.Path("pack.json"), error) && packer.Pack(out, error)) << error;
    WebStreamHeader header;
    ASSERT_EQ(OrvikWebStream::kParsed, OrvikWebStream::ParseHeader(header, out.data(), out.data() + out.size()));
    EXPECT_EQ(1u, header.levelsBeforeReady);
}
