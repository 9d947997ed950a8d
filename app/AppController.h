// AppController: the application shell on Linux, in place of the phone's application delegate.
// It starts the engine, runs the two launch frames, then repaints on the render timer's 1/30 s
// pacing (or back to back when asked) until the requested frame count is reached, a quit signal
// arrives or a script quits, and passes the platform's life-cycle events (resign and become
// active, terminate) to the player. Its own lines go to standard output as whole lines.
//
// The render timer runs on the main thread here: the phone's timer thread only measured, slept
// and waited for each repaint, so frames never overlapped; one thread doing both keeps that
// order without a hand-off.
//
// Threads: main thread only.
#pragma once

#include "app/AccelerometerWatchdog.h"
#include "app/InputScript.h"
#include "app/PlayerCommandLine.h"
#include "app/ShellInput.h"
#include "PlatformDependent/Linux/WindowEvents.h"

#include <cstdint>
#include <vector>

class AppController : private WindowEventHandler
{
public:
    // processStartSeconds: the monotonic clock (seconds) when the process started, for the
    // benchmark's start-up figure.
    AppController(const PlayerOptions& options, double processStartSeconds);

    // Launches and runs frames; the process exit status: 0, or 1 when the engine failed to start
    // or the screenshot asked for could not be written.
    int Run();

    // Platform life-cycle events.
    void ApplicationWillResignActive();
    void ApplicationDidBecomeActive();
    // Quits with clean-up, forced.
    void ApplicationWillTerminate();

    // One frame. False when a script quit the player (already shut down); from then on it runs
    // nothing and answers false.
    bool Repaint();

    // Scripted input to deliver before the repaints (--input).
    void SetInputScript(const InputScript& script) { m_InputScript = script; }

private:
    bool StartOrvik();
    void RegisterAccelerometer();
    // The frame count and the objects alive, printed when a counted run ends.
    void PrintRunSummary() const;
    void PrintBenchmark() const;

    // Input between repaints: the window's events, then the scripted events of the coming repaint.
    void DeliverInput(int repaint);
    void OnFocus(bool gained) override;
    void OnQuit() override;
    void OnTouch(int64_t finger, int phase, float viewX, float viewY, double seconds, int taps) override;
    void OnKey(const std::string& name, bool down) override;
    void OnText(const std::string& text) override;
    void DeliverTouches(const std::vector<TouchChange>& changes);

    PlayerOptions m_Options;
    InputScript m_InputScript;
    ShellInput m_Input;
    bool m_QuitRequested = false; // the window was closed
    bool m_ScriptQuit = false;    // a script quit: the player is shut down
    bool m_ScreenshotFailed = false;
    double m_ProcessStartSeconds;
    bool m_ResignedActive;
    AccelerometerWatchdog m_AccelerometerWatchdog;

    int m_FramesRun;
    double m_FirstFrameSeconds;           // monotonic clock at the end of the first frame
    std::vector<double> m_FrameDurations; // seconds per repaint, benchmark runs only
    int64_t m_BenchmarkDraws = 0;         // the device's draw calls and triangles over those repaints
    int64_t m_BenchmarkTriangles = 0;
};
