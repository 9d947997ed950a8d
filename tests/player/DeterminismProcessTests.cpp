// Two headless runs of the same scripted level with a fixed frame time play the same game: the
// behaviour of tests/player/determinism/content moves a three-level hierarchy by game time and
// prints every transform to the last bit each frame, and the two runs print the same lines.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kDeterminismFrames = 120;

// The printed lines of a run, less those that report the machine's own timing and the leak
// checker's closing report in sanitizer builds (its counts of suppressed runtime allocations vary
// from run to run).
std::vector<std::string> DeterminismLinesOf(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        if (line == "Suppressions used:")
        {
            if (!lines.empty() && lines.back().find_first_not_of('-') == std::string::npos)
                lines.pop_back();
            break;
        }
        if (line.rfind("frames: ", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

uint64_t DeterminismHash(const std::vector<std::string>& lines)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const std::string& line : lines)
        for (const char c : line + '\n')
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}
} // namespace

TEST(DeterminismProcess, TwoRunsWithAFixedFrameTimePrintTheSameTransformsAndLines)
{
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& lines : runs)
    {
        const RunResult run = RunPlayer({"--headless", "--unpaced", "--fixed-frame-time", "0.02", "--frames",
                                         std::to_string(kDeterminismFrames), "--data", ORVIK_DETERMINISM_DATA_DIR});
        ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Exception")) << run.output;
        lines = DeterminismLinesOf(run.output);
        // Every frame printed its three transforms and its time.
        size_t states = 0;
        for (const std::string& line : lines)
            states += line.rfind("state ", 0) == 0;
        EXPECT_EQ(3u * kDeterminismFrames, states) << run.output;
    }
    EXPECT_EQ(DeterminismHash(runs[0]), DeterminismHash(runs[1]));
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
        ASSERT_EQ(runs[0][i], runs[1][i]) << "line " << i;
}
