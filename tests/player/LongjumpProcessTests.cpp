// The game's long jump played by the whole player over the staged game content: scripted taps,
// start swipes, run strokes and take-off swipes make a fast run-up with a jump late in it, an early
// take-off and a run-through; the flow walks from Welcome to EventOver, one valid attempt is
// recorded, and a second process over the same data home reads the saved best distance, points
// and attempts.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
const char* Data()
{
    return OrvikTestPath("ORVIK_LONGJUMP_DATA_DIR");
}

// The long jump's gestures in the view.
class InputScript : public ViewInputScript
{
public:
    // Down by 600 pixels in four frames.
    void Stroke(int frame)
    {
        Drag(frame, 500, 700, 0, -150, 4);
    }

    // Up 200 and right 300 pixels in two frames: a take-off at 33.7 degrees.
    void TakeOff(int frame)
    {
        Drag(frame, 300, 200, 150, 100, 2);
    }
};

// At 0.05 s a frame: the first attempt strokes the run-up to speed and takes off late in it, the
// second takes off early in the run-up, the third strokes and runs through; each attempt's end is
// tapped on, and the last tap ends the event.
std::string ThreeAttempts()
{
    InputScript script;
    script.Tap(20);
    script.Tap(100);
    script.StartSwipe(115);
    for (int k = 0; k < 13; ++k)
        script.Stroke(150 + 7 * k);
    script.TakeOff(246);
    script.Tap(335);
    script.Tap(360);
    script.StartSwipe(385);
    script.TakeOff(480);
    script.Tap(515);
    script.Tap(540);
    script.StartSwipe(560);
    for (int k = 0; k < 14; ++k)
        script.Stroke(595 + 7 * k);
    script.Tap(740);
    return script.Text();
}

class LongjumpProcess : public EventRunTest
{
protected:
    void SetUp() override
    {
        EventRunTest::SetUp();
        WriteInput(ThreeAttempts());
    }
};
} // namespace

TEST_F(LongjumpProcess, ThreeAttemptsArePlayedRecordedAndReadBackByTheNextProcess)
{
    const RunResult run = Play(Data(), 760, true);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output,
                       {"Long jump saved: Best.Longjump = 0.000, HighScore.Longjump.Points0 = 0, ",
                        "Game state: Welcome\n", "Game state: Presentation\n", "Game state: AttemptStart\n",
                        "Game state: GetReady\n", "Game state: InAction\n", "Longjump: athlete state Ready\n",
                        "Longjump: athlete state SetOff\n", "Longjump: athlete state RunUp\n",
                        "Longjump: athlete state Flight\n", "Longjump: athlete state Landed\n",
                        "Records: valid attempt ", "Game state: AttemptOver\n", "Game state: InAction\n",
                        "Longjump: athlete state SetOff\n", "Longjump: athlete state RunUp\n",
                        "Longjump: athlete state EarlyTakeOff\n", "Game state: AttemptOver\n",
                        "Game state: InAction\n", "Longjump: athlete state SetOff\n",
                        "Longjump: athlete state RunUp\n", "Longjump: athlete state RunThrough\n",
                        "Game state: AttemptOver\n", "Game state: EventOver\n", "Long jump points: "});
    EXPECT_EQ(1u, CountOccurrences(run.output, "Records: valid attempt ")) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, "Longjump: athlete state Flight\n")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;
    const std::string mark = ValueAfter(run.output, "Records: valid attempt ");
    const std::string points = ValueAfter(run.output, "Long jump points: ");
    ASSERT_FALSE(mark.empty() || points.empty()) << run.output;
    const double metres = std::stod(mark);
    EXPECT_GT(metres, 6.5);
    EXPECT_LT(metres, 9.5);
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    EXPECT_EQ(1024, shot.width);
    EXPECT_EQ(768, shot.height);

    const RunResult next = RunPlayer({"--headless", "--data", Data(), "--frames", "3"});
    ASSERT_TRUE(next.exitedNormally && next.exitStatus == 0) << next.output;
    char best[32];
    std::snprintf(best, sizeof best, "%.3f", metres);
    const std::string attempts = "Attempts.Longjump.PlayerOne.";
    EXPECT_EQ(std::string("Best.Longjump = ") + best + ", HighScore.Longjump.Points0 = " + points + ", " + attempts +
                  "Value1 = " + best + ", " + attempts + "Value2 = 0.000, " + attempts + "Value3 = 0.000, " +
                  attempts + "Success1 = 1, " + attempts + "Success2 = 0, " + attempts + "Success3 = 0",
              ValueAfter(next.output, "Long jump saved: "))
        << next.output;
}
