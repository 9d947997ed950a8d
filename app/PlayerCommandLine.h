// PlayerCommandLine: the options of orvik-player, read from the process arguments, and the
// default place of the Data folder.
//
// Threads: main thread, before the engine starts.
#pragma once

#include "External/gameservice/GameServiceOptions.h"
#include "PlatformDependent/Linux/GLView.h"

#include <string>

struct PlayerOptions
{
    std::string m_DataPath; // the Data folder; empty until ResolveDataPath
    bool m_Headless = false;
    int m_FrameCount = 0;       // frames to run before quitting on our own; 0 runs until asked to quit
    bool m_Unpaced = false;     // run frames back to back instead of on the 1/30 s render timer
    int m_CaptureFramerate = 0; // from --fixed-frame-time: game time advances 1/N s per frame; 0 off
    bool m_Trace = false;       // print the player-loop phases of every frame
    bool m_Benchmark = false;   // frame-time statistics of an unpaced run
    bool m_Window = false;      // --window: an SDL window even without a display in the environment
    int m_GLApi = 0;            // --gl es2|es1: 2 or 1 only; 0 tries 2, then 1
    int m_SurfaceWidth = 320;   // --surface WxH: the GL surface in pixels (the phone's screen by default)
    int m_SurfaceHeight = 480;
    std::string m_InputPath;      // --input: scripted input events
    std::string m_ScreenshotPath; // --screenshot: a PNG of the last frame
    bool m_AllowCrashTest = false; // --allow-crash-test: scripts may end the process on purpose
    std::string m_AudioOutPath;    // --audio-out: no sound device; the mix is recorded as a WAV file
    int m_AudioRate = 44100;       // --audio-rate: the output sample rate without a device
    GameServiceOptions m_GameService; // --player-name, --peer-port, --peer-discovery, --peer
    bool m_Help = false;
};

// The largest --surface side.
const int kMaxSurfaceSide = 4096;

// Frames a benchmark run takes when no count is given.
const int kDefaultBenchmarkFrames = 1000;

// Reads argv[1..argc-1] into options. False with a one-line reason in `error` for an unknown
// option, a missing or malformed value, or a stray argument.
bool ParsePlayerCommandLine(int argc, const char* const* argv, PlayerOptions& options, std::string& error);

// The graphics view the options ask for: a window when asked, or when a display is there and
// headless was not asked; the surface portrait whichever way the size was written; an unpaced
// window swaps without waiting for the vertical blank, a paced one waits for it.
GLViewOptions GetGLViewOptions(const PlayerOptions& options, bool hasDisplay);

// The --help text.
std::string GetPlayerUsage(const char* programName);

// The Data folder when none is given: "Data" next to the executable when it is a folder, else
// "build/Data" under the working directory when that is one, else the first (which then fails
// start-up with the missing-mainData line).
std::string GetDefaultDataPath(const std::string& executablePath);
