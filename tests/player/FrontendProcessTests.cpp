// The menu through the whole player, on the front end's test build (the game's Startup and Menu,
// stand-in stages for the disciplines): taps from the home page to an event's stage, and the
// sound settings changed on the options page, kept across runs; two devices brought into one game
// through the lobby over the local peer session. Taps are view pixels of the
// upright 768 x 1024 surface, turned to landscape: menu point (x, y) is view (768 - y, x). The
// first page's button is tapped several times, so that a slow load loses nothing; those taps fall
// between buttons once it has opened. The toolkit's sample screen runs as a level of its own.
#include "tests/player/PlayerProcessSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
struct Tap
{
    int frame;
    float x, y; // menu pixels, y down
};

std::filesystem::path WriteTaps(const std::string& name, const std::vector<Tap>& taps,
                                const std::vector<std::string>& extra = {})
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvik-frontend-" + name + "-" + std::to_string(getpid()) + ".txt");
    std::ofstream out(path);
    for (const Tap& tap : taps)
    {
        const int vx = static_cast<int>(768.0f - tap.y), vy = static_cast<int>(tap.x);
        out << tap.frame << " touch 0:began:" << vx << "," << vy << "\n"
            << tap.frame + 1 << " touch 0:ended:" << vx << "," << vy << "\n";
    }
    for (const std::string& line : extra)
        out << line << "\n";
    return path;
}

// The first page's button, tapped until about eight seconds have passed.
std::vector<Tap> Opening(float x, float y)
{
    std::vector<Tap> taps;
    for (int frame = 60; frame <= 240; frame += 30)
        taps.push_back({frame, x, y});
    return taps;
}

RunResult RunMenu(const std::filesystem::path& input, int frames, const std::string& screenshot = std::string())
{
    std::vector<std::string> arguments = {"--headless",
                                          "--data",
                                          ORVIK_FRONTEND_DATA_DIR,
                                          "--surface",
                                          "768x1024",
                                          "--unpaced",
                                          "--fixed-frame-time",
                                          "0.0333333",
                                          "--frames",
                                          std::to_string(frames),
                                          "--input",
                                          input.string()};
    if (!screenshot.empty())
    {
        arguments.push_back("--screenshot");
        arguments.push_back(screenshot);
    }
    return RunPlayer(arguments);
}

// The player's preferences under a data home, as text.
std::map<std::string, std::string> ReadPreferences(const std::filesystem::path& dataHome)
{
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
    const std::string file = (dataHome / "orvik" / "orvik-player" / "PlayerPrefs.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * FROM prefs", -1, &statement, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(statement) == SQLITE_ROW)
                values[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}
} // namespace

TEST(FrontendProcess, TapsThroughTheMenuStartTheHundredMetresWithTheChosenAthlete)
{
    // Play, single player, single event, 100 m, the athlete two to the right (athlete 4), choose.
    std::vector<Tap> taps = Opening(512, 306);
    const int start = 270;
    for (const Tap& tap : std::vector<Tap>{{start, 512, 238},
                                           {start + 20, 512, 238},
                                           {start + 40, 341, 452},
                                           {start + 60, 946, 390},
                                           {start + 80, 946, 390},
                                           {start + 100, 512, 440}})
        taps.push_back(tap);
    const std::filesystem::path input = WriteTaps("event", taps);
    const char* const stage = "Stage HundredMetres: mode 0, play type 1, event 3, athletes 4/-\n";
    const RunResult run = RunPlayer({"--headless", "--data", ORVIK_FRONTEND_DATA_DIR, "--surface", "768x1024",
                                     "--unpaced", "--fixed-frame-time", "0.0333333", "--input", input.string()},
                                    stage);
    std::filesystem::remove(input);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, "Stage HundredMetres")) << run.output;
    EXPECT_EQ(1u, CountOccurrences(run.output, stage)) << run.output;
}

TEST(FrontendProcess, SoundSettingsChangedOnTheOptionsPageAreKeptByTheNextRun)
{
    const std::filesystem::path dataHome =
        std::filesystem::temp_directory_path() / ("orvik-frontend-home-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataHome);
    std::filesystem::create_directories(dataHome);
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);

    // Options; the effects toggle; the music bar dragged from its middle to a quarter.
    std::vector<Tap> taps = Opening(512, 615);
    taps.push_back({270, 270, 135});
    const std::filesystem::path change = WriteTaps("change", taps,
                                                   {"300 touch 0:began:563,420", "301 touch 0:moved:563,390",
                                                    "302 touch 0:moved:563,360", "303 touch 0:ended:563,360"});
    const RunResult first = RunMenu(change, 320);
    std::filesystem::remove(change);
    const std::map<std::string, std::string> changed = ReadPreferences(dataHome);

    const std::filesystem::path look = WriteTaps("look", Opening(512, 615));
    const std::filesystem::path shotPath = dataHome / "options.png";
    const RunResult second = RunMenu(look, 260, shotPath.string());
    std::filesystem::remove(look);
    const std::map<std::string, std::string> kept = ReadPreferences(dataHome);
    Screenshot shot;
    const bool shotRead = ReadScreenshot(shotPath.string(), shot);

    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dataHome);

    ASSERT_TRUE(first.exitedNormally && first.exitStatus == 0) << first.output;
    ASSERT_TRUE(second.exitedNormally && second.exitStatus == 0) << second.output;
    for (const std::map<std::string, std::string>* values : {&changed, &kept})
    {
        ASSERT_EQ(1u, values->count("Settings.EffectsEnabled")) << first.output;
        EXPECT_EQ("0", values->at("Settings.EffectsEnabled"));
        EXPECT_EQ("0.25", values->at("Settings.MusicVolume"));
        EXPECT_EQ("1", values->at("Settings.MusicEnabled"));
        EXPECT_EQ("1", values->at("Settings.EffectsVolume"));
    }

    // The sound controls' sprites show over the page's picture: the effects bar (x 330..450,
    // y 115..155) filled whole, the music bar (y 185..225) a quarter, its rest the page behind.
    ASSERT_TRUE(shotRead);
    ASSERT_EQ(1024, shot.width);
    auto fill = [&shot](int x, int y)
    {
        const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
        return p[0] < 110 && p[1] > 140 && p[2] > 190;
    };
    EXPECT_TRUE(fill(345, 135));
    EXPECT_TRUE(fill(435, 135));
    EXPECT_TRUE(fill(345, 205));
    EXPECT_FALSE(fill(420, 205));

    // The sound heading's text (white, in its box (412, 180, 200, 100)) keeps clear of the
    // sprites' rows (bars end at x 450 and y 225) and of the music slider (from y 250).
    auto white = [&shot](int x, int y)
    {
        const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
        return p[0] > 220 && p[1] > 220 && p[2] > 220;
    };
    int left = shot.width, top = shot.height, bottom = -1;
    for (int y = 160; y < 250; ++y)
        for (int x = 400; x < 640; ++x)
            if (white(x, y) && !(x <= 450 && y >= 185 && y <= 225))
                left = std::min(left, x), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(bottom, 0) << "the sound heading is drawn";
    EXPECT_TRUE(left >= 450 + 12 || top >= 225 + 12) << "heading from (" << left << ", " << top << ")";
    EXPECT_LE(bottom, 250 - 8);

    // The back button (10.65, 628, 137, 119) shows its white arrow on the button's blue.
    EXPECT_TRUE(white(45, 674)) << "the arrow's head";
    EXPECT_TRUE(white(100, 674)) << "the arrow's shaft";
    EXPECT_FALSE(white(100, 645)) << "the button above the arrow";
}

TEST(FrontendProcess, TheHomePageIsDrawnWhereItsButtonsAreOnTheLandscapeScreen)
{
    const std::filesystem::path shotPath =
        std::filesystem::temp_directory_path() / ("orvik-frontend-home-" + std::to_string(getpid()) + ".png");
    const RunResult run =
        RunPlayer({"--headless", "--data", ORVIK_FRONTEND_DATA_DIR, "--surface", "768x1024", "--unpaced",
                   "--fixed-frame-time", "0.0333333", "--frames", "90", "--screenshot", shotPath.string()});
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    Screenshot shot;
    ASSERT_TRUE(ReadScreenshot(shotPath.string(), shot));
    std::filesystem::remove(shotPath);
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    // Inside the five home buttons (362, 264 + 101 i, 300, 84) near their left edges the button's
    // blue shows; just left of them, the page behind.
    auto blue = [&shot](int x, int y)
    {
        const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
        // The buttons' dark blue, not the sky's light one.
        return p[0] < 80 && p[1] < 100 && p[2] > 120;
    };
    for (int i = 0; i < 5; ++i)
    {
        const int y = 264 + 101 * i + 42;
        EXPECT_TRUE(blue(380, y)) << "button " << i;
        EXPECT_TRUE(blue(640, y)) << "button " << i;
        EXPECT_FALSE(blue(340, y)) << "left of button " << i;
    }
}

// The toolkit's sample screen as level 0 on the default surface (480 x 320 once turned), 60 frames:
// its layout, in the pixels of that screen, fills it; button A has marched 120 units, the progress
// bar is 60 % full, a tap pulses button B, another deselects the toggle, and a drag to the knob's
// right turns it to about a quarter. Touches are surface pixels: view (x, y) is (320 - y, x).
TEST(FrontendProcess, TheToolkitSampleMovesItsWidgetsAndAnswersTouches)
{
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("orvik-sample-" + std::to_string(getpid()) + ".txt");
    const std::filesystem::path shotPath =
        std::filesystem::temp_directory_path() / ("orvik-sample-" + std::to_string(getpid()) + ".png");
    std::ofstream(input) << "20 touch 0:began:246,63\n21 touch 0:ended:246,63\n"    // button B (63, 74)
                         << "25 touch 0:began:217,294\n26 touch 0:ended:217,294\n"  // the toggle (294, 103)
                         << "30 touch 0:began:162,219\n31 touch 0:moved:162,248\n"  // the knob, from (219, 158)
                         << "32 touch 0:moved:162,284\n33 touch 0:ended:162,284\n"; // right to (284, 158)
    const RunResult run =
        RunPlayer({"--headless", "--data", ORVIK_SAMPLE_DATA_DIR, "--unpaced", "--fixed-frame-time", "0.0333333",
                   "--frames", "60", "--input", input.string(), "--screenshot", shotPath.string()});
    std::filesystem::remove(input);
    Screenshot shot;
    const bool shotRead = ReadScreenshot(shotPath.string(), shot);
    std::filesystem::remove(shotPath);
    ASSERT_TRUE(run.exitedNormally && run.exitStatus == 0) << run.output;
    EXPECT_EQ(0u, CountOccurrences(run.output, "Exception")) << run.output;

    const std::string prefix =
        "Sample 60: button A x 130.0, progress 0.60, button B scale 1.00, toggle deselected, knob ";
    const size_t at = run.output.find(prefix);
    ASSERT_NE(std::string::npos, at) << run.output;
    const float knob = std::stof(run.output.substr(at + prefix.size(), 4));
    EXPECT_GT(knob, 0.2f);
    EXPECT_LT(knob, 0.28f) << "the knob started at 0.30";
    const size_t pulse = run.output.find("Sample 40: ");
    ASSERT_NE(std::string::npos, pulse);
    const size_t scale = run.output.find("button B scale ", pulse);
    EXPECT_GT(std::stof(run.output.substr(scale + 15, 4)), 1.2f) << "button B pulses";

    ASSERT_TRUE(shotRead);
    ASSERT_EQ(480, shot.width);
    ASSERT_EQ(320, shot.height);
    // Bounding boxes of a colour (each channel within 30), in a region.
    struct Box
    {
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    };
    auto find = [&shot](const int rgb[3], int x0, int y0, int x1, int y1)
    {
        Box box;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint8_t* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
                if (std::abs(p[0] - rgb[0]) <= 30 && std::abs(p[1] - rgb[1]) <= 30 && std::abs(p[2] - rgb[2]) <= 30)
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x),
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
        return box;
    };
    const int frameColour[3] = {230, 120, 40}, fillColour[3] = {180, 180, 60}, buttonA[3] = {200, 60, 60};
    const Box frame = find(frameColour, 0, 0, shot.width, shot.height);
    ASSERT_GT(frame.right, frame.left);
    // The frame is 150 units wide at x 240; the bar inside it 128 units wide. A unit is a pixel.
    const float unit = float(frame.right - frame.left + 1) / 150.0f;
    EXPECT_NEAR(1.0f, unit, 0.05f) << "the layout's pixels are the screen's";
    EXPECT_NEAR(240.0f, float(frame.left), 3.0f);
    const Box fill = find(fillColour, frame.left, frame.top, frame.right + 1, frame.bottom + 1);
    ASSERT_GT(fill.right, fill.left);
    EXPECT_NEAR(0.6f, float(fill.right - fill.left + 1) / (128.0f * unit), 0.08f);
    const Box marquee = find(buttonA, 0, 0, shot.width, shot.height);
    ASSERT_GT(marquee.right, marquee.left);
    EXPECT_NEAR(frame.left + (130.0f - 240.0f) * unit, float(marquee.left), 3.0f) << "button A from x 10 to 130";
}

// Two processes on loopback (the service's peer session to a fixed address), each with its own data
// home. Both open the two-device set-up; the first starts (turn 0), the other plays second (turn
// 1). The first chooses single event and the 400 m once the peer has answered, then the last
// athlete of the page (athlete 1); the second, shown the athlete page by the first's choice, the
// second athlete of its page (athlete 2). Paced frames, as the two exchange their texts in real
// time: the first's taps repeat where a repeat is harmless, and the second's come late, so that
// finding the peer may take a few seconds.
TEST(FrontendProcess, TwoDevicesInTheLobbyBothLoadTheFourHundredWithEachOthersAthletes)
{
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("orvik-frontend-lobby-" + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "one");
    std::filesystem::create_directories(base / "two");

    // Two devices; this device starts (again, harmless on the picker, single event once connected).
    std::vector<Tap> first = Opening(512, 306);
    for (const Tap& tap : std::vector<Tap>{{270, 512, 525}, {290, 512, 238}, {310, 512, 238}})
        first.push_back(tap);
    for (int frame = 330; frame <= 405; frame += 15)
        first.push_back({frame, 512, 238}); // single event; between the event buttons once chosen
    first.push_back({425, 660, 560});       // the 400 m
    for (int frame = 445; frame <= 505; frame += 15)
        first.push_back({frame, 946, 390}); // right to the page's end, then the arrow is off
    first.push_back({525, 512, 440});
    // Two devices; the other device starts; one to the right, choose.
    std::vector<Tap> second = Opening(512, 306);
    for (const Tap& tap :
         std::vector<Tap>{{270, 512, 525}, {290, 512, 381}, {310, 512, 381}, {560, 946, 390}, {580, 512, 440}})
        second.push_back(tap);
    const std::filesystem::path firstInput = WriteTaps("lobby-one", first);
    const std::filesystem::path secondInput = WriteTaps("lobby-two", second);

    const std::string discovery = "127.255.255.255:" + std::to_string(FreeLoopbackPort());
    const std::string port = std::to_string(FreeLoopbackPort());
    auto arguments = [&](const char* home, const std::filesystem::path& input, const std::vector<std::string>& peer)
    {
        std::vector<std::string> list = {"XDG_DATA_HOME=" + (base / home).string(),
                                         "HOME=" + (base / home).string(),
                                         ORVIK_PLAYER,
                                         "--headless",
                                         "--data",
                                         ORVIK_FRONTEND_DATA_DIR,
                                         "--surface",
                                         "768x1024",
                                         "--fixed-frame-time",
                                         "0.0333333",
                                         "--frames",
                                         "700",
                                         "--input",
                                         input.string(),
                                         "--peer-discovery",
                                         discovery};
        list.insert(list.end(), peer.begin(), peer.end());
        return list;
    };
    RunResult one, two;
    std::thread other([&] { two = RunProgram("/usr/bin/env", arguments("two", secondInput, {"--peer-port", port})); });
    one = RunProgram("/usr/bin/env", arguments("one", firstInput, {"--peer", "127.0.0.1:" + port}));
    other.join();
    std::filesystem::remove(firstInput);
    std::filesystem::remove(secondInput);
    std::filesystem::remove_all(base);

    // Mode 2, single event, the 400 m; player one the first device's athlete, player two the
    // second's, on both.
    const char* const stage = "Stage FourHundred: mode 2, play type 1, event 7, athletes 1/2\n";
    for (const RunResult* run : {&one, &two})
    {
        EXPECT_TRUE(run->exitedNormally && run->exitStatus == 0) << run->output;
        EXPECT_EQ(1u, CountOccurrences(run->output, "Stage FourHundred")) << run->output;
        EXPECT_EQ(1u, CountOccurrences(run->output, stage)) << run->output;
        EXPECT_EQ(0u, CountOccurrences(run->output, "Lobby: dropped")) << run->output;
        EXPECT_EQ(0u, CountOccurrences(run->output, "Exception")) << run->output;
    }
}
