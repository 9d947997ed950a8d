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
    // A tap every second: a stage acts on the first one after it starts, however long its load
    // took, and the run ends once the menu has come back.
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("orvik-stages-input-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream taps(input);
        for (int frame = 40; frame < 40 + 30 * 600; frame += 30)
            taps << frame << " touch 0:began:384,512\n" << frame + 1 << " touch 0:ended:384,512\n";
    }
    const char* const menu = "Stage Menu: mode 0, play type 1, event 0, athletes 0/-\n";
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_GAME_DATA_DIR, "--surface", "768x1024",
                                     "--fixed-frame-time", "0.0333333", "--input", input.string()},
                                    menu, 2);
    std::filesystem::remove(input);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;

    ExpectLinesInOrder(run.output, {menu, "Stage HighJump: mode 0, play type 1, event 0, athletes 0/-\n", menu});
    // Each stage says it once: up to the menu's return, three lines.
    const size_t back = run.output.find(menu, run.output.find("Stage HighJump"));
    ASSERT_NE(std::string::npos, back);
    EXPECT_EQ(3u, CountOccurrences(run.output.substr(0, back + std::string(menu).size()), "Stage ")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Stage: no athlete loader")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "no athlete prefab")) << run.output;
}
