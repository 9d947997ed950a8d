// Drawing through the scripting API in whole player runs on each OpenGL ES device: a mesh queued
// with Graphics.DrawMesh, a GL quad drawn from OnRenderObject and an image effect that inverts
// the picture through Graphics.Blit with a material, and a projector whose untextured material
// halves the white quad its frustum reaches (all of it: without a cookie nothing bounds the draw
// within the quad) and leaves the other quads alone; the screenshot shows each at its pixels.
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
std::vector<int> ScriptDrawingPixel(const Screenshot& shot, int x, int y)
{
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    return {p[0], p[1], p[2]};
}
} // namespace

TEST(ScriptDrawingProcess, QueuedMeshGLQuadAndInvertingBlitShowAtTheirPixels)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("orvik-scriptdrawing-" + std::to_string(getpid()) + "-" + gl + ".png"))
                                     .string();
        const RunResult result = RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_SCRIPTDRAWING_DATA_DIR,
                                            "--frames", "3", "--unpaced", "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        ExpectLinesInOrder(result.output, {"frame 3 inverted"});

        Screenshot shot;
        ASSERT_TRUE(ReadScreenshot(path, shot)) << result.output;
        std::filesystem::remove(path);
        ASSERT_EQ(320, shot.width);
        ASSERT_EQ(480, shot.height);
        // Pure colours survive RGB565 exactly; the screenshot's rows run from the top.
        const std::vector<int> cyan{0, 255, 255}, yellow{255, 255, 0}, magenta{255, 0, 255};
        EXPECT_EQ(cyan, ScriptDrawingPixel(shot, 80, 120)) << "the queued red mesh, inverted";
        EXPECT_EQ(yellow, ScriptDrawingPixel(shot, 240, 360)) << "the blue GL quad, inverted";
        // Half of white, inverted: half again, within a step of RGB565's precision.
        for (const int x : {240, 310})
        {
            const std::vector<int> projected = ScriptDrawingPixel(shot, x, x == 240 ? 120 : 10);
            const int steps[3] = {9, 5, 9};
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(127.5, projected[static_cast<size_t>(channel)], steps[channel])
                    << "the projected quad at x " << x << ", channel " << channel;
        }
        EXPECT_EQ(magenta, ScriptDrawingPixel(shot, 80, 360));
        EXPECT_EQ(yellow, ScriptDrawingPixel(shot, 161, 241)) << "the GL quad's corner pixel";
        EXPECT_EQ(magenta, ScriptDrawingPixel(shot, 158, 241));
    }
}
