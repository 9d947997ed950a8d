// Script fields through the tools and the player: content that sets every kind of script field
// by name (tests/player/fields/content) is built, the player prints the fields from Start, dumps
// of the built files rebuild the same bytes, and an unknown field or a reference of the wrong
// class refuses the build with one line.
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Runs the build tool and the player as child processes and judges them by exit status, printed
// text and the files they leave. Each test creates a Scratch directory for its output, then Build
// and RunCommand assemble a shell command, wait for it and return its status and text as a
// ToolRun. The player and the dumps read the Data folder a build wrote, so a failed build stops
// the test at once. In the rebuild test the dumps become the content of a second build, whose
// files are compared with those of the first.
const std::string kContent = std::string(ORVIK_SOURCE_DIR) + "/tests/player/fields/content";

// Owns one temporary directory and removes it with all it holds at the end of the scope, also when
// an ASSERT leaves the test early. Pass it by reference: a copy would delete the directory when it
// is destroyed.
class Scratch
{
public:
    Scratch()
    {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/orvik-scriptfields-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_Path = made != nullptr ? made : "/tmp";
    }
    ~Scratch() { fs::remove_all(m_Path); }
    std::string Path(const std::string& relative) const { return m_Path + "/" + relative; }

private:
    std::string m_Path;
};

// The exit status stays -1 when the command did not exit normally, a value no test expects. The
// output holds all of stdout followed by all of stderr, so the order of lines between the two
// streams is lost.
struct ToolRun
{
    int m_Status = -1;
    std::string m_Output;
};

// Runs a command line (arguments already quoted), bounded by a generous wall-clock limit.
ToolRun RunCommand(const std::string& command, const std::string& outputFile)
{
    // Each stream gets its own file because the dump test uses the stdout file as JSON, which
    // messages from stderr would spoil. A run that hits the limit ends with timeout's own status
    // 124, so it matches neither the 0 nor the 1 the tests look for.
    const int status =
        std::system(("timeout 120 " + command + " > '" + outputFile + "' 2> '" + outputFile + ".err'").c_str());
    ToolRun run;
    run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.m_Output = ReadText(outputFile) + ReadText(outputFile + ".err");
    return run;
}

// Keeps a path with spaces, such as that of "orvik default resources", one shell argument. The
// text itself must hold no single quote, which would end the quoting early.
std::string Quote(const std::string& text)
{
    return "'" + text + "'";
}

// Builds content into the folder named by data, with the engine assembly and its .mdb as the first
// managed files and the extra ones after them in the given order. A second build in the same
// scratch directory overwrites build.out, but the first result already holds its text.
ToolRun Build(const std::string& content, const std::string& data, const std::vector<std::string>& extraManaged,
              const Scratch& scratch)
{
    std::string command = std::string(ORVIK_DATABUILD) + " build " + Quote(content) + " " + Quote(data) + " " +
                          Quote(ORVIK_ENGINE_ASSEMBLY) + " " + Quote(std::string(ORVIK_ENGINE_ASSEMBLY) + ".mdb");
    for (const std::string& file : extraManaged)
        command += " " + Quote(file);
    return RunCommand(command, scratch.Path("build.out"));
}

// The Data files the build wrote (serialized files only).
std::vector<std::string> DataFiles(const std::string& data)
{
    // The listing does not descend, so the Managed folder is left out, as are names that start
    // with a dot. Directory order is unspecified; sorting lets two listings be compared as
    // vectors.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name[0] != '.')
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(ScriptFieldsProcess, ThePlayerPrintsEveryFieldTheContentSet)
{
    Scratch scratch;
    const ToolRun build = Build(kContent, scratch.Path("Data"), {}, scratch);
    ASSERT_EQ(build.m_Status, 0) << build.m_Output;
    const ToolRun run = RunCommand(std::string(ORVIK_PLAYER) + " --headless --data " + Quote(scratch.Path("Data")) +
                                       " --frames 2 --unpaced",
                                   scratch.Path("player.out"));
    EXPECT_EQ(run.m_Status, 0) << run.m_Output;
    const std::vector<std::string> expected = {
        "field flag=True",
        "field small=200",
        "field count=-7",
        "field ratio=0.25",
        "field precise=1.5",
        "field title=hello there",
        "field v2=(1.0, 2.0)",
        "field v3=(3.0, 4.0, 5.0)",
        "field v4=(6.0, 7.0, 8.0, 9.0)",
        "field rect=10,20,30,40",
        "field rotation=0,0,0,1",
        "field matrix=1,2,0,1",
        "field color=1,0.5,0.25,1",
        "field mask=6",
        "field mode=Auto",
        "field level=High",
        "field curve=0:1:0:0;2:3:1:1;",
        "field self=own transform",
        "field target=Target 41",
        "field text=hello fields",
        "field stats=12/boss/Target",
        "field ints=1,2,3",
        "field floats=0.5,-1 count 2",
        "field bools=True,False,True",
        "field names=a,,c",
        "field points=(1.0, 1.0, 1.0)",
        "field targets=2 True True",
        "field statsList=1/x/null;2/y/Target;",
        "field untouched=5",
    };
    // Whole vectors are compared, so a missing, extra or reordered field line fails as surely as a
    // wrong value.
    EXPECT_EQ(LinesStartingWith(run.m_Output, "field "), expected) << run.m_Output;
}

TEST(ScriptFieldsProcess, DumpsOfTheBuiltFilesRebuildTheSameBytes)
{
    Scratch scratch;
    const ToolRun build = Build(kContent, scratch.Path("Data"), {}, scratch);
    ASSERT_EQ(build.m_Status, 0) << build.m_Output;
    const std::vector<std::string> files = DataFiles(scratch.Path("Data"));
    // The shell's redirection creates files but no folders, so this one must exist before the
    // first dump.
    fs::create_directories(scratch.Path("dumped"));
    for (const std::string& name : files)
    {
        // The tool prints the dump to stdout, which makes the redirected output file itself the
        // JSON that the second build reads.
        const ToolRun dump = RunCommand(std::string(ORVIK_DATABUILD) + " dump " + Quote(scratch.Path("Data/" + name)),
                                        scratch.Path("dumped/" + name + ".json"));
        ASSERT_EQ(dump.m_Status, 0) << name << ": " << dump.m_Output;
        EXPECT_EQ(ReadText(scratch.Path("dumped/" + name + ".json.err")).find("warning"), std::string::npos)
            << name << ": " << ReadText(scratch.Path("dumped/" + name + ".json.err"));
    }
    // The behaviours' script fields are in the dump by name.
    const std::string mainData = ReadText(scratch.Path("dumped/mainData.json"));
    for (const char* field : {"\"statsList\"", "\"m_PostInfinity\"", "\"untouched\""})
        EXPECT_NE(mainData.find(field), std::string::npos) << field;

    // Names the dumps for the second build by their file names in this folder. The temporary
    // stream closes at the end of the statement, so the file is complete before the tool starts.
    std::ofstream(scratch.Path("dumped/build.json")) << R"({
        "levels": [{"scene": ["mainData.json"], "sharedAssets": ["sharedassets0.assets.json"]}],
        "defaultResources": ["orvik default resources.json"]
    })";
    const std::string managed = scratch.Path("Data/Managed/");
    // The dumped folder holds no script assembly, so the one the first build placed in Managed is
    // passed along with its .mdb.
    const ToolRun rebuild = Build(scratch.Path("dumped"), scratch.Path("Rebuilt"),
                                  {managed + "Assembly-CSharp.dll", managed + "Assembly-CSharp.dll.mdb"}, scratch);
    ASSERT_EQ(rebuild.m_Status, 0) << rebuild.m_Output;
    EXPECT_EQ(DataFiles(scratch.Path("Rebuilt")), files);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files; only the
    // file's name is shown.
    for (const std::string& name : files)
        EXPECT_TRUE(ReadText(scratch.Path("Rebuilt/" + name)) == ReadText(scratch.Path("Data/" + name))) << name;
}

TEST(ScriptFieldsProcess, UnknownFieldsAndReferencesOfTheWrongClassRefuseTheBuild)
{
    // One edit to the scene: the first match of m_From becomes m_To, and the single error line
    // must contain m_Expected.
    struct Case
    {
        const char* m_From;
        const char* m_To;
        const char* m_Expected;
    };
    // The first case keeps the valid count and adds a key beside it. The second names an object
    // that can be found but has the wrong class, so the lookup succeeds and the type check has to
    // refuse it.
    const Case cases[] = {
        {"\"count\": -7", "\"count\": -7, \"nope\": 1", "\"nope\""},
        {"\"target\": \"Target\"", "\"target\": \"FieldPrinter\"", "is a Fields.FieldPrinter, not a Target"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_To);
        Scratch scratch;
        // Each case edits its own copy, which leaves the source tree alone and keeps one case's
        // error out of the next.
        fs::copy(kContent, scratch.Path("content"), fs::copy_options::recursive);
        const std::string scenePath = scratch.Path("content/scenes/Level0.json");
        std::string scene = ReadText(scenePath);
        const size_t at = scene.find(c.m_From);
        // If the scene's wording changes, the case stops here rather than calling replace with an
        // invalid position.
        ASSERT_NE(at, std::string::npos);
        scene.replace(at, std::strlen(c.m_From), c.m_To);
        std::ofstream(scenePath, std::ios::binary | std::ios::trunc) << scene;

        const ToolRun build = Build(scratch.Path("content"), scratch.Path("Data"), {}, scratch);
        EXPECT_EQ(build.m_Status, 1) << build.m_Output;
        const std::vector<std::string> errors = LinesStartingWith(build.m_Output, "orvik-databuild: error:");
        // One mistake must give one error line; the check also guards the access to errors[0]
        // below.
        ASSERT_EQ(errors.size(), 1u) << build.m_Output;
        EXPECT_NE(errors[0].find(c.m_Expected), std::string::npos) << errors[0];
        // A refused build must not leave a main data file behind that a player could load.
        EXPECT_FALSE(fs::exists(scratch.Path("Data/mainData")));
    }
}
