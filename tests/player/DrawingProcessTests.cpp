// Immediate drawing from a script in whole player runs on each OpenGL ES device: a quad mesh, a
// 2 x 2 texture made by SetPixels and a material from shader text, drawn after the camera through
// Material.SetPass and Renderer.Render, show in the screenshot: each texel's colour at the pixel
// the script printed for it (WorldToScreenPoint), the camera's green clear colour in the corners;
// the script's own ReadPixels reads back what the screenshot holds.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kTexelCount = 4;

// The script's texels, bottom row first.
const double kTexels[kTexelCount][3] = {{1.0, 0.5, 0.25}, {0.2, 0.8, 0.6}, {0.0, 0.0, 1.0}, {0.6, 0.4, 0.9}};

std::vector<int> DrawingPixel(const Screenshot& shot, int x, int y)
{
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// The colour as the RGB565 surface keeps it: 5, 6 and 5 bits, read back as bytes. Drivers round or
// truncate to those bits, so a channel may be off by up to a step of its precision.
void ExpectSurfaceColor(const double (&color)[3], const std::vector<int>& pixel, int texel)
{
    const double steps[3] = {255.0 / 31.0, 255.0 / 63.0, 255.0 / 31.0};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(color[channel] * 255.0, pixel[channel], steps[channel])
            << "texel " << texel << " channel " << channel;
}

// The numbers after `prefix` on the last line that starts with it.
std::vector<int> NumbersAfter(const std::string& output, const std::string& prefix)
{
    std::vector<int> numbers;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        numbers.clear();
        std::istringstream rest(line.substr(prefix.size()));
        int number;
        while (rest >> number)
            numbers.push_back(number);
    }
    return numbers;
}
} // namespace

TEST(DrawingProcess, AScriptDrawsATexturedQuadWithItsPassAfterTheCamera)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const std::string path =
            (std::filesystem::temp_directory_path() / ("orvik-drawing-" + std::to_string(getpid()) + "-" + gl + ".png"))
                .string();
        const RunResult result = RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_DRAWING_DATA_DIR, "--frames", "3",
                                            "--unpaced", "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        ExpectLinesInOrder(result.output, {"frame 1 pass True", "frame 2 pass True", "frame 3 pass True"});

        Screenshot shot;
        ASSERT_TRUE(ReadScreenshot(path, shot)) << result.output;
        std::filesystem::remove(path);
        // Pure green survives RGB565 exactly.
        EXPECT_EQ((std::vector<int>{0, 255, 0}), DrawingPixel(shot, 0, 0));
        EXPECT_EQ((std::vector<int>{0, 255, 0}), DrawingPixel(shot, shot.width - 1, shot.height - 1));

        // Five probes read by the script in the last frame: the texels', then the corner (0, 0).
        const std::vector<int> reads = NumbersAfter(result.output, "frame 3 pass True reads");
        ASSERT_EQ(static_cast<size_t>((kTexelCount + 1) * 3), reads.size()) << result.output;
        for (int texel = 0; texel < kTexelCount; ++texel)
        {
            // Screen pixels count rows from the bottom, the screenshot from the top.
            const std::vector<int> at = NumbersAfter(result.output, "texel " + std::to_string(texel) + " at");
            ASSERT_EQ(2u, at.size()) << result.output;
            ASSERT_TRUE(at[0] >= 0 && at[0] < shot.width && at[1] >= 0 && at[1] < shot.height) << result.output;
            const std::vector<int> pixel = DrawingPixel(shot, at[0], shot.height - 1 - at[1]);
            ExpectSurfaceColor(kTexels[texel], pixel, texel);
            EXPECT_EQ(pixel, std::vector<int>(reads.begin() + texel * 3, reads.begin() + texel * 3 + 3))
                << "ReadPixels of texel " << texel;
        }
        EXPECT_EQ((std::vector<int>{0, 255, 0}), std::vector<int>(reads.begin() + kTexelCount * 3, reads.end()))
            << "ReadPixels of the corner";
    }
}
