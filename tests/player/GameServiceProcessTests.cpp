// The game service in whole player runs over the ServiceProbe level (the game's bindings, the
// three managers, both loggers and a scenario script): the entry points resolve in the player's
// own process, and the local service answers, pauses the player for its view and resumes it on
// the next touch.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// A scratch home for the run's persistent data, removed afterwards.
struct ScratchHome
{
    std::string m_Path;
    ScratchHome()
    {
        char folder[] = "/tmp/orvik-service-home-XXXXXX";
        m_Path = mkdtemp(folder) != nullptr ? folder : "";
    }
    ~ScratchHome()
    {
        std::error_code code;
        std::filesystem::remove_all(m_Path, code);
    }
};

RunResult RunProbe(const ScratchHome& home, const std::string& scenario, const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = {"HOME=" + home.m_Path,
                                          "XDG_DATA_HOME=" + home.m_Path + "/data",
                                          "ORVIK_SERVICE_SCENARIO=" + scenario,
                                          ORVIK_PLAYER,
                                          "--headless",
                                          "--data",
                                          OrvikTestPath("ORVIK_SERVICEPROBE_DATA_DIR"),
                                          "--unpaced"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunProgram("/usr/bin/env", arguments);
}
} // namespace

TEST(GameServiceProcess, EveryEntryPointResolvesInThePlayer)
{
    ScratchHome home;
    const RunResult result = RunProbe(home, "resolve", {"--frames", "10"});
    EXPECT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(0, result.exitStatus) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("ServiceProbe: 58 entry points resolve\n")) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("unresolved")) << result.output;
}

TEST(GameServiceProcess, TheLocalServiceAnswersAndItsViewPausesUntilATouch)
{
    ScratchHome home;
    const std::string input = home.m_Path + "/input.txt";
    std::ofstream(input) << "12 touch 1:began:100,100\n13 touch 1:ended:100,100\n";
    const RunResult result =
        RunProbe(home, "local", {"--player-name", "Probe Player", "--input", input, "--frames", "40"});
    EXPECT_TRUE(result.exitedNormally) << result.output;
    EXPECT_EQ(0, result.exitStatus) << result.output;
    ExpectLinesInOrder(result.output,
                       {"ServiceProbe: scenario local\n", "ServiceProbe: authenticated as Probe Player\n",
                        "ServiceProbe: paused True\n", "ServiceProbe: paused False\n",
                        "ServiceProbe: rank 1 value 1053 by Probe Player\n"});
    // The view printed its rows; the loggers saw the answers, the refused score among them.
    EXPECT_NE(std::string::npos, result.output.find("[Achievements]\n  High Jump Gold: You cleared the gold height."))
        << result.output;
    for (const char* line :
         {"GameCenterManager: playerAuthenticated\n", "GameCenterManager: reportScoreFinished highjump\n",
          "GameCenterManager: reportScoreFailed highjump\n",
          "GameCenterManager: reportAchievementFinished highjump_gold\n"})
        EXPECT_NE(std::string::npos, result.output.find(line)) << line << result.output;
    EXPECT_EQ(1u, CountOccurrences(result.output, "ServiceProbe: paused True")) << result.output;
    EXPECT_TRUE(std::filesystem::exists(home.m_Path + "/data")) << "the store lives in the persistent data folder";
}
