// The on-screen keyboard and a movie through the whole player: a script opens the keyboard, the
// input file types into it and presses Done, the script's coroutine waits for the keyboard by
// yielding it, then a movie beside the Data folder pauses the player for its length.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
std::string BigEndianBytes32(uint32_t value)
{
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                       static_cast<char>(value)};
}

std::string Box(const char* type, const std::string& content)
{
    return BigEndianBytes32(static_cast<uint32_t>(8 + content.size())) + type + content;
}

TEST(KeyboardProcess, KeyboardInputAndAMovieThatPausesThePlayer)
{
    char pattern[] = "/tmp/orvik-keyboard-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const fs::path scratch = pattern;
    // The movie lies beside the Data folder, which the player reaches through a link.
    fs::create_directory_symlink(ORVIK_KEYBOARD_DATA_DIR, scratch / "Data");
    std::string header(4, '\0');
    header +=
        BigEndianBytes32(0) + BigEndianBytes32(0) + BigEndianBytes32(600) + BigEndianBytes32(0) + std::string(80, '\0');
    std::ofstream(scratch / "movie.mp4", std::ios::binary) << Box("moov", Box("mvhd", header));
    std::ofstream(scratch / "input.txt") << "3 text e Krol\n"
                                            "4 keyboard done\n";

    const RunResult run = RunPlayer({"--headless", "--data", (scratch / "Data").string(), "--frames", "10", "--input",
                                     (scratch / "input.txt").string()});
    fs::remove_all(scratch);
    const std::string& output = run.output;
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << output;

    // The script's lines, in order; the platform's lines are there too.
    ExpectLinesInOrder(output, {
                                   "keyboard open: active True visible False\n",
                                   "visible True: area 0 264 320 216, text Ann\n",
                                   "visible False: area 0 0 0 0, text Anne Krol\n",
                                   "keyboard closed: done True, text Anne Krol\n",
                                   "pause True\n",
                                   "pause False\n",
                               });
    for (const char* line : {"-> moviePreloadDidFinish()\n", "-> moviePlayBackDidFinish()\n"})
    {
        const size_t first = output.find(line);
        EXPECT_NE(std::string::npos, first) << line << "in:\n" << output;
        EXPECT_EQ(std::string::npos, output.find(line, first + 1)) << "the second request plays nothing";
    }
}
} // namespace
