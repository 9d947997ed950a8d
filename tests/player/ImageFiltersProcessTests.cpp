// Image effects in whole player runs on each OpenGL ES device: two script behaviours with
// OnRenderImage on the camera, enabled by a third in frame 7, are called from frame 7 on in
// component order (not in the order they were enabled); the first writes into the texture the
// second reads, and the second writes to the screen.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
struct EffectCall
{
    int m_Frame;
    std::string m_Name;
    int m_Source;
    int m_Destination;
};

std::vector<EffectCall> EffectCalls(const std::string& output)
{
    std::vector<EffectCall> calls;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string frameWord, effectWord;
        EffectCall call;
        if (words >> frameWord >> call.m_Frame >> effectWord >> call.m_Name >> call.m_Source >> call.m_Destination &&
            frameWord == "frame" && effectWord == "effect")
            calls.push_back(call);
    }
    return calls;
}
} // namespace

TEST(ImageFiltersProcess, EffectsRunInComponentOrderFromTheirFrameOn)
{
    for (const char* gl : {"es2", "es1"})
    {
        SCOPED_TRACE(gl);
        const RunResult result = RunPlayer({"--headless", "--gl", gl, "--data", ORVIK_IMAGEFILTERS_DATA_DIR,
                                            "--fixed-frame-time", "0.1", "--frames", "9", "--unpaced"});
        EXPECT_EQ(0, result.exitStatus) << result.output;
        EXPECT_EQ(0u, CountOccurrences(result.output, "(Filename:")) << result.output;
        const std::vector<EffectCall> calls = EffectCalls(result.output);
        ASSERT_EQ(6u, calls.size()) << result.output; // frames 7 to 9
        for (int frame = 0; frame < 3; ++frame)
        {
            const EffectCall& first = calls[static_cast<size_t>(2 * frame)];
            const EffectCall& second = calls[static_cast<size_t>(2 * frame + 1)];
            EXPECT_EQ(7 + frame, first.m_Frame);
            EXPECT_EQ(7 + frame, second.m_Frame);
            EXPECT_EQ("B", first.m_Name) << "the lower component index runs first";
            EXPECT_EQ("A", second.m_Name);
            EXPECT_NE(0, first.m_Source);
            EXPECT_NE(0, first.m_Destination);
            EXPECT_EQ(first.m_Destination, second.m_Source);
            EXPECT_EQ(0, second.m_Destination) << "the last writes to the screen";
        }
    }
}
