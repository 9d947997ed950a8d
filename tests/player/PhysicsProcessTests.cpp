// A whole headless run of a physics stage that a script builds (physics/content): 250 frames of
// 0.02 s, one fixed step each. The ball rests on the ground and sleeps, both get one collision
// enter naming their own collider and the other's, the gate and the falling body's parent script
// each see the trigger entered and left once, a teleported interpolated body shows its new pose in
// the next frame, a constant force holds a 2 kg body up, and a chain of 64 bodies is reported.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace
{
// The number after "<label> " on its line; NaN when the line is missing.
float PhysicsValueAfter(const std::string& output, const std::string& label)
{
    const size_t at = output.find("\n" + label + " ");
    if (at == std::string::npos)
        return std::numeric_limits<float>::quiet_NaN();
    return std::strtof(output.c_str() + at + label.size() + 2, nullptr);
}
} // namespace

TEST(PhysicsProcess, AStageOfBodiesCollidersTriggersAndForcesPlaysAsScriptsExpect)
{
    const RunResult result = RunProgram(ORVIK_PLAYER, {"--headless", "--data", ORVIK_PHYSICS_DATA_DIR, "--frames", "250",
                                                       "--unpaced", "--fixed-frame-time", "0.02"});
    ASSERT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(0, result.exitStatus) << result.output;
    const std::string& out = result.output;

    EXPECT_EQ(1u, CountOccurrences(out, "CollisionEnter Ball this=Ball other=Ground\n")) << out;
    EXPECT_EQ(1u, CountOccurrences(out, "CollisionEnter Ground this=Ground other=Ball\n")) << out;
    EXPECT_EQ(2u, CountOccurrences(out, "CollisionEnter ")) << out;
    EXPECT_NEAR(0.5f, PhysicsValueAfter(out, "Ball"), 0.03f) << out;
    EXPECT_NE(std::string::npos, out.find(" sleeping True\n")) << out;

    for (const char* line : {"TriggerEnter Gate other=Faller Shape\n", "TriggerEnter Faller other=Gate\n",
                             "TriggerExit Gate other=Faller Shape\n", "TriggerExit Faller other=Gate\n"})
        EXPECT_EQ(1u, CountOccurrences(out, line)) << line << out;
    ExpectLinesInOrder(out, {"TriggerEnter Gate other=Faller Shape\n", "TriggerExit Gate other=Faller Shape\n"});

    EXPECT_NE(std::string::npos, out.find("Teleported (30.000, 10.000, 0.000)\n")) << out;
    EXPECT_NEAR(5.0f, PhysicsValueAfter(out, "Hover"), 0.01f) << out;
    EXPECT_NE(std::string::npos,
              out.find("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"))
        << out;
    EXPECT_EQ(std::string::npos, out.find("Exception")) << out;
    EXPECT_EQ(std::string::npos, out.find("Sanitizer")) << out;
}
