// The game's javelin level played by the whole player: scripted taps, the start swipe, strokes and
// a throw swipe once the run-up is far enough give a valid throw; a throw swipe halfway through
// the run-up an early release; a run-up without one an overrun. The states follow in order up to
// EventOver, the third attempt beginning without a tap, and a second process over the same data
// home reads the stored best, points and attempts.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
const char* JavelinData()
{
    return OrvikTestPath("ORVIK_JAVELIN_DATA_DIR");
}

// The surface is portrait (768 x 1024) and the game's view landscape: a view pixel (vx, vy) is
// given as (vy, vx), with vy growing upwards. The swipe drags right, each stroke down, the throw
// swipe up and right at 45 degrees.
std::string Script()
{
    std::string script;
    auto line = [&script](int frame, const char* phase, int vx, int vy) {
        script += std::to_string(frame) + " touch 0:" + phase + ":" + std::to_string(vy) + "," + std::to_string(vx) + "\n";
    };
    auto tap = [&line](int frame) {
        line(frame, "began", 512, 384);
        line(frame + 1, "ended", 512, 384);
    };
    auto swipe = [&line](int frame) {
        line(frame, "began", 100, 300);
        line(frame + 1, "moved", 300, 300);
        line(frame + 2, "moved", 500, 300);
        line(frame + 3, "moved", 700, 300);
        line(frame + 4, "ended", 700, 300);
    };
    auto stroke = [&line](int frame) {
        line(frame, "began", 500, 700);
        line(frame + 1, "moved", 500, 500);
        line(frame + 2, "moved", 500, 300);
        line(frame + 3, "ended", 500, 300);
    };
    auto flick = [&line](int frame) {
        line(frame, "began", 300, 300);
        line(frame + 1, "moved", 370, 370);
        line(frame + 2, "moved", 440, 440);
        line(frame + 3, "ended", 440, 440);
    };
    // The presentation; the first attempt: the swipe, strokes once they count and the throw swipe
    // at about 0.75 of the run-up.
    tap(20);
    swipe(90);
    for (int frame = 122; frame <= 152; frame += 6)
        stroke(frame);
    flick(157);
    // Past the attempt's end; the second: the throw swipe at about half the run-up.
    tap(310);
    swipe(370);
    flick(437);
    // The third begins by itself; its run-up has no throw swipe. Then the event's end.
    swipe(690);
    tap(1040);
    return script;
}
} // namespace

namespace
{
// The text after `prefix` up to the end of its line; empty when the line is missing.
} // namespace

TEST(JavelinProcess, ThreeAttemptsArePlayedSavedAndReadBackByTheNextProcess)
{
    const std::string stem = "orvik-javelin-" + std::to_string(getpid());
    const std::filesystem::path home = std::filesystem::temp_directory_path() / (stem + "-home");
    const std::filesystem::path input = std::filesystem::temp_directory_path() / (stem + "-input.txt");
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string previousHome = previous != nullptr ? previous : "";
    // The player's preferences live below the data home; the test starts without any.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::ofstream(input) << Script();

    const RunResult run = RunPlayer({"--headless", "--data", JavelinData(), "--surface", "768x1024", "--unpaced",
                                     "--frames", "1060", "--fixed-frame-time", "0.05", "--input", input.string()});
    const RunResult next = RunPlayer({"--headless", "--data", JavelinData(), "--frames", "3"});
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", previousHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home);
    std::filesystem::remove(input);

    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output,
                       {"Javelin start: Best.Javelin = 0.000, HighScore.Javelin.Points0 = 0, HighScore.Javelin.Detail0 = \n",
                        "Game state: Welcome\n", "Game state: Presentation\n", "Game state: AttemptStart\n",
                        "Game state: GetReady\n", "Game state: InAction\n", "Javelin: state WalkIn\n",
                        "Javelin: state Ready\n", "Javelin: state RunUp\n", "Javelin: state Throwing\n",
                        "Javelin: state Flight\n", "Javelin: state Landed\n", "Javelin: state Celebrate\n",
                        "Javelin mark: ", "Game state: AttemptOver\n", "Game state: AttemptStart\n",
                        "Javelin: state Ready\n", "Javelin: state RunUp\n", "Javelin: state EarlyRelease\n",
                        "Game state: AttemptOver\n", "Javelin: state NoMark\n", "Game state: AttemptStart\n",
                        "Javelin: state Ready\n", "Javelin: state RunUp\n", "Javelin: state Overrun\n",
                        "Javelin: state NoMark\n", "Game state: AttemptOver\n", "Game state: EventOver\n",
                        "Javelin points: "});
    // The early release's reaction moved the game on: three attempts, two taps after the presentation's.
    EXPECT_EQ(3u, CountOccurrences(run.output, "Game state: AttemptStart\n")) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, "Javelin mark: ")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Unable to find style")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;
    const std::string mark = ValueAfter(run.output, "Javelin mark: ");
    ASSERT_FALSE(mark.empty()) << run.output;
    const float distance = std::stof(mark);
    EXPECT_GE(distance, 40.0f);
    EXPECT_LE(distance, 95.0f);
    const int points = static_cast<int>(10.14f * std::pow(distance - 7.0f, 1.08f));
    EXPECT_EQ(std::to_string(points), ValueAfter(run.output, "Javelin points: ")) << run.output;

    ASSERT_TRUE(next.exitedNormally && next.exitStatus == 0) << next.output;
    // The mark is printed with three decimals, the attempts with two.
    char hundredths[16];
    std::snprintf(hundredths, sizeof hundredths, "%.2f", distance);
    EXPECT_EQ("Best.Javelin = " + mark + ", HighScore.Javelin.Points0 = " + std::to_string(points) +
                  ", HighScore.Javelin.Detail0 = " + hundredths + "|0.00|0.00|",
              ValueAfter(next.output, "Javelin start: "))
        << next.output;
}
