// The game's levels through the whole player: Startup starts into the menu, and the menu's pages
// lead to a discipline's stage, which says once which session it runs for. Taps are view pixels
// of the upright 768 x 1024 surface, turned to landscape: menu point (x, y) is view (768 - y, x).
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

TEST(GameStagesProcess, TheMenuLeadsFromTheStartToTheHighJump)
{
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("orvik-stages-input-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream taps(input);
        auto tap = [&taps](int frame, int x, int y)
        {
            taps << frame << " touch 0:began:" << 768 - y << "," << x << "\n"
                 << frame + 1 << " touch 0:ended:" << 768 - y << "," << x << "\n";
        };
        // Play, until the menu has surely opened (later taps fall between the next page's buttons).
        for (int frame = 60; frame <= 240; frame += 30)
            tap(frame, 512, 306);
        tap(270, 512, 238); // single player
        tap(290, 512, 238); // single event
        tap(310, 341, 236); // high jump
        tap(330, 512, 440); // the first athlete
    }
    const char* const stage = "Stage HighJump: mode 0, play type 1, event 0, athletes 0/-\n";
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_GAME_DATA_DIR, "--surface", "768x1024", "--unpaced",
                                     "--fixed-frame-time", "0.0333333", "--input", input.string()},
                                    stage);
    std::filesystem::remove(input);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, "Stage ")) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, stage)) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Stage: no athlete loader")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "no athlete prefab")) << run.output;
}
