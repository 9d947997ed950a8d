// AppController: launch, the frame loop and the life-cycle events.
#include "app/AppController.h"

#include "app/FramePacing.h"
#include "app/PlayerGlue.h"
#include "app/QuitSignals.h"
#include "External/gameservice/GameServiceClient.h"
#include "PlatformDependent/Linux/KeyboardController.h"
#include "PlatformDependent/Linux/MoviePlayerContext.h"

#include "PlatformDependent/Linux/CurlWWW.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/LocationService.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Threads/Thread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
void PrintLine(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Launch runs this many frames directly, before the render timer takes over.
const int kLaunchFrames = 2;

// The device's running draw counters; zero before a device exists.
DeviceFrameStats::Draws GetDeviceDraws()
{
    DeviceFrameStats::Draws draws = {};
    if (IsGfxDevice())
        draws = GetGfxDevice().GetFrameStats().GetDraws();
    return draws;
}

// Counters never go back within a device's life; a device made or reset during the frame counts
// from zero.
int64_t CounterDelta(int before, int after)
{
    return after >= before ? static_cast<int64_t>(after) - before : after;
}
} // namespace

AppController::AppController(const PlayerOptions& options, double processStartSeconds)
    : m_Options(options), m_ProcessStartSeconds(processStartSeconds), m_ResignedActive(false), m_FramesRun(0),
      m_FirstFrameSeconds(0.0)
{
}

int AppController::Run()
{
    PrintLine("-> applicationDidFinishLaunching()");
    if (!StartOrvik())
        return 1;

    // A script may have quit in a launch frame: the engine is shut down already.
    while (!m_ScriptQuit)
    {
        if (IsQuitSignalPending() || m_QuitRequested)
        {
            ApplicationWillTerminate();
            break;
        }
        if (m_Options.m_FrameCount > 0 && m_FramesRun >= m_Options.m_FrameCount)
        {
            PrintRunSummary();
            ApplicationWillTerminate();
            break;
        }
        const double start = GetMonotonicSeconds();
        if (Repaint() && !m_Options.m_Unpaced)
            Thread::Sleep(GetRenderTimerSleep(GetMonotonicSeconds() - start));
    }
    return m_ScreenshotFailed ? 1 : 0;
}

bool AppController::StartOrvik()
{
    if (!PlayerStartEngine(m_Options.m_DataPath))
        return false;
    // Resetting time clears the capture frame rate, so it goes on after the first level.
    if (m_Options.m_CaptureFramerate > 0)
        GetTimeManager().SetCaptureFramerate(m_Options.m_CaptureFramerate);
    RegisterAccelerometer();
    for (int i = 0; i < kLaunchFrames; ++i)
    {
        if (m_Options.m_FrameCount > 0 && m_FramesRun >= m_Options.m_FrameCount)
            break;
        if (!Repaint())
            break;
    }
    return true;
}

bool AppController::Repaint()
{
    if (m_ScriptQuit)
        return false;
    std::vector<PlayerLoopPhase> trace;
    if (m_Options.m_Trace)
        SetPlayerLoopTrace(&trace);

    // Downloads move on before the frame's input, so that scripts see this repaint's data.
    PumpWebRequests();
    // The game service's answers and peer traffic; a paused player (a view shown) pumps it too.
    PumpGameService();
    DeliverInput(m_FramesRun + 1);
    // The last counted frame writes the requested screenshot at its end.
    const bool screenshotFrame = !m_Options.m_ScreenshotPath.empty() && m_FramesRun + 1 == m_Options.m_FrameCount;
    if (screenshotFrame)
        RequestScreenshot(m_Options.m_ScreenshotPath);

    const DeviceFrameStats::Draws drawsBefore = GetDeviceDraws();
    const double start = GetMonotonicSeconds();
    PlayerFrameInput();
    // Headless runs too go through the display steps, which draw nothing before a graphics
    // device exists; so end-of-frame calls run in every frame.
    const bool running = PlayerFrame(false);
    const double end = GetMonotonicSeconds();
    // Not taken (a paused player) or not written: the run did not do what it was asked.
    if (screenshotFrame && (IsScreenshotPending() || DidLastScreenshotFail()))
        m_ScreenshotFailed = true;
    ++m_FramesRun;
    if (m_FramesRun == 1)
        m_FirstFrameSeconds = end;
    if (m_Options.m_Benchmark)
    {
        m_FrameDurations.push_back(end - start);
        const DeviceFrameStats::Draws drawsAfter = GetDeviceDraws();
        m_BenchmarkDraws += CounterDelta(drawsBefore.m_Calls, drawsAfter.m_Calls);
        m_BenchmarkTriangles += CounterDelta(drawsBefore.m_Triangles, drawsAfter.m_Triangles);
    }

    if (m_Options.m_Trace)
    {
        SetPlayerLoopTrace(nullptr);
        std::string line = "frame " + std::to_string(m_FramesRun) + ":";
        for (PlayerLoopPhase phase : trace)
        {
            line += ' ';
            line += GetPlayerLoopPhaseName(phase);
        }
        PrintLine(line.c_str());
    }
    if (!running)
    {
        m_ScriptQuit = true;
        return false;
    }

    // Headless there is no accelerometer, so no sample ever arrives.
    if (m_AccelerometerWatchdog.ShouldForceRegistration(true))
    {
        PrintLine("-> force accelerometer registration");
        RegisterAccelerometer();
    }
    return true;
}

void AppController::DeliverInput(int repaint)
{
    // The platform's own events of the last frame come first: the keyboard shown, the movie's.
    DeliverKeyboardEvents();
    UpdateMoviePlayback();
    PumpWindowEvents(*this);
    for (const ScriptedInputEvent& event : m_InputScript.TakeEventsBefore(repaint))
    {
        switch (event.m_Kind)
        {
        case ScriptedInputEvent::kTouch:
            DeliverTouches(event.m_Touches);
            break;
        case ScriptedInputEvent::kLose:
            m_Input.Lose(event.m_Id);
            break;
        case ScriptedInputEvent::kAccel:
            m_AccelerometerWatchdog.OnSample();
            m_Input.Accelerometer(event.m_Values[0], event.m_Values[1], event.m_Values[2], event.m_Time);
            break;
        case ScriptedInputEvent::kKey:
            if (!GameServiceTakeKey(event.m_KeyCode, event.m_Flag))
                m_Input.Key(event.m_KeyCode, event.m_Flag);
            break;
        case ScriptedInputEvent::kText:
            OnText(event.m_Text);
            break;
        case ScriptedInputEvent::kKeyboardDone:
            GetKeyboardController().PressDone();
            break;
        case ScriptedInputEvent::kFocus:
            OnFocus(event.m_Flag);
            break;
        case ScriptedInputEvent::kLocation:
        {
            // A fix is stamped with the wall clock, as a device stamps it when it arrives.
            LocationReading reading;
            reading.m_Latitude = event.m_Values[0];
            reading.m_Longitude = event.m_Values[1];
            reading.m_Altitude = event.m_Values[2];
            reading.m_HorizontalAccuracy = event.m_Values[3];
            reading.m_VerticalAccuracy = event.m_Values[4];
            reading.m_Timestamp =
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
            LocationService::DidUpdateLocation(reading);
            break;
        }
        case ScriptedInputEvent::kLocationFailed:
            LocationService::DidFail();
            break;
        case ScriptedInputEvent::kIgnored:
            break;
        }
    }
}

void AppController::OnFocus(bool gained)
{
    if (gained)
        ApplicationDidBecomeActive();
    else
        ApplicationWillResignActive();
}

void AppController::OnQuit()
{
    m_QuitRequested = true;
}

void AppController::OnTouch(int64_t finger, int phase, float viewX, float viewY, double seconds, int taps)
{
    TouchChange change;
    change.m_Id = static_cast<int>(finger);
    change.m_Phase = phase;
    change.m_Location = Vector2f(viewX, viewY);
    change.m_Time = seconds;
    change.m_Taps = taps;
    DeliverTouches(std::vector<TouchChange>(1, change));
}

void AppController::DeliverTouches(const std::vector<TouchChange>& changes)
{
    // A cancel-on-touch movie's view, or a game-service view, covers the game and takes the touches.
    bool taken = false;
    for (const TouchChange& change : changes)
        taken = DeliverTouchToMovie(change.m_Phase) || taken;
    for (const TouchChange& change : changes)
        taken = GameServiceTakeTouch(change.m_Phase == kTouchBegan) || taken;
    if (!taken)
        m_Input.Touches(changes);
}

void AppController::OnKey(const std::string& name, bool down)
{
    // An open on-screen keyboard takes the keys that edit its text.
    KeyboardController& keyboard = GetKeyboardController();
    if (down && name == "return" && keyboard.PressReturn())
        return;
    if (down && name == "backspace" && keyboard.DeleteBackward())
        return;
    const int keyCode = KeyNameToKeyCode(name);
    if (keyCode != 0 && !GameServiceTakeKey(keyCode, down))
        m_Input.Key(keyCode, down);
}

void AppController::OnText(const std::string& text)
{
    // Typing goes to the open on-screen keyboard, else to the input string.
    if (!GetKeyboardController().TypeText(text))
        m_Input.Text(text);
}

void AppController::RegisterAccelerometer()
{
    // Samples every 1/60 s would come from the input layer's accelerometer; headless has none.
}

void AppController::ApplicationWillResignActive()
{
    PrintLine("-> applicationDidResignActive()");
    PlayerPause(true);
    m_ResignedActive = true;
}

void AppController::ApplicationDidBecomeActive()
{
    PrintLine("-> applicationDidBecomeActive()");
    if (m_ResignedActive)
        PlayerPause(false);
    m_ResignedActive = false;
}

void AppController::ApplicationWillTerminate()
{
    PrintLine("-> applicationWillTerminate()");
    if (m_Options.m_Benchmark)
        PrintBenchmark();
    PlayerQuit(true, true);
}

void AppController::PrintRunSummary() const
{
    std::printf("frames: %d\n", m_FramesRun);
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(kClassIDObject, &objects);
    std::sort(objects.begin(), objects.end(),
              [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    std::printf("loaded objects: %zu\n", objects.size());
    for (const Object* object : objects)
        std::printf("  %d %s \"%s\"\n", object->GetInstanceID(), object->GetClassName().c_str(), object->GetName());
    std::fflush(stdout);
}

void AppController::PrintBenchmark() const
{
    if (m_FrameDurations.empty())
        return;
    double sum = 0.0;
    double worst = 0.0;
    for (double duration : m_FrameDurations)
    {
        sum += duration;
        worst = std::max(worst, duration);
    }
    std::printf("benchmark: %zu frames, mean frame %.4f ms, worst frame %.4f ms\n", m_FrameDurations.size(),
                sum / static_cast<double>(m_FrameDurations.size()) * 1000.0, worst * 1000.0);
    const double frames = static_cast<double>(m_FrameDurations.size());
    std::printf("benchmark: mean draws %.1f, mean triangles %.1f per frame\n",
                static_cast<double>(m_BenchmarkDraws) / frames, static_cast<double>(m_BenchmarkTriangles) / frames);
    std::printf("benchmark: process start to first frame %.1f ms\n",
                (m_FirstFrameSeconds - m_ProcessStartSeconds) * 1000.0);
    std::fflush(stdout);
}
