// The game's pole vault level played by the whole player: a tap, the confirm key and a tap bring
// the athlete to the runway; the start swipe, fast strokes and a plant late in the plant window
// swing the athlete up. A run stopped in the swing shows the runway, the pole, the bar between its
// uprights, the mat and the athlete in the air.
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
                                     "--unpaced", "--frames", "250", "--fixed-frame-time", "0.05", "--input",
                                     m_Input.string(), "--screenshot", m_Shot.string()});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output,
                       {"Stage PoleVault: mode 0, play type 1, event 0, athletes 0/-\n", "Game state: Welcome\n",
                        "Game state: Presentation\n", "Game state: AttemptStart\n", "Game state: GetReady\n",
                        "Game state: InAction\n", "Polevault: state Ready\n", "Polevault: state SetOff\n",
                        "Polevault: state RunUp\n", "Polevault: state PoleShift\n", "Polevault: state PlantWindow\n",
                        "Polevault: state Swing\n"});
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;

    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    // Pixels of a colour in a rectangle of the frame (top row first).
    auto count = [&](int x0, int y0, int x1, int y1, bool (*match)(const uint8_t*)) {
        int found = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                found += match(&shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3]) ? 1 : 0;
        return found;
    };
    auto matBlue = [](const uint8_t* p) { return p[2] > 90 && p[0] < 40 && p[1] < 80; };
    auto runwayRed = [](const uint8_t* p) { return p[0] > 110 && p[1] < 70 && p[2] < 60; };
    // The bar's stripes: shaded white and black.
    auto barLight = [](const uint8_t* p) {
        return p[0] > 110 && p[0] < 200 && std::abs(p[0] - p[2]) < 20 && std::abs(p[0] - p[1]) < 15;
    };
    auto barDark = [](const uint8_t* p) { return p[0] < 20 && p[1] < 20 && p[2] < 20; };
    auto poleDark = [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 120; };
    auto vestRed = [](const uint8_t* p) { return p[0] > 35 && p[1] < 12 && p[2] < 12; };
    // The mat fills the lower middle with the runway leading to it from the left, the bar crosses
    // between the uprights above it, the pole rises from the box and the athlete is high above the
    // bar.
    EXPECT_GT(count(400, 390, 770, 500, matBlue), 15000);
    EXPECT_GT(count(0, 480, 400, 570, runwayRed), 7000);
    EXPECT_GT(count(420, 135, 580, 190, barLight), 100);
    EXPECT_GT(count(420, 135, 580, 190, barDark), 50);
    EXPECT_GT(count(440, 60, 530, 250, poleDark), 50);
    EXPECT_GT(count(430, 10, 500, 50, vestRed), 100);
}
