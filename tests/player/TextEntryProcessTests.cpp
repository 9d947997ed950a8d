// A text field through the whole player: a touch on the field opens the on-screen keyboard, the
// input file types into it and presses Done, and the behaviour sees the text cut to the field's
// maximum on the next paint and one change when the keyboard finishes.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
size_t Count(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

TEST(TextEntryProcess, ATouchOpensTheKeyboardWhoseTextReachesTheFieldAndFinishesOnce)
{
    char pattern[] = "/tmp/orvik-textentry-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const fs::path scratch = pattern;
    std::ofstream(scratch / "input.txt") << "2 touch 0:began:60,315\n"
                                            "3 touch 0:ended:60,315\n"
                                            "5 text hello there\n"
                                            "7 keyboard done\n";
    const RunResult run = RunPlayer({"--headless", "--unpaced", "--data", ORVIK_TEXTENTRY_DATA_DIR, "--frames", "10",
                                     "--input", (scratch / "input.txt").string()});
    fs::remove_all(scratch);
    const std::string& output = run.output;
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << output;

    ExpectLinesInOrder(output, {"field shows: hello th\n", "field changed: hello th\n"});
    EXPECT_EQ(1u, Count(output, "field shows: ")) << output;
    EXPECT_EQ(1u, Count(output, "field changed: ")) << "changed once per finish:\n" << output;
    EXPECT_EQ(0u, Count(output, "(Filename:")) << "no error or warning:\n" << output;
}
} // namespace
