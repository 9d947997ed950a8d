// The serialized-file writer: its exact byte layout, round trips through the reader (from
// memory and from disk), deterministic output, refused input, and the fuzzing seed corpus
// that it produces. Main thread.
#include "Runtime/Serialize/SerializedFileWriter.h"

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace
{
// The objects each read handed to the create-and-transfer step, by path ID.
std::map<int, std::vector<uint8_t>>* s_ReadBytes = nullptr;
// Start offsets in the order of the reads. CollectObject has no parameter for the fixture, so
// SetUp points these two variables at its members before a test reads.
std::vector<uint32_t>* s_ReadStarts = nullptr;

// Takes the place of real object creation: it copies the object's raw bytes out of the cache and
// leaves the object pointer alone. ReadAll passes the path ID as the instance ID, so the map is
// keyed by path ID.
bool CollectObject(const SerializedFile::ObjectReadRequest& request, Object*&, uint32_t& endPosition)
{
    std::vector<uint8_t> bytes(request.m_ByteSize);
    EXPECT_TRUE(ReadFileCache(*request.m_Cache, bytes.data(), static_cast<int>(request.m_ByteStart),
                              static_cast<int>(request.m_ByteSize)));
    (*s_ReadBytes)[request.m_InstanceID] = bytes;
    s_ReadStarts->push_back(request.m_ByteStart);
    // Reports the object as read right up to its end.
    endPosition = request.m_ByteStart + request.m_ByteSize;
    return true;
}

// A repeatable pattern in which the seed shifts the values, so neighbouring objects differ: seed 1
// gives 31, 38, 45, and seed 2 gives 62, 69, 76. Values wrap at 256.
std::vector<uint8_t> Bytes(size_t size, int seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7);
    return bytes;
}

// The type also goes into the last GUID word, which lets a test tell from the GUID which reference
// it got back.
ExternalReference MakeExternal(const std::string& path, int type)
{
    ExternalReference external;
    external.m_PathName = path;
    external.m_AssetPath = "Assets/" + path;
    external.m_GUID = GUID(0x11223344, 2, 3, static_cast<uint32_t>(type));
    external.m_Type = type;
    return external;
}

// The first header word is the big-endian metadata length, and the metadata runs to the end of the
// file. A 114-byte file with 95 bytes of metadata gives 19. The file must hold at least four
// bytes.
uint32_t MetadataOffset(const std::vector<uint8_t>& file)
{
    return static_cast<uint32_t>(file.size()) -
           ((uint32_t(file[0]) << 24) | (uint32_t(file[1]) << 16) | (uint32_t(file[2]) << 8) | uint32_t(file[3]));
}

// The seed corpus of the serialized-file fuzz target: small valid files from the writer and
// malformed variants of them. Metadata offsets below follow the writer's layout: endianness
// at 0, "1.0.0f1" at 1, target at 9, type-tree count at 13, path-ID width at 17, object
// count at 21, the first entry at 25.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeSeedFiles()
{
    // Each pair is a file name in the corpus folder and that file's bytes, so renaming a seed here
    // also means renaming its committed file.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    std::vector<uint8_t> empty, small, many;
    // A writer with nothing added still gives a full file: header, metadata with zero counts, and
    // an empty trailing string.
    SerializedFileWriter().WriteToMemory(empty);
    seeds.emplace_back("valid-empty", empty);

    SerializedFileWriter smallWriter;
    // The temporary vector lives until the end of the statement and AddObject copies from it, so
    // passing its data() works. The sizes 13, 4 and 0 put the objects at 12, 28 and 32, and the
    // metadata at 32 as well, because the last object is empty.
    smallWriter.AddObject(1, 114, Bytes(13, 1).data(), 13);
    smallWriter.AddObject(2, 1, Bytes(4, 2).data(), 4);
    smallWriter.AddObject(7, 4, Bytes(0, 3).data(), 0);
    smallWriter.AddExternalReference(MakeExternal("library/orvik default resources", 0));
    smallWriter.SetTrailingString("seed");
    smallWriter.WriteToMemory(small);
    seeds.emplace_back("valid-small", small);

    SerializedFileWriter manyWriter;
    // Path IDs run 1, 4, 7 up to 70, class IDs cycle through 1 to 5, and sizes cycle through 0 to
    // 8, so the table mixes empty, aligned and unaligned objects.
    for (int i = 0; i < 24; ++i)
        manyWriter.AddObject(i * 3 + 1, 1 + i % 5, Bytes(static_cast<size_t>(i % 9), i).data(),
                             static_cast<size_t>(i % 9));
    for (int i = 0; i < 3; ++i)
        manyWriter.AddExternalReference(MakeExternal("sharedassets" + std::to_string(i) + ".assets", i));
    manyWriter.WriteToMemory(many);
    seeds.emplace_back("valid-many", many);

    // The offset is taken from the valid small file. The patches below write at fixed distances
    // from it, so a change to the metadata layout or to the length of the version string means
    // changing those distances too.
    const uint32_t metadata = MetadataOffset(small);
    std::vector<uint8_t> bytes;
    // The header is kept as it was, so it still states the full length while half of the bytes are
    // gone.
    seeds.emplace_back("bad-truncated", std::vector<uint8_t>(small.begin(), small.begin() + small.size() / 2));
    // Each variant starts from a fresh copy of the small file, so it holds only its own change.
    bytes = small;
    // Header word 2 is the format version, which the writer sets to 8.
    SetHeaderWord(bytes, 2, 9);
    seeds.emplace_back("bad-version", bytes);
    bytes = small;
    // The writer stores 0 here for little-endian metadata.
    bytes[metadata] = 1;
    seeds.emplace_back("bad-big-endian", bytes);
    bytes = small;
    // Lowest byte of the target platform, which the writer sets to 9.
    bytes[metadata + 9] = 5;
    seeds.emplace_back("bad-target", bytes);
    bytes = small;
    // Turns the version string into "2.0.0f1" without changing its length, so the fields after it
    // stay in place.
    bytes[metadata + 1] = '2';
    seeds.emplace_back("bad-engine-version", bytes);
    bytes = small;
    // The count is little-endian at 21 to 24, so this is its highest byte; the low byte keeps the
    // real count of 3.
    bytes[metadata + 24] = 0x7F; // object count 0x7F000003
    seeds.emplace_back("bad-object-count", bytes);
    bytes = small;
    // The size is the third word of an entry, 8 bytes in. Its low byte goes from 13 to 240, so the
    // object would run from 12 to 252 in a file of 217 bytes.
    bytes[metadata + 25 + 8] = 0xF0; // first object's size
    seeds.emplace_back("bad-object-range", bytes);
    bytes = small;
    bytes[metadata + 25] = 50; // path IDs 50, 2, 7: refused at open
    seeds.emplace_back("bad-unsorted-table", bytes);
    bytes = small;
    bytes[metadata + 13] = 1; // declares type trees
    seeds.emplace_back("odd-type-trees", bytes);
    bytes = small;
    // The last five bytes are "seed" and its terminator, so the metadata now ends right after the
    // external's path name.
    bytes.erase(bytes.end() - 5, bytes.end()); // cut into the trailing string and externals
    // Both lengths are rewritten to agree with the shorter file, 180 for the metadata and 212 for
    // the file, so the header gives no hint of the cut. `metadata` stays right because nothing
    // before it moved.
    SetHeaderWord(bytes, 0, static_cast<uint32_t>(bytes.size()) - metadata);
    SetHeaderWord(bytes, 1, static_cast<uint32_t>(bytes.size()));
    seeds.emplace_back("odd-cut-trailing-string", bytes);
    return seeds;
}

std::string SeedFolder()
{
    // __FILE__ names the checkout as ".": the build gives tests its path.
    return JoinPath(ORVIK_SOURCE_DIR, "tests/fuzz/corpus/serializedfile");
}

// Gives each test its own temporary folder and empty read records, and routes object reads to
// CollectObject while the test runs.
class SerializedFileWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_ReadBytes = &m_ReadBytes;
        s_ReadStarts = &m_ReadStarts;
        SerializedFile::SetCreateAndTransferObject(CollectObject);
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/orvik-writer-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
    }
    void TearDown() override
    {
        // The hook is static and outlives the fixture. Left in place, a later read would store
        // into members that no longer exist.
        SerializedFile::SetCreateAndTransferObject(nullptr);
        std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    // Reads every listed object; the instance ID passed is the path ID.
    void ReadAll(SerializedFile& file)
    {
        // The filter accepts every class, so the list holds each path ID in the file.
        std::vector<int> ids;
        file.GetAllFileIDs(ids, [](int) { return true; });
        for (int id : ids)
        {
            Object* object = nullptr;
            bool changed;
            // The results are taken from what CollectObject recorded, so `changed` and `object`
            // are only there to satisfy the call.
            file.ReadObject(id, id, 0, true, changed, object);
        }
    }

    LogCapture m_Log;
    std::string m_Folder;
    std::map<int, std::vector<uint8_t>> m_ReadBytes;
    std::vector<uint32_t> m_ReadStarts;
};
} // namespace

TEST_F(SerializedFileWriterTest, WritesTheExactLayout)
{
    SerializedFileWriter writer;
    const uint8_t object[3] = {0xA1, 0xA2, 0xA3};
    // Path ID 9 is added before 2, so the expected bytes also show the sorting. Both objects read
    // from the same array, and the second takes only its first byte.
    writer.AddObject(9, 114, object, 3);
    writer.AddObject(2, 1, object, 1);
    ExternalReference external;
    external.m_PathName = "p";
    external.m_AssetPath = "a";
    external.m_GUID = GUID(1, 2, 3, 4);
    external.m_Type = 3;
    writer.AddExternalReference(external);
    writer.SetTrailingString("t");
    std::vector<uint8_t> bytes;
    // Path 2 takes one byte at 12, three zeros fill up to 16, and path 9 ends at 19, where the
    // metadata starts without padding. 19 plus 95 bytes of metadata gives the file length of 114.
    ASSERT_TRUE(writer.WriteToMemory(bytes));

    // clang-format off
    const std::vector<uint8_t> expected = {
        0, 0, 0, 95, 0, 0, 0, 114, 0, 0, 0, 8,  // header, big-endian: metadata 95, file 114, v8
        0xA1, 0, 0, 0, 0xA1, 0xA2, 0xA3,        // path 2 at 12, path 9 at 16
        0,                                      // endianness
        '1', '.', '0', '.', '0', 'f', '1', 0,   // engine version
        9, 0, 0, 0,                             // target platform
        0, 0, 0, 0, 0, 0, 0, 0,                 // no type trees, 4-byte path IDs
        2, 0, 0, 0,                             // two objects
        2, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
        9, 0, 0, 0, 16, 0, 0, 0, 3, 0, 0, 0, 114, 0, 0, 0, 114, 0, 0, 0,
        1, 0, 0, 0,                             // one external
        'a', 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 'p', 0,
        't', 0,                                 // trailing string
    };
    // clang-format on
    EXPECT_EQ(expected, bytes);
}

TEST_F(SerializedFileWriterTest, RoundTripsThroughTheReaderFromMemoryAndDisk)
{
    // Sizes chosen to leave every remainder mod 4, an empty object, and one that crosses
    // the 16 KiB blocks of the file cache.
    const int pathIDs[] = {40, 3, 17, 1, 25, 8, 2};
    // Paired with pathIDs by index: path ID 1 is the empty object and path ID 8 has the 40000
    // bytes, which span at least three blocks of 16384.
    const size_t sizes[] = {1, 2, 3, 0, 5, 40000, 4};
    SerializedFileWriter writer;
    std::map<int, std::vector<uint8_t>> written;
    for (int i = 0; i < 7; ++i)
    {
        // The map keeps a copy of each object as the expected result for both readers below.
        written[pathIDs[i]] = Bytes(sizes[i], i);
        ASSERT_TRUE(writer.AddObject(pathIDs[i], 100 + i, written[pathIDs[i]].data(), sizes[i]));
    }
    writer.AddExternalReference(MakeExternal("library/a", 0));
    writer.AddExternalReference(MakeExternal("sharedassets1.assets", 2));
    writer.SetTrailingString("made by a test");
    const std::string path = JoinPath(m_Folder, "level1");
    ASSERT_TRUE(writer.WriteToFile(path));
    // A successful write renames the temporary file, so none may remain.
    EXPECT_FALSE(IsFilePresent(path + ".tmp"));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    std::string onDisk;
    ASSERT_TRUE(ReadWholeFile(onDisk, path));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), onDisk);

    std::vector<std::vector<uint8_t>> storage(1, bytes);
    // Pads the buffer with zeros to one full block, while the real length is passed to
    // InitializeMemory separately. The file must fit in one block, since a smaller size here would
    // cut it.
    storage[0].resize(MemoryCacherReadBlocks::kBlockSize);
    SerializedFile fromMemory;
    ASSERT_TRUE(fromMemory.InitializeMemory("mem", {storage[0].data()}, 0, static_cast<int>(bytes.size()), 0x100));
    SerializedFile fromDisk;
    ASSERT_TRUE(fromDisk.InitializeRead(path, nullptr, 16384, 2, 0));

    // Both readers must give the same answers, whether the bytes come from memory or through the
    // file cache.
    for (SerializedFile* file : {&fromMemory, &fromDisk})
    {
        // Without clearing, the second file could pass on the objects recorded from the first.
        m_ReadBytes.clear();
        m_ReadStarts.clear();
        std::vector<int> ids;
        file->GetAllFileIDs(ids, [](int) { return true; });
        EXPECT_EQ((std::vector<int>{1, 2, 3, 8, 17, 25, 40}), ids);
        EXPECT_EQ(40, file->GetHighestID());
        // Class IDs are 100 plus the index in pathIDs: path ID 1 is at index 3 and path ID 40 at
        // index 0.
        EXPECT_EQ(103, file->GetClassID(1));
        EXPECT_EQ(100, file->GetClassID(40));
        ReadAll(*file);
        // Compares whole maps, so a missing, extra or altered object fails, and the empty one must
        // be read too.
        EXPECT_EQ(written, m_ReadBytes);
        for (uint32_t start : m_ReadStarts)
            EXPECT_EQ(0u, start % 4) << start;
        ASSERT_EQ(2u, file->GetExternalReferences().size());
        // The second reference has type 2, which MakeExternal also put in the last GUID word.
        const ExternalReference& second = file->GetExternalReferences()[1];
        EXPECT_EQ("sharedassets1.assets", second.m_PathName);
        EXPECT_EQ("Assets/sharedassets1.assets", second.m_AssetPath);
        EXPECT_EQ(2, second.m_Type);
        EXPECT_EQ(0x11223344u, second.m_GUID.m_Data[0]);
        EXPECT_EQ(2u, second.m_GUID.m_Data[3]);
        EXPECT_EQ("made by a test", file->GetTrailingString());
    }
    // A correct file must be written and read without a single log line.
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(SerializedFileWriterTest, TheSameObjectsGiveTheSameBytes)
{
    SerializedFileWriter forward, backward;
    for (int i = 0; i < 10; ++i)
    {
        // In both writers path ID p gets p - 1 bytes made with seed p - 1; only the order of
        // adding differs. Path ID 10 is added last here and first in `backward`, with 9 bytes each
        // time.
        forward.AddObject(i + 1, 1, Bytes(static_cast<size_t>(i), i).data(), static_cast<size_t>(i));
        backward.AddObject(10 - i, 1, Bytes(static_cast<size_t>(9 - i), 9 - i).data(), static_cast<size_t>(9 - i));
    }
    std::vector<uint8_t> first, second, third;
    ASSERT_TRUE(forward.WriteToMemory(first));
    // Writing again from the same writer shows that the first write left its contents unchanged.
    ASSERT_TRUE(forward.WriteToMemory(second));
    ASSERT_TRUE(backward.WriteToMemory(third));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);

    const std::string a = JoinPath(m_Folder, "a"), b = JoinPath(m_Folder, "b");
    ASSERT_TRUE(forward.WriteToFile(a));
    ASSERT_TRUE(backward.WriteToFile(b));
    std::string aBytes, bBytes;
    ASSERT_TRUE(ReadWholeFile(aBytes, a));
    ASSERT_TRUE(ReadWholeFile(bBytes, b));
    EXPECT_EQ(aBytes, bBytes);
}

TEST_F(SerializedFileWriterTest, RefusesWhatTheReaderCouldNotReadBack)
{
    SerializedFileWriter writer;
    const uint8_t byte = 1;
    EXPECT_TRUE(writer.AddObject(5, 1, &byte, 1));
    // The class ID differs, but the path ID alone decides. The first object stays in the writer.
    EXPECT_FALSE(writer.AddObject(5, 2, &byte, 1));
    EXPECT_FALSE(writer.AddObject(6, 70000, &byte, 1));
    EXPECT_EQ((std::vector<std::string>{"Cannot write two objects with path ID 5",
                                        "Cannot write class ID 70000: it does not fit 16 bits"}),
              m_Log.Take());

    // A failed write leaves the previous file in place and no temporary file behind.
    const std::string path = JoinPath(m_Folder, "f");
    // Only the accepted object with path ID 5 is in this file, as the two refused calls added
    // nothing.
    ASSERT_TRUE(writer.WriteToFile(path));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(before, path));
    // The explicit length keeps the 0 byte; built from the literal alone, the string would end
    // after "a".
    writer.SetTrailingString(std::string("a\0b", 3));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(writer.WriteToMemory(bytes));
    // WriteToFile fails inside WriteToMemory, before it opens the temporary file. Each of the two
    // calls logs the message once, which is why it is expected twice.
    EXPECT_FALSE(writer.WriteToFile(path));
    EXPECT_EQ((std::vector<std::string>{"Cannot write a serialized-file string that holds a 0 byte: \"a\"",
                                        "Cannot write a serialized-file string that holds a 0 byte: \"a\""}),
              m_Log.Take());
    std::string after;
    ASSERT_TRUE(ReadWholeFile(after, path));
    EXPECT_EQ(before, after);
    EXPECT_FALSE(IsFilePresent(path + ".tmp"));

    // Takes the refused string away, so the next failure can only come from writing the file.
    writer.SetTrailingString("");
    // The folder "missing" does not exist, so the temporary file cannot be created there.
    EXPECT_FALSE(writer.WriteToFile(JoinPath(m_Folder, "missing/f")));
    EXPECT_EQ(1u, m_Log.Take().size());
    EXPECT_FALSE(IsFilePresent(JoinPath(m_Folder, "missing/f.tmp")));
}

// A table out of path-ID order (or naming a path ID twice) would make lookups miss, so such a
// file, written by the writer and then patched on disk, does not open; the line names the file.
TEST_F(SerializedFileWriterTest, ATableNotSortedByPathIDIsRefusedAtOpen)
{
    SerializedFileWriter writer;
    for (int pathID : {1, 2, 7})
        ASSERT_TRUE(writer.AddObject(pathID, 1, Bytes(4, pathID).data(), 4));
    std::vector<uint8_t> written;
    ASSERT_TRUE(writer.WriteToMemory(written));
    // Each entry's path ID: 20 bytes apart from the first at 25 in the writer's metadata.
    const uint32_t firstPathID = MetadataOffset(written) + 25;
    // One byte per path ID is enough: the IDs are below 256, and the upper three bytes are already
    // 0 in the written file.
    struct Case
    {
        const char* m_Name;
        uint8_t m_PathIDs[3];
        const char* m_Problem; // empty: opens
    };
    // The expected messages count entries from 0 and name the later one of the first pair that
    // does not ascend. The "twice" case shows that equal IDs are refused as well.
    const Case cases[] = {
        {"sorted", {1, 2, 7}, ""},
        {"swapped", {2, 1, 7}, "object 1 has path ID 1 after path ID 2"},
        {"last too small", {1, 2, 0}, "object 2 has path ID 0 after path ID 2"},
        {"twice", {1, 7, 7}, "object 2 has path ID 7 after path ID 7"},
    };
    const std::string path = JoinPath(m_Folder, "mainData");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Patches a copy, so one case does not carry over into the next.
        std::vector<uint8_t> bytes = written;
        for (int i = 0; i < 3; ++i)
            bytes[firstPathID + 20 * i] = c.m_PathIDs[i];
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path));
        SerializedFile file;
        // The file must open exactly when the case lists no problem.
        EXPECT_EQ(c.m_Problem[0] == 0, file.InitializeRead(path, nullptr, 16384, 2, 0));
        std::vector<std::string> expected;
        if (c.m_Problem[0] != 0)
            expected.push_back("Could not open serialized file \"" + path +
                               "\": the object table is not sorted by path ID: " + c.m_Problem);
        // For the sorted table the expected list is empty, so opening it must log nothing.
        EXPECT_EQ(expected, m_Log.Take());
    }
}

// The committed seed corpus is what the writer makes now. Set ORVIK_UPDATE_FUZZ_SEEDS=1 to
// rewrite it after an intended format change.
TEST_F(SerializedFileWriterTest, SeedCorpusMatchesTheWriter)
{
    const std::string folder = SeedFolder();
    // Only the presence of the variable counts, so setting it to 0 also rewrites the corpus.
    const bool update = std::getenv("ORVIK_UPDATE_FUZZ_SEEDS") != nullptr;
    for (const auto& seed : MakeSeedFiles())
    {
        const std::string path = JoinPath(folder, seed.first);
        if (update)
        {
            ASSERT_TRUE(WriteBytesToFile(seed.second.data(), static_cast<int>(seed.second.size()), path));
        }
        std::string committed;
        // Runs after an update too, so freshly written seeds are read back and compared. An
        // unreadable file ends the test, while a mismatch is reported and the loop goes on to the
        // other seeds.
        ASSERT_TRUE(ReadWholeFile(committed, path)) << path;
        EXPECT_EQ(std::string(seed.second.begin(), seed.second.end()), committed) << seed.first;
    }
}
