// The on-screen keyboard and a movie through the whole player: a script opens the keyboard, the
// input file types into it and presses Done, the script's coroutine waits for the keyboard by
// yielding it, then a movie beside the Data folder pauses the player for its length.
#include "tests/Deadline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string BigEndian32(uint32_t value)
{
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                       static_cast<char>(value)};
}

std::string Box(const char* type, const std::string& content)
{
    return BigEndian32(static_cast<uint32_t>(8 + content.size())) + type + content;
}

TEST(KeyboardProcess, KeyboardInputAndAMovieThatPausesThePlayer)
{
    char pattern[] = "/tmp/orvik-keyboard-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const fs::path scratch = pattern;
    // The movie lies beside the Data folder, which the player reaches through a link.
    fs::create_directory_symlink(ORVIK_KEYBOARD_DATA_DIR, scratch / "Data");
    std::string header(4, '\0');
    header += BigEndian32(0) + BigEndian32(0) + BigEndian32(600) + BigEndian32(0) + std::string(80, '\0');
    std::ofstream(scratch / "movie.mp4", std::ios::binary) << Box("moov", Box("mvhd", header));
    std::ofstream(scratch / "input.txt") << "3 text e Krol\n"
                                            "4 keyboard done\n";

    const std::string command = std::string("timeout ") + std::to_string(static_cast<int>(kTestDeadlineSeconds)) +
                                " " ORVIK_PLAYER " --headless --data '" + (scratch / "Data").string() +
                                "' --frames 10 --input '" + (scratch / "input.txt").string() + "' > '" +
                                (scratch / "output.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadText(scratch / "output.txt");
    fs::remove_all(scratch);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    // The script's lines, in order; the platform's lines are there too.
    const char* const lines[] = {
        "keyboard open: active True visible False\n",
        "visible True: area 0 264 320 216, text Ann\n",
        "visible False: area 0 0 0 0, text Anne Krol\n",
        "keyboard closed: done True, text Anne Krol\n",
        "pause True\n",
        "pause False\n",
    };
    size_t at = 0;
    for (const char* line : lines)
    {
        const size_t found = output.find(line, at);
        ASSERT_NE(std::string::npos, found) << line << "in:\n" << output;
        at = found + 1;
    }
    for (const char* line : {"-> moviePreloadDidFinish()\n", "-> moviePlayBackDidFinish()\n"})
    {
        const size_t first = output.find(line);
        EXPECT_NE(std::string::npos, first) << line << "in:\n" << output;
        EXPECT_EQ(std::string::npos, output.find(line, first + 1)) << "the second request plays nothing";
    }
}
} // namespace
