// Immediate drawing from a script in whole player runs on each OpenGL ES device: a quad mesh and a
// material from shader text, drawn after the camera through Material.SetPass and Renderer.Render,
// show in the screenshot: the material's red in the middle of the screen, the camera's green
// clear colour in the corners.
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
std::vector<int> DrawingPixel(const Screenshot& shot, int x, int y)
{
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    return {p[0], p[1], p[2]};
}
} // namespace

TEST(DrawingProcess, AScriptDrawsAQuadWithItsPassAfterTheCamera)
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
        // Pure red and green survive the surface's RGB565 exactly.
        EXPECT_EQ((std::vector<int>{255, 0, 0}), DrawingPixel(shot, shot.width / 2, shot.height / 2));
        EXPECT_EQ((std::vector<int>{0, 255, 0}), DrawingPixel(shot, 0, 0));
        EXPECT_EQ((std::vector<int>{0, 255, 0}), DrawingPixel(shot, shot.width - 1, shot.height - 1));
        std::filesystem::remove(path);
    }
}
