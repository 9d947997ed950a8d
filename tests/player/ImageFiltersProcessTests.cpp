// Image effects in whole player runs on each OpenGL ES device: two script behaviours with
// OnRenderImage on the camera, enabled by a third in frame 7, are called from frame 7 on in
// component order (not in the order they were enabled); the first writes into the texture the
// second reads, and the second writes to the screen. Before them, the same scene's screenshot
// shows a lit floor under a blob projector, two halos and a lens flare.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
struct EffectCall
{
    int m_Frame;
    std::string m_Name;
    int m_Source;
    int m_Destination;
};

std::vector<EffectCall> EffectCalls(const std::string& output)
{
    std::vector<EffectCall> calls;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string frameWord, effectWord;
        EffectCall call;
        if (words >> frameWord >> call.m_Frame >> effectWord >> call.m_Name >> call.m_Source >> call.m_Destination &&
            frameWord == "frame" && effectWord == "effect")
            calls.push_back(call);
    }
    return calls;
}

// Within RGB565 rounding plus 3.
void ExpectProbe(const Screenshot& shot, double x, double y, double z, const ProbeColor& expected, const char* what)
{
    // The camera at the origin looks down +z, vertical field of view 60 degrees.
    const double halfHeight = z * std::tan(30.0 * M_PI / 180.0);
    const double halfWidth = halfHeight * shot.width / shot.height;
    const int px = static_cast<int>(shot.width / 2.0 + shot.width / 2.0 * x / halfWidth);
    const int py = static_cast<int>(shot.height / 2.0 - shot.height / 2.0 * y / halfHeight);
    ASSERT_TRUE(px >= 0 && px < shot.width && py >= 0 && py < shot.height) << what;
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(py) * shot.width + px) * 3];
    const double tolerances[3] = {255.0 / 31.0 + 3.0, 255.0 / 63.0 + 3.0, 255.0 / 31.0 + 3.0};
    const double wanted[3] = {expected.r, expected.g, expected.b};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(wanted[channel], p[channel], tolerances[channel])
            << what << " channel " << channel << " at (" << px << ", " << py << ")";
}
} // namespace

// Frame 6, before the image effects: the background (0, 0, 64); the floor lit by the sun along
// the view axis, (0.8, 0.6, 0.4) x white; the blob halves the floor it projects on, not the floor
// beyond its frustum nor the object on the layer it ignores; each halo adds its colour at its
// centre (the centre vertex sits a third of the size nearer) and nothing beyond its radius; the
// faded-in flare adds its element's colour at its centre. The level holds no halo manager: both
// halos join the default one, made before the level's objects wake.
TEST(ImageFiltersProcess, ProjectorHalosAndLensFlareDrawOverTheLitFloor)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("orvik-imagefilters-" + std::to_string(getpid()) + "-" + gl + ".png"))
                                     .string();
        const RunResult result =
            RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_IMAGEFILTERS_DATA_DIR, "--unpaced",
                       "--fixed-frame-time", "0.1", "--frames", "6", "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "OpenGLES error")) << result.output;
        Screenshot shot;
        const bool read = ReadScreenshot(path, shot);
        std::filesystem::remove(path);
        ASSERT_TRUE(read) << result.output;
        const ProbeColor background = {0, 0, 64};
        const ProbeColor floor = {0.8 * 255, 0.6 * 255, 0.4 * 255};
        ExpectProbe(shot, -1.8, -3, 9.5, {floor.r / 2, floor.g / 2, floor.b / 2}, "floor under the blob");
        ExpectProbe(shot, 1.8, -3, 9.5, floor, "floor beyond the projector");
        ExpectProbe(shot, -1.8, -0.8, 9.5, floor, "object on an ignored layer");
        ExpectProbe(shot, 0, 1.5, 10 - 0.333, {200, 100, 64 + 50}, "halo centre");
        ExpectProbe(shot, -1.3, 1.5, 10, background, "beyond the halo");
        ExpectProbe(shot, 2, 1.5, 10 - 0.333, {128, 128, 64 + 128}, "light's halo centre");
        ExpectProbe(shot, 3.3, 1.5, 10, background, "beyond the light's halo");
        ExpectProbe(shot, 0, 4.2, 10, {64, 191, 64 + 64}, "flare centre");
        ExpectProbe(shot, -2, 4.2, 10, background, "beside the flare");
    }
}

TEST(ImageFiltersProcess, EffectsRunInComponentOrderFromTheirFrameOn)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const RunResult result = RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_IMAGEFILTERS_DATA_DIR,
                                            "--fixed-frame-time", "0.1", "--frames", "9", "--unpaced"});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        const std::vector<EffectCall> calls = EffectCalls(result.output);
        ASSERT_EQ(6u, calls.size()) << result.output; // frames 7 to 9
        for (int frame = 0; frame < 3; ++frame)
        {
            const EffectCall& first = calls[static_cast<size_t>(2 * frame)];
            const EffectCall& second = calls[static_cast<size_t>(2 * frame + 1)];
            EXPECT_EQ(7 + frame, first.m_Frame);
            EXPECT_EQ(7 + frame, second.m_Frame);
            EXPECT_EQ("B", first.m_Name) << "the lower component index runs first";
            EXPECT_EQ("A", second.m_Name);
            EXPECT_NE(0, first.m_Source);
            EXPECT_NE(0, first.m_Destination);
            EXPECT_EQ(first.m_Destination, second.m_Source);
            EXPECT_EQ(0, second.m_Destination) << "the last writes to the screen";
        }
    }
}
