// A background level load through the whole player (tests/player/levelasync/content): a behaviour
// of level 0, on a game object kept across loads, starts Application.LoadLevelAsync("Level1")
// from a coroutine, waits for the operation and quits a frame after it was resumed; level 1's
// behaviour prints the loaded level when it wakes and starts.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

TEST(LevelAsyncProcess, AWaitingCoroutineResumesInTheLoadedLevelWithOnlyTheKeptObjectLeft)
{
    // The frame count only bounds the run: the script quits once it has checked the new level.
    const RunResult run = RunPlayer(
        {"--headless", "--fixed-frame-time", "0.02", "--frames", "1000", "--data", ORVIK_LEVELASYNC_DATA_DIR});
    const std::string& text = run.output;
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << text;
    EXPECT_EQ(std::string::npos, text.find("Exception")) << text;

    // The operation cannot be done while the script that queued it runs; the loading thread may
    // already have read the level, so the progress is 0 or 0.9.
    const std::string queued = "queued: done False, loading True, progress ";
    const size_t lineAt = text.find(queued);
    ASSERT_NE(std::string::npos, lineAt) << text;
    const size_t from = lineAt + queued.size();
    const std::string progress = text.substr(from, text.find('\n', from) - from);
    EXPECT_TRUE(progress == "0" || progress == "0.9") << progress;

    // The old level goes and "OnLevelWasLoaded" reaches the kept object in the main-thread step;
    // the new level's Awake and Start come from the next pass of delayed calls. The waiting
    // coroutine resumes when the loading thread has handed the finished operation back, which
    // may be in that same frame or a later one, so its line is only ordered within its own chain.
    ExpectLinesInOrder(text, {"start: level 0 Level0 of 2, plain True\n", "queued: done False", "level was loaded: 1\n",
                              "arrival awake: level 1 Level1\n", "arrival start: level 1 Level1\n",
                              "next frame: keeper True, active True, plain gone True True, arrival True\n"});
    ExpectLinesInOrder(text, {"queued: done False", "level was loaded: 1\n",
                              "resumed: done True, progress 1, level 1 Level1, loading False, later frame True\n",
                              "next frame: "});
    // One level load, one message.
    EXPECT_EQ(text.find("level was loaded"), text.rfind("level was loaded")) << text;
}
