// PlayerGlue: the engine side of the shell's calls.
#include "app/PlayerGlue.h"

#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// Starts the engine in a fixed sequence, then steps, pauses and quits it for the shell. This flag
// turns true only once every start step has succeeded, and nothing here sets it back, not even a
// quit. The input and frame calls do not look at it; they go by the pause state, so the caller
// must start the engine first.
bool s_EngineStarted = false;
}

int GetStartScreenOrientation(int defaultScreenOrientation)
{
    // Not a plain shift by one: 2 gives landscape right (4) and 3 gives landscape left (3), so
    // adding one and casting would swap the landscapes.
    switch (defaultScreenOrientation)
    {
    case 0:
        return kPortrait;
    case 1:
        return kPortraitUpsideDown;
    case 2:
        return kLandscapeRight;
    case 3:
        return kLandscapeLeft;
    default:
        return kOrientationUnknown;
    }
}

bool PlayerStartEngine(const std::string& dataPath)
{
    const std::string managedPath = JoinPath(dataPath, "Managed");
    // A failed step returns at once without undoing the earlier ones.
    if (!InitializeScriptingRuntime(std::vector<std::string>(1, managedPath), managedPath))
    {
        ConsolePrintfAlways("   mono intialization failed\n");
        return false;
    }
    if (!PlayerInitEngineNoGraphics(dataPath))
    {
        ConsolePrintfAlways("   engine intialization failed\n");
        return false;
    }
    if (!CreateGfxDevice())
    {
        ConsolePrintfAlways("   gfx device intialization failed\n");
        return false;
    }
    SetPlayerLoopPresentHook(&PresentFrame);
    if (!PlayerInitEngineGraphics())
    {
        ConsolePrintfAlways("   gfx intialization failed\n");
        return false;
    }
    InputInit();
    PlayerLoadFirstLevel();
    GetScreenManager().SetScreenOrientation(
        GetStartScreenOrientation(GetPlayerSettings().GetDefaultScreenOrientation()));
    // Started: what the closed console dropped on the way stays dropped.
    DiscardHeldConsoleLines();
    s_EngineStarted = true;
    return true;
}

bool IsEngineStarted()
{
    return s_EngineStarted;
}

void PlayerFrameInput()
{
    if (GetPlayerPause() == kPlayerRunning)
        AdvanceTouchFrame();
}

bool PlayerFrame(bool noDisplay)
{
    if (GetPlayerPause() == kPlayerRunning)
        PlayerLoop(noDisplay, true);
    // Checked while paused too, so a quit request pending during a pause still takes effect.
    if (GetInputManager().ShouldQuit())
    {
        PlayerQuit(true, true);
        return false;
    }
    return true;
}

void PlayerPause(bool pause)
{
    SetPlayerPause(pause ? kPlayerPaused : kPlayerRunning);
    // Runs on resume as well as on pause.
    PlayerPrefs::Sync();
}
