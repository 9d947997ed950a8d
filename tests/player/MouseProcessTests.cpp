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
} // namespace

TEST(MouseProcess, TouchesOverACubeSendItsPointerMessagesFrameByFrame)
{
    const std::string folder = std::string(ORVIK_SOURCE_DIR) + "/tests/player/mouse";
    const RunResult run = RunPlayer({"--headless", "--unpaced", "--data", ORVIK_MOUSE_DATA_DIR, "--frames", "11",
                                     "--input", folder + "/input.txt"});
    ASSERT_TRUE(run.exitedNormally) << run.output;
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_EQ(ReadText(folder + "/expected.txt"), JoinedLinesStartingWith(run.output, "mouse ")) << run.output;
}
