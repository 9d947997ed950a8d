// Bad content: each fault gives one message naming the content file and the object or field,
// and the Data folder of the last good build stays as it was, also through the command line.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sys/wait.h>

namespace
{
void WriteGoodContent(const ScratchFolder& folder)
{
    folder.Write("content/build.json",
                 R"({"settings": ["settings.json"],
                     "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": ["assets/A0.json"]}]})");
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager"}]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"}]})");
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "PreloadData", "name": "P", "fields": {"m_Name": "p", "m_Assets": ["G"]}},
        {"class": "GameObject", "name": "G"}]})");
}

struct BadInputCase
{
    const char* m_File; // content file replaced by m_Text
    const char* m_Text;
    const char* m_Message; // after "<content folder>/"
};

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
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The Data folder's files and their bytes.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& folder)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()] =
            entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : std::vector<uint8_t>();
    return files;
}
} // namespace

TEST(DataBuildBadInput, EachFaultNamesTheFileAndFieldAndKeepsTheOldData)
{
    for (const BadInputCase& test : kBadInputCases)
    {
        SCOPED_TRACE(test.m_Message);
        ScratchFolder folder;
        WriteGoodContent(folder);
        std::string error;
        DataBuild good;
        ASSERT_TRUE(good.Build(folder.Path("content"), error) && good.Write(folder.Path("Data"), error)) << error;
        const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));

        folder.Write(std::string("content/") + test.m_File, test.m_Text);
        DataBuild bad;
        EXPECT_FALSE(bad.Build(folder.Path("content"), error));
        const std::string expected =
            folder.Path("content/") + ReplaceAll(test.m_Message, "<content>", folder.Path("content"));
        EXPECT_EQ(expected, error.substr(0, expected.size()));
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
    const std::string build = tool + " build '" + folder.Path("content") + "' '" + folder.Path("Data") + "'";
    ASSERT_EQ(0, std::system((build + " > '" + folder.Path("out.txt") + "'").c_str()));
    const std::string printed(reinterpret_cast<const char*>(ReadFileBytes(folder.Path("out.txt")).data()),
                              ReadFileBytes(folder.Path("out.txt")).size());
    EXPECT_NE(std::string::npos, printed.find("orvik-databuild: wrote 3 files")) << printed;
    EXPECT_NE(std::string::npos, printed.find(" ms\n")) << printed;
    const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));

    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "Spaceship"}]})");
    const int status = std::system((build + " 2> '" + folder.Path("err.txt") + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    const std::vector<uint8_t> err = ReadFileBytes(folder.Path("err.txt"));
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
    ASSERT_TRUE(bad.Build(folder.Path("content"), error)) << error;
    EXPECT_FALSE(bad.Write(folder.Path("Data"), error));
    EXPECT_EQ(0u, error.find("cannot copy " + folder.Path("managed/Missing.dll") + " into Managed: ")) << error;
    EXPECT_EQ(before, Snapshot(folder.Path("Data")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Data.tmp")));
}
