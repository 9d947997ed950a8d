// A 100 m of the game's level played by the whole player with a stand-in controller: scripted
// taps, the start swipe and strokes walk the flow from Welcome to EventOver, each stroke arrives
// with the script's length and duration, a second process over the same data home reads the saved
// best time and points, and a run stopped mid-race shows the speed meter's fill in its frame and
// the overlay's race clock over the HUD's label.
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
// The surface is portrait (768 x 1024) and the game's view landscape: a view pixel (vx, vy) is
// given as (vy, vx). Each stroke drags down the view; the swipe drags right.
const char* const kScript = "20 touch 0:began:384,512\n"
                            "21 touch 0:ended:384,512\n"
                            "100 touch 0:began:384,512\n"
                            "101 touch 0:ended:384,512\n"
                            "170 touch 0:began:300,100\n"
                            "171 touch 0:moved:300,300\n"
                            "172 touch 0:moved:300,500\n"
                            "173 touch 0:moved:300,700\n"
                            "174 touch 0:ended:300,700\n"
                            "190 touch 0:began:600,500\n"
                            "192 touch 0:moved:500,500\n"
                            "194 touch 0:moved:400,500\n"
                            "196 touch 0:ended:400,500\n"
                            "220 touch 0:began:600,500\n"
                            "221 touch 0:moved:450,500\n"
                            "226 touch 0:ended:450,500\n"
                            "230 touch 0:began:700,500\n"
                            "232 touch 0:moved:300,500\n"
                            "234 touch 0:ended:300,500\n"
                            "238 touch 0:began:700,500\n"
                            "240 touch 0:moved:300,500\n"
                            "242 touch 0:ended:300,500\n"
                            "244 touch 0:began:700,500\n"
                            "246 touch 0:moved:300,500\n"
                            "248 touch 0:ended:300,500\n"
                            "420 touch 0:began:384,512\n"
                            "421 touch 0:ended:384,512\n"
                            "460 touch 0:began:384,512\n"
                            "461 touch 0:ended:384,512\n";

// The text after `prefix` up to the end of its line; empty when the line is missing.
std::string ValueAfter(const std::string& text, const std::string& prefix)
{
    const size_t at = text.find(prefix);
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + prefix.size();
    return text.substr(start, text.find('\n', start) - start);
}

class RunningRaceProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string stem = "orvik-race-" + std::to_string(getpid()) + "-" +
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
        std::ofstream(m_Input) << kScript;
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

    RunResult Play(int frames, bool screenshot)
    {
        std::vector<std::string> arguments = {"--headless", "--data", ORVIK_RACE_DATA_DIR, "--surface", "768x1024",
                                              "--unpaced", "--frames", std::to_string(frames), "--fixed-frame-time",
                                              "0.05", "--input", m_Input.string()};
        if (screenshot)
        {
            arguments.push_back("--screenshot");
            arguments.push_back(m_Shot.string());
        }
        return RunPlayer(arguments);
    }

    std::filesystem::path m_Home, m_Input, m_Shot;
    std::string m_PreviousHome;
    bool m_HadHome = false;
};
} // namespace

TEST_F(RunningRaceProcess, AWholeRaceIsPlayedSavedAndReadBackByTheNextProcess)
{
    const RunResult run = Play(700, false);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output, {"Race start: Best.HundredMetres = 0.000, HighScore.HundredMetres.Points0 = 0\n",
                                    "Game state: Welcome\n", "Game state: Presentation\n", "Game state: AttemptStart\n",
                                    "Game state: GetReady\n", "Game state: InAction\n",
                                    "Stand-in stroke: 200.0 px in 0.30 s\n", "Stand-in stroke: 150.0 px in 0.30 s\n",
                                    "Stand-in stroke: 400.0 px in 0.20 s\n", "Stand-in finish: ",
                                    "Game state: AttemptOver\n", "Game state: EventOver\n", "Stand-in points: "});
    EXPECT_EQ(5u, CountOccurrences(run.output, "Stand-in stroke: ")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Unable to find style")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;
    const std::string time = ValueAfter(run.output, "Stand-in finish: ");
    const std::string points = ValueAfter(run.output, "Stand-in points: ");
    ASSERT_FALSE(time.empty() || points.empty()) << run.output;

    const RunResult next = RunPlayer({"--headless", "--data", ORVIK_RACE_DATA_DIR, "--frames", "3"});
    ASSERT_TRUE(next.exitedNormally && next.exitStatus == 0) << next.output;
    // The stand-in prints "T s"; the start prints the saved float with the same three decimals.
    EXPECT_EQ("Best.HundredMetres = " + time.substr(0, time.find(' ')) + ", HighScore.HundredMetres.Points0 = " + points,
              ValueAfter(next.output, "Race start: "))
        << next.output;
}

TEST_F(RunningRaceProcess, MidRaceTheMeterShowsItsFillAndTheClockItsTime)
{
    const RunResult run = Play(250, true);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    // The meter's frame spans x 30..300 at y 648..718; its fill starts green at the left and is
    // cut to the rating, so the right end shows the track through the empty frame.
    auto pixel = [&](int x, int y) { return &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3]; };
    const uint8_t* fill = pixel(42, 683);
    EXPECT_GT(fill[1], 150) << "green at the fill's start: " << int(fill[0]) << "," << int(fill[1]) << "," << int(fill[2]);
    EXPECT_LT(fill[0], 120);
    EXPECT_LT(fill[2], 110);
    const uint8_t* empty = pixel(280, 683);
    EXPECT_LT(empty[1], 120) << "no fill at the right end: " << int(empty[0]) << "," << int(empty[1]) << "," << int(empty[2]);

    // The clock is a GUI label in the top right corner of the landscape view, drawn in white over
    // the HUD's dark label (x 824..1024, y 40..106): its digits light pixels inside the label's
    // outline. A GUI pass placed for the portrait surface drew it off the screen.
    int lit = 0;
    for (int y = 56; y < 100; ++y)
        for (int x = 836; x < 1000; ++x)
        {
            const uint8_t* p = pixel(x, y);
            lit += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    EXPECT_GT(lit, 100) << "the race clock's digits in the label";
}
