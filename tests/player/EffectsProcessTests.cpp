// Particles, a line, a text mesh, a GUI text and a GUI texture set up by a script, in whole player
// runs on each OpenGL ES device: each shows at its place in the screenshot over the blue clear
// colour, which stays between them. The line's green was given as 1.5 and shows clamped to full.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::vector<int> EffectsPixel(const Screenshot& shot, int x, int y)
{
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Pixels of the box [x0, x1) x [y0, y1) (from the top left) that are light grey to white: text.
int CountTextPixels(const Screenshot& shot, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::vector<int> p = EffectsPixel(shot, x, y);
            if (p[0] > 160 && p[1] > 160)
                ++count;
        }
    return count;
}
} // namespace

TEST(EffectsProcess, ScriptedEffectsShowAtTheirPlaces)
{
    const std::vector<int> blue = {0, 0, 255};
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const std::string path =
            (std::filesystem::temp_directory_path() / ("orvik-effects-" + std::to_string(getpid()) + "-" + gl + ".png"))
                .string();
        const RunResult result = RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_EFFECTS_DATA_DIR, "--frames", "3",
                                            "--unpaced", "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        ExpectLinesInOrder(result.output, {"frame 1 particles 1", "frame 3 particles 1"});

        Screenshot shot;
        ASSERT_TRUE(ReadScreenshot(path, shot)) << result.output;
        ASSERT_EQ(320, shot.width);
        ASSERT_EQ(480, shot.height);
        // Pure colours survive the surface's RGB565 exactly.
        EXPECT_EQ((std::vector<int>{255, 0, 0}), EffectsPixel(shot, 88, 96)) << "particle";
        EXPECT_EQ((std::vector<int>{0, 255, 0}), EffectsPixel(shot, 160, 240)) << "line";
        EXPECT_EQ((std::vector<int>{0, 255, 0}), EffectsPixel(shot, 40, 240)) << "line";
        EXPECT_EQ((std::vector<int>{255, 0, 255}), EffectsPixel(shot, 272, 408)) << "GUI texture";
        EXPECT_GT(CountTextPixels(shot, 40, 330, 220, 440), 100) << "text mesh";
        EXPECT_GT(CountTextPixels(shot, 150, 30, 260, 90), 20) << "GUI text";
        // The clear colour between them and around them.
        for (const std::vector<int>& at :
             {std::vector<int>{5, 5}, {160, 150}, {318, 240}, {160, 300}, {310, 470}, {88, 160}, {272, 350}})
            EXPECT_EQ(blue, EffectsPixel(shot, at[0], at[1])) << at[0] << ", " << at[1];
        std::filesystem::remove(path);
    }
}
