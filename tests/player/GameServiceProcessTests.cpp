// The game service in whole player runs over the ServiceProbe level (the game's bindings, the
// three managers, both loggers and a scenario script): the entry points resolve in the player's
// own process, and the local service answers, pauses the player for its view and resumes it on
// the next touch. The game's reporter over the local service, from the game's first scene.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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

namespace
{
// Rows of a query over the local service's store under the data home, as text.
std::vector<std::vector<std::string>> StoreRows(const std::string& dataHome, const char* query)
{
    std::vector<std::vector<std::string>> rows;
    const std::string file = dataHome + "/orvik/orvik-player/GameService.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(statement) == SQLITE_ROW)
            {
                std::vector<std::string> row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i)
                {
                    const unsigned char* text = sqlite3_column_text(statement, i);
                    row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(row);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}
} // namespace

// The game's first scene wakes the reporter, which signs the local player in; a stand-in menu then
// reports a 10.534 s 100 m and the 100 m's first tier. The store keeps 1053 on the 100 m board and
// the achievement; its confirmation brings the banner, which the probe captures once it is in.
TEST(GameServiceProcess, TheReporterStoresAHundredMetresResultAndShowsTheBannerOnceConfirmed)
{
    ScratchHome home;
    const std::string dataHome = home.m_Path + "/data";
    const RunResult run = RunProgram("/usr/bin/env", {"HOME=" + home.m_Path, "XDG_DATA_HOME=" + dataHome,
                                                      "ORVIK_REPORTER_SHOT=banner.png", ORVIK_PLAYER, "--headless",
                                                      "--data", OrvikTestPath("ORVIK_REPORTER_DATA_DIR"), "--surface",
                                                      "768x1024", "--fixed-frame-time", "0.1", "--unpaced", "--frames",
                                                      "600", "--player-name", "Probe Player"});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output, {"Reporter probe: reporting\n", "Game service: reporting 1053 to 100m\n",
                                    "Game service: reporting 100m_bronze\n",
                                    "Game service: achievement \"100m_bronze\" confirmed\n",
                                    "Reporter probe: banner \"Achievement Unlocked / 100 Metres: Bronze\"\n",
                                    "Reporter probe: banner in at x -84\n"});
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;

    const std::vector<std::vector<std::string>> scores = StoreRows(dataHome, "SELECT category, value FROM scores");
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"100m", "1053"}}), scores);
    const std::vector<std::vector<std::string>> achievements =
        StoreRows(dataHome, "SELECT identifier, percent FROM achievements");
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"100m_bronze", "100.0"}}), achievements);

    // The picture at (-84, 360) from the bottom left, 510 x 202, on the landscape screen: its gold
    // edge ends at x 426 and its top at y 206 from the top; the camera's dark blue beyond.
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(dataHome + "/orvik/orvik-player/banner.png", shot)) << run.output;
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    auto pixel = [&shot](int x, int y) {
        const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    auto gold = [&pixel](int x, int y) {
        const std::vector<int> p = pixel(x, y);
        return p[0] > 200 && p[1] > 160 && p[2] < 130;
    };
    auto background = [&pixel](int x, int y) {
        const std::vector<int> p = pixel(x, y);
        return p[0] < 30 && p[1] < 40 && p[2] < 60;
    };
    for (int y : {260, 300, 360})
    {
        EXPECT_TRUE(gold(423, y)) << "right edge at y " << y;
        EXPECT_TRUE(background(440, y)) << "right of the banner at y " << y;
    }
    for (int x : {150, 300})
    {
        EXPECT_TRUE(gold(x, 208)) << "top edge at x " << x;
        EXPECT_TRUE(background(x, 190)) << "above the banner at x " << x;
    }
    // The words are the banner's text (white): the picture holds the frame and the star only, so
    // no gold lies between the star and the right edge.
    int goldWords = 0;
    for (int y = 215; y < 395; ++y)
        for (int x = 60; x < 400; ++x)
            goldWords += gold(x, y) ? 1 : 0;
    EXPECT_EQ(0, goldWords);
}
