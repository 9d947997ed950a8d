// A script making every primitive type in a whole player run: each comes with its transform, mesh
// filter and mesh renderer, and its collider once collider classes are built; one past the types
// gives null, and nothing fails on the way.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

TEST(PrimitivesProcess, ScriptsMakeEveryPrimitiveTypeAndNullPastThem)
{
    const RunResult result =
        RunProgram(ORVIK_PLAYER, {"--headless", "--data", ORVIK_PRIMITIVES_DATA_DIR, "--frames", "3"});
    EXPECT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(0, result.exitStatus) << result.output;
    if (result.output.find("Sphere 4\n") != std::string::npos)
        ExpectLinesInOrder(result.output,
                           {"Sphere 4\n", "Capsule 4\n", "Cylinder 4\n", "Cube 4\n", "Plane 4\n", "null\n"});
    else
        ExpectLinesInOrder(result.output,
                           {"Sphere 3\n", "Capsule 3\n", "Cylinder 3\n", "Cube 3\n", "Plane 3\n", "null\n"});
    EXPECT_EQ(std::string::npos, result.output.find("Exception")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("Sanitizer")) << result.output;
}
