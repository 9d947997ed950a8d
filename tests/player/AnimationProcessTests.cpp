// A headless run of tests/player/animation/content: the behaviour blends two clips by hand and
// samples them, samples one clip alone, then plays the looping clip, whose event reaches the
// behaviour once per loop with a read-only event object.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

TEST(AnimationProcess, AHandBlendSamplesThenTheLoopingClipFiresItsEventOncePerLoop)
{
    const RunResult run = RunPlayer(
        {"--headless", "--frames", "30", "--unpaced", "--fixed-frame-time", "0.1", "--data", ORVIK_ANIMATION_DATA_DIR});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Exception")) << run.output;
    const size_t sampled = run.output.find("sampled ");
    ASSERT_NE(std::string::npos, sampled) << run.output;
    EXPECT_NEAR(0.8333333, std::strtod(run.output.c_str() + sampled + 8, nullptr), 1e-6) << run.output;
    ExpectLinesInOrder(run.output, {"one sample 0.25", "OnStep 7.5 Wave"});
    EXPECT_EQ(3u, CountOccurrences(run.output, "OnStep 7.5 Wave\n")) << run.output;
    EXPECT_EQ(3u, CountOccurrences(run.output, "AnimationEvents sent by an Animation Event callback may not modify the "
                                               "AnimationEvent data\n"))
        << run.output;
    const size_t last = run.output.rfind("arm ");
    ASSERT_NE(std::string::npos, last) << run.output;
    EXPECT_NEAR(0.9, std::strtod(run.output.c_str() + last + 4, nullptr), 1e-4) << run.output;
}
