// The game's high jump level played by the whole player: keys set the bar to 1.50 m, a fast
// run-up and a late jump clear it; keys set 2.50 m, a slow run-up and its jump fail; a run-out at
// 2.50 m fails; the flow walks from Welcome to EventOver, and the save at the end is read back by a
// second process. A run stopped in the first jump shows the bar, the uprights, the mat and the
// athlete in the air; the level's crossbar is checked in the engine's physics.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
// The surface is portrait (768 x 1024) and the game's view landscape: a view pixel (vx, vy) arrives
// as (vy, vx). A tap in the middle moves the flow on; the start swipe drags right along the view,
// the run-up strokes drag down it and the jump flicks up it.
std::string EventScript()
{
    std::ostringstream script;
    auto tap = [&](int frame) {
        script << frame << " touch 0:began:384,512\n" << frame + 1 << " touch 0:ended:384,512\n";
    };
    auto key = [&](int frame, const char* name) {
        script << frame << " key " << name << " down\n" << frame + 1 << " key " << name << " up\n";
    };
    // One attempt from AttemptStart: `raises` presses of the raise key (10 cm each), the confirm
    // key, a tap, the start swipe; then ten strokes and a jump late in the run-up ("fast"), no
    // strokes and a jump late in the slower run-up ("slow"), or ten strokes and no jump.
    auto attempt = [&](int start, int raises, const std::string& kind) {
        tap(start);
        for (int i = 0; i < raises; ++i)
            key(start + 10 + 4 * i, "up");
        const int confirm = start + 16 + 4 * (raises > 0 ? raises - 1 : 0);
        key(confirm, "return");
        tap(confirm + 14);
        const int swipe = confirm + 24;
        script << swipe << " touch 0:began:300,100\n"
               << swipe + 1 << " touch 0:moved:300,300\n"
               << swipe + 2 << " touch 0:moved:300,500\n"
               << swipe + 3 << " touch 0:moved:300,700\n"
               << swipe + 4 << " touch 0:ended:300,700\n";
        if (kind != "slow")
        {
            for (int i = 0; i < 10; ++i)
            {
                const int stroke = confirm + 50 + 6 * i;
                script << stroke << " touch 0:began:700,500\n"
                       << stroke + 2 << " touch 0:moved:300,500\n"
                       << stroke + 4 << " touch 0:ended:300,500\n";
            }
        }
        const int jump = kind == "fast" ? confirm + 114 : kind == "slow" ? confirm + 141 : 0;
        if (jump != 0)
            script << jump << " touch 0:began:300,500\n"
                   << jump + 1 << " touch 0:moved:550,500\n"
                   << jump + 2 << " touch 0:ended:550,500\n";
    };
    attempt(30, 1, "fast");
    attempt(310, 10, "slow");
    attempt(680, 0, "run-out");
    tap(930);
    return script.str();
}

class HighJumpProcess : public EventRunTest
{
protected:
    void SetUp() override
    {
        EventRunTest::SetUp();
        WriteInput(EventScript());
    }

    RunResult Play(int frames, bool screenshot)
    {
        return EventRunTest::Play(ORVIK_HIGHJUMP_DATA_DIR, frames, screenshot);
    }
};
} // namespace

TEST_F(HighJumpProcess, ThreeAttemptsAreJumpedSavedAndReadBackByTheNextProcess)
{
    const RunResult run = Play(960, false);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output,
                       {"Stage HighJump: mode 0, play type 1, event 0, athletes 0/-\n", "Game state: Welcome\n",
                        "Game state: Presentation\n", "Game state: AttemptStart\n", "Game state: GetReady\n",
                        "Game state: InAction\n", "Records: valid attempt 1.5\n", "Game state: AttemptOver\n",
                        "Game state: AttemptStart\n", "Game state: GetReady\n", "Game state: InAction\n",
                        "Game state: AttemptOver\n", "Game state: AttemptStart\n", "Game state: GetReady\n",
                        "Game state: InAction\n", "Game state: AttemptOver\n", "Game state: EventOver\n"});
    EXPECT_EQ(1u, CountOccurrences(run.output, "Records: valid attempt")) << run.output;
    EXPECT_EQ(3u, CountOccurrences(run.output, "Game state: InAction\n")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Unable to find style")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;

    // The save at the end of the run (the player quits in EventOver) is what the next start reads.
    const RunResult next = RunPlayer({"--headless", "--data", ORVIK_HIGHJUMP_DATA_DIR, "--frames", "3"});
    ASSERT_TRUE(next.exitedNormally && next.exitStatus == 0) << next.output;
    EXPECT_NE(std::string::npos,
              next.output.find("Saved records: Best.Highjump = 1.50 HighScore.Highjump.Points0 = 389 "
                               "Attempts.Highjump.PlayerOne.Value1 = 1.50 Attempts.Highjump.PlayerOne.Success1 = 1 "
                               "Attempts.Highjump.PlayerOne.Value2 = 2.50 Attempts.Highjump.PlayerOne.Success2 = 0 "
                               "Attempts.Highjump.PlayerOne.Value3 = 2.50 Attempts.Highjump.PlayerOne.Success3 = 0\n"))
        << next.output;
}

TEST_F(HighJumpProcess, InTheFirstJumpTheAthleteIsSeenAboveTheBarBeforeTheMat)
{
    const RunResult run = Play(175, true);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    auto count = [&](int x0, int y0, int x1, int y1, bool (*match)(const uint8_t*)) {
        return CountPixels(shot, x0, y0, x1, y1, match);
    };
    auto matBlue = [](const uint8_t* p) { return p[2] > 90 && p[0] < 40 && p[1] < 80; };
    auto vestRed = [](const uint8_t* p) { return p[0] > 120 && p[1] < 50 && p[2] < 50; };
    auto barWhite = [](const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; };
    auto uprightGrey = [](const uint8_t* p) {
        return p[0] > 100 && p[0] < 200 && std::abs(p[0] - p[2]) < 30 && std::abs(p[0] - p[1]) < 30;
    };
    // The mat fills the lower middle, the bar crosses above it, the uprights stand at its ends and
    // the athlete's vest is above the bar.
    EXPECT_GT(count(150, 360, 620, 540, matBlue), 40000);
    EXPECT_GT(count(280, 320, 640, 372, barWhite), 100);
    EXPECT_GT(count(255, 230, 300, 520, uprightGrey), 500);
    EXPECT_GT(count(600, 240, 660, 440, uprightGrey), 300);
    EXPECT_GT(count(420, 180, 560, 330, vestRed), 800);
}

// The level's crossbar in the engine's physics, walked by the test content's check (it acts only
// with ORVIK_CROSSBAR_CHECK set).
TEST_F(HighJumpProcess, TheCrossbarFallsIsPutBackHoldsWhilePausedAndTheFaultVolumeReachesTheController)
{
    setenv("ORVIK_CROSSBAR_CHECK", "1", 1);
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_HIGHJUMP_DATA_DIR, "--surface", "320x480",
                                     "--unpaced", "--frames", "200", "--fixed-frame-time", "0.05"});
    unsetenv("ORVIK_CROSSBAR_CHECK");
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output, {"Crossbar check: resting, knocked False\n", "Crossbar: fell into FallTrigger\n",
                                    "Crossbar check: pushed off, knocked True\n",
                                    "Crossbar check: put back, knocked False, 0.00 m above its first place\n",
                                    "Game state: InAction\n", "Crossbar check: in the attempt, kinematic False\n",
                                    "Crossbar check: paused, kinematic True, moved 0.000 m\n",
                                    "Crossbar check: resumed, kinematic False\n",
                                    "Crossbar check: an athlete collider in the fault volume, fault True\n"});
    EXPECT_EQ(1u, CountOccurrences(run.output, "Crossbar: fell into")) << run.output;
}
