// GUI controls through the whole player on each OpenGL ES device: a behaviour draws a skinned
// button "Go" and a slider every pass and prints the slider's changes and the button's clicks.
// Touches from a committed input file press the slider's track, drag its thumb, tap the button,
// and press it but release far away; the screenshot shows the thumb where the drag left it, the
// track and the button in their normal tiles' colours over the camera's clear colour
// (tests/player/controls/).
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// The fills of the built-in skin's normal tiles (content/resources/GameSkin.json).
const ProbeColor kThumbNormal = {200, 200, 210};
const ProbeColor kTrackNormal = {70, 70, 70};
const ProbeColor kButtonNormal = {90, 90, 110};
} // namespace

TEST(ControlsProcess, TouchesDriveASliderAndAButtonAndTheSkinDrawsThem)
{
    const std::string folder = std::string(ORVIK_SOURCE_DIR) + "/tests/player/controls";
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("orvik-controls-" + std::to_string(getpid()) + "-" + gl + ".png"))
                                     .string();
        const RunResult run =
            RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_CONTROLS_DATA_DIR, "--frames", "14", "--unpaced",
                       "--fixed-frame-time", "0.0333", "--input", folder + "/input.txt", "--screenshot", path});
        ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
        EXPECT_EQ(0u, CountOccurrences(run.output, "(Filename:")) << run.output;
        EXPECT_EQ(0u, CountOccurrences(run.output, "OpenGLES error")) << run.output;
        ExpectLinesInOrder(run.output,
                           {"controls slider 5\n", "controls slider 6\n", "controls slider 7\n", "controls click\n"});
        EXPECT_EQ(3u, CountOccurrences(run.output, "controls slider ")) << run.output;
        EXPECT_EQ(1u, CountOccurrences(run.output, "controls click")) << "the release far away clicks nothing";

        Screenshot shot;
        ASSERT_TRUE(ReadScreenshot(path, shot)) << run.output;
        std::filesystem::remove(path);
        ASSERT_EQ(320, shot.width);
        ASSERT_EQ(480, shot.height);
        ExpectRgb565Probe(shot, 95, 210, kThumbNormal, "the thumb at 7");
        ExpectRgb565Probe(shot, 40, 210, kTrackNormal, "the track");
        ExpectRgb565Probe(shot, 30, 60, kButtonNormal, "the button");
        ExpectRgb565Probe(shot, 300, 460, {0.2 * 255, 0.4 * 255, 0.6 * 255}, "the camera's clear colour");
    }
}
