// The game's pole vault level played by the whole player: a tap, the confirm key and a tap bring
// the athlete to the runway; the start swipe, fast strokes and a plant late in the plant window
// swing the athlete up. A run stopped in the flight shows the athlete high above the bar, as the
// event camera follows it.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// The surface is portrait (768 x 1024) and the game's view landscape: a view pixel (vx, vy) arrives
// as (vy, vx). The start swipe drags right along the view, the strokes drag down it and the plant
// flicks up it.
std::string VaultScript()
{
    std::ostringstream script;
    auto tap = [&](int frame) {
        script << frame << " touch 0:began:384,512\n" << frame + 1 << " touch 0:ended:384,512\n";
    };
    tap(30);
    script << "46 key return down\n47 key return up\n";
    tap(60);
    script << "70 touch 0:began:300,100\n71 touch 0:moved:300,300\n72 touch 0:moved:300,500\n"
           << "73 touch 0:moved:300,700\n74 touch 0:ended:300,700\n";
    for (int i = 0; i < 30; ++i)
    {
        const int stroke = 140 + 3 * i;
        script << stroke << " touch 0:began:700,500\n"
               << stroke + 1 << " touch 0:moved:300,500\n"
               << stroke + 2 << " touch 0:ended:300,500\n";
    }
    script << "233 touch 0:began:300,500\n234 touch 0:moved:550,500\n235 touch 0:ended:550,500\n";
    return script.str();
}

class PoleVaultProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string stem = "orvik-polevault-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_Home = std::filesystem::temp_directory_path() / (stem + "-home");
        m_Input = std::filesystem::temp_directory_path() / (stem + "-input.txt");
        m_Shot = std::filesystem::temp_directory_path() / (stem + ".png");
        std::filesystem::remove_all(m_Home);
        std::filesystem::create_directories(m_Home);
        // The player's preferences live below the data home; each test starts without any.
        const char* previous = std::getenv("XDG_DATA_HOME");
        m_HadHome = previous != nullptr;
        if (m_HadHome)
            m_PreviousHome = previous;
        setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
        std::ofstream(m_Input) << VaultScript();
    }

    void TearDown() override
    {
        if (m_HadHome)
            setenv("XDG_DATA_HOME", m_PreviousHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(m_Home);
        std::filesystem::remove(m_Input);
        std::filesystem::remove(m_Shot);
    }

    std::filesystem::path m_Home, m_Input, m_Shot;
    std::string m_PreviousHome;
    bool m_HadHome = false;
};
} // namespace

TEST_F(PoleVaultProcess, APlantedVaultSwingsTheAthleteUpAboveTheBar)
{
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_POLEVAULT_DATA_DIR, "--surface", "768x1024",
                                     "--unpaced", "--frames", "270", "--fixed-frame-time", "0.05", "--input",
                                     m_Input.string(), "--screenshot", m_Shot.string()});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output,
                       {"Stage PoleVault: mode 0, play type 1, event 0, athletes 0/-\n", "Game state: Welcome\n",
                        "Game state: Presentation\n", "Game state: AttemptStart\n", "Game state: GetReady\n",
                        "Game state: InAction\n", "Polevault: state Ready\n", "Polevault: state SetOff\n",
                        "Polevault: state RunUp\n", "Polevault: state PoleShift\n", "Polevault: state PlantWindow\n",
                        "Polevault: state Swing\n", "Polevault: state BarFlight\n"});
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;

    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    // The pixels of a colour in the frame (top row first): how many, and their mean row.
    struct Found
    {
        int count = 0;
        double meanRow = 0.0;
    };
    auto find = [&](bool (*match)(const uint8_t*)) {
        Found found;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (match(&shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3]))
                {
                    ++found.count;
                    found.meanRow += y;
                }
        if (found.count > 0)
            found.meanRow /= found.count;
        return found;
    };
    // The bar's stripes: shaded white and black.
    auto barLight = [](const uint8_t* p) {
        return p[0] > 110 && p[0] < 200 && std::abs(p[0] - p[2]) < 20 && std::abs(p[0] - p[1]) < 15;
    };
    auto barDark = [](const uint8_t* p) { return p[0] < 20 && p[1] < 20 && p[2] < 20; };
    auto vestRed = [](const uint8_t* p) { return p[0] > 35 && p[1] < 12 && p[2] < 12; };
    // In the flight the camera follows the athlete from below its side: the athlete is seen above
    // the bar, which lies between its uprights below.
    const Found light = find(barLight), dark = find(barDark), vest = find(vestRed);
    EXPECT_GT(light.count, 100);
    EXPECT_GT(dark.count, 50);
    EXPECT_GT(vest.count, 100);
    EXPECT_LT(vest.meanRow + 100.0, dark.meanRow) << "the athlete above the bar";
}
