// The game's data build is deterministic: building content/ once more, into a scratch folder, gives
// every file of build/Data byte for byte, except the tool's marker and the compiled script
// assemblies (the compiler stamps those).
#include "tests/TestPaths.h"
#include "tests/player/PlayerProcessSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

#define ORVIK_GAME_DATA_DIR OrvikTestPath("ORVIK_GAME_DATA_DIR")

namespace fs = std::filesystem;

namespace
{
bool IsStampedByTheBuild(const std::string& relative)
{
    return relative == ".orvik-databuild" || relative.rfind("Managed/Assembly-CSharp", 0) == 0;
}

std::set<std::string> FilesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// The game's content built once more into a scratch folder, once per process (removed at exit);
// the tool's output when it failed.
struct BuildAgain
{
    fs::path folder;
    std::string failure;
    ~BuildAgain() { fs::remove_all(folder); }
};

const BuildAgain& BuildGameDataAgain()
{
    static BuildAgain again;
    if (!again.folder.empty())
        return again;
    const fs::path source(ORVIK_SOURCE_DIR);
    // The game's scripts as the build passes them: every C# file below game/ but its tests, in
    // path order, in two assemblies.
    std::vector<std::string> scripts;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / "game"))
    {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && entry.path().extension() == ".cs" && path.find("/Tests/") == std::string::npos)
            scripts.push_back(path);
    }
    std::sort(scripts.begin(), scripts.end());
    again.folder = fs::temp_directory_path() / ("orvik-data-again-" + std::to_string(getpid()));
    fs::remove_all(again.folder);
    // The scratch folder starts as build/Data's last build of the scripts: the tool takes an
    // assembly whose sources its stamp matches from there instead of compiling the game's scripts
    // once more, and the assemblies are the one thing not compared (the compiler stamps them).
    const fs::path data(ORVIK_GAME_DATA_DIR);
    std::error_code copied;
    fs::create_directories(again.folder / "Managed", copied);
    for (const char* file : {".orvik-databuild", ".orvik-scripts", "Managed/Assembly-CSharp-firstpass.dll",
                             "Managed/Assembly-CSharp-firstpass.dll.mdb", "Managed/Assembly-CSharp.dll",
                             "Managed/Assembly-CSharp.dll.mdb"})
        fs::copy_file(data / file, again.folder / file, copied);
    std::vector<std::string> arguments{"build", (source / "content").string(), again.folder.string()};
    // The game-service scripts are their own assembly, compiled first; the rest references it.
    for (const bool firstPass : {true, false})
    {
        arguments.push_back("--assembly");
        arguments.push_back(firstPass ? "Assembly-CSharp-firstpass.dll" : "Assembly-CSharp.dll");
        for (const std::string& script : scripts)
        {
            if ((script.find("/game/services/") != std::string::npos) != firstPass)
                continue;
            arguments.push_back("--script");
            arguments.push_back(script);
        }
    }
    arguments.push_back(ORVIK_ENGINE_ASSEMBLY);
    arguments.push_back(std::string(ORVIK_ENGINE_ASSEMBLY) + ".mdb");
    const RunResult result = RunProgram(ORVIK_DATABUILD, arguments);
    if (scripts.empty())
        again.failure = "no game scripts";
    else if (!result.exitedNormally || result.exitStatus != 0)
        again.failure = result.output.empty() ? "the tool failed without a word" : result.output;
    return again;
}

TEST(GameDataTest, ABuildAgainEqualsBuildData)
{
    const BuildAgain& build = BuildGameDataAgain();
    ASSERT_EQ("", build.failure);
    const fs::path scratch = build.folder;
    const fs::path data(ORVIK_GAME_DATA_DIR);
    const std::set<std::string> built = FilesBelow(data), again = FilesBelow(scratch);
    EXPECT_EQ(built, again) << "the two builds wrote different files";
    std::ostringstream differing;
    for (const std::string& file : built)
    {
        if (IsStampedByTheBuild(file) || again.count(file) == 0)
            continue;
        if (ReadText((data / file).string()) != ReadText((scratch / file).string()))
            differing << "  " << file << "\n";
    }
    EXPECT_EQ("", differing.str()) << "files that differ between build/Data and a build again:\n" << differing.str();
}
} // namespace
