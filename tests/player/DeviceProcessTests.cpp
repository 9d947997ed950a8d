// Device input through the whole player: a script prints the touches, the acceleration and the
// location service of every frame for a committed input file, and its lines must match a
// committed table (tests/player/device/). The location warnings and the unknown-generation line
// go through the engine's console and are counted apart from the script's lines.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
const std::string kDeviceFolder = std::string(ORVIK_SOURCE_DIR) + "/tests/player/device";

} // namespace

TEST(DeviceProcess, AScriptSeesTheInputFilesTouchesSamplesAndLocationFramebyFrame)
{
    const RunResult run = RunPlayer({"--headless", "--unpaced", "--data", ORVIK_DEVICE_DATA_DIR, "--frames", "11",
                                     "--input", std::string(kDeviceFolder) + "/input.txt"});
    const std::string& text = run.output;
    ASSERT_TRUE(run.exitedNormally) << text;
    EXPECT_EQ(0, run.exitStatus) << text;

    EXPECT_EQ(ReadText(std::string(kDeviceFolder) + "/expected.txt"), JoinedLinesStartingWith(text, "probe ")) << text;
    // Read while stopped in frames 1 and 8; never while running.
    EXPECT_EQ(2u, CountOccurrences(text, "Location service updates are not enabled. Check "
                                         "iPhoneSettings.locationServiceStatus before querying last location.\n"))
        << text;
    EXPECT_EQ(1u, CountOccurrences(text, "UNRECOGNIZED device generation: ")) << text;
}
