// Opening serialized files: header and metadata checks, the layouts of every readable
// version, malformed and truncated metadata, the object table and ReadObject's range and
// flags. Files are built byte by byte here so that every field can be set wrong on purpose;
// SerializedFileWriterTests covers the writer. Main thread.
#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"
#include "tests/LogCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
// One row of the object table, in the order BuildMetadata writes it. A row takes 20 bytes with
// 4-byte path IDs (4 + 4 + 4 + 4 + 2 + 2) and 24 with 8-byte ones.
struct Entry
{
    // Held in 64 bits for the long form; with m_LongPathIDs at 0, Put writes only the low 4 bytes.
    uint64_t m_PathID;
    int32_t m_ByteStart;
    int32_t m_ByteSize;
    int32_t m_TypeID;
    // Unsigned, but the reader takes it as signed: the test that stores 0xFFFE expects class ID -2
    // back.
    uint16_t m_ClassID;
    uint16_t m_IsDestroyed;
};

// Every field of a file, for building it byte by byte.
struct FileLayout
{
    // The defaults describe a version-8 file that opens without a log line, so a test changes just
    // the field it is about.
    uint32_t m_Version = 8;
    // Kept apart from m_BigEndianNumbers so that the byte can contradict the order the numbers are
    // really written in.
    uint8_t m_Endianness = 0;
    bool m_BigEndianNumbers = false; // the byte order the metadata's numbers are written in
    std::string m_EngineVersion = "1.0.0f1";
    int32_t m_TargetPlatform = 9;
    // Only the count is written. A nonzero value adds no type-tree bytes, which matches a parser
    // that goes straight on to the next field.
    int32_t m_TypeTreeCount = 0;
    int32_t m_LongPathIDs = 0;
    // Lies directly after the 12-byte header, so it covers file positions 12 to 44 and the
    // metadata starts at 44. Changing its size moves the "ends at 44" that several expected
    // messages contain.
    std::vector<uint8_t> m_Data = std::vector<uint8_t>(32, 0xAB); // object bytes after the header
    // Byte starts count from the file's start, header included. The three ranges fill the data
    // exactly: 12 + 8 = 20, 20 + 4 = 24, 24 + 20 = 44. Path IDs must ascend, because the parser
    // refuses an unsorted table.
    std::vector<Entry> m_Entries = {{1, 12, 8, 114, 114, 0}, {5, 20, 4, 1, 1, 0}, {9, 24, 20, 4, 4, 0}};
    std::vector<ExternalReference> m_Externals;
    std::string m_TrailingString = "trail";
};

// Appends numbers in one byte order and strings with their terminator.
struct MetadataWriter
{
    std::vector<uint8_t> m_Bytes;
    bool m_BigEndian = false;

    void Put(uint64_t value, int size)
    {
        // Emits the low `size` bytes of the value and drops the rest. For size 4 the shifts run
        // 24, 16, 8, 0 in big-endian order and 0, 8, 16, 24 in little-endian order.
        for (int i = 0; i < size; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * (m_BigEndian ? size - 1 - i : i))));
    }
    void Put32(uint32_t value) { Put(value, 4); }
    void PutString(const std::string& text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
    }
};

// Writes the fields in file order and leaves out those the version lacks: the trailing string and
// an external's GUID and type come with version 5, its asset path with 6, the engine version and
// the long-ID field with 7, the build target with 8. Nothing is validated, so a wrong layout
// yields wrong bytes. The default layout gives 95 bytes.
std::vector<uint8_t> BuildMetadata(const FileLayout& layout)
{
    MetadataWriter out;
    out.m_BigEndian = layout.m_BigEndianNumbers;
    out.m_Bytes.push_back(layout.m_Endianness);
    if (layout.m_Version >= 7)
        out.PutString(layout.m_EngineVersion);
    if (layout.m_Version >= 8)
        out.Put32(static_cast<uint32_t>(layout.m_TargetPlatform));
    out.Put32(static_cast<uint32_t>(layout.m_TypeTreeCount));
    if (layout.m_Version >= 7)
        out.Put32(static_cast<uint32_t>(layout.m_LongPathIDs));
    out.Put32(static_cast<uint32_t>(layout.m_Entries.size()));
    for (const Entry& entry : layout.m_Entries)
    {
        // The width follows the layout's flag even below version 7, where the flag itself is not
        // written and the reader assumes 4 bytes. Keep m_LongPathIDs at 0 for those versions.
        out.Put(entry.m_PathID, layout.m_LongPathIDs != 0 ? 8 : 4);
        out.Put32(static_cast<uint32_t>(entry.m_ByteStart));
        out.Put32(static_cast<uint32_t>(entry.m_ByteSize));
        out.Put32(static_cast<uint32_t>(entry.m_TypeID));
        out.Put(entry.m_ClassID, 2);
        out.Put(entry.m_IsDestroyed, 2);
    }
    out.Put32(static_cast<uint32_t>(layout.m_Externals.size()));
    for (const ExternalReference& external : layout.m_Externals)
    {
        if (layout.m_Version >= 6)
            out.PutString(external.m_AssetPath);
        if (layout.m_Version >= 5)
        {
            // The GUID goes out as 32-bit numbers, not as raw bytes, so it follows the metadata's
            // byte order too.
            for (uint32_t word : external.m_GUID.m_Data)
                out.Put32(word);
            out.Put32(static_cast<uint32_t>(external.m_Type));
        }
        out.PutString(external.m_PathName);
    }
    if (layout.m_Version >= 5)
        out.PutString(layout.m_TrailingString);
    return out.m_Bytes;
}

// Header, object data, metadata; the header words describe exactly that.
std::vector<uint8_t> BuildFile(const FileLayout& layout, const std::vector<uint8_t>& metadata)
{
    // Reserves the header as zeros; its words are filled in last, because the file size is known
    // only once the data and the metadata are in place.
    std::vector<uint8_t> file(12, 0);
    file.insert(file.end(), layout.m_Data.begin(), layout.m_Data.end());
    file.insert(file.end(), metadata.begin(), metadata.end());
    // Taken from the block passed in, not from the layout, so a patched or shortened block still
    // gets a header that agrees with it and the failure comes from the metadata checks. The header
    // stays big-endian whatever order the metadata uses.
    SetHeaderWord(file, 0, static_cast<uint32_t>(metadata.size()));
    SetHeaderWord(file, 1, static_cast<uint32_t>(file.size()));
    SetHeaderWord(file, 2, layout.m_Version);
    return file;
}
std::vector<uint8_t> BuildFile(const FileLayout& layout)
{
    return BuildFile(layout, BuildMetadata(layout));
}

// Starts each message about a file the parser or the byte-order check refuses. The build-target
// and engine-version messages come without it.
const char* const kPrefix = "Could not open serialized file \"test\": ";
const char* const kBuildTargetMessage =
    "The file can not be loaded because it was created for another build target that is not compatible with this "
    "platform.\nPlease make sure to build asset bundles using the build target platform that it is used by.";
const char* const kTypeTreeWarning =
    "Serialized file contains typetree's but the target can't use them. Will ignore typetrees.";

// Class predicate for GetAllFileIDs that filters nothing out.
bool AcceptAll(int)
{
    return true;
}

// What the create-and-transfer step saw, recorded by the test step below.
struct ReadRecord
{
    // Lets a test prove that an entry was not read: the count stays where it was.
    int m_Calls = 0;
    SerializedFile::ObjectReadRequest m_Request{};
    std::vector<uint8_t> m_Bytes;
    uint32_t m_EndAdjustment = 0; // added to the reported end position
};
// The hook is a plain function without a context argument, so it finds its record here. Point this
// at a live record before connecting RecordingRead, which dereferences it unchecked.
ReadRecord* s_Record = nullptr;

// Stands in for the step that would create the object: it copies the request, reads the object's
// bytes through the request's cache and reports where it stopped. `object` is left as it was.
bool RecordingRead(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition)
{
    ++s_Record->m_Calls;
    s_Record->m_Request = request;
    // Sized before the read, since ReadFileCache writes straight into the buffer.
    s_Record->m_Bytes.assign(request.m_ByteSize, 0);
    EXPECT_TRUE(ReadFileCache(*request.m_Cache, s_Record->m_Bytes.data(), static_cast<int>(request.m_ByteStart),
                              static_cast<int>(request.m_ByteSize)));
    // ReadObject compares this end with the table's size, so an adjustment of 0 passes and any
    // other value produces its mismatch message.
    endPosition = request.m_ByteStart + request.m_ByteSize + s_Record->m_EndAdjustment;
    return true;
}

class SerializedFileTest : public testing::Test
{
protected:
    // The hook is static and would outlive the test, while s_Record points at a local of the test
    // body. Clearing it also gives the test that expects no connected step its starting state.
    void TearDown() override { SerializedFile::SetCreateAndTransferObject(nullptr); }

    // Opens the bytes as a memory stream, after `baseOffset` bytes of other data.
    bool Open(const std::vector<uint8_t>& bytes, uint32_t options = 0x100, uint32_t baseOffset = 0)
    {
        // The filler differs from the 0xAB of the object data, so the bytes before the base offset
        // can be told from the file's own.
        std::vector<uint8_t> stream(baseOffset, 0x5A);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        const size_t blockSize = MemoryCacherReadBlocks::kBlockSize;
        // Cleared first because resize fills only the elements it adds; without this, blocks from
        // an earlier Open would keep their old bytes.
        m_Storage.clear();
        // Rounds up to whole blocks, and an empty stream still gets one block, so the block list
        // is never empty.
        m_Storage.resize(std::max<size_t>(1, (stream.size() + blockSize - 1) / blockSize),
                         std::vector<uint8_t>(blockSize));
        std::vector<uint8_t*> blocks;
        for (size_t b = 0; b < m_Storage.size(); ++b)
        {
            const size_t from = b * blockSize;
            const size_t to = std::min(stream.size(), from + blockSize);
            // False only for an empty stream, where both ends are 0. A last block that is partly
            // filled keeps zeros in its tail.
            if (from < to)
                std::copy(stream.begin() + from, stream.begin() + to, m_Storage[b].begin());
            // Pointers are collected only after m_Storage has its final size, so no later growth
            // can move the blocks.
            blocks.push_back(m_Storage[b].data());
        }
        m_File.reset(new SerializedFile());
        // Passes the real stream length, not the block-rounded one: the parser requires the length
        // to equal the base offset plus the header's file size.
        return m_File->InitializeMemory("test", blocks, baseOffset, static_cast<int>(stream.size()), options);
    }

    // Lists path IDs in table order; destroyed entries are left out by GetAllFileIDs.
    std::vector<int> AllIDs() const
    {
        std::vector<int> ids;
        m_File->GetAllFileIDs(ids, AcceptAll);
        return ids;
    }

    LogCapture m_Log;
    std::unique_ptr<SerializedFile> m_File;
    // Owns the blocks whose raw pointers Open passes on, so the bytes are still there for a
    // ReadObject after Open has returned.
    std::vector<std::vector<uint8_t>> m_Storage;
};
} // namespace

TEST_F(SerializedFileTest, AWellFormedFileOpens)
{
    FileLayout layout;
    ExternalReference external;
    external.m_PathName = "library/other";
    external.m_AssetPath = "Assets/Other.asset";
    // A word with all bits set shows that the GUID words come back as full unsigned 32-bit values.
    external.m_GUID = GUID(1, 2, 3, 0xFFFFFFFF);
    external.m_Type = 3;
    layout.m_Externals = {external};
    ASSERT_TRUE(Open(BuildFile(layout)));
    EXPECT_TRUE(m_Log.Take().empty());

    EXPECT_EQ(8, m_File->GetVersion());
    EXPECT_EQ("1.0.0f1", m_File->GetEngineVersion());
    EXPECT_EQ("trail", m_File->GetTrailingString());
    EXPECT_TRUE(m_File->IsMemoryStream());
    // The name "test" given to InitializeMemory appears in the parser's messages only; the path
    // name of a memory file is "none", which the engine-version message prints.
    EXPECT_EQ("none", m_File->GetPathName());
    EXPECT_EQ((std::vector<int>{1, 5, 9}), AllIDs());
    EXPECT_EQ(9, m_File->GetHighestID());
    EXPECT_EQ(114, m_File->GetClassID(1));
    EXPECT_EQ(4, m_File->GetClassID(9));
    ASSERT_EQ(1u, m_File->GetExternalReferences().size());
    const ExternalReference& read = m_File->GetExternalReferences()[0];
    EXPECT_EQ("library/other", read.m_PathName);
    EXPECT_EQ("Assets/Other.asset", read.m_AssetPath);
    EXPECT_EQ(3, read.m_Type);
    EXPECT_EQ(0xFFFFFFFFu, read.m_GUID.m_Data[3]);
    EXPECT_EQ(2u, read.m_GUID.m_Data[1]);
}

TEST_F(SerializedFileTest, HeaderChecks)
{
    const std::vector<uint8_t> good = BuildFile(FileLayout());
    const uint32_t size = static_cast<uint32_t>(good.size());
    // 139 - 12 - 32 = 95 for the default layout.
    const uint32_t metadataSize = size - 12 - 32;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason; // empty: opens
    };
    // Returns a copy of the good file with one header word replaced: word 0 is the metadata size,
    // 1 the file size, 2 the version.
    auto with = [&](int word, uint32_t value)
    {
        std::vector<uint8_t> bytes = good;
        SetHeaderWord(bytes, word, value);
        return bytes;
    };
    // A bare header with a matching file size and a readable version, so that the empty metadata
    // block is the only thing left to refuse.
    std::vector<uint8_t> twelveBytes(12, 0);
    SetHeaderWord(twelveBytes, 1, 12);
    SetHeaderWord(twelveBytes, 2, 8);
    // The one-byte-early case shows that the metadata is located from the end of the file: a size
    // of 96 instead of 95 puts its start at 139 - 96 = 43, the last data byte, and 0xAB is read as
    // endianness 171.
    const Case cases[] = {
        {"11-byte stream", std::vector<uint8_t>(good.begin(), good.begin() + 11),
         "the stream holds 11 bytes from offset 0, fewer than the 12-byte header"},
        {"12 bytes, empty metadata", twelveBytes, "the metadata block is empty"},
        {"file size one short", with(1, size - 1),
         "the header's file size " + std::to_string(size - 1) + " at offset 0 does not match the stream length " +
             std::to_string(size)},
        {"file size one long", with(1, size + 1),
         "the header's file size " + std::to_string(size + 1) + " at offset 0 does not match the stream length " +
             std::to_string(size)},
        {"metadata size -1", with(0, 0xFFFFFFFF), "the metadata size is 0xFFFFFFFF"},
        {"metadata larger than the file", with(0, size + 1),
         "the metadata size " + std::to_string(size + 1) + " is larger than the file size " + std::to_string(size)},
        {"version 1", with(2, 1), "unsupported format version 1"},
        {"version 9", with(2, 9), "unsupported format version 9"},
        {"version 0x80000000", with(2, 0x80000000), "unsupported format version 2147483648"},
        {"metadata one byte early", with(0, metadataSize + 1), "invalid endianness byte 171"},
        {"good", good, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reason.empty(), Open(c.bytes));
        std::vector<std::string> expected;
        if (!c.reason.empty())
            expected.push_back(kPrefix + c.reason);
        // Compares the whole log, so the good file must also open silently and a refusal must log
        // exactly one message.
        EXPECT_EQ(expected, m_Log.Take());
    }
}

TEST_F(SerializedFileTest, BaseOffsetCountsInTheSizeCheckAndTheObjectRanges)
{
    std::vector<uint8_t> file = BuildFile(FileLayout());
    ASSERT_TRUE(Open(file, 0x100, 7));
    ReadRecord record;
    s_Record = &record;
    SerializedFile::SetCreateAndTransferObject(RecordingRead);
    bool changed = true;
    Object* object = nullptr;
    m_File->ReadObject(5, 10, 0, true, changed, object);
    // The request carries a stream position, not a file position: base offset 7 plus the table's
    // 20 gives 27.
    EXPECT_EQ(7u + 20u, record.m_Request.m_ByteStart);
    EXPECT_EQ(std::vector<uint8_t>(4, 0xAB), record.m_Bytes);

    // The stream is one byte longer than base offset + file size.
    file.push_back(0);
    // The header still says 139 while 140 bytes follow the base offset; trailing bytes are refused
    // just like missing ones.
    EXPECT_FALSE(Open(file, 0x100, 7));
    EXPECT_EQ(1u, m_Log.Take().size());
    // A base offset past the stream end.
    EXPECT_FALSE(Open(std::vector<uint8_t>(), 0x100, 5));
    // The stream is the 5 filler bytes alone, so nothing remains at offset 5. The message gives
    // the whole stream length, not the remainder.
    EXPECT_EQ(std::vector<std::string>{std::string(kPrefix) +
                                       "the stream holds 5 bytes from offset 5, fewer than the 12-byte header"},
              m_Log.Take());
}

TEST_F(SerializedFileTest, EveryReadableVersionUsesItsLayout)
{
    ExternalReference external;
    external.m_PathName = "library/x";
    external.m_AssetPath = "Assets/x";
    external.m_GUID = GUID(9, 8, 7, 6);
    external.m_Type = 2;
    // Version 1 is left out because the parser refuses it; HeaderChecks covers that.
    for (uint32_t version : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        SCOPED_TRACE(version);
        FileLayout layout;
        // The same values are set for every version. BuildMetadata drops those the version has no
        // place for, and the checks below expect the defaults in their stead.
        layout.m_Version = version;
        layout.m_Externals = {external};
        // Files before version 7 carry no engine version: only the built-in resources
        // file (which skips that check) can hold objects in them.
        const uint32_t options = version < 7 ? 0x1000000 : 0;
        ASSERT_TRUE(Open(BuildFile(layout), options));
        EXPECT_TRUE(m_Log.Take().empty());
        EXPECT_EQ(static_cast<int>(version), m_File->GetVersion());
        EXPECT_EQ(version >= 7 ? "1.0.0f1" : "", m_File->GetEngineVersion());
        EXPECT_EQ(version >= 5 ? "trail" : "", m_File->GetTrailingString());
        EXPECT_EQ((std::vector<int>{1, 5, 9}), AllIDs());
        const ExternalReference& read = m_File->GetExternalReferences().at(0);
        EXPECT_EQ("library/x", read.m_PathName);
        EXPECT_EQ(version >= 6 ? "Assets/x" : "", read.m_AssetPath);
        EXPECT_EQ(version >= 5 ? 2 : 0, read.m_Type);
        EXPECT_EQ(version >= 5 ? 9u : 0u, read.m_GUID.m_Data[0]);
    }
}

TEST_F(SerializedFileTest, TargetAndEngineVersionChecks)
{
    FileLayout wrongTarget;
    wrongTarget.m_TargetPlatform = 5;
    EXPECT_FALSE(Open(BuildFile(wrongTarget)));
    EXPECT_EQ(std::vector<std::string>{kBuildTargetMessage}, m_Log.Take());

    FileLayout wrongVersion;
    wrongVersion.m_EngineVersion = "2.6.1f3";
    EXPECT_FALSE(Open(BuildFile(wrongVersion)));
    EXPECT_EQ(std::vector<std::string>{"Invalid serialized file version. File: \"none\". Expected version: 1.0.0f1. "
                                       "Actual version: 2.6.1f3."},
              m_Log.Take());

    // Not checked: a file without objects, the built-in resources file, a file with type trees.
    FileLayout empty = wrongVersion;
    // Without objects there is nothing the engine version could make unreadable, and the highest
    // ID is then 0.
    empty.m_Entries.clear();
    EXPECT_TRUE(Open(BuildFile(empty)));
    EXPECT_EQ(0, m_File->GetHighestID());
    EXPECT_TRUE(Open(BuildFile(wrongVersion), 0x1000000));
    FileLayout typeTrees = wrongVersion;
    typeTrees.m_TypeTreeCount = 3;
    EXPECT_TRUE(Open(BuildFile(typeTrees)));
    // Covers all three opens above, as nothing has emptied the log since the version message: only
    // the file with type trees logs anything.
    EXPECT_EQ(std::vector<std::string>{kTypeTreeWarning}, m_Log.Take());
    EXPECT_EQ((std::vector<int>{1, 5, 9}), AllIDs());
}

TEST_F(SerializedFileTest, TheEndiannessByteNamesTheByteOrderOfTheMetadata)
{
    const std::string bigEndianLine = std::string(kPrefix) + "the file is big-endian, which this player cannot read";
    const std::string versionLine =
        "Invalid serialized file version. File: \"none\". Expected version: 1.0.0f1. Actual version: 2.6.1f3.";
    struct Case
    {
        const char* name;
        FileLayout layout;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    FileLayout layout;
    layout.m_Endianness = 1;
    // Little-endian numbers read big-endian: the build target reads as 0x09000000.
    cases.push_back({"set byte, little-endian numbers", layout, {kBuildTargetMessage}});
    // The engine version is text and the next two numbers are 0, which read the same in either
    // order. The object count is the first to differ: 3 is stored as 03 00 00 00 and read
    // big-endian as 0x03000000 = 50331648.
    layout.m_Version = 7;
    cases.push_back({"the same at version 7, which has no build target",
                     layout,
                     {std::string(kPrefix) + "the object count 50331648 does not fit in the metadata"}});
    // Starts over, because the layout still carries version 7 from the case before.
    layout = FileLayout();
    layout.m_Endianness = 1;
    layout.m_BigEndianNumbers = true;
    // A big-endian file is refused only after every metadata check has passed.
    cases.push_back({"big-endian", layout, {bigEndianLine}});
    FileLayout changed = layout;
    changed.m_TargetPlatform = 5;
    cases.push_back({"big-endian, another build target", changed, {kBuildTargetMessage}});
    changed = layout;
    changed.m_EngineVersion = "2.6.1f3";
    cases.push_back({"big-endian, another engine version", changed, {versionLine}});
    // Keeps the wrong engine version from the previous case. Type trees switch that check off, so
    // the open gets as far as the byte-order refusal, after the warning.
    changed.m_TypeTreeCount = 1;
    cases.push_back({"big-endian with type trees", changed, {kTypeTreeWarning, bigEndianLine}});
    changed = layout;
    changed.m_LongPathIDs = 1;
    // The first entry is valid, so the message must name index 1. Its path ID 5 also shows that
    // 8-byte IDs are read in big-endian order; the range ends at 20 + 1000 = 1020.
    changed.m_Entries = {{1, 12, 8, 1, 1, 0}, {5, 20, 1000, 1, 1, 0}};
    cases.push_back({"big-endian, an object past the data",
                     changed,
                     {std::string(kPrefix) + "object 1 (path ID 5) has bytes [20, 1020) outside the object data, "
                                             "which ends at 44"}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Open(BuildFile(c.layout)));
        EXPECT_EQ(c.lines, m_Log.Take());
    }
}

TEST_F(SerializedFileTest, LongPathIDsKeepTheLowWord)
{
    FileLayout layout;
    layout.m_LongPathIDs = 1;
    // The high words are dropped, leaving 3 and 0x10 = 16. These still ascend, as a binary search
    // over the stored IDs needs.
    layout.m_Entries = {{0x700000003ull, 12, 4, 1, 1, 0}, {0xFFFFFFFF00000010ull, 16, 4, 1, 1, 0}};
    ASSERT_TRUE(Open(BuildFile(layout)));
    EXPECT_EQ((std::vector<int>{3, 16}), AllIDs());
}

TEST_F(SerializedFileTest, ObjectRangesMustLieBeforeTheMetadata)
{
    // The object data is 32 bytes, so the metadata starts at 44.
    struct Case
    {
        int32_t byteStart, byteSize;
        bool opens;
    };
    // A range may end exactly at 44, and an empty one may start there. The last case needs a
    // 64-bit sum: 0x7FFFFFF0 + 0x20 = 2147483664 does not fit in an int32_t and would wrap to a
    // negative end.
    const Case cases[] = {
        {12, 32, true}, {44, 0, true},   {12, 33, false},           {44, 1, false},
        {-4, 8, false}, {12, -1, false}, {0x7FFFFFF0, 0x20, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.byteStart) + "+" + std::to_string(c.byteSize));
        FileLayout layout;
        // A valid entry comes first, so a refusal has to report index 1 and path ID 2.
        layout.m_Entries = {{1, 12, 4, 1, 1, 0}, {2, c.byteStart, c.byteSize, 1, 1, 0}};
        EXPECT_EQ(c.opens, Open(BuildFile(layout)));
        std::vector<std::string> expected;
        if (!c.opens)
            expected.push_back(std::string(kPrefix) +
                               FormatString("object 1 (path ID 2) has bytes [%d, %lld) outside the object data, "
                                            "which ends at 44",
                                            c.byteStart, static_cast<long long>(c.byteStart) + c.byteSize));
        EXPECT_EQ(expected, m_Log.Take());
    }
}

TEST_F(SerializedFileTest, MalformedMetadataIsRefusedWithOneLine)
{
    struct Case
    {
        const char* name;
        FileLayout layout;
        std::string message;
    };
    std::vector<Case> cases;
    {
        FileLayout layout;
        layout.m_Endianness = 2;
        cases.push_back({"endianness 2", layout, std::string(kPrefix) + "invalid endianness byte 2"});
    }
    // Kept out of the case list because FileLayout cannot express it: BuildMetadata always writes
    // the true number of entries.
    std::vector<uint8_t> hugeCount;
    {
        // The count claims 100 million entries: refused before anything is reserved.
        FileLayout layout;
        layout.m_Entries.clear();
        std::vector<uint8_t> metadata = BuildMetadata(layout);
        // Skips the endianness byte, "1.0.0f1" with its terminator (8 bytes), the build target,
        // the type-tree count and the long-ID field, which gives 21. A different engine version
        // string would move it.
        const size_t countAt = 1 + 8 + 4 + 4 + 4;
        // The bytes 00 E1 F5 05 are little-endian for 0x05F5E100 = 100000000.
        metadata[countAt + 0] = 0x00;
        metadata[countAt + 1] = 0xE1;
        metadata[countAt + 2] = 0xF5;
        metadata[countAt + 3] = 0x05;
        hugeCount = BuildFile(layout, metadata);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Open(BuildFile(c.layout)));
        EXPECT_EQ(std::vector<std::string>{c.message}, m_Log.Take());
    }
    EXPECT_FALSE(Open(hugeCount));
    EXPECT_EQ(
        std::vector<std::string>{std::string(kPrefix) + "the object count 100000000 does not fit in the metadata"},
        m_Log.Take());

    FileLayout negativeExternals;
    negativeExternals.m_Entries.clear();
    std::vector<uint8_t> metadata = BuildMetadata(negativeExternals);
    // With no entries, the external count follows the object count directly, at 25.
    const size_t externalCountAt = 1 + 8 + 4 + 4 + 4 + 4;
    // Four 0xFF bytes read as -1 in either byte order; the count is signed, so it must be checked
    // for negative values and not just against the bytes left.
    std::fill(metadata.begin() + externalCountAt, metadata.begin() + externalCountAt + 4, 0xFF);
    EXPECT_FALSE(Open(BuildFile(negativeExternals, metadata)));
    EXPECT_EQ(
        std::vector<std::string>{std::string(kPrefix) + "the external-reference count -1 does not fit in the metadata"},
        m_Log.Take());
}

TEST_F(SerializedFileTest, MetadataCutAtEveryLengthFailsCleanly)
{
    FileLayout layout;
    ExternalReference external;
    external.m_PathName = "library/other";
    external.m_AssetPath = "Assets/Other";
    // Two references, so that cuts also fall between complete ones and inside the second.
    layout.m_Externals = {external, external};
    const std::vector<uint8_t> metadata = BuildMetadata(layout);
    // Everything but the trailing string and its terminator is required.
    const size_t required = metadata.size() - layout.m_TrailingString.size() - 1;
    // Starts at 1 because an empty block is refused earlier with its own message, and stops before
    // the full length, which is no cut.
    for (size_t cut = 1; cut < metadata.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> shortMetadata(metadata.begin(), metadata.begin() + cut);
        const bool opened = Open(BuildFile(layout, shortMetadata));
        const std::vector<std::string> lines = m_Log.Take();
        EXPECT_EQ(cut >= required, opened);
        if (opened)
        {
            EXPECT_TRUE(lines.empty());
            // With `required` at 183, a cut at 183 gives an empty string, 185 gives "tr" and 188
            // gives "trail" without its terminator.
            EXPECT_EQ(std::string("trail").substr(0, cut - required), m_File->GetTrailingString());
        }
        else
        {
            // The reason depends on where the cut falls, so only the number of messages and their
            // prefix are checked.
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ(0u, lines[0].find(kPrefix)) << lines[0];
        }
    }
}

TEST_F(SerializedFileTest, DestroyedEntriesAndDestroyObject)
{
    FileLayout layout;
    layout.m_Entries[1].m_IsDestroyed = 1;
    ASSERT_TRUE(Open(BuildFile(layout)));
    EXPECT_TRUE(m_File->IsAvailable(1));
    EXPECT_FALSE(m_File->IsAvailable(5));
    EXPECT_FALSE(m_File->IsAvailable(6));
    EXPECT_EQ((std::vector<int>{1, 9}), AllIDs());
    // A destroyed flag that was read from the file is not a change; only DestroyObject makes the
    // file dirty.
    EXPECT_FALSE(m_File->IsDirty());

    EXPECT_TRUE(m_File->DestroyObject(1));
    EXPECT_TRUE(m_File->IsDirty());
    EXPECT_FALSE(m_File->IsAvailable(1));
    // An absent path ID gets a destroyed entry at its sorted place.
    EXPECT_FALSE(m_File->DestroyObject(7));
    EXPECT_FALSE(m_File->DestroyObject(12));
    EXPECT_FALSE(m_File->IsAvailable(7));
    // The highest ID counts destroyed entries too: 12 exists only because of the call above.
    EXPECT_EQ(12, m_File->GetHighestID());
    // True this time, since the earlier call left an entry for 7. The result tells whether an
    // entry was found, not whether the object was alive.
    EXPECT_TRUE(m_File->DestroyObject(7));
    EXPECT_EQ((std::vector<int>{9}), AllIDs());

    // Only classes the predicate accepts are listed.
    std::vector<int> ids;
    // The only live object left is path ID 9, whose class is 4, so this predicate rejects the
    // whole list.
    m_File->GetAllFileIDs(ids, [](int classID) { return classID != 4; });
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(SerializedFileTest, ReadObjectHandsTheRangeAndFlagsToTheCreateStep)
{
    ReadRecord record;
    s_Record = &record;
    FileLayout layout;
    layout.m_Entries = {{1, 12, 8, 114, 0xFFFE, 0}, {2, 20, 4, 1, 1, 1}};
    // Each byte holds its own index, so the bytes read reveal their offset: file position 12 is
    // data byte 0, hence 0 to 7 for the first object.
    for (size_t i = 0; i < layout.m_Data.size(); ++i)
        layout.m_Data[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(Open(BuildFile(layout)));

    Object* object = nullptr;
    // Starts as true so that the check after the successful read can see ReadObject clear it.
    bool changed = true;
    // Nothing connected yet.
    m_File->ReadObject(1, 2, 0, true, changed, object);
    EXPECT_EQ(std::vector<std::string>{"No create-and-transfer step is connected to SerializedFile::ReadObject"},
              m_Log.Take());

    SerializedFile::SetCreateAndTransferObject(RecordingRead);
    m_File->ReadObject(1, 2, 1, true, changed, object);
    ASSERT_EQ(1, record.m_Calls);
    EXPECT_FALSE(changed);
    EXPECT_EQ(-2, record.m_Request.m_ClassID);
    EXPECT_EQ(2, record.m_Request.m_InstanceID);
    EXPECT_EQ(1, record.m_Request.m_CreationMode);
    EXPECT_TRUE(record.m_Request.m_IsPersistent);
    EXPECT_EQ(12u, record.m_Request.m_ByteStart);
    EXPECT_EQ(8u, record.m_Request.m_ByteSize);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}), record.m_Bytes);
    // 0x101 is in every flag value these tests check. 0x800000 is added here, but not below, where
    // the fourth argument is false or the file was opened with 0x1000000 instead of 0x100.
    EXPECT_EQ(0x800101u, record.m_Request.m_Flags);
    // Set even though a memory file was given no resource images.
    EXPECT_NE(nullptr, record.m_Request.m_ResourceImages);

    // Destroyed and absent entries are never read.
    m_File->ReadObject(2, 4, 0, true, changed, object);
    m_File->ReadObject(3, 6, 0, true, changed, object);
    EXPECT_EQ(1, record.m_Calls);
    EXPECT_TRUE(m_Log.Take().empty());

    // An object whose bytes end elsewhere than the table says.
    record.m_EndAdjustment = 4;
    m_File->ReadObject(1, 2, 0, false, changed, object);
    EXPECT_EQ(0x101u, record.m_Request.m_Flags);
    EXPECT_EQ(std::vector<std::string>{"position - byteStart != info.byteSize"}, m_Log.Take());

    // The built-in resources file passes its option on.
    ASSERT_TRUE(Open(BuildFile(layout), 0x1000000));
    // The record and the connected hook outlive the reopened file, so the adjustment must be taken
    // back or the next read would log the mismatch again.
    record.m_EndAdjustment = 0;
    m_File->ReadObject(1, 2, 0, true, changed, object);
    EXPECT_EQ(0x1000101u, record.m_Request.m_Flags);
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(SerializedFileTest, DiskFilesOpenThroughTheFileCacheWithTheirResourceImages)
{
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // created.
    char pattern[] = "/tmp/orvik-serializedfile-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    const std::string path = JoinPath(folder, "level0");
    const std::vector<uint8_t> bytes = BuildFile(FileLayout());
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path));
    ASSERT_TRUE(WriteBytesToFile("0123456789", 10, path + ".resourceImage"));

    // No file is written for the streaming image. Its data is null, and the log check at the end
    // shows that, unlike the image opened with false, its absence is not reported.
    ResourceImage* images[kResourceImageCount] = {nullptr, new ResourceImage(path + ".resourceImage", false),
                                                  new ResourceImage(path + ".streamingResourceImage", true)};
    EXPECT_EQ(10u, images[1]->GetSize());
    // The range ends exactly at the image's 10 bytes. One byte further, 7 + 4 = 11, gives null,
    // and so does 0xFFFFFFFF + 2, which would wrap to 1 in 32 bits and look valid.
    EXPECT_EQ(0, std::memcmp(images[1]->GetDataRange(6, 4), "6789", 4));
    EXPECT_EQ(nullptr, images[1]->GetDataRange(7, 4));
    EXPECT_EQ(nullptr, images[1]->GetDataRange(0xFFFFFFFF, 2));
    EXPECT_EQ(nullptr, images[2]->GetData());

    m_File.reset(new SerializedFile());
    ASSERT_TRUE(m_File->InitializeRead(path, images, 16384, 2, 0));
    EXPECT_EQ(path, m_File->GetPathName());
    EXPECT_FALSE(m_File->IsMemoryStream());
    ReadRecord record;
    s_Record = &record;
    SerializedFile::SetCreateAndTransferObject(RecordingRead);
    bool changed = true;
    Object* object = nullptr;
    m_File->ReadObject(9, 2, 0, true, changed, object);
    // The last object, 20 bytes from position 24, ends exactly where the metadata begins.
    EXPECT_EQ(std::vector<uint8_t>(20, 0xAB), record.m_Bytes);
    EXPECT_EQ(images[1], record.m_Request.m_ResourceImages[1]);
    EXPECT_EQ(0x101u, record.m_Request.m_Flags);
    m_File.reset();

    // A missing file reads as an empty stream; a missing image is reported.
    m_File.reset(new SerializedFile());
    EXPECT_FALSE(m_File->InitializeRead(JoinPath(folder, "missing"), nullptr, 16384, 2, 0));
    ResourceImage missingImage(JoinPath(folder, "missing.resourceImage"), false);
    EXPECT_EQ(nullptr, missingImage.GetData());
    // Nothing has emptied the log before this point, so the successful open and read above must
    // have been silent too.
    EXPECT_EQ((std::vector<std::string>{std::string("Could not open serialized file \"") + folder +
                                            "/missing\": the stream holds 0 bytes from offset 0, fewer than the "
                                            "12-byte header",
                                        "Could not read resource image " + folder + "/missing.resourceImage"}),
              m_Log.Take());
    // Releases the file object before its folder is removed.
    m_File.reset();
    std::string command = "rm -rf '" + folder + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
}
