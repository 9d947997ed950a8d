// Textures from every source of the data build, loaded by whole player runs on each OpenGL ES
// device: every texture loads and goes up without an error line.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

TEST(TexturesProcess, EveryTextureLoadsOnEachDeviceWithoutErrors)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const RunResult result =
            RunPlayer({"--headless", "--gl", std::string(gl), "--data", ORVIK_TEXTURES_DATA_DIR, "--frames", "3", "--unpaced"});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        ExpectLinesInOrder(result.output, {"Texture2D \"rgba\"", "Texture2D \"photo\"", "Texture2D \"checker\"",
                                           "Cubemap \"cube\"", "Texture2D \"large\""});
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "OpenGLES error")) << result.output;
    }
}
