// Unloading unused assets through the whole player: a script yields
// Resources.UnloadUnusedAssets() from a coroutine and is resumed once the collection has deleted
// the level's text asset that nothing refers to, while the one its field holds stays; then it
// quits (tests/player/unload/content).
#include "tests/Deadline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(UnloadProcess, ACoroutineYieldingTheUnloadResumesAfterTheUnreferencedAssetIsGone)
{
    const fs::path output = fs::temp_directory_path() / ("orvik-unload-" + std::to_string(getpid()) + ".txt");
    const std::string command = std::string("timeout ") + std::to_string(static_cast<int>(kTestDeadlineSeconds)) +
                                " " ORVIK_PLAYER " --headless --unpaced --data '" ORVIK_UNLOAD_DATA_DIR
                                "' --frames 100000 > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(output, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(output);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;

    // In this order, the collection's own line between the yield and the resumption. The frame
    // count only bounds the run: the script quits once it has been resumed.
    const char* const lines[] = {
        "before: UnloadProbe,kept,orphan\n",
        "\nUnloading ",
        "resumed: done True, kept kept\n",
        "after: UnloadProbe,kept\n",
    };
    size_t at = 0;
    for (const char* line : lines)
    {
        const size_t found = text.find(line, at);
        ASSERT_NE(std::string::npos, found) << line << " in:\n" << text;
        at = found + 1;
    }
}
