// The internal calls of OrvikEngine.iPhoneSettings, sorted by method name: device facts, the
// screen orientation, idle dimming, the location service and network reachability. Main thread
// (script code).
#include "Runtime/Export/iPhoneSettingsBindings.h"

#include "Runtime/Misc/LocationService.h"
#include "Runtime/Misc/NetworkReachability.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Misc/iPhoneSettings.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

// Forwards the static calls of the managed settings class to the native device, location,
// reachability and screen code, and keeps no state of its own. Numbers and flags cross as plain
// integers or floats, while text is turned into a managed string on the way out. The vertical
// orientation pair is a yes-or-no view of the same screen orientation that the integer pair reads
// and writes. The entry table at the end ties the functions to their managed methods.
static void OrvikEngine_iPhoneSettings_StartLocationServiceUpdates(float desiredAccuracy, float distanceFilter)
{
    // Both values always arrive here; the default of 10 that the shorter overloads use is filled
    // in earlier, on the managed side.
    LocationService::StartUpdates(desiredAccuracy, distanceFilter);
}

static void OrvikEngine_iPhoneSettings_StopLocationServiceUpdates()
{
    LocationService::StopUpdates();
}

static int OrvikEngine_iPhoneSettings_get_generation()
{
    // 0 is the answer for a machine the generation table does not know, such as x86_64 in the
    // tests.
    return iPhoneSettings::GetGeneration();
}

static int OrvikEngine_iPhoneSettings_get_internetReachability()
{
    return GetInternetReachability();
}

static mono_bool OrvikEngine_iPhoneSettings_get_locationServiceEnabledByUser()
{
    return LocationService::IsEnabledByUser();
}

static int OrvikEngine_iPhoneSettings_get_locationServiceStatus()
{
    // The native status number crosses unchanged, so renumbering it would change what scripts
    // read.
    return LocationService::GetStatus();
}

static MonoString* OrvikEngine_iPhoneSettings_get_model()
{
    return CreateManagedStringFromString(iPhoneSettings::GetModel());
}

static MonoString* OrvikEngine_iPhoneSettings_get_name()
{
    return CreateManagedStringFromString(iPhoneSettings::GetName());
}

static mono_bool OrvikEngine_iPhoneSettings_get_screenCanDarken()
{
    return iPhoneSettings::GetScreenCanDarken();
}

static int OrvikEngine_iPhoneSettings_get_screenOrientation()
{
    return GetScreenManager().GetScreenOrientation();
}

static MonoString* OrvikEngine_iPhoneSettings_get_systemName()
{
    return CreateManagedStringFromString(iPhoneSettings::GetSystemName());
}

static MonoString* OrvikEngine_iPhoneSettings_get_systemVersion()
{
    return CreateManagedStringFromString(iPhoneSettings::GetSystemVersion());
}

static MonoString* OrvikEngine_iPhoneSettings_get_uniqueIdentifier()
{
    return CreateManagedStringFromString(iPhoneSettings::GetUniqueIdentifier());
}

static mono_bool OrvikEngine_iPhoneSettings_get_verticalOrientation()
{
    // Any orientation other than kPortrait reads as false, so false does not imply landscape left.
    // Passing a false read here back to the setter can therefore turn the screen.
    return GetScreenManager().GetScreenOrientation() == kPortrait;
}

static void OrvikEngine_iPhoneSettings_set_screenCanDarken(mono_bool canDarken)
{
    iPhoneSettings::SetScreenCanDarken(canDarken != 0);
}

static void OrvikEngine_iPhoneSettings_set_screenOrientation(int orientation)
{
    // Takes the same numbering that the getter returns, so a value read from one can be passed to
    // the other.
    GetScreenManager().SetScreenOrientation(orientation);
}

// Not vertical is landscape left, never right.
static void OrvikEngine_iPhoneSettings_set_verticalOrientation(mono_bool vertical)
{
    GetScreenManager().SetScreenOrientation(vertical ? kPortrait : kLandscapeLeft);
}

// Kept in plain character order of the method names: capitals first, then get_, then set_. A new
// call goes in at its sorted place, and its function is named from the namespace, class and method
// with underscores between.
static const InternalCallEntry kiPhoneSettingsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, StartLocationServiceUpdates),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, StopLocationServiceUpdates),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_generation),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_internetReachability),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_locationServiceEnabledByUser),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_locationServiceStatus),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_model),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_name),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_screenCanDarken),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_screenOrientation),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_systemName),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_systemVersion),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_uniqueIdentifier),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, get_verticalOrientation),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, set_screenCanDarken),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, set_screenOrientation),
    ORVIK_INTERNAL_CALL(OrvikEngine, iPhoneSettings, set_verticalOrientation),
};

const InternalCallTable kiPhoneSettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kiPhoneSettingsBindingsEntries);
