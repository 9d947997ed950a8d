// Automatic layout and a text field through the whole player: a behaviour lays a button out in a
// screen area and keeps a text field at a fixed rect. Touches from a committed input file tap the
// button and the field, the keyboard types and finishes; the screenshot shows the button filling
// the area's width over the camera's clear colour (tests/player/flowentry/).
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// The built-in skin's normal button tile (content/resources/GameSkin.json): its 3-pixel edge.
const ProbeColor kButtonEdge = {40, 40, 50};
const ProbeColor kClearColour = {0.2 * 255, 0.4 * 255, 0.6 * 255};
} // namespace

TEST(FlowEntryProcess, ALaidOutButtonClicksOnceAndTheFieldTakesTheKeyboardsText)
{
    const std::string folder = std::string(ORVIK_SOURCE_DIR) + "/tests/player/flowentry";
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orvik-flowentry-" + std::to_string(getpid()) + ".png")).string();
    const RunResult run =
        RunPlayer({"--headless", "--data", ORVIK_FLOWENTRY_DATA_DIR, "--frames", "14", "--unpaced",
                   "--fixed-frame-time", "0.0333", "--input", folder + "/input.txt", "--screenshot", path});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    const std::string& output = run.output;
    EXPECT_EQ(0u, CountOccurrences(output, "(Filename:")) << "no error or warning:\n" << output;
    ExpectLinesInOrder(output, {"flow click\n", "field shows: hello\n", "field changed: hello\n"});
    EXPECT_EQ(1u, CountOccurrences(output, "flow click")) << output;
    EXPECT_EQ(1u, CountOccurrences(output, "field shows: ")) << output;
    EXPECT_EQ(1u, CountOccurrences(output, "field changed: ")) << "changed once per finish:\n" << output;

    // The button is placed at the area's origin, as wide as the area.
    const size_t at = output.find("button rect: ");
    ASSERT_NE(std::string::npos, at) << output;
    std::istringstream rect(output.substr(at + 13));
    float x = -1, y = -1, width = -1, height = -1;
    rect >> x >> y >> width >> height;
    EXPECT_EQ(0.f, x);
    EXPECT_EQ(0.f, y);
    EXPECT_EQ(200.f, width);
    ASSERT_GT(height, 6.f) << output;

    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(path, shot)) << output;
    std::filesystem::remove(path);
    const int middleRow = 20 + static_cast<int>(height / 2);
    ExpectRgb565Probe(shot, 12, middleRow, kButtonEdge, "the button's left edge");
    ExpectRgb565Probe(shot, 207, middleRow, kButtonEdge, "the button's right edge");
    ExpectRgb565Probe(shot, 7, middleRow, kClearColour, "left of the area");
    ExpectRgb565Probe(shot, 212, middleRow, kClearColour, "right of the area");
}
