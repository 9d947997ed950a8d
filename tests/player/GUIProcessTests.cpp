// GUI events through the whole player: touches become pointer events by the mouse emulation and
// key presses key events, each queued for the router's GUI step with a layout pass before it; a
// layout and a paint pass follow every rendered frame. A tab press focuses the one tab stop, an
// unused press elsewhere takes the focus away.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

TEST(GUIProcess, TouchesAndKeysReachOnGUIBetweenLayoutAndPaintPasses)
{
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("orvik-gui-input-" + std::to_string(getpid()) + ".txt");
    std::ofstream(input) << "2 touch 1:began:75,210\n"
                            "3 touch 1:moved:85,215\n"
                            "4 touch 1:ended:85,215\n"
                            "5 key tab down\n"
                            "6 key tab up\n"
                            "6 key \"left shift\" down\n"
                            "6 key tab down\n"
                            "7 key tab up\n"
                            "7 key \"left shift\" up\n"
                            "7 touch 2:began:10,10\n"
                            "8 touch 2:ended:10,10\n";
    const RunResult run =
        RunPlayer({"--headless", "--data", ORVIK_GUI_DATA_DIR, "--frames", "8", "--input", input.string()});
    std::filesystem::remove(input);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "(Filename:")) << run.output;

    // The first touch's mouse moves from where the last one was (nowhere yet) before it goes down.
    ExpectLinesInOrder(run.output, {
                                       "gui 1 Measure\n",
                                       "gui 1 Paint\n",
                                       "gui 2 Measure\n",
                                       "gui 2 PointerDrag 75,210\n",
                                       "gui 2 Measure\n",
                                       "gui 2 PointerDown 75,210\n",
                                       "gui 2 Measure\n",
                                       "gui 2 Paint\n",
                                       "gui 3 Measure\n",
                                       "gui 3 PointerDrag 85,215\n",
                                       "gui 3 Measure\n",
                                       "gui 3 Paint\n",
                                       "gui 4 Measure\n",
                                       "gui 4 PointerUp 85,215\n",
                                       "gui 4 Measure\n",
                                       "gui 4 Paint\n",
                                       "gui 5 Measure\n",
                                       "gui 5 KeyPress key 9 char 9 shift False\n",
                                       "gui 5 Measure\n",
                                       "gui 5 Paint\n",
                                       "gui 5 field focused True\n",
                                       "gui 6 KeyPress key 304 char 0 shift True\n",
                                       "gui 6 KeyPress key 9 char 9 shift True\n",
                                       "gui 6 Paint\n",
                                       "gui 7 PointerDown 10,10\n",
                                       "gui 7 Paint\n",
                                       "gui 7 field focused False\n",
                                       "gui 8 PointerUp 10,10\n",
                                       "gui 8 Paint\n",
                                   });
    // Releases are no GUI events; one paint and one layout before it per frame, and one layout
    // before each queued event.
    EXPECT_EQ(8u, CountOccurrences(run.output, " Paint\n"));
    EXPECT_EQ(1u, CountOccurrences(run.output, "field focused True\n")) << "shift-tab keeps the only stop";
}

// Every GUI pass asks for the built-in skin; a Data folder without it reports that once per run
// and the passes still run.
TEST(GUIProcess, AMissingBuiltInSkinIsReportedOnceAcrossPasses)
{
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_GUINOSKIN_DATA_DIR, "--frames", "5"});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(5u, CountOccurrences(run.output, " Paint\n")) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, "GameSkin/GameSkin.guiskin could not be loaded")) << run.output;
}
