// Runs the built orvik-player (or another program) for the whole-player tests and checks what it
// printed. Test threads only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

struct RunResult
{
    std::string output; // standard output and standard error together
    int exitStatus = -1;
    bool exitedNormally = false;
};

// Runs the program with the arguments (no shell in between). When `signalAfter` is given, SIGTERM
// goes to it as soon as that text has appeared `signalAfterCount` times in its output. A program
// still running at the test deadline is killed and the test fails.
RunResult RunProgram(const char* program, const std::vector<std::string>& arguments,
                     const std::string& signalAfter = std::string(), size_t signalAfterCount = 1);
RunResult RunPlayer(const std::vector<std::string>& arguments, const std::string& signalAfter = std::string(),
                    size_t signalAfterCount = 1);

// Each of `lines` must occur in `text` after the previous one; the first that does not fails the
// test, naming it.
void ExpectLinesInOrder(const std::string& text, std::initializer_list<const char*> lines);
// How many times `part` occurs in `text`, without overlaps.
size_t CountOccurrences(const std::string& text, const std::string& part);
// The whole file as bytes; empty when it cannot be read.
std::string ReadText(const std::string& path);
// The lines of `text` that start with `prefix`, in order; or joined, each ended by a newline.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);
std::string JoinedLinesStartingWith(const std::string& text, const std::string& prefix);
// The rest of the first line holding `prefix` after it; empty when no line holds it.
std::string ValueAfter(const std::string& text, const std::string& prefix);
// A UDP port on loopback that was free a moment ago, for a peer session or its discovery.
uint16_t FreeLoopbackPort();

// Builds a Data folder at `data` from a copy of the content folder (made at `copy`) whose
// settings.json has the start orientation `defaultOrientation` instead of 0, with the engine
// assembly for its scripts. False (the test failing) when a step fails.
bool BuildContentWithStartOrientation(const std::string& content, const std::string& copy, const std::string& data,
                                      int defaultOrientation);

// A PNG screenshot the player wrote, as RGB rows, top row first.
struct Screenshot
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
bool ReadScreenshot(const std::string& path, Screenshot& shot);

// An expected colour, channels 0..255.
struct ProbeColor
{
    double r, g, b;
};
// Expects the screenshot's pixel (from the top left) to be the colour within RGB565 rounding + 3.
void ExpectRgb565Probe(const Screenshot& shot, int x, int y, const ProbeColor& expected, const char* what);

// Pixels of the screenshot in the rectangle [x0, x1) x [y0, y1) (from the top left) that `match`
// takes.
int CountPixels(const Screenshot& shot, int x0, int y0, int x1, int y1, bool (*match)(const uint8_t*));

// A whole-player run of one of the game's events: a data home of its own (XDG_DATA_HOME, so that
// the run starts without saved preferences; the previous value comes back afterwards), an input
// script and a screenshot path, all named after the test and removed at its end.
class EventRunTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteInput(const std::string& script);
    // The player headless over `data` on a `surface` screen, unpaced at 0.05 s a frame, for
    // `frames` frames, with the input script and, when asked, the last frame's screenshot.
    RunResult Play(const char* data, int frames, bool screenshot, const char* surface = "768x1024");

    std::filesystem::path m_Home, m_Input, m_Shot;

private:
    std::string m_PreviousHome;
    bool m_HadHome = false;
};

// An input script for the game's landscape view on the portrait 768 x 1024 surface: a view pixel
// (vx, vy), vx to the right and vy up, is given to the player as (vy, vx). One finger.
class ViewInputScript
{
public:
    // A touch in the middle of the view, lifted a frame later.
    void Tap(int frame);
    // Down, and up a frame later.
    void Key(int frame, const char* name);
    void Touch(int frame, const char* phase, int vx, int vy);
    // Begins at (vx, vy), moves by (stepX, stepY) in each of `steps` frames, lifts a frame later.
    void Drag(int frame, int vx, int vy, int stepX, int stepY, int steps);
    // The jumps' start swipe: right by 480 pixels in three frames.
    void StartSwipe(int frame);
    std::string Text() const;

private:
    std::ostringstream m_Text;
};
