// The game's levels through the whole player: Startup starts into the menu, a tap there starts the
// session's event (the high jump by default) and a tap in its stage returns to the menu; each
// stage says once which session it runs for.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

TEST(GameStagesProcess, TapsGoFromTheMenuToTheEventAndBack)
{
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("orvik-stages-input-" + std::to_string(getpid()) + ".txt");
    std::ofstream(input) << "40 touch 0:began:384,512\n"
                            "41 touch 0:ended:384,512\n"
                            "100 touch 0:began:384,512\n"
                            "101 touch 0:ended:384,512\n";
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_GAME_DATA_DIR, "--surface", "768x1024", "--frames",
                                     "150", "--fixed-frame-time", "0.0333333", "--input", input.string()});
    std::filesystem::remove(input);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;

    const char* const menu = "Stage Menu: mode 0, play type 1, event 0, athletes 0/-\n";
    ExpectLinesInOrder(run.output, {menu, "Stage HighJump: mode 0, play type 1, event 0, athletes 0/-\n", menu});
    EXPECT_EQ(3u, CountOccurrences(run.output, "Stage ")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Stage: no athlete loader")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "no athlete prefab")) << run.output;
}
