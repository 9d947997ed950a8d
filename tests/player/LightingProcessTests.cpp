// A lit scene in whole player runs on each OpenGL ES device: a six-pass skybox, a directional
// light shining along the view axis (a behaviour turns it 60 degrees about y in frame 4), linear
// fog from 10 to 110, an unlit quad, a vertex-lit quad near the camera and another on the axis at
// depth 60, and a sphere whose forward shader falls back to vertex lighting. Probes hold within
// RGB565 rounding plus 3 of their CPU references.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
using LitColor = ProbeColor;

// Screen pixel (from the top left) of a point in front of the camera at the origin looking down
// +z, vertical field of view 60 degrees, on a width x height surface.
void ProjectToPixel(double x, double y, double z, int width, int height, int& px, int& py)
{
    const double halfHeight = z * std::tan(30.0 * M_PI / 180.0);
    const double halfWidth = halfHeight * width / height;
    px = static_cast<int>(width / 2.0 + width / 2.0 * x / halfWidth);
    py = static_cast<int>(height / 2.0 - height / 2.0 * y / halfHeight);
}

// The lit material (0.8, 0.6, 0.4) under the white light turned `degrees` about y from the view
// axis, ambient black, for a surface normal: diffuse x N.L.
LitColor LitReference(double nx, double nz, double degrees)
{
    const double angle = degrees * M_PI / 180.0;
    const double diffuse = std::max(0.0, -nx * std::sin(angle) - nz * std::cos(angle));
    return {0.8 * 255.0 * diffuse, 0.6 * 255.0 * diffuse, 0.4 * 255.0 * diffuse};
}

// The reference of the sphere of radius 0.5 at (0, -2.5, 8) where the ray through the pixel's
// centre meets it.
LitColor SphereReference(int px, int py, int width, int height, double degrees)
{
    const double t = std::tan(30.0 * M_PI / 180.0);
    double d[3] = {(px + 0.5 - width / 2.0) / (width / 2.0) * t * width / height,
                   (height / 2.0 - (py + 0.5)) / (height / 2.0) * t, 1.0};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d)
        c /= length;
    const double centre[3] = {0.0, -2.5, 8.0}, radius = 0.5;
    const double b = d[1] * centre[1] + d[2] * centre[2];
    const double c = centre[1] * centre[1] + centre[2] * centre[2] - radius * radius;
    const double s = b - std::sqrt(b * b - c);
    return LitReference((d[0] * s - centre[0]) / radius, (d[2] * s - centre[2]) / radius, degrees);
}

// Runs the scene for frames on the device; the screenshot, or a failure.
bool ShootLightingScene(const char* gl, int frames, Screenshot& shot)
{
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("orvik-lighting-" + std::to_string(getpid()) + "-" + gl + "-" + std::to_string(frames) + ".png"))
            .string();
    const RunResult result =
        RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_LIGHTING_DATA_DIR, "--frames", std::to_string(frames),
                   "--unpaced", "--fixed-frame-time", "0.02", "--screenshot", path});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_EQ(0u, CountOccurrences(result.output, "OpenGLES error")) << result.output;
    EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
    const bool read = ReadScreenshot(path, shot);
    EXPECT_TRUE(read) << result.output;
    std::filesystem::remove(path);
    return read && shot.width == 320 && shot.height == 480;
}

// The lit probes under the light turned `degrees`: the quad near the camera, the fogged one at
// depth 60 (linear fog 10..110: half the lit colour, half the fog's grey) and the sphere.
void ExpectLitProbes(const Screenshot& shot, double degrees)
{
    // The quads face the camera: normal (0, 0, -1); their faces lie at depth 7.5 (boxes of size 1
    // at depth 8).
    const LitColor lit = LitReference(0.0, -1.0, degrees);
    const double fog = 0.5 * 255.0;
    const LitColor fogged = {0.5 * lit.r + 0.5 * fog, 0.5 * lit.g + 0.5 * fog, 0.5 * lit.b + 0.5 * fog};
    int x = 0, y = 0;
    ProjectToPixel(1.5, 2.5, 7.5, shot.width, shot.height, x, y);
    ExpectRgb565Probe(shot, x, y, lit, "lit quad");
    ExpectRgb565Probe(shot, shot.width / 2, shot.height / 2, fogged, "fogged quad");
    // The forward pass on ES 2.0, its vertex-lit fallback on ES 1.1: lit per vertex alike.
    ProjectToPixel(0.0, -2.5, 7.5, shot.width, shot.height, x, y);
    for (int dx : {-10, 0, 10})
        ExpectRgb565Probe(shot, x + dx, y, SphereReference(x + dx, y, shot.width, shot.height, degrees), "sphere");
}
} // namespace

TEST(LightingProcess, SkyUnlitLitAndFoggedQuadsMatchTheirReferences)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        Screenshot shot;
        ASSERT_TRUE(ShootLightingScene(gl, 3, shot));
        // Above everything, inside the front face of the sky.
        ExpectRgb565Probe(shot, shot.width / 2, 20, {40, 120, 200}, "sky");
        int x = 0, y = 0;
        ProjectToPixel(-1.5, 2.5, 7.5, shot.width, shot.height, x, y);
        ExpectRgb565Probe(shot, x, y, {0.2 * 255.0, 0.8 * 255.0, 0.4 * 255.0}, "unlit quad");
        ExpectLitProbes(shot, 0.0);
    }
}

// Turned 60 degrees in frame 4, the light meets the quad at half its former N.L: the quad's
// diffuse term halves, the unlit quad stays.
TEST(LightingProcess, TurningTheLightInFrameFourHalvesTheQuadsDiffuseTerm)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        Screenshot before, after;
        ASSERT_TRUE(ShootLightingScene(gl, 3, before));
        ASSERT_TRUE(ShootLightingScene(gl, 4, after));
        ExpectLitProbes(after, 60.0);
        int x = 0, y = 0;
        ProjectToPixel(1.5, 2.5, 7.5, after.width, after.height, x, y);
        const size_t lit = (static_cast<size_t>(y) * after.width + x) * 3;
        // Red, the brightest channel (204 before): half within RGB565 steps.
        EXPECT_NEAR(0.5 * before.rgb[lit], after.rgb[lit], 255.0 / 31.0 + 3.0);
        ProjectToPixel(-1.5, 2.5, 7.5, after.width, after.height, x, y);
        const size_t unlit = (static_cast<size_t>(y) * after.width + x) * 3;
        EXPECT_EQ(before.rgb[unlit + 1], after.rgb[unlit + 1]);
    }
}

TEST(LightingProcess, BenchmarkCountsTheSceneDrawsAndTriangles)
{
    const RunResult result =
        RunPlayer({"--headless", "--data", ORVIK_LIGHTING_DATA_DIR, "--benchmark", "--frames", "5"});
    EXPECT_EQ(0, result.exitStatus) << result.output;
    const size_t line = result.output.find("benchmark: mean draws ");
    ASSERT_NE(std::string::npos, line) << result.output;
    double draws = 0.0, triangles = 0.0;
    ASSERT_EQ(2, std::sscanf(result.output.c_str() + line, "benchmark: mean draws %lf, mean triangles %lf", &draws,
                             &triangles))
        << result.output;
    // Six sky faces, four meshes (three boxes of 12 triangles, a sphere) in every frame.
    EXPECT_GE(draws, 10.0);
    EXPECT_GE(triangles, 6 * 2 + 3 * 12 + 1.0);
}
