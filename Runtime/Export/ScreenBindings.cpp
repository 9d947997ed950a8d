// The internal calls of OrvikEngine.Screen, sorted by method name: the screen manager's size,
// resolutions, orientation, autorotation switches and cursor. Main thread.
#include "Runtime/Export/ScreenBindings.h"

#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

#include <vector>

namespace
{
// The managed Resolution: the engine's three ints and one more word the engine writes as 0.
struct ManagedResolution
{
    // The fields are read by position on the managed side, so their order is part of the contract.
    // Swapping two of them would still build and would hand scripts exchanged values.
    int width;
    int height;
    int refreshRate;
    // Keeps the element stride right in arrays: the second resolution starts at byte 16. Without
    // this word it would start at byte 12, and every element after the first would be read from
    // the wrong place.
    int reserved;
};
// Catches an added or removed field at build time, but not a change of order, which leaves the
// size at 16.
static_assert(sizeof(ManagedResolution) == 16, "Resolution crosses as 16 bytes");
// If the engine's struct grew a field, ToManaged would drop it silently; this stops the build
// instead.
static_assert(sizeof(Resolution) == 12, "the engine's resolution is three ints");

// The initialisers are matched to the members by position, so they must follow the declaration
// order of ManagedResolution.
ManagedResolution ToManaged(const Resolution& resolution)
{
    return ManagedResolution{resolution.m_Width, resolution.m_Height, resolution.m_RefreshRate, 0};
}
} // namespace

// Makes the getter and setter of one autorotation bit. The getter compares with 0 so that any set
// bit answers 1: with a mask of 6 and a bit of 4, 6 & 4 is 4, which becomes 1. The setter names
// one flag and its new state, so no mask is read and rebuilt here.
#define ORVIK_SCREEN_AUTOROTATION(name, bit)                                                                           \
    static mono_bool OrvikEngine_Screen_get_##name()                                                                   \
    {                                                                                                                  \
        return (GetScreenManager().GetAutorotationMask() & (bit)) != 0;                                                \
    }                                                                                                                  \
    static void OrvikEngine_Screen_set_##name(mono_bool on)                                                            \
    {                                                                                                                  \
        GetScreenManager().SetAutorotationFlag((bit), on != 0);                                                        \
    }
// The first argument is pasted into both function names, so it must be spelled exactly as in the
// get_ and set_ entries of the table.
ORVIK_SCREEN_AUTOROTATION(autorotateToLandscapeLeft, kAutorotateToLandscapeLeft)
ORVIK_SCREEN_AUTOROTATION(autorotateToLandscapeRight, kAutorotateToLandscapeRight)
ORVIK_SCREEN_AUTOROTATION(autorotateToPortrait, kAutorotateToPortrait)
ORVIK_SCREEN_AUTOROTATION(autorotateToPortraitUpsideDown, kAutorotateToPortraitUpsideDown)
#undef ORVIK_SCREEN_AUTOROTATION

static void OrvikEngine_Screen_INTERNAL_get_currentResolution(ManagedResolution* value)
{
    *value = ToManaged(GetScreenManager().GetCurrentResolution());
}

// Size, mode and refresh rate go over in one call, so the manager sees the whole request at once.
// Nothing is checked here, and no result is reported to the script.
static void OrvikEngine_Screen_SetResolution(int width, int height, mono_bool fullscreen, int preferredRefreshRate)
{
    GetScreenManager().SetResolution(width, height, fullscreen != 0, preferredRefreshRate);
}


static mono_bool OrvikEngine_Screen_get_fullScreen()
{
    return GetScreenManager().IsFullScreen();
}

static int OrvikEngine_Screen_get_height()
{
    return GetScreenManager().GetHeight();
}

static mono_bool OrvikEngine_Screen_get_lockCursor()
{
    return GetScreenManager().GetLockCursor();
}

// The manager's number crosses as a plain int with no mapping, so the script side has to use the
// same numbering.
static int OrvikEngine_Screen_get_orientation()
{
    return GetScreenManager().GetScreenOrientation();
}

// Builds a new managed array on every call, so a script that needs the list often does better to
// keep it.
static MonoArray* OrvikEngine_Screen_get_resolutions()
{
    // A local vector of its own, which stays valid for the whole conversion.
    const std::vector<Resolution> resolutions = GetScreenManager().GetResolutions();
    std::vector<ManagedResolution> values;
    values.reserve(resolutions.size());
    for (const Resolution& resolution : resolutions)
        values.push_back(ToManaged(resolution));
    // The element class must be the managed Resolution, whose layout the 16-byte struct mirrors.
    // An empty list passes a count of 0, and data() may then be null.
    return CreateManagedArray(values.data(), values.size(), GetCommonScriptingClasses().m_Resolution);
}

static mono_bool OrvikEngine_Screen_get_showCursor()
{
    return GetScreenManager().GetShowCursor();
}

static int OrvikEngine_Screen_get_width()
{
    return GetScreenManager().GetWidth();
}

// Changes the mode alone; a script that wants a new size as well uses SetResolution.
static void OrvikEngine_Screen_set_fullScreen(mono_bool fullScreen)
{
    GetScreenManager().SetFullScreen(fullScreen != 0);
}

// A mono_bool is an integer, so the comparison turns any non-zero value into true.
static void OrvikEngine_Screen_set_lockCursor(mono_bool lock)
{
    GetScreenManager().SetLockCursor(lock != 0);
}

// The screen manager keeps the rules: 0..4 only, the current one ignored, a change re-applies the
// size for the new orientation.
static void OrvikEngine_Screen_set_orientation(int orientation)
{
    GetScreenManager().SetScreenOrientation(orientation);
}

static void OrvikEngine_Screen_set_showCursor(mono_bool show)
{
    GetScreenManager().SetShowCursor(show != 0);
}

// SetResolution stands between the INTERNAL_ and get_ names because capitals sort before small
// letters. The autorotation entries refer to functions that exist only through the macro above, so
// searching for their full names finds no definition.
static const InternalCallEntry kScreenBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, INTERNAL_get_currentResolution),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, SetResolution),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_autorotateToLandscapeLeft),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_autorotateToLandscapeRight),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_autorotateToPortrait),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_autorotateToPortraitUpsideDown),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_fullScreen),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_height),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_lockCursor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_orientation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_resolutions),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_showCursor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, get_width),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_autorotateToLandscapeLeft),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_autorotateToLandscapeRight),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_autorotateToPortrait),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_autorotateToPortraitUpsideDown),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_fullScreen),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_lockCursor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_orientation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Screen, set_showCursor),
};

const InternalCallTable kScreenBindings = ORVIK_INTERNAL_CALL_TABLE(kScreenBindingsEntries);
