// Four cameras in whole player runs on each OpenGL ES device: the render texture's camera first,
// then the screen cameras by depth, each sending its three messages; the screenshot shows the
// main camera's red with the inset's green in the upper-right quadrant, nothing of the camera
// behind or of the render texture's blue, in portrait and in landscape.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// 'r', 'g', 'y' (yellow), 'b' or '?' for the pixel at (x, y) from the top left.
char ColorAt(const Screenshot& shot, int x, int y)
{
    const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    const bool r = p[0] > 200, g = p[1] > 200, b = p[2] > 200;
    const bool dark = p[0] < 60 && p[1] < 60 && p[2] < 60;
    if (r && g && p[2] < 60)
        return 'y';
    if (r && p[1] < 60 && p[2] < 60)
        return 'r';
    if (g && p[0] < 60 && p[2] < 60)
        return 'g';
    if (b && p[0] < 60 && p[1] < 60)
        return 'b';
    return dark ? 'k' : '?';
}

// Every pixel red but the upper-right quadrant, which is green.
void ExpectRedWithAGreenUpperRightQuadrant(const Screenshot& shot)
{
    int wrong = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
        {
            const char expected = x >= shot.width / 2 && y < shot.height / 2 ? 'g' : 'r';
            if (ColorAt(shot, x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") is '" << ColorAt(shot, x, y) << "', not '" << expected
                              << "'";
        }
    EXPECT_EQ(0, wrong);
}

std::string CameraScratchPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("orvik-cameras-" + std::to_string(getpid()) + "-" + name))
        .string();
}

const char* const kCameraOrder[] = {"Offscreen", "Back", "Main", "Inset"};
const char* const kCameraMessages[] = {"OnPreCull", "OnPreRender", "OnPostRender"};

// Two frames of the Data on each device: the camera lines in order and the screenshot's colours.
void ExpectTwoFramesOnEachDevice(const std::string& data, const std::string& scratch, int width, int height)
{
    std::vector<std::string> expectedLines;
    for (int frame = 1; frame <= 2; ++frame)
        for (const char* camera : kCameraOrder)
            for (const char* message : kCameraMessages)
                expectedLines.push_back(std::to_string(frame) + " " + camera + " " + message);

    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const std::string path = scratch + "-" + gl + ".png";
        const RunResult result =
            RunPlayer({"--headless", "--gl", gl, "--data", data, "--frames", "2", "--unpaced", "--screenshot", path});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        std::vector<std::string> cameraLines;
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);)
            if (line.find(" On") != std::string::npos && (line[0] == '1' || line[0] == '2'))
                cameraLines.push_back(line);
        EXPECT_EQ(expectedLines, cameraLines) << result.output;

        Screenshot shot;
        ASSERT_TRUE(ReadScreenshot(path, shot)) << result.output;
        EXPECT_EQ(width, shot.width);
        EXPECT_EQ(height, shot.height);
        ExpectRedWithAGreenUpperRightQuadrant(shot);
        std::filesystem::remove(path);
    }
}
} // namespace

TEST(CamerasProcess, TheCamerasRenderInDepthOrderAndTheInsetCoversTheUpperRightQuadrant)
{
    ExpectTwoFramesOnEachDevice(ORVIK_CAMERAS_DATA_DIR, CameraScratchPath("shot"), 320, 480);
}

// The same content started in landscape: a 480 x 320 screenshot, the inset still upper right.
TEST(CamerasProcess, ALandscapeStartKeepsTheInsetInTheUpperRightQuadrant)
{
    char pattern[] = "/tmp/orvik-cameras-landscape-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::filesystem::path folder = pattern;
    const std::filesystem::path data = folder / "Data";
    ASSERT_TRUE(BuildContentWithStartOrientation(ORVIK_CAMERAS_CONTENT_DIR, (folder / "content").string(),
                                                 data.string(), 3));
    ExpectTwoFramesOnEachDevice(data.string(), (folder / "shot").string(), 480, 320);
    std::filesystem::remove_all(folder);
}
