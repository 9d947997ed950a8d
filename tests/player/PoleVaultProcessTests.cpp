// The game's pole vault level played by the whole player: keys set the bar to 5.30 m, a fast run
// and a plant late in the plant window clear it; a drag sets 7.00 m and the same vault fails it;
// a run without a plant runs through. The flow walks from Welcome to EventOver, one valid attempt
// is recorded, and a second process over the same data home reads the saved height, points and
// attempts. The test level's clearance probe reports where the athlete went over the bar's plane;
// a run stopped in the first flight shows the athlete above the bar. The level's bar and triggers
// are checked in the engine's physics.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The pole vault's gestures in the view.
class VaultInput : public ViewInputScript
{
public:
    // Up by 300 pixels in three frames inside the bar's drag area: far past the highest setting.
    void RaiseByDrag(int frame)
    {
        Drag(frame, 500, 150, 0, 100, 3);
    }

    // Down by 400 pixels in one frame; three frames from touch to lift.
    void Stroke(int frame)
    {
        Drag(frame, 500, 600, 0, -400, 1);
    }

    // Up by 250 pixels in one frame: the plant is taken when the finger lifts, two frames on.
    void Plant(int frame)
    {
        Drag(frame, 500, 300, 0, 250, 1);
    }
};

// At 0.05 s a frame. Each attempt from its tap at the end of the previous one (the first at the
// presentation): the bar is set, confirmed and the athlete tapped to the runway, the start swipe
// sets off, strokes through the run-up bring the speed to its top, and a plant at about 0.7 of the
// plant window (when there is one) swings the athlete up. The first attempt lowers the bar by two
// key presses, the second drags it to the top; the third does not plant. A tap after the third
// attempt ends the event.
std::string ThreeVaults()
{
    VaultInput script;
    auto attempt = [&](int start, bool dragToTop, bool plant) {
        script.Tap(start);
        if (dragToTop)
        {
            script.RaiseByDrag(start + 10);
        }
        else
        {
            script.Key(start + 10, "down");
            script.Key(start + 14, "down");
        }
        const int confirm = start + 20;
        script.Key(confirm, "return");
        script.Tap(confirm + 14);
        const int swipe = confirm + 24;
        script.StartSwipe(swipe);
        const int plantAt = start + 205;
        const int strokes = plant ? 25 : 30;
        for (int i = 0; i < strokes; ++i)
            script.Stroke(swipe + 85 + 3 * i);
        if (plant)
            script.Plant(plantAt);
    };
    attempt(30, false, true);
    attempt(372, true, true);
    attempt(714, false, false);
    script.Tap(1012);
    return script.Text();
}

class PoleVaultProcess : public EventRunTest
{
protected:
    void SetUp() override
    {
        EventRunTest::SetUp();
        WriteInput(ThreeVaults());
    }
};

// The numbers of a clearance probe line, from its words "planted at P, take-off value V, N
// colliders ..., the lowest at H m; bar B m, passed X, contact Y, disturbed Z" on.
struct Clearance
{
    double takeOff = 0.0, lowest = 0.0, bar = 0.0;
    std::string passed, contact, disturbed;
};

bool ReadClearance(const std::string& line, Clearance& out)
{
    const size_t start = line.find("planted at ");
    if (start == std::string::npos)
        return false;
    char passed[8] = {}, contact[8] = {}, disturbed[8] = {};
    double planted = 0.0;
    int colliders = 0;
    if (std::sscanf(line.c_str() + start,
                    "planted at %lf, take-off value %lf, %d colliders over the bar plane, the lowest at %lf m; bar %lf "
                    "m, passed %7[^,], contact %7[^,], disturbed %7s",
                    &planted, &out.takeOff, &colliders, &out.lowest, &out.bar, passed, contact, disturbed) != 8)
        return false;
    out.passed = passed;
    out.contact = contact;
    out.disturbed = disturbed;
    return true;
}
} // namespace

TEST_F(PoleVaultProcess, ThreeVaultsAreJudgedRecordedOnceAndReadBackByTheNextProcess)
{
    const RunResult run = Play(ORVIK_POLEVAULT_DATA_DIR, 1016, true);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(
        run.output,
        {"Stage PoleVault: mode 0, play type 1, event 0, athletes 0/-\n", "Game state: Welcome\n",
         "Game state: Presentation\n", "Game state: AttemptStart\n", "Game state: GetReady\n", "Game state: InAction\n",
         "Polevault: state Ready\n", "Polevault: state SetOff\n", "Polevault: state RunUp\n",
         "Polevault: state PoleShift\n", "Polevault: state PlantWindow\n", "Polevault: state Swing\n",
         "Polevault: state BarFlight\n", "Polevault: state Cleared\n", "Records: valid attempt 5.3\n",
         "Polevault: state AttemptOver\n", "Game state: AttemptOver\n", "Game state: AttemptStart\n",
         "Game state: InAction\n", "Polevault: state PlantWindow\n", "Polevault: state Swing\n",
         "Polevault: state BarFlight\n", "Polevault: state Failed\n", "Game state: AttemptOver\n",
         "Game state: AttemptStart\n", "Game state: InAction\n", "Polevault: state PlantWindow\n",
         "Polevault: state RunThrough\n", "Game state: AttemptOver\n", "Game state: EventOver\n"});
    EXPECT_EQ(1u, CountOccurrences(run.output, "Records: valid attempt")) << run.output;
    EXPECT_EQ(2u, CountOccurrences(run.output, "Polevault: state Swing\n")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;

    // Both vaults went over the bar's plane where the take-off value puts the athlete: the lowest
    // leg at 4.6 m + 0.8 x the value. At 5.30 m that is a clean clearance; at 7.00 m the athlete
    // is under the bar and takes it down.
    const std::vector<std::string> lines = LinesStartingWith(run.output, "Vault clearance: ");
    ASSERT_EQ(2u, lines.size()) << run.output;
    Clearance low, high;
    ASSERT_TRUE(ReadClearance(lines[0], low)) << lines[0];
    ASSERT_TRUE(ReadClearance(lines[1], high)) << lines[1];
    EXPECT_GT(low.takeOff, 2.0) << "a fast run";
    for (const Clearance* vault : {&low, &high})
        EXPECT_NEAR(4.6 + 0.8 * vault->takeOff, vault->lowest, 0.2) << lines[0] << lines[1];
    EXPECT_NEAR(5.3, low.bar, 1e-3);
    EXPECT_EQ("True", low.passed) << lines[0];
    EXPECT_EQ("False", low.contact) << lines[0];
    EXPECT_EQ("False", low.disturbed) << lines[0];
    EXPECT_NEAR(7.0, high.bar, 1e-3);
    EXPECT_TRUE(high.contact == "True" || high.disturbed == "True") << lines[1];

    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    EXPECT_EQ(1024, shot.width);
    EXPECT_EQ(768, shot.height);

    // The save at the end of the run (after the event's end) is what the next start reads.
    const RunResult next = RunPlayer({"--headless", "--data", ORVIK_POLEVAULT_DATA_DIR, "--frames", "3"});
    ASSERT_TRUE(next.exitedNormally && next.exitStatus == 0) << next.output;
    EXPECT_NE(std::string::npos,
              next.output.find("Saved records: Best.Polevault = 5.30 HighScore.Polevault.Points0 = 1004 "
                               "Attempts.Polevault.PlayerOne.Value1 = 5.30 Attempts.Polevault.PlayerOne.Success1 = 1 "
                               "Attempts.Polevault.PlayerOne.Value2 = 0.00 Attempts.Polevault.PlayerOne.Success2 = 0 "
                               "Attempts.Polevault.PlayerOne.Value3 = 0.00 Attempts.Polevault.PlayerOne.Success3 = 0\n"))
        << next.output;
}

// The slowest vault (the run speed held at its lowest by the probe, which plants at 0.7) goes over
// the bar's plane lowest of all, under the lowest setting: with the fast vault above, the height
// rises by 0.8 m for each unit of take-off value.
TEST_F(PoleVaultProcess, TheSlowestVaultGoesOverTheBarsPlaneAt5Point2MetresAndFailsTheLowestBar)
{
    setenv("ORVIK_VAULT_SPEED", "0.3", 1);
    const RunResult run = Play(ORVIK_POLEVAULT_DATA_DIR, 420, false, "320x480");
    unsetenv("ORVIK_VAULT_SPEED");
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output, {"Polevault: state Swing\n", "Polevault: state BarFlight\n",
                                    "Polevault: state Failed\n"});
    Clearance slow;
    ASSERT_TRUE(ReadClearance(ValueAfter(run.output, "Vault clearance: "), slow)) << run.output;
    EXPECT_NEAR(0.75, slow.takeOff, 1e-3);
    EXPECT_NEAR(5.2, slow.lowest, 0.1);
    EXPECT_NEAR(5.3, slow.bar, 1e-3);
}

TEST_F(PoleVaultProcess, InTheFirstFlightTheAthleteIsSeenAboveTheBarOverTheMat)
{
    const RunResult run = Play(ORVIK_POLEVAULT_DATA_DIR, 272, true);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output, {"Polevault: state Swing\n", "Polevault: state BarFlight\n"});
    EXPECT_EQ(0u, CountOccurrences(run.output, "Polevault: state Cleared\n")) << run.output;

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

// The level's bar and triggers in the engine's physics, walked by the test content's check (it acts
// only with ORVIK_VAULT_CHECK set).
TEST_F(PoleVaultProcess, TheBarRestsThroughAPauseFallsWhenPushedStaysFrozenAtTheEndAndTheTriggersReachTheController)
{
    setenv("ORVIK_VAULT_CHECK", "1", 1);
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_POLEVAULT_DATA_DIR, "--surface", "320x480",
                                     "--unpaced", "--frames", "250", "--fixed-frame-time", "0.05"});
    unsetenv("ORVIK_VAULT_CHECK");
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output,
                       {"Game state: InAction\n", "Vault check: in the attempt, kinematic False, disturbed False\n",
                        "Vault check: paused, kinematic True, moved 0.000 m\n",
                        "Vault check: resumed, kinematic False, disturbed False, moved 0.000 m\n",
                        "Vault check: an athlete collider beyond the bar, passed True, contact False\n",
                        "Vault check: an athlete collider under the bar, contact True, disturbed False\n",
                        "Vault check: pushed off, disturbed True\n",
                        "Vault check: the attempt over (AttemptOver), kinematic True\n",
                        "Vault check: paused and resumed at the attempt's end, kinematic True, moved 0.000 m\n"});
    EXPECT_EQ(1u, CountOccurrences(run.output, "Bar: disturbed by")) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;
}
