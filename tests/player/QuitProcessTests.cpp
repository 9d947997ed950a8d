// A script's quit in any frame of a whole player run, the launch frames included: the process
// ends with status 0 after that frame, the quit runs once and nothing runs after it.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

TEST(QuitProcess, AQuitInAwakeStartOrAnyUpdateEndsTheRunCleanlyAfterThatFrame)
{
    const struct
    {
        const char* m_At;
        const char* m_LastStep; // the last step the behaviour prints; nothing of a later frame
        const char* m_NotReached;
    } kCases[] = {
        // Awake and Start come before the first Update, which still runs in the quitting frame.
        {"Awake", "Quitter.Update1", "Quitter.Update2"},
        {"Start", "Quitter.Update1", "Quitter.Update2"},
        {"Update1", "Quitter.Update1", "Quitter.Update2"},
        {"Update3", "Quitter.Update3", "Quitter.Update4"},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.m_At);
        const RunResult result =
            RunProgram("/usr/bin/env", {std::string("ORVIK_TEST_QUIT_AT=") + test.m_At, ORVIK_PLAYER, "--headless",
                                        "--data", ORVIK_QUIT_DATA_DIR, "--frames", "10", "--unpaced"});
        EXPECT_TRUE(result.exitedNormally) << result.output;
        EXPECT_EQ(0, result.exitStatus) << result.output;
        const std::string quitting = std::string("quitting in ") + test.m_At + "\n";
        const std::string lastStep = std::string(test.m_LastStep) + "\n";
        ExpectLinesInOrder(result.output, {quitting.c_str(), "Quitter.OnApplicationQuit\n"});
        ExpectLinesInOrder(result.output, {lastStep.c_str(), "Quitter.OnApplicationQuit\n"});
        EXPECT_EQ(1u, CountOccurrences(result.output, "Quitter.OnApplicationQuit")) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find(test.m_NotReached)) << result.output;
        // A script's quit is not the platform's terminate, and the counted run never ends.
        EXPECT_EQ(std::string::npos, result.output.find("applicationWillTerminate")) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find("frames: ")) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find("runtime error")) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find("Sanitizer")) << result.output;
    }
}
