// Pointer messages through the whole player: a level script sends them every frame, the touch
// emulation of the mouse moves the pointer over and off a cube as a committed input file says, and
// the cube's printed messages must match a committed table, frame by frame (tests/player/mouse/).
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of `text` that start with `prefix`, joined with newlines.
std::string LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::istringstream lines(text);
    std::string line, joined;
    while (std::getline(lines, line))
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
            joined += line + "\n";
    }
    return joined;
}
} // namespace

TEST(MouseProcess, TouchesOverACubeSendItsPointerMessagesFrameByFrame)
{
    const std::string folder = std::string(ORVIK_SOURCE_DIR) + "/tests/player/mouse";
    const RunResult run = RunPlayer({"--headless", "--unpaced", "--data", ORVIK_MOUSE_DATA_DIR, "--frames", "11",
                                     "--input", folder + "/input.txt"});
    ASSERT_TRUE(run.exitedNormally) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_EQ(ReadText(folder + "/expected.txt"), LinesStartingWith(run.output, "mouse ")) << run.output;
}
