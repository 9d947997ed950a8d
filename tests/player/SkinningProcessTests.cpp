// A whole player run over two script-bent skinned tubes (one kept skinned off screen) and a particle
// emitter with animator and renderer: every frame updates the particles before the renderers join
// the scene, skins after that, then delivers the native messages and runs the update manager before
// the cameras render, and the run ends cleanly.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(SkinningProcess, ParticlesDirtyRenderersSkinnedMeshesNativeMessagesUpdateManagerThenCamerasInEveryFrame)
{
    const RunResult result = RunProgram(ORVIK_PLAYER, {"--headless", "--data", ORVIK_SKINNING_DATA_DIR, "--frames",
                                                       "60", "--unpaced", "--fixed-frame-time", "0.0333", "--trace"});
    EXPECT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(0, result.exitStatus) << result.output;
    std::istringstream lines(result.output);
    std::string line;
    int frames = 0;
    while (std::getline(lines, line))
    {
        if (line.rfind("frame ", 0) != 0)
            continue;
        ++frames;
        const size_t particles = line.find(" ParticleSystems ");
        const size_t dirty = line.find(" DirtyRenderers ");
        const size_t skinned = line.find(" SkinnedMeshes ");
        const size_t messages = line.find(" NativeMessages ");
        const size_t updateManager = line.find(" UpdateManager ");
        const size_t cameras = line.find(" RenderCameras ");
        EXPECT_NE(std::string::npos, particles) << line;
        EXPECT_NE(std::string::npos, cameras) << line;
        EXPECT_LT(particles, dirty) << line;
        EXPECT_LT(dirty, skinned) << line;
        EXPECT_LT(skinned, messages) << line;
        EXPECT_LT(messages, updateManager) << line;
        EXPECT_LT(updateManager, cameras) << line;
    }
    EXPECT_EQ(60, frames) << result.output;
    for (const char* fault : {"Exception", "Sanitizer"})
        EXPECT_EQ(std::string::npos, result.output.find(fault)) << result.output;
}
