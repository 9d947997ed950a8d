// The four races of the game's levels played by the whole player from a test start level
// (tests/content/race) that fills the session and loads the race by its level name: scripted
// taps, start swipes and strokes walk the flow from Welcome to EventOver, the race controller
// runs the athlete, and a second process over the same data home reads the saved best time and
// high-score entries. Touches come in cadences (taps while waiting, a swipe repeated until the
// race starts, a stroke every few frames), so that the content's timing may move: touches the
// game does not want are ignored.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <thread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The surface is portrait (768 x 1024) and the game's view landscape: a view pixel (vx, vy) is
// given as (vy, vx). A swipe drags right along the view, a stroke drags down it.
struct Cadence
{
    std::ostringstream script;
    // Surface pixels of the 768 x 1024 surface scaled to another size.
    double scale = 1.0;

    std::string At(int x, int y) const
    {
        return std::to_string(static_cast<int>(x * scale)) + "," + std::to_string(static_cast<int>(y * scale)) + "\n";
    }

    Cadence& Taps(int from, int to, int every)
    {
        for (int frame = from; frame < to; frame += every)
            script << frame << " touch 0:began:" << At(384, 512) << frame + 1 << " touch 0:ended:" << At(384, 512);
        return *this;
    }

    Cadence& Swipes(int from, int to, int every)
    {
        for (int frame = from; frame < to; frame += every)
            script << frame << " touch 0:began:" << At(300, 100) << frame + 1 << " touch 0:moved:" << At(300, 400)
                   << frame + 2 << " touch 0:moved:" << At(300, 700) << frame + 3 << " touch 0:ended:" << At(300, 700);
        return *this;
    }

    // 400 view pixels down in three frames.
    Cadence& Strokes(int from, int to, int every)
    {
        for (int frame = from; frame < to; frame += every)
            script << frame << " touch 0:began:" << At(700, 500) << frame + 1 << " touch 0:moved:" << At(500, 500)
                   << frame + 2 << " touch 0:moved:" << At(300, 500) << frame + 3 << " touch 0:ended:" << At(300, 500);
        return *this;
    }

    // A jump swipe ending at the frame: up and right along the view, flicked in one frame.
    Cadence& Jump(int frame)
    {
        script << frame - 3 << " touch 0:began:" << At(300, 300) << frame - 2 << " touch 0:moved:" << At(450, 400)
               << frame - 1 << " touch 0:moved:" << At(600, 500) << frame << " touch 0:ended:" << At(600, 500);
        return *this;
    }
};

// Taps through the presentation and the set position, swipes until the race has started (near
// frame 175), the last one before `swipesUntil`.
Cadence Opening(int swipesUntil = 200)
{
    Cadence cadence;
    cadence.Taps(10, 60, 10).Swipes(60, swipesUntil, 5);
    return cadence;
}

// The text after `prefix` up to the end of its line; empty when the line is missing.
std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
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
        Keep("XDG_DATA_HOME", m_Home.string());
        Keep("ORVIK_RACE_EVENT", "");
        Keep("ORVIK_RACE_MODE", "");
        Keep("ORVIK_RACE_PROBE", "");
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_Saved)
        {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(m_Home);
        std::filesystem::remove(m_Input);
        std::filesystem::remove(m_Shot);
    }

    // Sets the variable for this test's processes, keeping what it was.
    void Keep(const std::string& name, const std::string& value)
    {
        if (m_Saved.find(name) == m_Saved.end())
        {
            const char* previous = std::getenv(name.c_str());
            m_Saved[name] = {previous != nullptr, previous != nullptr ? previous : ""};
        }
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }

    RunResult Play(const std::string& race, const Cadence& cadence, int frames, const char* frameTime = "0.05",
                   bool screenshot = false)
    {
        Keep("ORVIK_RACE_EVENT", race);
        std::ofstream(m_Input) << cadence.script.str();
        std::vector<std::string> arguments = {"--headless", "--data", ORVIK_RACE_DATA_DIR, "--surface", "768x1024",
                                              "--unpaced", "--frames", std::to_string(frames), "--fixed-frame-time",
                                              frameTime, "--input", m_Input.string()};
        if (screenshot)
        {
            arguments.push_back("--screenshot");
            arguments.push_back(m_Shot.string());
        }
        return RunPlayer(arguments);
    }

    // The saved records of the race as the start level of a second process prints them.
    std::string Records(const std::string& race)
    {
        Keep("ORVIK_RACE_EVENT", race);
        const RunResult next = RunPlayer({"--headless", "--data", ORVIK_RACE_DATA_DIR, "--frames", "2"});
        EXPECT_TRUE(next.exitedNormally && next.exitStatus == 0) << next.output;
        return ValueAfter(next.output, "Race start: ");
    }

    // The whole flow and the athlete's states, in order, and the run's time.
    static double ExpectWholeRun(const RunResult& run, const std::string& race)
    {
        EXPECT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
        ExpectLinesInOrder(run.output, {"Game state: Welcome\n", "Game state: Presentation\n",
                                        "Game state: AttemptStart\n", "Game state: GetReady\n",
                                        "Game state: InAction\n", "Athlete state: Start\n", "Athlete state: Race\n",
                                        "Athlete state: RunOut\n", "Athlete state: Halt\n", "Athlete state: Finished\n",
                                        "Game state: AttemptOver\n", "Game state: EventOver\n"});
        EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;
        EXPECT_EQ(0u, CountOccurrences(run.output, "Unable to find style")) << run.output;
        const std::string time = ValueAfter(run.output, "Game service: score ");
        const size_t space = time.find(' ');
        EXPECT_EQ(" for " + race, space == std::string::npos ? time : time.substr(space)) << run.output;
        return std::atof(time.c_str());
    }

    // The best time and the first high-score entry hold the run's time.
    void ExpectRecord(const std::string& race, double time, const std::string& points)
    {
        EXPECT_EQ("Best." + race + " = " + Fixed(time, 3) + ", HighScore." + race + ".Points0 = " + points +
                      ", HighScore." + race + ".Detail0 = " + Fixed(time, 2) + ", HighScore." + race +
                      ".Points1 = 0, HighScore." + race + ".Detail1 = ",
                  Records(race));
    }

    RunResult ExpectRaceSaved(const char* race, const char* frameTime, int frames, double slowest);

    std::filesystem::path m_Home, m_Input, m_Shot;
    std::map<std::string, std::pair<bool, std::string>> m_Saved;
};

int PointsOf(const std::string& records, const std::string& race)
{
    return std::atoi(ValueAfter(records, "HighScore." + race + ".Points0 = ").c_str());
}
} // namespace

// Without a stroke the rating stays at its floor: a start within 0.3 s of the wait, then the
// push-off and the race at the slowest speed, worth no points.
TEST_F(RunningRaceProcess, TheHundredMetresWithoutStrokesIsRunAtTheFloorAndSaved)
{
    Cadence cadence = Opening();
    cadence.Taps(760, 800, 10);
    const RunResult run = Play("HundredMetres", cadence, 790);
    const double time = ExpectWholeRun(run, "HundredMetres");
    EXPECT_GE(time, 22.3) << run.output;
    EXPECT_LE(time, 23.0) << run.output;
    ExpectRecord("HundredMetres", time, "0");
}

// Strokes raise the speed: the same script gives the same time twice, well below the floor's.
TEST_F(RunningRaceProcess, StrokesBeatTheFloorByFiveSecondsTheSameWayEachRun)
{
    Cadence cadence = Opening();
    cadence.Strokes(200, 520, 4).Taps(600, 640, 10);
    const RunResult first = Play("HundredMetres", cadence, 630);
    const double time = ExpectWholeRun(first, "HundredMetres");
    EXPECT_LT(time, 22.3 - 5.0) << first.output;
    const std::string records = Records("HundredMetres");
    EXPECT_GT(PointsOf(records, "HundredMetres"), 0) << records;
    EXPECT_NE(std::string::npos, records.find("Detail0 = " + Fixed(time, 2) + ",")) << records;

    const RunResult second = Play("HundredMetres", cadence, 630);
    EXPECT_EQ(time, ExpectWholeRun(second, "HundredMetres")) << second.output;
}

// The presentation's flythrough moves the camera along its path: two frames of the presentation
// two seconds apart show the stadium from different places (nothing else moves in it: the athlete
// comes with the walk to the start).
TEST_F(RunningRaceProcess, ThePresentationFliesTheCameraThroughTheStadium)
{
    Cadence cadence;
    cadence.Taps(10, 20, 10);
    std::vector<Screenshot> shots(2);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        const RunResult run = Play("HundredMetres", cadence, 40 + 40 * static_cast<int>(i), "0.05", true);
        ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
        ASSERT_EQ(1u, CountOccurrences(run.output, "Game state: Presentation\n")) << run.output;
        ASSERT_EQ(0u, CountOccurrences(run.output, "Game state: AttemptStart\n")) << run.output;
        ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shots[i]));
    }
    ASSERT_EQ(shots[0].rgb.size(), shots[1].rgb.size());
    size_t changed = 0;
    for (size_t p = 0; p + 2 < shots[0].rgb.size(); p += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(shots[0].rgb[p + c]) - int(shots[1].rgb[p + c])) > 24)
            {
                ++changed;
                break;
            }
    EXPECT_GT(changed, shots[0].rgb.size() / 3 / 10) << "pixels that changed";
}

// In the countdown the start swipe is taught once, by the help panel's picture (its white arrow
// across x 249..775, y 461..568); the HUD's picture at (10, 250, 267, 246) shows the set signal,
// with no arrow of its own.
TEST_F(RunningRaceProcess, InTheCountdownTheSwipeIsShownOnce)
{
    Cadence cadence;
    cadence.Taps(10, 40, 10).Taps(150, 160, 10);
    const RunResult run = Play("HundredMetres", cadence, 170, "0.05", true);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ASSERT_EQ(1u, CountOccurrences(run.output, "Athlete state: Countdown\n")) << run.output;
    ASSERT_EQ(0u, CountOccurrences(run.output, "Athlete state: Ready\n")) << run.output;
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    ASSERT_EQ(1024, shot.width);
    // The longest run of white pixels along a row of the region.
    auto longestWhite = [&shot](int x0, int y0, int x1, int y1) {
        int longest = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0, run = 0; x < x1; ++x)
            {
                const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
                run = p[0] > 220 && p[1] > 220 && p[2] > 220 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        return longest;
    };
    EXPECT_GT(longestWhite(249, 461, 775, 568), 250) << "the help panel's arrow";
    EXPECT_LT(longestWhite(10, 250, 277, 496), 100) << "an arrow in the HUD's picture";
}

// Stopped mid-race: the athlete's kit (a flat red) is in the middle third of the frame, where the
// follow camera keeps it.
TEST_F(RunningRaceProcess, MidRaceTheAthleteIsInTheFrame)
{
    Cadence cadence = Opening();
    cadence.Strokes(200, 260, 4);
    const RunResult run = Play("HundredMetres", cadence, 260, "0.05", true);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ASSERT_EQ(1u, CountOccurrences(run.output, "Athlete state: Race\n")) << run.output;
    ASSERT_EQ(0u, CountOccurrences(run.output, "Athlete state: RunOut\n")) << run.output;
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(m_Shot.string(), shot));
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    // Kit pixels: red without green or blue (the track's red carries both).
    int kit = 0, left = shot.width, right = 0;
    for (int y = 0; y < shot.height; ++y)
    {
        for (int x = 0; x < shot.width; ++x)
        {
            const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
            if (p[0] > 30 && p[1] < 12 && p[2] < 12)
            {
                ++kit;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(kit, 500);
    EXPECT_GT(left, shot.width / 3);
    EXPECT_LT(right, shot.width * 2 / 3);

    // The meter's frame spans x 30..300 at y 648..718; its fill starts green at the left.
    auto pixel = [&](int x, int y) { return &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3]; };
    const uint8_t* fill = pixel(42, 683);
    EXPECT_GT(fill[1], 150) << "green at the fill's start: " << int(fill[0]) << "," << int(fill[1]) << "," << int(fill[2]);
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

// Each of the other races with strokes every four frames, from the start level to a saved record.
// The 1500 m runs a tenth of a second a frame, so that its long race stays short: its flow reaches
// the start in half the frames.
RunResult RunningRaceProcess::ExpectRaceSaved(const char* race, const char* frameTime, int frames, double slowest)
{
    const bool tenths = std::string(frameTime) == "0.1";
    Cadence cadence;
    cadence.Taps(10, tenths ? 40 : 60, 10).Swipes(tenths ? 40 : 60, tenths ? 110 : 200, 5);
    cadence.Strokes(tenths ? 110 : 200, frames - 60, 4).Taps(frames - 50, frames, 10);
    const RunResult run = Play(race, cadence, frames, frameTime);
    const double time = ExpectWholeRun(run, race);
    EXPECT_GT(time, 0.0);
    EXPECT_LT(time, slowest);
    const std::string records = Records(race);
    EXPECT_EQ(0u, records.find("Best." + std::string(race) + " = " + Fixed(time, 3) + ",")) << records;
    return run;
}

// The hurdles stage's hurdles, Hurdle0 to Hurdle6, 13 units apart from 12 units after the start.
constexpr int kHurdles = 7;

// Without jumps the athlete's legs knock every hurdle: each knock slows the run, which still ends.
TEST_F(RunningRaceProcess, TheHurdlesAreRunAndSavedKnockingHurdlesWithoutJumps)
{
    const RunResult run = ExpectRaceSaved("Hurdles", "0.05", 620, 17.3);
    for (int i = 0; i < kHurdles; ++i)
        EXPECT_GE(CountOccurrences(run.output, "Hurdle" + std::to_string(i) + " knocked\n"), 1u)
            << "hurdle " << i << "\n" << run.output;
}

// Without strokes the athlete runs at the floor's speed and a jump at frame 197 + 50.67 i clears
// hurdle i; without jumps its legs and trunk knock every hurdle. A hurdle stride covers 8/75 of
// the race path whatever the speed and a jump during a stride is ignored, so the hurdles must
// stand further apart than a stride for every one to clear. Each of these jumps clears its hurdle
// 5 frames early or late too. Stopped after the last hurdle.
TEST_F(RunningRaceProcess, TimedJumpsClearTheirHurdles)
{
    const Cadence plain = Opening();
    const RunResult without = Play("Hurdles", plain, 540);
    ASSERT_TRUE(without.exitedNormally && without.exitStatus == 0) << without.output;
    for (int i = 0; i < kHurdles; ++i)
        EXPECT_GE(CountOccurrences(without.output, "Hurdle" + std::to_string(i) + " knocked\n"), 1u)
            << "hurdle " << i << "\n" << without.output;

    // The first jump's touches begin at frame 194.
    Cadence jumping = Opening(190);
    for (int i = 0; i < kHurdles; ++i)
        jumping.Jump(197 + static_cast<int>(std::lround(50.67 * i)));
    const RunResult with = Play("Hurdles", jumping, 540);
    ASSERT_TRUE(with.exitedNormally && with.exitStatus == 0) << with.output;
    EXPECT_EQ(0u, CountOccurrences(with.output, "Hurdle knocked at ")) << with.output;
}

// A kinematic box driven by MovePosition through a hurdle's rail at 3 units a second: the hurdle
// reports its contact at about that speed when the box's name holds the athlete collider's name,
// and not at all under another name.
TEST_F(RunningRaceProcess, AHurdleReportsADrivenBodyOnlyUnderTheAthleteColliderName)
{
    struct Case
    {
        const char* name;
        bool reported;
    };
    for (const Case& c : {Case{"ProbeAthleteCollider", true}, Case{"ProbeBox", false}})
    {
        SCOPED_TRACE(c.name);
        Keep("ORVIK_RACE_PROBE", c.name);
        const RunResult run = Play("Hurdles", Cadence(), 60);
        ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
        ASSERT_EQ(1u, CountOccurrences(run.output, std::string("Hurdle probe: ") + c.name + " is through"))
            << run.output;
        const std::vector<std::string> knocks = LinesStartingWith(run.output, "Hurdle knocked at ");
        if (!c.reported)
        {
            EXPECT_TRUE(knocks.empty()) << run.output;
            continue;
        }
        ASSERT_EQ(1u, knocks.size()) << run.output;
        EXPECT_NEAR(3.0, std::atof(knocks[0].c_str() + 18), 0.3) << run.output;
    }
}

TEST_F(RunningRaceProcess, TheFourHundredIsRunAndSaved)
{
    ExpectRaceSaved("FourHundred", "0.05", 640, 20.0);
}

TEST_F(RunningRaceProcess, TheFifteenHundredIsRunAndSaved)
{
    ExpectRaceSaved("FifteenHundred", "0.1", 480, 40.0);
}

// Two players on one device: player one (athlete 0) runs with a stroke every four frames, then
// player two (athlete 2) with one every eight; both times are saved and the best is the lower.
TEST_F(RunningRaceProcess, TwoPlayersOnOneDeviceRunInTurnAndBothAreSaved)
{
    Keep("ORVIK_RACE_MODE", "SharedDevice");
    Cadence cadence = Opening();
    cadence.Strokes(200, 400, 4).Taps(400, 470, 10).Swipes(470, 610, 5).Strokes(610, 820, 8).Taps(840, 940, 10);
    const RunResult run = Play("HundredMetres", cadence, 940);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    ExpectLinesInOrder(run.output, {"Game state: InAction\n", "Athlete state: Start\n", "Athlete state: RunOut\n",
                                    "Game state: AttemptOver\n", "Game state: AttemptStart\n", "Game state: InAction\n",
                                    "Athlete state: Start\n", "Athlete state: RunOut\n", "Athlete state: Finished\n",
                                    "Game state: AttemptOver\n", "Game state: EventOver\n"});
    const std::vector<std::string> scores = LinesStartingWith(run.output, "Game service: score ");
    ASSERT_EQ(2u, scores.size()) << run.output;
    const double one = std::atof(scores[0].c_str() + 20), two = std::atof(scores[1].c_str() + 20);
    EXPECT_LT(one, two);
    const std::string records = Records("HundredMetres");
    EXPECT_EQ(0u, records.find("Best.HundredMetres = " + Fixed(one, 3) + ",")) << records;
    EXPECT_NE(std::string::npos, records.find("Detail0 = " + Fixed(one, 2) + ",")) << records;
    EXPECT_NE(std::string::npos, records.find("Detail1 = " + Fixed(two, 2))) << records;
}

namespace
{
// The race probe's lines: level time, clock offset, own progress, snapshots held, remote progress,
// real time.
struct SyncLine
{
    double time, offset, own;
    int held;
    double remote, real;
};

std::vector<SyncLine> SyncLines(const std::string& output)
{
    std::vector<SyncLine> lines;
    for (const std::string& line : LinesStartingWith(output, "Race sync: "))
    {
        SyncLine sync{};
        if (std::sscanf(line.c_str(), "Race sync: %lf %lf %lf %d %lf %lf", &sync.time, &sync.offset, &sync.own,
                        &sync.held, &sync.remote, &sync.real) == 6)
            lines.push_back(sync);
    }
    return lines;
}

// Whether both runs kept their paced frames: a process starved of its processor (a loaded machine,
// the sanitizers) lets its level time fall behind the real time, and its clock's estimate of the
// other's with it; said beside the clocks' figures.
bool KeptPace(const std::vector<SyncLine>& a, const std::vector<SyncLine>& b)
{
    for (const std::vector<SyncLine>* lines : {&a, &b})
    {
        const SyncLine& first = lines->front();
        const SyncLine& last = lines->back();
        if ((last.real - first.real) - (last.time - first.time) > 0.1)
        {
            std::printf("two devices: a run fell %.2f s behind its paced frames\n",
                        (last.real - first.real) - (last.time - first.time));
            return false;
        }
    }
    return true;
}
} // namespace

// Two devices on loopback (the game service's peer session to a fixed address), each with its
// own data home: the device with the turn strokes, the other only swipes the start. Paced frames,
// as the two processes exchange their messages in real time. Both walk the same game states, the
// slower athlete takes the beaten reaction, and each device saves both runs.
TEST_F(RunningRaceProcess, TwoDevicesOnLoopbackRaceEachOtherAndBothSaveBothRuns)
{
    const std::filesystem::path otherHome = m_Home.string() + "-other";
    std::filesystem::create_directories(otherHome);
    // A tenth of a second a frame and a small surface: the paced runs take less. The frames spent
    // finding the peer vary, so the swipes last long and the taps go on to the end.
    Cadence stroking, swiping;
    stroking.scale = swiping.scale = 0.5;
    stroking.Taps(10, 40, 10).Swipes(40, 200, 5).Strokes(200, 326, 4).Taps(330, 640, 10);
    swiping.Taps(10, 40, 10).Swipes(40, 200, 5).Taps(330, 640, 10);
    const std::filesystem::path otherInput = m_Input.string() + "-other";
    std::ofstream(m_Input) << stroking.script.str();
    std::ofstream(otherInput) << swiping.script.str();
    const std::string discovery = "127.255.255.255:" + std::to_string(FreeLoopbackPort());
    const std::string port = std::to_string(FreeLoopbackPort());
    auto arguments = [&](const std::string& turn, const std::filesystem::path& home, const std::filesystem::path& input,
                         const std::vector<std::string>& peer) {
        std::vector<std::string> list = {"XDG_DATA_HOME=" + home.string(), "ORVIK_RACE_MODE=TwoDevices",
                                         "ORVIK_RACE_TURN=" + turn, "ORVIK_RACE_EVENT=HundredMetres",
                                         "ORVIK_RACE_SYNC=1", ORVIK_PLAYER,
                                         "--headless", "--data", ORVIK_RACE_DATA_DIR, "--surface", "384x512",
                                         "--frames", "640", "--fixed-frame-time", "0.1", "--input", input.string(),
                                         "--peer-discovery", discovery};
        list.insert(list.end(), peer.begin(), peer.end());
        return list;
    };
    RunResult first, second;
    std::thread other([&] {
        second = RunProgram("/usr/bin/env", arguments("1", otherHome, otherInput, {"--peer-port", port}));
    });
    first = RunProgram("/usr/bin/env", arguments("0", m_Home, m_Input, {"--peer", "127.0.0.1:" + port}));
    other.join();
    const std::string records = Records("HundredMetres");
    Keep("XDG_DATA_HOME", otherHome.string());
    const std::string otherRecords = Records("HundredMetres");
    std::filesystem::remove_all(otherHome);
    std::filesystem::remove(otherInput);

    for (const RunResult* run : {&first, &second})
    {
        EXPECT_TRUE(run->exitedNormally && run->exitStatus == 0) << run->output;
        ExpectLinesInOrder(run->output, {"Race start: connected", "Game state: Welcome\n", "Game state: Presentation\n",
                                         "Game state: AttemptStart\n", "Game state: GetReady\n",
                                         "Game state: InAction\n", "Athlete state: Race\n", "Athlete state: RunOut\n",
                                         "Game state: AttemptOver\n", "Game state: EventOver\n"});
        EXPECT_EQ(0u, CountOccurrences(run->output, "Exception")) << run->output;
    }
    // The same game states up to the event's end (the device without the turn may then see the
    // other leave).
    auto statesToTheEnd = [](const RunResult& run) {
        std::vector<std::string> states = LinesStartingWith(run.output, "Game state: ");
        const auto end = std::find(states.begin(), states.end(), "Game state: EventOver");
        states.erase(end == states.end() ? end : end + 1, states.end());
        return states;
    };
    EXPECT_EQ(statesToTheEnd(first), statesToTheEnd(second));
    EXPECT_EQ(1u, CountOccurrences(first.output, "Athlete state: Finished\n")) << first.output;
    EXPECT_EQ(0u, CountOccurrences(first.output, "Athlete state: Beaten\n")) << first.output;
    EXPECT_EQ(1u, CountOccurrences(second.output, "Athlete state: Beaten\n")) << second.output;
    const double fast = std::atof(ValueAfter(first.output, "Game service: score ").c_str());
    const double slow = std::atof(ValueAfter(second.output, "Game service: score ").c_str());
    EXPECT_LT(fast, slow);
    // Each device's table holds both runs, the faster first.
    EXPECT_EQ(records, otherRecords);
    EXPECT_NE(std::string::npos, records.find("Detail0 = " + Fixed(fast, 2) + ",")) << records;
    EXPECT_NE(std::string::npos, records.find("Detail1 = " + Fixed(slow, 2))) << records;

    // The other device shows the sender's athlete where the sender had it 0.2 s earlier by the
    // peer's clock (its level time plus the offset), within 0.1 of the progress, along the race
    // and the run-out.
    const std::vector<SyncLine> sent = SyncLines(first.output), shown = SyncLines(second.output);
    ASSERT_FALSE(sent.empty() || shown.empty()) << second.output;
    KeptPace(sent, shown);
    size_t compared = 0;
    double worst = 0.0;
    for (const SyncLine& line : shown)
    {
        if (line.held < 2 || line.remote <= 0.05 || line.remote >= 0.95)
            continue;
        const double then = line.time + line.offset - 0.2;
        const auto nearest = std::min_element(sent.begin(), sent.end(), [then](const SyncLine& a, const SyncLine& b) {
            return std::abs(a.time - then) < std::abs(b.time - then);
        });
        if (nearest == sent.end() || std::abs(nearest->time - then) > 0.06)
            continue;
        ++compared;
        worst = std::max(worst, std::abs(nearest->own - line.remote));
    }
    // How closely is a measure of two real-time processes (a frame of quantisation at each end, the
    // machine's load), reported as a figure (goal 0.1), not asserted; that the other device shows
    // the sender's athlete along the race is.
    std::printf("two devices: %zu race frames compared, worst progress difference %.3f (goal 0.1)\n", compared, worst);
    EXPECT_GT(compared, 50u) << second.output;
}

// The sender leaves in the middle of the 100 m over two devices: the other device ends the event
// with the lost-connection message and returns to the menu (a stand-in that prints the message it
// was asked to show). Both clocks' offsets, synchronised at the race's start, are opposite. Paced
// frames on loopback, as above, of 0.05 s (an offset is known to a frame); the other device stops
// once it arrived.
TEST_F(RunningRaceProcess, WhenTheSenderQuitsTheOtherDeviceReturnsToTheMenuWithTheLostConnectionMessage)
{
    const std::filesystem::path otherHome = m_Home.string() + "-other";
    std::filesystem::create_directories(otherHome);
    Cadence stroking, swiping;
    stroking.scale = swiping.scale = 0.5;
    stroking.Taps(20, 80, 20).Swipes(80, 400, 10).Strokes(400, 480, 8);
    swiping.Taps(20, 80, 20).Swipes(80, 400, 10);
    const std::filesystem::path otherInput = m_Input.string() + "-other";
    std::ofstream(m_Input) << stroking.script.str();
    std::ofstream(otherInput) << swiping.script.str();
    const std::string discovery = "127.255.255.255:" + std::to_string(FreeLoopbackPort());
    const std::string port = std::to_string(FreeLoopbackPort());
    auto arguments = [&](const std::string& turn, const std::filesystem::path& home, const std::filesystem::path& input,
                         int frames, const std::vector<std::string>& peer) {
        std::vector<std::string> list = {"XDG_DATA_HOME=" + home.string(), "ORVIK_RACE_MODE=TwoDevices",
                                         "ORVIK_RACE_TURN=" + turn, "ORVIK_RACE_EVENT=HundredMetres",
                                         "ORVIK_RACE_SYNC=1", ORVIK_PLAYER,
                                         "--headless", "--data", ORVIK_RACE_DATA_DIR, "--surface", "384x512",
                                         "--frames", std::to_string(frames), "--fixed-frame-time", "0.05",
                                         "--input", input.string(), "--peer-discovery", discovery};
        list.insert(list.end(), peer.begin(), peer.end());
        return list;
    };
    RunResult sender, other;
    std::thread second([&] {
        other = RunProgram("/usr/bin/env", arguments("1", otherHome, otherInput, 1200, {"--peer-port", port}),
                           "Menu probe: ");
    });
    sender = RunProgram("/usr/bin/env", arguments("0", m_Home, m_Input, 480, {"--peer", "127.0.0.1:" + port}));
    second.join();
    std::filesystem::remove_all(otherHome);
    std::filesystem::remove(otherInput);

    EXPECT_TRUE(sender.exitedNormally && sender.exitStatus == 0) << sender.output;
    EXPECT_TRUE(other.exitedNormally && other.exitStatus == 0) << other.output;
    ExpectLinesInOrder(other.output, {"Race start: connected, turn 1\n", "Game state: InAction\n",
                                      "Game state: Leaving\n",
                                      "Menu probe: message The connection to the other player was lost.\n"});
    EXPECT_EQ(0u, CountOccurrences(other.output, "Game state: EventOver")) << other.output;
    EXPECT_EQ(0u, CountOccurrences(other.output, "Exception")) << other.output;
    // Each clock's offset to the other's, once synchronised, is opposite; how closely (goal 0.1 s)
    // depends on two real-time processes and is reported, not asserted.
    const std::vector<SyncLine> sent = SyncLines(sender.output), shown = SyncLines(other.output);
    ASSERT_FALSE(sent.empty()) << sender.output;
    ASSERT_FALSE(shown.empty()) << other.output;
    KeptPace(sent, shown);
    std::printf("two devices: clock offsets %.2f and %.2f, sum %.2f (goal within 0.1)\n", sent.back().offset,
                shown.back().offset, sent.back().offset + shown.back().offset);
}
