// Bad content: each fault gives one message naming the content file and the object or field,
// and the Data folder of the last good build stays as it was, also through the command line.
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sys/wait.h>

namespace
{
// Writes a content folder that builds without error. Every test in this file starts from it, and
// the failing cases then replace or add files, so a refusal can be laid to that change. The
// settings and the scene of level 0 both go into mainData and A0.json into sharedassets0.assets;
// several expected messages depend on that split.
void WriteGoodContent(const ScratchFolder& folder)
{
    folder.Write("content/build.json",
                 R"({"settings": ["settings.json"],
                     "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": ["assets/A0.json"]}]})");
    // The case with a TimeManager in the scene collides with this one; without it that scene would
    // hold the sole TimeManager and nothing would clash.
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager"}]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"}]})");
    // "P" names "G" before the entry that defines it, so a good build depends on references
    // reaching entries further down the list.
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "PreloadData", "name": "P", "fields": {"m_Name": "p", "m_Assets": ["G"]}},
        {"class": "GameObject", "name": "G"}]})");
}

struct BadInputCase
{
    const char* m_File; // content file replaced by m_Text
    const char* m_Text;
    // Compared as a prefix, so a row may stop where a library's own wording begins, as after
    // "[json.exception.parse_error.101]". "<content>" inside it becomes the content folder's path.
    const char* m_Message;              // after "<content folder>/"
    // The null default lets one-file rows leave both members out. The test looks at this pointer
    // alone before writing, so a row that sets it must give m_SecondText too.
    const char* m_SecondFile = nullptr; // a second content file replaced, when the fault needs two
    const char* m_SecondText = nullptr;
};

// Rows are independent, as each runs on a fresh copy of the good content. Indexes in the messages
// count from 0: with m_Assets ["G", "Nobody"], "G" resolves as element 0, so the fault is reported
// at m_Assets[1]. For a name used twice the later entry is blamed and the earlier one given as the
// cause, as with "menu" at levels[1] against "Menu" at levels[0].
const BadInputCase kBadInputCases[] = {
    {"scenes/L0.json", R"({"objects": [{"class": "Spaceship", "name": "A"}]})",
     "scenes/L0.json: objects[0] \"A\" (Spaceship): unknown class \"Spaceship\""},
    {"scenes/L0.json", R"({"objects": [{"class": "Behaviour"}]})",
     "scenes/L0.json: objects[0] (Behaviour): the class Behaviour is abstract"},
    {"assets/A0.json", R"({"objects": [{"class": "PreloadData", "fields": {"m_Nope": 1}}]})",
     "assets/A0.json: objects[0] (PreloadData): unknown field \"m_Nope\" in PreloadData"},
    {"assets/A0.json", R"({"objects": [{"class": "PreloadData", "fields": {"m_Name": 5}}]})",
     "assets/A0.json: objects[0] (PreloadData): m_Name: expected a string (string), got 5"},
    {"assets/A0.json", R"({"objects": [{"class": "PreloadData", "fields": {"m_Assets": ["G", "Nobody"]}},
                                       {"class": "GameObject", "name": "G"}]})",
     "assets/A0.json: objects[0] (PreloadData): m_Assets[1]: no object named \"Nobody\" in "
     "<content>/assets/A0.json"},
    {"assets/A0.json", R"({"objects": [{"class": "PreloadData", "fields": {"m_Assets": [{"file": "level7",
                                                                                         "pathID": 1}]}}]})",
     "assets/A0.json: objects[0] (PreloadData): m_Assets[0]: no Data file \"level7\" in the build"},
    {"scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A",
                                        "fields": {"m_Component": [{"first": 4, "second": "A"}]}}]})",
     "scenes/L0.json: objects[0] \"A\" (GameObject): m_Component[0].second: \"A\" is a GameObject, not a Component"},
    {"scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"}, {"class": "GameObject", "name": "A"}]})",
     "scenes/L0.json: objects[1] \"A\" (GameObject): the name \"A\" is already used by objects[0]"},
    {"scenes/L0.json", R"({"objects": [{"class": "TimeManager"}]})",
     "scenes/L0.json: objects[0] (TimeManager): a second TimeManager in \"mainData\"; the first is "
     "<content>/settings.json: objects[0] (TimeManager)"},
    {"assets/A0.json", R"({"objects": [{"class": "TagManager"}]})",
     "assets/A0.json: objects[0] (TagManager): global managers belong in \"mainData\" (the settings or level 0)"},
    {"scenes/L0.json", R"({"objects": [{"class": "GameObject", "colour": 1}]})",
     "scenes/L0.json: objects[0]: unknown key \"colour\""},
    {"scenes/L0.json", R"({"objects": [)", "scenes/L0.json: not valid JSON: [json.exception.parse_error.101]"},
    {"assets/A0.json", R"({"objects": [{"class": "AudioClip", "name": "Junk", "file": "assets/A0.json"}]})",
     "assets/A0.json: objects[0] \"Junk\" (AudioClip): \"assets/A0.json\" is no sound the audio kit can decode: "},
    {"assets/A0.json", R"({"objects": [{"class": "AudioClip", "generator": "Tone", "arguments": {"format": "flac"}}]})",
     "assets/A0.json: objects[0] (AudioClip): generator \"Tone\": expected the arguments {\"wave\": "},
    // Expansions: an unknown kind, and a name an expansion's object shares with an entry before it.
    {"assets/A0.json", R"({"objects": [{"expand": "Spaceship", "name": "S"}]})",
     "assets/A0.json: objects[0] \"S\": unknown expansion \"Spaceship\""},
    {"assets/A0.json", R"({"objects": [{"class": "GameObject", "name": "Runner/Hips"},
                                       {"expand": "Athlete", "name": "Runner", "arguments": {"relay": ""}}]})",
     "assets/A0.json: objects[1] (expand \"Athlete\" \"Runner\") \"Runner/Hips\" (GameObject): the name "
     "\"Runner/Hips\" is already used by objects[0]"},
    {"assets/A0.json", R"({"objects": [{"expand": "Athlete", "name": "Runner", "arguments": {"relay": ""}},
                                       {"expand": "Athlete", "name": "Runner", "arguments": {"relay": ""}}]})",
     "assets/A0.json: objects[1] (expand \"Athlete\" \"Runner\") \"Runner\" (GameObject): the name \"Runner\" is "
     "already used by objects[0] (expand \"Athlete\" \"Runner\")"},
    {"assets/A0.json", R"({"objects": [{"expand": "Athlete", "name": "Runner", "arguments": {"build": 3}}]})",
     "assets/A0.json: objects[0] \"Runner\": expansion \"Athlete\": \"build\" must lie from 0.8 to 1.2"},
    {"assets/A0.json", R"({"objects": [{"expand": "Athlete"}]})",
     "assets/A0.json: objects[0]: an expansion needs a non-empty \"name\""},
    // Attached components: one game object of their own Data file each, given one way only.
    {"scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A",
                                        "fields": {"m_Component": [{"first": 54, "second": "R"}]}},
                                       {"class": "Rigidbody", "name": "R", "attachTo": "A"}]})",
     "scenes/L0.json: objects[1] \"R\" (Rigidbody): attached to <content>/scenes/L0.json: objects[0] \"A\" "
     "(GameObject) and listed in the m_Component of <content>/scenes/L0.json: objects[0] \"A\" (GameObject); give "
     "it one way only"},
    {"scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"},
                                       {"class": "Rigidbody", "attachTo": "A", "attachTo": "A"}]})",
     "scenes/L0.json: objects[1]: the key \"attachTo\" appears twice"},
    {"assets/A0.json", R"({"objects": [{"class": "Rigidbody", "attachTo": {"file": "scenes/L0.json", "name": "A"}}]})",
     "assets/A0.json: objects[0] (Rigidbody): \"attachTo\": <content>/scenes/L0.json: objects[0] \"A\" (GameObject) "
     "is in \"mainData\", the component in \"sharedassets0.assets\"; a component joins a game object of its own "
     "Data file"},
    {"scenes/L0.json", R"({"objects": [{"class": "Transform", "name": "T"}, {"class": "Rigidbody", "attachTo": "T"}]})",
     "scenes/L0.json: objects[1] (Rigidbody): \"attachTo\": <content>/scenes/L0.json: objects[0] \"T\" (Transform) "
     "is no GameObject"},
    {"scenes/L0.json",
     R"({"objects": [{"class": "GameObject", "name": "A"}, {"class": "Rigidbody", "attachTo": "B"}]})",
     "scenes/L0.json: objects[1] (Rigidbody): \"attachTo\": no object named \"B\" in <content>/scenes/L0.json"},
    {"scenes/L0.json",
     R"({"objects": [{"class": "GameObject", "name": "A"}, {"class": "Transform", "attachTo": "A"}]})",
     "scenes/L0.json: objects[1] (Transform): \"attachTo\" is only for components other than Transform"},
    {"scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"},
                                       {"class": "Rigidbody", "attachTo": "A", "fields": {"m_GameObject": "A"}}]})",
     "scenes/L0.json: objects[1] (Rigidbody): \"attachTo\" gives the game object; leave m_GameObject out of "
     "\"fields\""},
    // Level names: unique ignoring case, bare, all or none, and not also listed by the settings.
    {"build.json", R"({"levels": [{"name": "Menu", "scene": ["scenes/L0.json"]}, {"name": "menu"}]})",
     "build.json: levels[1]: the level name \"menu\" is already used by levels[0] (\"Menu\"); level names differ "
     "in more than case"},
    {"build.json", R"({"levels": [{"name": "Levels/Menu", "scene": ["scenes/L0.json"]}]})",
     "build.json: levels[0]: the level name \"Levels/Menu\" holds a \"/\" or \".\""},
    {"build.json", R"({"levels": [{"name": "Menu", "scene": ["scenes/L0.json"]}, {"name": "Race.lvl"}]})",
     "build.json: levels[1]: the level name \"Race.lvl\" holds a \"/\" or \".\""},
    {"build.json", R"({"levels": [{"name": "", "scene": ["scenes/L0.json"]}]})",
     "build.json: levels[0]: \"name\" must be a non-empty string"},
    {"build.json", R"({"levels": [{"name": 3, "scene": ["scenes/L0.json"]}]})",
     "build.json: levels[0]: \"name\" must be a non-empty string"},
    {"build.json", R"({"levels": [{"name": "Menu", "scene": ["scenes/L0.json"]}, {"scene": []}]})",
     "build.json: levels[1]: no \"name\", though levels[0] has one; name every level or none"},
    {"build.json", R"({"levels": [{"scene": ["scenes/L0.json"]}, {"name": "Menu"}]})",
     "build.json: levels[1]: levels[0] has no \"name\"; name every level or none"},
    {"settings.json", R"({"objects": [{"class": "TimeManager"},
                                      {"class": "BuildSettings", "fields": {"levels": ["Menu"]}}]})",
     "settings.json: objects[1] (BuildSettings): lists \"levels\" while build.json names its levels; keep one of "
     "the two",
     "build.json", R"({"settings": ["settings.json"], "levels": [{"name": "Menu", "scene": ["scenes/L0.json"]}]})"},
    {"assets/A0.json", R"({"objects": [{"expand": "AnimationSource", "name": "S", "arguments": {"clips": [
                                          {"name": "Run", "motion": "Run", "carry": "pole", "pole": [45]}]}}]})",
     "assets/A0.json: objects[0] (expand \"AnimationSource\" \"S\") \"S/Run\" (AnimationClip): generator \"Motion\": "
     "\"pole\" must be [start, end] degrees"},
    {"assets/A0.json", R"({"objects": [{"expand": "AnimationSource", "name": "S", "arguments": {"clips": [
                                          {"name": "Spin", "motion": "Pose", "poses": [[0, "stand", "left"]]}]}}]})",
     "assets/A0.json: objects[0] (expand \"AnimationSource\" \"S\") \"S/Spin\" (AnimationClip): generator \"Motion\": "
     "\"poses\" must list [t, \"pose\"] or [t, \"pose\", turn] entries"},
    {"assets/A0.json", R"({"objects": [{"expand": "AnimationSource", "name": "S", "arguments": {"pole": 5, "clips": []}}]})",
     "assets/A0.json: objects[0] \"S\": expansion \"AnimationSource\": expected the arguments {\"clips\": "
     "[{\"name\", motion arguments...}, ...], \"pole\"?: \"name\"}"},
    // An included manifest: a path, with levels of its own, including nothing itself.
    {"build.json", R"({"levels": [{"scene": ["scenes/L0.json"]}], "include": 3})",
     "build.json: include: expected the path of a manifest"},
    {"build.json", R"({"levels": [{"scene": ["scenes/L0.json"]}], "include": "game.json"})",
     "game.json: \"levels\" lists no level", "game.json", R"({"levels": []})"},
    {"build.json", R"({"levels": [{"scene": ["scenes/L0.json"]}], "include": "game.json"})",
     "game.json: includes another manifest; only one may be included", "game.json",
     R"({"levels": [{"scene": ["scenes/L0.json"]}], "include": "build.json"})"},
    {"build.json", R"({"levels": [{"scene": ["scenes/L0.json"]}], "include": {"manifest": "game.json", "rest": 0}})",
     "build.json: include: unknown key \"rest\""},
    {"build.json", R"({"levels": [{"scene": ["scenes/L0.json"]}], "include": {"manifest": "game.json", "others": 0}})",
     "build.json: include.others: expected true or false"},
    // A level meant to take an included one's place, its name mistyped.
    {"build.json", R"({"levels": [{"name": "Tset"}], "include": "game.json"})",
     "build.json: include: levels[0] lists no scene and names no level of <content>/game.json", "game.json",
     R"({"levels": [{"name": "Test", "scene": ["scenes/L0.json"]}]})"},
};

// Returns the text with every occurrence of from replaced; the tests use it to turn placeholders
// into the scratch folder's real path. from must not be empty: find would then match at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains from is not
    // replaced again. With "x<c>y<c>", from "<c>" and to "/d/c", the first hit is at 1, the next
    // search starts at 1 + 4 = 5 and hits at 6, giving "x/d/cy/d/c".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

// Runs the table through DataBuild directly, without the tool: a good build is written first, then
// the fault goes into the same content folder and a second build must fail with the expected text.
// Write is not called for the bad content, so the last comparison shows that a failing Build by
// itself leaves the output folder alone.
TEST(DataBuildBadInput, EachFaultNamesTheFileAndFieldAndKeepsTheOldData)
{
    for (const BadInputCase& test : kBadInputCases)
    {
        SCOPED_TRACE(test.m_Message);
        ScratchFolder folder;
        WriteGoodContent(folder);
        std::string error;
        DataBuild good;
        // Write runs only if Build succeeded. A failure here ends the whole test, since without an
        // old Data folder the later comparison would mean nothing.
        ASSERT_TRUE(good.Build(folder.Path("content"), error) && good.Write(folder.Path("Data"), error)) << error;
        const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));

        folder.Write(std::string("content/") + test.m_File, test.m_Text);
        // The second file may be new, as game.json is in the include rows, or replace a good one,
        // as build.json does in the BuildSettings row, where level names and a "levels" list clash
        // only because both files change.
        if (test.m_SecondFile != nullptr)
            folder.Write(std::string("content/") + test.m_SecondFile, test.m_SecondText);
        DataBuild bad;
        EXPECT_FALSE(bad.Build(folder.Path("content"), error));
        const std::string expected =
            folder.Path("content/") + ReplaceAll(test.m_Message, "<content>", folder.Path("content"));
        // Cuts the error to the expected length, so the path must come at its very start and any
        // further text is ignored. A shorter error is taken whole and compares unequal.
        EXPECT_EQ(expected, error.substr(0, expected.size())) << error;
        EXPECT_EQ(before, Snapshot(folder.Path("Data")));
    }
}

// The command line: a failed build exits with 1 and one line on stderr, and leaves the old
// folder and no temporary one.
TEST(DataBuildBadInput, TheToolExitsNonZeroAndLeavesTheDataFolder)
{
    ScratchFolder folder;
    WriteGoodContent(folder);
    const std::string tool = ORVIK_DATABUILD_TOOL;
    // The command has no redirection of its own because it runs twice, first with stdout caught in
    // a file, then with stderr. The quotes let the scratch path contain spaces, though not a
    // single quote.
    const std::string build = tool + " build '" + folder.Path("content") + "' '" + folder.Path("Data") + "'";
    ASSERT_EQ(0, std::system((build + " > '" + folder.Path("out.txt") + "'").c_str()));
    // The file is read twice, once for the pointer and once for the length. Both temporaries live
    // until the string is constructed, so the pointer is still valid while its bytes are copied.
    const std::string printed(reinterpret_cast<const char*>(ReadFileBytes(folder.Path("out.txt")).data()),
                              ReadFileBytes(folder.Path("out.txt")).size());
    EXPECT_NE(std::string::npos, printed.find("orvik-databuild: wrote 3 files")) << printed;
    EXPECT_NE(std::string::npos, printed.find(" ms\n")) << printed;
    const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));

    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "Spaceship"}]})");
    const int status = std::system((build + " 2> '" + folder.Path("err.txt") + "'").c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so this must hold before the code is
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    const std::vector<uint8_t> err = ReadFileBytes(folder.Path("err.txt"));
    // The whole of stderr is compared, newline included, so a second line would fail the test as
    // well.
    EXPECT_EQ("orvik-databuild: error: " + folder.Path("content/scenes/L0.json") +
                  ": objects[0] (Spaceship): unknown class \"Spaceship\"\n",
              std::string(err.begin(), err.end()));
    EXPECT_EQ(before, Snapshot(folder.Path("Data")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Data.tmp")));
}

// Managed files are copied into Data/Managed; one that cannot be read fails the write and leaves
// the previous folder as it was.
TEST(DataBuildBadInput, ManagedFilesAreCopiedAndAMissingOneFailsTheWrite)
{
    ScratchFolder folder;
    WriteGoodContent(folder);
    // These lie beside the content folder, not in it, as they reach the build through
    // SetManagedFiles and not through the manifest. Any bytes will do, because copying is all that
    // is checked.
    folder.Write("managed/Engine.dll", "assembly bytes");
    folder.Write("managed/Engine.dll.mdb", "symbol bytes");
    std::string error;
    DataBuild good;
    good.SetManagedFiles({folder.Path("managed/Engine.dll"), folder.Path("managed/Engine.dll.mdb")});
    ASSERT_TRUE(good.Build(folder.Path("content"), error) && good.Write(folder.Path("Data"), error)) << error;
    EXPECT_EQ(std::vector<uint8_t>({'s', 'y', 'm', 'b', 'o', 'l', ' ', 'b', 'y', 't', 'e', 's'}),
              ReadFileBytes(folder.Path("Data/Managed/Engine.dll.mdb")));
    EXPECT_EQ(14u, ReadFileBytes(folder.Path("Data/Managed/Engine.dll")).size());
    const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));

    DataBuild bad;
    bad.SetManagedFiles({folder.Path("managed/Missing.dll")});
    // Build has to succeed even so: the missing file comes to light in Write, when it is to be
    // copied.
    ASSERT_TRUE(bad.Build(folder.Path("content"), error)) << error;
    EXPECT_FALSE(bad.Write(folder.Path("Data"), error));
    // Position 0 means that the message starts this way; the reason after the last colon is left
    // unchecked.
    EXPECT_EQ(0u, error.find("cannot copy " + folder.Path("managed/Missing.dll") + " into Managed: ")) << error;
    EXPECT_EQ(before, Snapshot(folder.Path("Data")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Data.tmp")));
}

namespace
{
struct ToolRun
{
    int m_Status = -1; // the exit status, -1 when the tool did not exit normally
    std::string m_Stderr;
};

// Runs the tool through the shell with stdout discarded and stderr sent to a file in the scratch
// folder. The arguments go into the command as they stand, so callers must quote their own paths.
ToolRun RunTool(const ScratchFolder& folder, const std::string& arguments)
{
    const std::string command = std::string(ORVIK_DATABUILD_TOOL) + " " + arguments + " > /dev/null 2> '" +
                                folder.Path("stderr.txt") + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    // WEXITSTATUS yields 0 to 255, so -1 cannot be mistaken for a real exit code.
    run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<uint8_t> err = ReadFileBytes(folder.Path("stderr.txt"));
    run.m_Stderr.assign(err.begin(), err.end());
    // The capture file must be gone before returning: the refused-build test compares the whole
    // scratch folder before and after the run, and a leftover stderr.txt would count as a change.
    std::filesystem::remove(folder.Path("stderr.txt"));
    return run;
}

// Refused builds: each case prepares the scratch folder (good content in "content" unless it
// says otherwise), then runs `build <content> <output>` (relative to the scratch folder).
struct RefusedBuildCase
{
    const char* m_Name;
    // A plain function pointer, so the lambdas in the table cannot capture and work through folder
    // alone. It runs after the good content is written and before the first snapshot, which makes
    // its changes part of the state to preserve.
    void (*m_Prepare)(const ScratchFolder& folder);
    const char* m_Content;
    const char* m_Output;
    const char* m_Message; // "<root>" stands for the scratch folder
};

// Puts the good content under a folder of the caller's choice, by writing it to a scratch folder
// of its own and copying the regular files over. With at "out/content", the source's
// content/scenes/L0.json becomes out/content/scenes/L0.json, so the relative paths in the manifest
// still hold.
void WriteGoodContentAt(const ScratchFolder& folder, const std::string& at)
{
    ScratchFolder source;
    WriteGoodContent(source);
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::recursive_directory_iterator(source.Path("content")))
    {
        if (entry.is_regular_file())
        {
            const std::vector<uint8_t> bytes = ReadFileBytes(entry.path().string());
            folder.Write(at + "/" + std::filesystem::relative(entry.path(), source.Path("content")).string(),
                         std::string(bytes.begin(), bytes.end()));
        }
    }
}

// The first rows set the two folders against each other: equal, one inside the other, or meeting
// the staging name Data.tmp. Then come existing files and non-empty folders without the marker
// file, which are refused as foreign, even Data.old while Data itself does not exist yet. For the
// linked output the message gives the folder behind the link, so the comparison has to work on
// resolved paths. The remaining rows hold faults in the JSON text or in manifest paths.
const RefusedBuildCase kRefusedBuildCases[] = {
    {"output is the content", [](const ScratchFolder&) {}, "content", "content",
     "the Data folder <root>/content is the content folder"},
    {"output is the content through a link",
     [](const ScratchFolder& folder) { std::filesystem::create_directory_symlink("content", folder.Path("link")); },
     "content", "link", "the Data folder <root>/content is the content folder"},
    {"output inside the content", [](const ScratchFolder&) {}, "content", "content/Data",
     "the Data folder <root>/content/Data lies inside the content folder <root>/content"},
    {"content inside the output",
     [](const ScratchFolder& folder) { WriteGoodContentAt(folder, "out/content"); }, "out/content", "out",
     "the Data folder <root>/out contains the content folder <root>/out/content"},
    {"content is the staging folder", [](const ScratchFolder& folder) { WriteGoodContentAt(folder, "Data.tmp"); },
     "Data.tmp", "Data",
     "<root>/Data.tmp (where the build stages the Data folder) is the content folder"},
    {"a foreign existing folder", [](const ScratchFolder& folder) { folder.Write("somefolder/notes.txt", "mine"); },
     "content", "somefolder",
     "<root>/somefolder exists and was not written by orvik-databuild (it has no \".orvik-databuild\" file); "
     "remove it or choose another Data folder"},
    {"a foreign file", [](const ScratchFolder& folder) { folder.Write("notes.txt", "mine"); }, "content",
     "notes.txt",
     "<root>/notes.txt exists and was not written by orvik-databuild (it has no \".orvik-databuild\" file); "
     "remove it or choose another Data folder"},
    {"a foreign staging folder", [](const ScratchFolder& folder) { folder.Write("Data.old/notes.txt", "mine"); },
     "content", "Data",
     "<root>/Data.old exists and was not written by orvik-databuild (it has no \".orvik-databuild\" file); "
     "remove it or choose another Data folder"},
    {"a value nested 100,000 deep",
     [](const ScratchFolder& folder)
     {
         // The brackets balance and "}}]}" closes fields, object, list and document, so the text
         // is valid JSON and its depth is the sole fault. The expected place is cut off after four
         // indexes, which keeps the message short however deep the value goes.
         folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "fields": {"m_Name": )" +
                                                    std::string(100000, '[') + std::string(100000, ']') + "}}]}");
     },
     "content", "Data",
     "<root>/content/scenes/L0.json: objects[0].fields.m_Name[0][0][0][0]...: nested deeper than 256 levels"},
    {"a key given twice",
     [](const ScratchFolder& folder)
     {
         // Written as text because a JSON object in memory would hold m_Name once. Many parsers
         // keep one of two equal keys without a word, and the other value would be lost unnoticed.
         folder.Write("content/scenes/L0.json",
                      R"({"objects": [{"class": "GameObject", "fields": {"m_Name": "a", "m_Name": "b"}}]})");
     },
     "content", "Data", "<root>/content/scenes/L0.json: objects[0].fields: the key \"m_Name\" appears twice"},
    {"an entry above the content folder",
     [](const ScratchFolder& folder)
     {
         // The file exists and is valid, so the refusal must come from where it lies and not from
         // a failed read. The next two cases do the same.
         folder.Write("x.json", R"({"objects": []})");
         folder.Write("content/build.json", R"({"settings": ["../x.json"], "levels": [{"scene": []}]})");
     },
     "content", "Data",
     "<root>/content/build.json: settings[0]: \"../x.json\" is not a path inside the content folder"},
    {"an absolute entry",
     [](const ScratchFolder& folder)
     {
         folder.Write("x.json", R"({"objects": []})");
         // The first raw string ends with the opening quote of the path and the last begins with
         // its closing quote, so the full path lands in the JSON as one string.
         folder.Write("content/build.json",
                      R"({"settings": [")" + folder.Path("x.json") + R"("], "levels": [{"scene": []}]})");
     },
     "content", "Data",
     "<root>/content/build.json: settings[0]: \"<root>/x.json\" is not a path inside the content folder"},
    {"an entry linked out of the content folder",
     [](const ScratchFolder& folder)
     {
         folder.Write("x.json", R"({"objects": []})");
         // A relative link target counts from the link's own folder, so from content/ it reaches
         // <root>/x.json. The entry itself looks like an ordinary name inside the folder;
         // following the link is what shows where it leads.
         std::filesystem::create_symlink("../x.json", folder.Path("content/x.json"));
         folder.Write("content/build.json", R"({"settings": ["x.json"], "levels": [{"scene": []}]})");
     },
     "content", "Data",
     "<root>/content/build.json: settings[0]: \"x.json\" leads outside the content folder, to <root>/x.json"},
    {"one file under two names",
     [](const ScratchFolder& folder)
     {
         std::filesystem::create_symlink("scenes/L0.json", folder.Path("content/alias.json"));
         // The two names differ as text and match only once the link is resolved. The first is
         // accepted, so the second, scene[1], is the one reported.
         folder.Write("content/build.json", R"({"levels": [{"scene": ["scenes/L0.json", "alias.json"]}]})");
     },
     "content", "Data",
     "<root>/content/build.json: levels[0].scene[1]: \"alias.json\" is listed twice (it is the file "
     "<root>/content/scenes/L0.json)"},
    {"a key with a line break",
     [](const ScratchFolder& folder)
     { folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "co\nl\u0007our": 1}]})"); },
     "content", "Data", "<root>/content/scenes/L0.json: objects[0]: unknown key \"co\\nl\\x07our\""},
};

// Every file and folder under the scratch folder with its bytes (links as their targets).
std::map<std::string, std::string> SnapshotAll(const std::string& folder)
{
    // Folders get an entry too, so even an empty one created by the tool would show as a
    // difference.
    std::map<std::string, std::string> entries;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        // Links are tested first because is_regular_file follows them, and a linked file would
        // otherwise be recorded as its bytes. The iterator does not enter linked folders by
        // default, so the link to content in the table adds one entry and not a second copy of the
        // tree.
        if (entry.is_symlink())
            entries[entry.path().string()] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
        {
            const std::vector<uint8_t> bytes = ReadFileBytes(entry.path().string());
            entries[entry.path().string()] = std::string(bytes.begin(), bytes.end());
        }
        else
            entries[entry.path().string()] = "(folder)";
    }
    return entries;
}
} // namespace

// Plays the table against the real tool. The checks are all EXPECT, so a failing row does not keep
// the later ones from running.
TEST(DataBuildBadInput, RefusedBuildsExitWithOneLineAndTouchNothing)
{
    for (const RefusedBuildCase& test : kRefusedBuildCases)
    {
        SCOPED_TRACE(test.m_Name);
        ScratchFolder folder;
        WriteGoodContent(folder);
        test.m_Prepare(folder);
        // Covers the scratch folder from its root and not just the output, since a wrong run could
        // also harm the content or a foreign folder. It must come after m_Prepare.
        const std::map<std::string, std::string> before = SnapshotAll(folder.Path(""));
        const ToolRun run = RunTool(folder, "build '" + folder.Path(test.m_Content) + "' '" +
                                                folder.Path(test.m_Output) + "'");
        EXPECT_EQ(1, run.m_Status);
        const std::string root = folder.Path("");
        // The placeholder is replaced together with its slash, as Path("") supplies the separator.
        // The full text is compared, so the message must stay on one line; in the last row that
        // means the control characters inside the key have to be printed in escaped form.
        EXPECT_EQ("orvik-databuild: error: " + ReplaceAll(test.m_Message, "<root>/", root) + "\n", run.m_Stderr);
        EXPECT_EQ(before, SnapshotAll(folder.Path("")));
    }
}

// A trailing separator names the same folder; a second build replaces the first one's folder
// (it carries the marker) and leaves no staging folder behind.
TEST(DataBuildBadInput, ATrailingSeparatorIsHarmless)
{
    ScratchFolder folder;
    WriteGoodContent(folder);
    std::string error;
    // Built in memory and not written, it supplies the bytes the tool's output is compared with.
    DataBuild reference;
    ASSERT_TRUE(reference.Build(folder.Path("content"), error)) << error;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        const ToolRun result =
            RunTool(folder, "build '" + folder.Path("content/") + "' '" + folder.Path("Data/") + "'");
        EXPECT_EQ(0, result.m_Status) << result.m_Stderr;
        EXPECT_EQ("", result.m_Stderr);
        for (const DataBuild::OutputFile& file : reference.GetFiles())
            EXPECT_EQ(file.m_Bytes, ReadFileBytes(folder.Path("Data/") + file.m_Name)) << file.m_Name;
        // The marker is what lets the second pass through: without it the folder would be refused
        // as foreign, as somefolder is in the table.
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("Data/.orvik-databuild")));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("Data.tmp")));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("Data.old")));
        // Adding ".tmp" to "Data/" with the separator still on gives "Data/.tmp", a folder inside
        // the output, so this catches a path that was not trimmed first.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("Data/.tmp")));
    }
    // An empty folder made beforehand holds nothing to lose: it is taken.
    std::filesystem::create_directory(folder.Path("Empty"));
    // The folder has no marker either, yet the build succeeds, unlike the one that holds
    // notes.txt.
    EXPECT_EQ(0, RunTool(folder, "build '" + folder.Path("content") + "' '" + folder.Path("Empty") + "'").m_Status);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("Empty/mainData")));
}
