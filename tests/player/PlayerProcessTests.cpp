// Whole runs of the built orvik-player: start-up failures, a counted headless run on the data
// build's Data folder, a quit by SIGTERM, the phase trace and the benchmark figures.
#include "tests/Deadline.h"
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// An empty part counts as found, because find then returns position 0.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// The player is pointed at a folder that does not exist. It has to end by itself with status 1, so
// a crash or a kill by signal fails the test even when the text was printed.
TEST(PlayerProcess, WithoutADataFolderStartUpFailsWithTheTwoLinesAndStatus1)
{
    const RunResult result = RunPlayer({"--headless", "--data", "/nonexistent/orvik/Data"});
    EXPECT_TRUE(result.exitedNormally);
    EXPECT_EQ(1, result.exitStatus);
    // Both lines form one search string, so nothing may be printed between them.
    EXPECT_TRUE(Contains(result.output, "No mainData file was found, quitting player!\n"
                                        "   engine intialization failed\n"))
        << result.output;
}

namespace
{
// A file that cannot be opened gives an empty vector, as the stream iterator is at its end from
// the start. Callers therefore test the size before they index into the result: EngineVersionAt
// wants 12 bytes, ReadPngHeader 33.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The caller makes sure that four bytes are there. Each byte is widened to uint32_t before its
// shift, since a plain uint8_t becomes a signed int and a value from 0x80 up would not fit after a
// shift by 24. The bytes 00 00 01 2C give 300.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// The inverse of ReadBigEndian32: the shifts are 24, 16, 8 and 0, and the cast keeps the low eight
// bits of each result. 300 is stored as 00 00 01 2C.
void PutBigEndian32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (24 - 8 * i));
}

// The file is cut to nothing first, so no old tail stays behind shorter content. The stream is a
// temporary that closes at the end of the statement, which puts the bytes in the file before a
// player is started on it.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The metadata of a data-build file starts with the endianness byte, the engine version "1.0.0f1"
// and its terminator, the build target and the type-tree count, all little-endian: the position
// of that engine version.
size_t EngineVersionAt(const std::vector<uint8_t>& bytes)
{
    // The checks here are EXPECTs because gtest's ASSERT macros need a function that returns void.
    // The function thus returns a position even after a failed check, and callers must test
    // HasFailure() before they write there.
    EXPECT_GE(bytes.size(), 12u);
    // The file header holds two big-endian sizes, first the metadata's and then the whole file's,
    // unlike the little-endian metadata. A file under 12 bytes counts as 0 for both instead of
    // being read past its end.
    const uint32_t metadataSize = bytes.size() >= 12 ? ReadBigEndian32(&bytes[0]) : 0;
    const uint32_t fileSize = bytes.size() >= 12 ? ReadBigEndian32(&bytes[4]) : 0;
    EXPECT_EQ(bytes.size(), fileSize);
    // The metadata is the last part of the file, so the difference of the sizes is its start, and
    // 1 more skips the endianness byte. With a file of 1000 bytes and metadata of 200, the
    // metadata starts at 800 and the version at 801.
    const size_t at = fileSize - metadataSize + 1;
    // The 16 bytes are the version with its terminator (8), the build target (4) and the type-tree
    // count (4), which are the fields the tests patch. The range is tested first, so memcmp does
    // not run on a position outside the file. Comparing 8 bytes includes the terminator.
    EXPECT_TRUE(at + 16 <= bytes.size() && std::memcmp(&bytes[at], "1.0.0f1", 8) == 0);
    return at;
}

// A copy of the data build's Data folder in a new temporary folder; the folder is removed with it.
struct DataCopy
{
    DataCopy()
    {
        // A writable array, because mkdtemp puts the chosen name in place of the six X characters.
        char pattern[] = "/tmp/orvik-player-data-XXXXXX";
        EXPECT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        m_Data = m_Root / "Data";
        // The tests patch files, so they work on a copy and leave the data build's own folder as
        // it was for the other tests that read it.
        std::filesystem::copy(ORVIK_DATA_DIR, m_Data, std::filesystem::copy_options::recursive);
    }
    // Runs also when an ASSERT leaves the test early, since that is an ordinary return from the
    // test body.
    ~DataCopy() { std::filesystem::remove_all(m_Root); }

    std::filesystem::path m_Root;
    std::filesystem::path m_Data;
};
} // namespace

TEST(PlayerProcess, AStartUpThatFailsOnMainDataPrintsTheReadersReasonsBeforeTheFailureLines)
{
    // The data build's mainData with one metadata field changed: the engine version, the build
    // target, a type-tree count with (unreadable) type-tree bytes behind it, or the endianness
    // byte (the little-endian numbers then read big-endian: the build target as 0x09000000).
    enum Change
    {
        kEngineVersion,
        kBuildTarget,
        kTypeTrees,
        kEndianness
    };
    // A reason that names the file is split into two pieces around the path, because the temporary
    // folder has a new name in each run.
    const struct
    {
        Change m_Change;
        std::vector<std::string> m_Reasons; // in this order, before the failure lines
    } cases[] = {
        {kEngineVersion,
         {"Invalid serialized file version. File: \"", "\". Expected version: 1.0.0f1. Actual version: "
                                                       "9.9.9f9.\n \n(Filename: "}},
        {kBuildTarget,
         {"The file can not be loaded because it was created for another build target that is not compatible with this "
          "platform.\nPlease make sure to build asset bundles using the build target platform that it is used by.\n \n"
          "(Filename: "}},
        // Type trees the player cannot read make the metadata unreadable: the reader's reason shows.
        {kTypeTrees,
         {"Could not open serialized file \"", "/mainData\": the object count -1 does not fit in the "
                                               "metadata\n \n(Filename: "}},
        {kEndianness,
         {"The file can not be loaded because it was created for another build target that is not compatible with this "
          "platform.\nPlease make sure to build asset bundles using the build target platform that it is used by.\n \n"
          "(Filename: "}},
    };
    for (const auto& c : cases)
    {
        // The enum value shows as a number in a failure message: 0 is the changed engine version,
        // 3 the changed endianness byte.
        SCOPED_TRACE(c.m_Change);
        const DataCopy copy;
        const std::filesystem::path& data = copy.m_Data;
        std::vector<uint8_t> bytes = ReadBytes(data / "mainData");
        const size_t version = EngineVersionAt(bytes);
        // Stops before a byte is patched at a position that did not hold the version. HasFailure()
        // covers the whole test so far, so a failed EXPECT in one case also ends the loop here in
        // the next.
        ASSERT_FALSE(HasFailure());
        switch (c.m_Change)
        {
        case kEngineVersion:
            // Seven characters replace seven and the terminator stays, so no size or later
            // position changes.
            std::memcpy(&bytes[version], "9.9.9f9", 7);
            break;
        case kBuildTarget:
            // The build target follows the version's 7 characters and terminator, and its first
            // byte is the lowest one. The number 9, stored as 09 00 00 00, becomes 5.
            bytes[version + 8] = 5;
            break;
        case kTypeTrees:
        {
            // The lowest byte of the type-tree count, behind the version (8 bytes) and the build
            // target (4 bytes): three trees are declared.
            bytes[version + 12] = 3;
            // Four 0xFF bytes read as a signed 32-bit number give -1, the object count that the
            // expected reason names.
            const std::vector<uint8_t> typeTrees(16, 0xFF);
            bytes.insert(bytes.begin() + version + 16, typeTrees.begin(), typeTrees.end());
            // The inserted bytes belong to the metadata and to the file, so both header sizes grow
            // by 16 and their difference stays the same. Sizes 200 and 1000 become 216 and 1016,
            // and the metadata is still found at 800. If just one were raised, the reader would
            // look for the metadata 16 bytes off.
            PutBigEndian32(&bytes[0], ReadBigEndian32(&bytes[0]) + 16);
            PutBigEndian32(&bytes[4], ReadBigEndian32(&bytes[4]) + 16);
            break;
        }
        case kEndianness:
            // The endianness byte stands directly before the version.
            bytes[version - 1] = 1;
            break;
        }
        WriteBytes(data / "mainData", bytes);

        const RunResult result = RunPlayer({"--headless", "--data", data.string(), "--frames", "1"});
        EXPECT_EQ(1, result.exitStatus) << result.output;
        // The failure lines are searched as one piece, and their position is the limit that the
        // reasons below must stay under.
        const size_t failure = result.output.find("PlayerInitEngineNoGraphics settings: Could not preload global game "
                                                  "manager #0\n   engine intialization failed\n");
        ASSERT_NE(std::string::npos, failure) << result.output;
        size_t at = 0;
        for (const std::string& reason : c.m_Reasons)
        {
            // The search goes on from where the previous reason was found, so the pieces have to
            // occur in the listed order. A piece that occurs just before its predecessor is not
            // found.
            at = result.output.find(reason, at);
            ASSERT_NE(std::string::npos, at) << reason << "\n" << result.output;
            EXPECT_LT(at, failure) << result.output;
        }
    }
}

// Files that declare type trees but hold no tree data (the count followed directly by the next
// field) load: the player warns and reads their objects. mainData is opened before the player
// settings open the console, so its warning is not printed; the first level's shared assets are
// opened after.
TEST(PlayerProcess, FilesThatDeclareTypeTreesWithoutTreeDataLoadWithTheWarning)
{
    // One copy takes both changes, so a single run meets a declared tree in mainData and in the
    // shared assets.
    const DataCopy copy;
    for (const char* file : {"mainData", "sharedassets0.assets"})
    {
        std::vector<uint8_t> bytes = ReadBytes(copy.m_Data / file);
        const size_t version = EngineVersionAt(bytes);
        ASSERT_FALSE(HasFailure()) << file;
        // The count becomes 1 and no bytes are inserted, so the header sizes stay right as they
        // are, unlike in the kTypeTrees case above.
        bytes[version + 12] = 1;
        WriteBytes(copy.m_Data / file, bytes);
    }
    const RunResult result = RunPlayer({"--headless", "--data", copy.m_Data.string(), "--frames", "1"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    // The warning has to come before the listing of loaded objects, and the objects after it show
    // that reading went on past the declared trees.
    ExpectLinesInOrder(result.output,
                       {"Serialized file contains typetree's but the target can't use them. Will ignore typetrees.",
                        "loaded objects: ", "PlayerSettings \"PlayerSettings\"", "PreloadData", "GameObject \"Main\"",
                        "Transform \"Main\""});
    EXPECT_FALSE(Contains(result.output, "position - byteStart")) << result.output;
}

TEST(PlayerProcess, BadArgumentsPrintTheReasonAndExit2)
{
    const RunResult result = RunPlayer({"--frames", "many"});
    EXPECT_EQ(2, result.exitStatus);
    // The whole output is compared, not searched: a refused argument must print this line and
    // nothing else, neither start-up text nor a second message.
    EXPECT_EQ("orvik-player: option --frames needs a positive whole number, not 'many' (see --help)\n", result.output);

    const RunResult help = RunPlayer({"--help"});
    EXPECT_EQ(0, help.exitStatus);
    EXPECT_TRUE(Contains(help.output, "--fixed-frame-time")) << help.output;
}

TEST(PlayerProcess, RunsACountedHeadlessRunOnTheDataBuildAndQuitsOnItsOwn)
{
    // No signal is sent, so the frame count has to end the run. A player that ignored it would
    // still be running at the test deadline and be killed, which fails the test.
    const RunResult result =
        RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "100", "--fixed-frame-time", "0.02"});
    EXPECT_TRUE(result.exitedNormally);
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "frames: 100\n")) << result.output;
    // The first level's game object and the managers it brought.
    EXPECT_TRUE(Contains(result.output, "GameObject \"Main\"")) << result.output;
    EXPECT_TRUE(Contains(result.output, "TimeManager")) << result.output;
    EXPECT_TRUE(Contains(result.output, "-> applicationWillTerminate()\n")) << result.output;
}

// The engine assembly loads from the Data folder and every common class the host logs when
// missing resolves; the helper classes of the exception and invocation services (SetupCoroutine,
// StackTraceUtility) join the engine assembly with those services. The runtime under it starts
// without a word of its own.
TEST(PlayerProcess, TheEngineAssemblyLoadsWithEveryLoggedCommonClass)
{
    // One frame is enough, because the messages checked here come from loading the assembly and
    // looking up its classes at start-up.
    const RunResult result = RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "1"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_FALSE(Contains(result.output, "WARNING")) << result.output;
    EXPECT_TRUE(Contains(result.output, "Platform assembly: " + std::string(ORVIK_DATA_DIR) + "/Managed/OrvikEngine.dll (this "
                                        "message is harmless)\n"))
        << result.output;
    EXPECT_FALSE(Contains(result.output, "Loading script assembly")) << result.output;
    size_t at = 0;
    // Visits each "Mono Class" message in turn. Moving on by the length of the line keeps the same
    // message from being found again, and the loop ends when none is left.
    while ((at = result.output.find("Mono Class ", at)) != std::string::npos)
    {
        // For a last line without a newline, find gives npos and the length becomes huge. substr
        // cuts it at the end of the text, so the line is still taken whole.
        const std::string line = result.output.substr(at, result.output.find('\n', at) - at);
        // Position 0 together with the space after the name demands exactly this class, so a
        // longer name that merely begins the same way fails.
        EXPECT_TRUE(line.find("Mono Class SetupCoroutine ") == 0 || line.find("Mono Class StackTraceUtility ") == 0)
            << line;
        at += line.size();
    }
}

TEST(PlayerProcess, SigtermQuitsBetweenFramesWithStatus0)
{
    // No frame count is given, so the run depends on the signal to end. It is sent once the trace
    // shows frame 3, when the loop is surely running and start-up is over.
    const RunResult result = RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--trace"}, "frame 3:");
    EXPECT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "-> applicationWillTerminate()\n")) << result.output;
    // The quit ran after a whole frame: the last traced frame ends with the loop's last phase.
    const size_t quit = result.output.find("-> applicationWillTerminate()");
    // Searches backwards from the quit message. The leading newline in the pattern makes sure that
    // a line starting with "frame " is found, not the word inside another line.
    const size_t lastFrame = result.output.rfind("\nframe ", quit);
    ASSERT_NE(std::string::npos, lastFrame);
    // The + 1 steps over the newline that was matched, and the end newline is left out. With
    // lastFrame at 100 and the next newline at 180, 79 characters from 101 to 179 are taken.
    const std::string frameLine =
        result.output.substr(lastFrame + 1, result.output.find('\n', lastFrame + 1) - lastFrame - 1);
    EXPECT_TRUE(Contains(frameLine, "ReleaseTemporaryMemory")) << frameLine;
}

TEST(PlayerProcess, TracePrintsThePhasesOfEveryFrameWithWebStreamsAndPreloadingAfterTheTimeUpdate)
{
    const RunResult result =
        RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "3", "--unpaced", "--trace"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    // The phases are matched as one piece, so a phase added, removed or moved among these needs a
    // change here and in the check for frame 3.
    EXPECT_TRUE(Contains(result.output, "frame 1: TimeUpdate WebStreams Preloading ReleaseStaleCullNodes RenderBufferCollect TextLayoutCollect ProcessInput")) << result.output;
    EXPECT_TRUE(Contains(result.output, "frame 3: TimeUpdate WebStreams Preloading ReleaseStaleCullNodes RenderBufferCollect TextLayoutCollect ProcessInput")) << result.output;
    // Three frames were asked for, so a fourth would mean that the loop ran on after its count.
    EXPECT_FALSE(Contains(result.output, "frame 4:")) << result.output;
    // The GUI: queued events after the fixed steps, before Update; the repaint after the cameras.
    EXPECT_TRUE(Contains(result.output, " InterpolateBodies GUIEvents Behaviours ")) << result.output;
    EXPECT_TRUE(Contains(result.output, " RenderCameras GUIRepaint DelayedCallsEndOfFrame ")) << result.output;
}

TEST(PlayerProcess, BenchmarkPrintsMeanAndWorstFrameAndTheStartUpTime)
{
    // The times depend on the machine, so just the words around the figures are checked, along
    // with the frame count that was asked for.
    const RunResult result = RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--benchmark", "--frames", "50"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "benchmark: 50 frames, mean frame ")) << result.output;
    EXPECT_TRUE(Contains(result.output, " ms, worst frame ")) << result.output;
    EXPECT_TRUE(Contains(result.output, "benchmark: process start to first frame ")) << result.output;
    EXPECT_TRUE(Contains(result.output, "benchmark: mean draws ")) << result.output;
    EXPECT_TRUE(Contains(result.output, ", mean triangles ")) << result.output;
}

TEST(PlayerProcess, SurfaceOptionSizesTheHeadlessSurfaceAndRefusesABadSize)
{
    char pattern[] = "/tmp/orvik-surface-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string shotPath = std::string(pattern) + "/s.png";
    // The surface stays portrait: the game's portrait screen is 768 x 1024 either way.
    for (const char* size : {"768x1024", "1024x768"})
    {
        // Both sizes go through the same checks, so the landscape one has to end up with its sides
        // swapped: 1024x768 gives a picture of 768 by 1024.
        SCOPED_TRACE(size);
        const RunResult result = RunPlayer(
            {"--headless", "--data", ORVIK_DATA_DIR, "--frames", "2", "--surface", size, "--screenshot", shotPath});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        Screenshot shot;
        ASSERT_TRUE(ReadScreenshot(shotPath, shot)) << result.output;
        EXPECT_EQ(768, shot.width);
        EXPECT_EQ(1024, shot.height);
    }
    std::filesystem::remove_all(pattern);

    // A size that cannot be read ends with status 2, like the other bad arguments, and not with
    // the 1 of a failed start-up.
    const RunResult bad = RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--surface", "480by320"});
    EXPECT_EQ(2, bad.exitStatus) << bad.output;
    EXPECT_TRUE(Contains(bad.output, "option --surface needs WIDTHxHEIGHT in pixels")) << bad.output;
}

TEST(PlayerProcess, ContentThatWouldHangOrCrashIsRepairedAtLoadAndTenFramesRun)
{
    // A component listed by two game objects, a transform that is its own parent, two that are
    // each other's, and time settings out of range, built by the data build.
    const char* const level = R"({"objects": [
      {"class": "Scene", "name": "Scene", "fields": {}},
      {"class": "GameObject", "name": "Main", "fields": {
        "m_Name": "Main", "m_IsActive": 1, "m_Component": [{"first": 4, "second": "Main Transform"}]}},
      {"class": "Transform", "name": "Main Transform", "fields": {"m_GameObject": "Main"}},
      {"class": "GameObject", "name": "Thief", "fields": {
        "m_Name": "Thief", "m_IsActive": 1, "m_Component": [{"first": 4, "second": "Main Transform"}]}},
      {"class": "GameObject", "name": "Self", "fields": {
        "m_Name": "Self", "m_IsActive": 1, "m_Component": [{"first": 4, "second": "Self Transform"}]}},
      {"class": "Transform", "name": "Self Transform", "fields": {
        "m_GameObject": "Self", "m_Father": "Self Transform", "m_Children": ["Self Transform"]}},
      {"class": "GameObject", "name": "A", "fields": {
        "m_Name": "A", "m_IsActive": 1, "m_Component": [{"first": 4, "second": "A Transform"}]}},
      {"class": "Transform", "name": "A Transform", "fields": {
        "m_GameObject": "A", "m_Father": "B Transform", "m_Children": ["B Transform"]}},
      {"class": "GameObject", "name": "B", "fields": {
        "m_Name": "B", "m_IsActive": 1, "m_Component": [{"first": 4, "second": "B Transform"}]}},
      {"class": "Transform", "name": "B Transform", "fields": {
        "m_GameObject": "B", "m_Father": "A Transform", "m_Children": ["A Transform"]}}
    ]})";
    // The two scales are wrong in different ways. NaN makes every less-than and greater-than
    // comparison false, so a range check can miss it, while 1e30 is an ordinary number far above
    // the limit of 100. NaN stands in quotes because JSON has no such number. The zero step in
    // both could keep a loop that advances by it from ending.
    const char* const timeSettings[] = {R"("Fixed Timestep": 0, "m_TimeScale": "NaN")",
                                        R"("Fixed Timestep": 0, "m_TimeScale": 1e30)"};

    char pattern[] = "/tmp/orvik-player-repair-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "content" / "scenes");
    // Each of these streams closes at the end of its statement, so the files are complete before
    // the data build reads them.
    std::ofstream(folder / "content" / "build.json")
        << R"({"settings": ["settings.json"], "levels": [{"scene": ["scenes/Level0.json"], "sharedAssets": []}],
              "defaultResources": []})";
    std::ofstream(folder / "content" / "scenes" / "Level0.json") << level;
    for (const char* settings : timeSettings)
    {
        SCOPED_TRACE(settings);
        // Opening the stream empties the file, so the second round's settings replace the first's
        // while the level stays the same.
        std::ofstream(folder / "content" / "settings.json")
            << R"({"objects": [{"class": "TimeManager", "name": "TimeManager", "fields": {)" << settings << "}}]}";
        const std::filesystem::path data = folder / "Data";
        // The second build starts without the first one's output, so its run cannot pass on old
        // data.
        std::filesystem::remove_all(data);
        // The command goes through a shell, hence the quotes around the paths. Standard output is
        // dropped and error output stays visible in the test log.
        const std::string build = std::string(ORVIK_DATABUILD) + " build '" + (folder / "content").string() + "' '" +
                                  data.string() + "' >/dev/null";
        // system() returns the wait status, which is 0 when the build ran and exited with 0.
        ASSERT_EQ(0, std::system(build.c_str()));

        const RunResult result = RunPlayer({"--headless", "--data", data.string(), "--frames", "10", "--unpaced"});
        EXPECT_TRUE(result.exitedNormally) << result.output;
        EXPECT_EQ(0, result.exitStatus) << result.output;
        // The count shows that all ten frames ran in spite of the zero time step.
        EXPECT_TRUE(Contains(result.output, "frames: 10\n")) << result.output;
        EXPECT_TRUE(Contains(result.output, "Time.timeScale is out of range. Needs to be between 0.01 and 100.\n"))
            << result.output;
        // The transform's own m_GameObject names Main, but Thief lists it too, so one of the two
        // listings has to go.
        EXPECT_TRUE(Contains(result.output, "Failed to load component (Transform)! Removing it!\n")) << result.output;
        // One line for the transform that is its own parent, one for the pair.
        const std::string detached = "CheckConsistency: Transform is its own ancestor, detaching it from its parent\n";
        // Exactly two messages are wanted: the first two searches must succeed and the third must
        // not. Self gives one. A and B give one together, because detaching either of them already
        // breaks their loop.
        const size_t first = result.output.find(detached);
        ASSERT_NE(std::string::npos, first) << result.output;
        const size_t second = result.output.find(detached, first + 1);
        EXPECT_NE(std::string::npos, second) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find(detached, second + 1)) << result.output;
    }
    std::filesystem::remove_all(folder);
}

// The lines a run printed that start with one of the prefixes, in order.
static std::vector<std::string> LinesStartingWithAny(const std::string& output,
                                                     const std::vector<std::string>& prefixes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size())
    {
        // Output that ends without a newline still has its last line looked at.
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        for (const std::string& prefix : prefixes)
        {
            // A line shorter than the prefix is compared as it is and does not match, so no length
            // check is needed first.
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                // Cuts the line at its first colon and keeps it whole when there is none. "frame
                // 1: TimeUpdate WebStreams" becomes "frame 1", so the expected lists need not
                // repeat the phases.
                lines.push_back(line.substr(0, line.find(':') == std::string::npos ? line.size() : line.find(':')));
                // A line is listed once even when several prefixes fit it.
                break;
            }
        }
        // Steps over the newline. After a last line without one, start lies beyond the size and
        // the loop ends.
        start = end + 1;
    }
    return lines;
}

TEST(PlayerProcess, ScriptBehavioursRunTheirLifeCycleInOrderAndAThrowingUpdateKeepsRunning)
{
    // The trace supplies the "frame" lines that mark where each frame's calls end, and the fixed
    // frame time equals one expected fixed step in frames 2 and 3.
    const RunResult result = RunPlayer({"--headless", "--data", ORVIK_SCRIPTS_DATA_DIR, "--frames", "3", "--unpaced",
                                        "--fixed-frame-time", "0.02", "--trace"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    // The level's behaviours name script assets that start-up loaded already: none is read twice.
    EXPECT_FALSE(Contains(result.output, "already in use")) << result.output;
    // The first fixed step after the time reset keeps the fixed time: two steps in frame 1.
    const std::vector<std::string> expected = {
        "Logger.Awake",
        "Logger.OnEnable",
        "QuietLogger.Awake",
        "Logger.Start",
        "QuietLogger.Start",
        "Logger.FixedUpdate",
        "Logger.FixedUpdate",
        "Logger.Update",
        "ThrowingUpdate.Update",
        "Logger.LateUpdate",
        "frame 1",
        "Logger.FixedUpdate",
        "Logger.Update",
        "ThrowingUpdate.Update",
        "Logger.LateUpdate",
        "frame 2",
        "Logger.FixedUpdate",
        "Logger.Update",
        "ThrowingUpdate.Update",
        "Logger.LateUpdate",
        "frame 3",
    };
    // The whole sequence is compared, so an extra or repeated call fails as well as a missing one.
    // Logger.LateUpdate after ThrowingUpdate.Update in each frame shows that the throw does not
    // stop the other scripts.
    EXPECT_EQ(LinesStartingWithAny(result.output, {"Logger.", "QuietLogger.", "ThrowingUpdate.", "frame "}), expected)
        << result.output;
    // Each throw is logged with the script's file and line.
    const std::string located =
        "(Filename: " + std::string(ORVIK_SCRIPTS_CONTENT_DIR) + "/scripts/ThrowingUpdate.cs Line: 10)";
    // Counts by searching again one character after each find.
    size_t count = 0;
    for (size_t at = result.output.find(located); at != std::string::npos; at = result.output.find(located, at + 1))
        ++count;
    // Three frames with one throw each. A smaller count would mean that the script was switched
    // off after its first exception.
    EXPECT_EQ(3u, count) << result.output;
}

TEST(PlayerProcess, CoroutinesResumeInTheFramesAndPassesOfWhatTheyYielded)
{
    // With eight frames of 0.02 s the frame in which a timed wait ends is the same on every
    // machine.
    const RunResult result = RunPlayer({"--headless", "--data", ORVIK_COROUTINES_DATA_DIR, "--frames", "8",
                                        "--unpaced", "--fixed-frame-time", "0.02"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    // The number in front is the frame. "2 null" comes between "2 U" and "2 L", "6 fixed" before
    // "6 U", and "6 end" after "6 L", so each kind of wait resumes in its own place within the
    // frame. "7 after inner" directly follows "7 inner resumed": the outer coroutine goes on in
    // the same frame in which the inner one finishes.
    const std::vector<std::string> expected = {
        "1 start", "1 F",     "1 F",     "1 U",           "1 L",           "2 F",           "2 U",
        "2 null",  "2 L",     "3 F",     "3 U",           "3 L",           "4 F",           "4 U",
        "4 L",     "5 F",     "5 U",     "5 seconds",     "5 L",           "6 F",           "6 fixed",
        "6 U",     "6 L",     "6 end",   "6 inner",       "7 F",           "7 U",           "7 inner resumed",
        "7 after inner",      "7 L",     "8 F",           "8 U",           "8 L",           "8 quit",
    };
    // OnApplicationQuit arrives once, at quit, after the last frame.
    EXPECT_EQ(LinesStartingWithAny(result.output, {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 "}), expected)
        << result.output;
}

namespace
{
// Width, height and colour type of a PNG file's header; false when it is not one.
bool ReadPngHeader(const std::filesystem::path& path, uint32_t& width, uint32_t& height, int& colorType)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG starts with the 8-byte signature and the IHDR chunk of 25 bytes: length 4, type 4,
    // data 13 and checksum 4. Testing for 33 bytes first keeps the reads below in range and also
    // turns away a missing file, which reads as empty. On false the three results keep the
    // caller's values.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 || std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return false;
    // The chunk's data begins at 16 with the width and then the height, both big-endian. Byte 24
    // is the bit depth and byte 25 the colour type.
    width = ReadBigEndian32(&bytes[16]);
    height = ReadBigEndian32(&bytes[20]);
    colorType = bytes[25];
    return true;
}

// The process id keeps test programs that run at the same time from using one another's files.
// With id 1234 and a temporary folder /tmp, "input.txt" becomes /tmp/orvik-player-1234-input.txt.
std::string ScratchPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvik-player-" + std::to_string(getpid()) + "-" + name)).string();
}
} // namespace

TEST(PlayerProcess, HeadlessRunsWriteTheLastFrameAsAPortraitRGBPngOnEitherGLVersion)
{
    for (const char* api : {"es2", "es1"})
    {
        // The name holds the API, so the es1 check cannot read a picture left by the es2 run.
        const std::string path = ScratchPath(std::string("shot-") + api + ".png");
        const RunResult result = RunPlayer(
            {"--headless", "--data", ORVIK_DATA_DIR, "--frames", "3", "--unpaced", "--gl", api, "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << api << "\n" << result.output;
        EXPECT_FALSE(Contains(result.output, "OpenGLES error")) << api << "\n" << result.output;
        uint32_t width = 0, height = 0;
        int colorType = -1;
        ASSERT_TRUE(ReadPngHeader(path, width, height, colorType)) << api;
        // No --surface is given, so 320 by 480 is the size the player takes by default.
        EXPECT_EQ(320u, width);
        EXPECT_EQ(480u, height);
        EXPECT_EQ(2, colorType); // RGB
        std::filesystem::remove(path);
    }
}

// The start orientation comes from the player settings; a landscape screen writes a landscape
// screenshot (its pixels' upright turn is checked on the surface itself).
TEST(PlayerProcess, ALandscapeStartOrientationWritesALandscapeScreenshot)
{
    char pattern[] = "/tmp/orvik-player-landscape-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::filesystem::path folder = pattern;
    const std::filesystem::path content = folder / "content";
    // Default orientations 3 and 2 start in screen orientations 3 and 4.
    for (int defaultOrientation : {3, 2})
    {
        SCOPED_TRACE(defaultOrientation);
        const std::filesystem::path data = folder / "Data";
        // Each round builds the Data folder again, since the orientation is part of the built
        // settings and not an option of the player.
        ASSERT_TRUE(BuildContentWithStartOrientation(ORVIK_PLACEHOLDER_CONTENT_DIR, content.string(),
                                                     data.string(), defaultOrientation));

        const std::string path = (folder / "shot.png").string();
        const RunResult result =
            RunPlayer({"--headless", "--data", data.string(), "--frames", "3", "--unpaced", "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        uint32_t width = 0, height = 0;
        int colorType = -1;
        ASSERT_TRUE(ReadPngHeader(path, width, height, colorType)) << result.output;
        // The default portrait sides, 320 and 480, swapped.
        EXPECT_EQ(480u, width);
        EXPECT_EQ(320u, height);
        EXPECT_EQ(2, colorType); // RGB
        // The next round uses the same path. With the picture gone, a run that writes none cannot
        // pass on the earlier one.
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(folder);
}

namespace
{
// A private scratch folder for screenshot targets, removed with what is left in it.
class ScreenshotFolder
{
public:
    // A constructor cannot use gtest's ASSERT macros, so a failed mkdtemp leaves the path empty
    // and the test itself checks Path() before it goes on.
    ScreenshotFolder()
    {
        char pattern[] = "/tmp/orvik-player-shots-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_Path = pattern;
    }
    ~ScreenshotFolder()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    const std::string& Path() const { return m_Path; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // The iterator leaves out just "." and "..", so a temporary file would show up here under
        // whatever name it was given.
        for (const auto& entry : std::filesystem::directory_iterator(m_Path))
            names.push_back(entry.path().filename().string());
        // The iterator's order is unspecified, and the tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // Set once by the constructor; empty means that no folder was made and there is none to
    // remove.
    std::string m_Path;
};

// Returns the result without checking it, because tests use it both for pictures that must succeed
// and for ones that must fail.
RunResult RunScreenshot(const std::string& path)
{
    return RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "1", "--unpaced", "--screenshot", path});
}

// A screenshot that cannot be written: status 1 and the one error, the target as it was.
void ExpectScreenshotFailure(const RunResult& result)
{
    // The player has to end by itself with an error status. Counting the message, rather than
    // looking for it, also catches a failure that is reported twice.
    EXPECT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(1, result.exitStatus) << result.output;
    EXPECT_EQ(1u, CountOccurrences(result.output, "Failed to store screen shot")) << result.output;
}
} // namespace

TEST(PlayerProcess, AScreenshotOntoADeviceNodeKeepsTheNodeAndFails)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    ScreenshotFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // A node of the full device: every write to it fails.
    const std::string node = folder.Path() + "/full";
    ASSERT_EQ(0, mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7))) << std::strerror(errno);
    ExpectScreenshotFailure(RunScreenshot(node));
    struct stat info;
    // lstat does not follow links, so it looks at what stands at the path itself. A node replaced
    // by a picture file or by a link would fail the next check.
    ASSERT_EQ(0, lstat(node.c_str(), &info));
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    // The node is the sole entry, so no temporary file was left next to it.
    EXPECT_EQ(std::vector<std::string>{"full"}, folder.Names());
}

TEST(PlayerProcess, AScreenshotThatCannotBeWrittenFailsAndLeavesNothingBehind)
{
    ScreenshotFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Serves as a target that cannot be overwritten, and as the one entry the folder must still
    // hold after each failure.
    std::filesystem::create_directory(folder.Path() + "/taken");
    // The three paths fail for different reasons: no parent folder, a folder in the file's place,
    // and a name of 304 bytes where Linux file systems commonly allow 255.
    const struct
    {
        const char* m_What;
        std::string m_Path;
    } kCases[] = {
        {"a missing folder", folder.Path() + "/missing/shot.png"},
        {"a folder", folder.Path() + "/taken"},
        {"an over-long name", folder.Path() + "/" + std::string(300, 'n') + ".png"},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.m_What);
        ExpectScreenshotFailure(RunScreenshot(test.m_Path));
        // The list also shows that the player did not create the missing folder for its picture.
        EXPECT_EQ(std::vector<std::string>{"taken"}, folder.Names());
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path() + "/taken"));
    }

    // A writable path gets the picture, over what was there, and no temporary file stays.
    const std::string path = folder.Path() + "/shot.png";
    // The old content is no PNG, so the header check below passes only when the file really was
    // replaced.
    std::ofstream(path) << "old";
    const RunResult result = RunScreenshot(path);
    EXPECT_EQ(0, result.exitStatus) << result.output;
    uint32_t width = 0, height = 0;
    int colorType = -1;
    EXPECT_TRUE(ReadPngHeader(path, width, height, colorType)) << result.output;
    EXPECT_EQ((std::vector<std::string>{"shot.png", "taken"}), folder.Names());
}

TEST(PlayerProcess, ABadInputLineNamesTheFileAndLineAndExits2)
{
    const struct
    {
        const char* m_Text;
        const char* m_Reason;
    } kCases[] = {
        {"1 touch 0:began:10,30\n2 wiggle 3\n", ":2: unknown event 'wiggle'"},
        {"# comment\n3 accel 0 0 -1\n2 accel 0 0 -1\n", ":3: frame 2 comes before frame 3"},
        {"1 touch 0:moved:10,30\n", ":1: touch 0 moved before began"},
        {"1 key nosuchkey down\n", ":1: unknown key 'nosuchkey'"},
        {"1 touch 0:began:10\n", ":1: bad touch '0:began:10'"},
    };
    const std::string path = ScratchPath("input.txt");
    for (const auto& c : kCases)
    {
        // Each case overwrites the one before, so the player sees just this case's lines.
        std::ofstream(path) << c.m_Text;
        const RunResult result = RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "3", "--input", path});
        EXPECT_EQ(2, result.exitStatus) << c.m_Text;
        EXPECT_TRUE(Contains(result.output, path + c.m_Reason)) << result.output;
    }
    std::filesystem::remove(path);
}

TEST(PlayerProcess, ScriptedTouchesAndSamplesRunThroughTheFrames)
{
    const std::string path = ScratchPath("touches.txt");
    // The frames are in rising order, as the player demands, and the last is 6 of the 8 that run,
    // so each event's frame is reached. The checks below look for the lines on losing and gaining
    // focus; for the other events, the run has to end with status 0.
    std::ofstream(path) << "1 touch 0:began:10,30 1:began:50,60\n"
                           "2 touch 0:moved:12,30 t=0.04\n"
                           "2 accel 0.1 0.2 -0.9\n"
                           "3 lose 1\n"
                           "3 touch 0:ended:12,30\n"
                           "4 key space down\n"
                           "4 text hello world\n"
                           "5 focus lost\n"
                           "6 focus gained\n"
                           "6 keyboard done\n";
    const RunResult result =
        RunPlayer({"--headless", "--data", ORVIK_DATA_DIR, "--frames", "8", "--unpaced", "--input", path});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "-> applicationDidResignActive()\n")) << result.output;
    EXPECT_TRUE(Contains(result.output, "-> applicationDidBecomeActive()\n")) << result.output;
    std::filesystem::remove(path);
}

TEST(PlayerProcess, AWindowWithoutADisplayFailsWithTheGraphicsDeviceLine)
{
    const char* display = std::getenv("DISPLAY");
    // A copy, because the pointer from getenv need not stay valid once the environment is changed.
    const std::string saved = display ? display : "";
    // The player inherits this process's environment, so the variable is taken away here and put
    // back before the checks, where a failure cannot skip it.
    unsetenv("DISPLAY");
    const RunResult result = RunPlayer({"--window", "--data", ORVIK_DATA_DIR, "--frames", "3"});
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(1, result.exitStatus) << result.output;
    EXPECT_TRUE(Contains(result.output, "   gfx device intialization failed\n")) << result.output;
    // Once: without a window no other graphics API is tried.
    const std::string reason = "Window: no display to open a window on";
    // The first find must succeed and a second one, from the next character on, must not.
    const size_t at = result.output.find(reason);
    EXPECT_NE(std::string::npos, at) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find(reason, at + 1)) << result.output;
}

TEST(PlayerProcess, AWindowRunUnderAVirtualDisplayRendersThirtyFramesAndAScreenshot)
{
    const char* xvfbRun = "/usr/bin/xvfb-run";
    if (access(xvfbRun, X_OK) != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string path = ScratchPath("window.png");
    // xvfb-run starts the virtual display and then the player, so the player is an argument here
    // and RunPlayer does not fit. With -a it picks a free display number, which lets several such
    // runs go on at once.
    const RunResult result = RunProgram(xvfbRun, {"-a", ORVIK_PLAYER, "--window", "--data", ORVIK_DATA_DIR,
                                                  "--frames", "30", "--unpaced", "--screenshot", path});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_FALSE(Contains(result.output, "OpenGLES error")) << result.output;
    uint32_t width = 0, height = 0;
    int colorType = -1;
    ASSERT_TRUE(ReadPngHeader(path, width, height, colorType)) << result.output;
    // The window has the same default size as the headless surface.
    EXPECT_EQ(320u, width);
    EXPECT_EQ(480u, height);
    std::filesystem::remove(path);
}

TEST(PlayerProcess, ApplicationServicesKeepPreferencesAcrossRunsFindResourcesAndQuitWhenNotCancelled)
{
    // Both runs share one user data folder of their own.
    char pattern[] = "/tmp/orvik-application-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string dataHome = pattern;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The text is copied before setenv changes the variable. The pointer is used afterwards just
    // to tell whether there was a value.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const std::vector<std::string> arguments = {"--headless", "--data", ORVIK_APPLICATION_DATA_DIR, "--frames", "10",
                                                "--unpaced"};
    // The order matters: the first run finds an empty folder and stores the preferences, and the
    // second must find them there.
    const RunResult first = RunPlayer(arguments);
    const RunResult second = RunPlayer(arguments);
    // A variable that was not set is removed again rather than left empty, so later tests find the
    // environment as it was.
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // Both outputs are already held in the results, so the folder can go before the checks.
    std::filesystem::remove_all(dataHome);

    EXPECT_TRUE(Contains(first.output, "first run stored\n")) << first.output;
    // The three values must come back as they were stored: a whole number, a fraction and a text.
    EXPECT_TRUE(Contains(second.output, "second run: 7 2.5 hello\n")) << second.output;
    for (const RunResult* run : {&first, &second})
    {
        const std::string& output = run->output;
        EXPECT_EQ(0, run->exitStatus) << output;
        EXPECT_TRUE(Contains(output, "[50%]\n")) << output;
        EXPECT_TRUE(Contains(output, "load: thing\n")) << output;
        EXPECT_TRUE(Contains(output, "load all: GameObject Prefab, Transform Prefab, TextAsset thing, TextAsset zero\n"))
            << output;
        EXPECT_TRUE(Contains(output, "as transform: Prefab\n")) << output;
        EXPECT_TRUE(Contains(output, "zero: text 2 bytes 5\n")) << output;
        EXPECT_TRUE(Contains(output, "unknown level: null\n")) << output;
        EXPECT_TRUE(Contains(output, "Level 'no such level' (-1) couldn't be loaded because it has not been added to "
                                     "the build settings."))
            << output;
        // The first request to quit is refused by the content, and "frame 3 ran" shows that the
        // run went on after it.
        EXPECT_TRUE(Contains(output, "quit cancelled\n")) << output;
        EXPECT_TRUE(Contains(output, "frame 3 ran\n")) << output;
        EXPECT_TRUE(Contains(output, "quitting\n")) << output;
        // Ten frames were asked for, so the missing frame 5 shows that the later request, which
        // was not cancelled, ended the run before its frame count did.
        EXPECT_FALSE(Contains(output, "frame 5 ran")) << output;
    }
}
