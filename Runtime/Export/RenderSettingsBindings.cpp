// The internal calls of OrvikEngine.RenderSettings, sorted by method name: the level's fog,
// ambient light, halo and flare strengths and skybox. Every fog value and the ambient colour
// reach the device at once (fog mode 0 while fog is off). Without a loaded level the getters answer
// defaults and the setters do nothing. Main thread.
#include "Runtime/Export/RenderSettingsBindings.h"

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

#include <mono/metadata/object.h>

// The colour is written through the pointer on both paths, so the caller's variable is set even
// without a level. It then holds four zeros, alpha included, not opaque black.
static void OrvikEngine_RenderSettings_INTERNAL_get_ambientLight(ColorRGBAf* value)
{
    RenderSettings* settings = GetRenderSettingsPtr();
    *value = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

// Same contract as the ambient light: the output is written in every case.
static void OrvikEngine_RenderSettings_INTERNAL_get_fogColor(ColorRGBAf* value)
{
    RenderSettings* settings = GetRenderSettingsPtr();
    *value = settings != nullptr ? settings->GetFogColor() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

// The pointer is read only when there are settings to change, and the colour is passed on during
// the call, so the caller's variable need not outlive it.
static void OrvikEngine_RenderSettings_INTERNAL_set_ambientLight(const ColorRGBAf* value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetAmbientLight(*value);
}

static void OrvikEngine_RenderSettings_INTERNAL_set_fogColor(const ColorRGBAf* value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFogColor(*value);
}

// The 0 given without a level looks the same as a stored strength of 0, so a script cannot use it
// to detect a missing level. This holds for the other numeric getters too.
static float OrvikEngine_RenderSettings_get_flareStrength()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFlareStrength() : 0;
}

// The native bool widens to 1 or 0, and a missing level reads as fog off.
static mono_bool OrvikEngine_RenderSettings_get_fog()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetUseFog() : 0;
}

static float OrvikEngine_RenderSettings_get_fogDensity()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFogDensity() : 0;
}

// Without a level the start and end distances both read 0, which describes an empty range.
static float OrvikEngine_RenderSettings_get_fogEndDistance()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFogEnd() : 0;
}

// The mode crosses to script code as a plain int. A missing level reads as 0, the same number the
// device is given while fog is off.
static int OrvikEngine_RenderSettings_get_fogMode()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFogMode() : 0;
}

static float OrvikEngine_RenderSettings_get_fogStartDistance()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetFogStart() : 0;
}

static float OrvikEngine_RenderSettings_get_haloStrength()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetHaloStrength() : 0;
}

// Converts the native material to its managed wrapper; without a level there is nothing to convert
// and script code sees null.
static ScriptingObject* OrvikEngine_RenderSettings_get_skybox()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? ObjectToScriptingObject(settings->GetSkyboxMaterial()) : nullptr;
}

static void OrvikEngine_RenderSettings_set_flareStrength(float value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFlareStrength(value);
}

// Any nonzero mono_bool counts as true, so the native side gets a proper bool.
static void OrvikEngine_RenderSettings_set_fog(mono_bool value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetUseFog(value != 0);
}

// The density is passed on without a range check at this level, as are the other float setters'
// values.
static void OrvikEngine_RenderSettings_set_fogDensity(float value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFogDensity(value);
}

// Start and end are set by separate calls and not compared here, so the order matters to a caller
// moving both. Going from 10..50 to 60..100, setting the start first leaves 60..50 between the
// calls, while setting the end first passes through 10..100.
static void OrvikEngine_RenderSettings_set_fogEndDistance(float value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFogEnd(value);
}

// The int is handed on unchecked; a number that is no known mode is for SetFogMode to deal with.
static void OrvikEngine_RenderSettings_set_fogMode(int value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFogMode(value);
}

static void OrvikEngine_RenderSettings_set_fogStartDistance(float value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetFogStart(value);
}

static void OrvikEngine_RenderSettings_set_haloStrength(float value)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetHaloStrength(value);
}

// Anything but a live material clears the skybox.
static void OrvikEngine_RenderSettings_set_skybox(ScriptingObject* material)
{
    // There is no receiver object here, since the settings belong to the loaded level. Without one
    // the material is not even converted. With one, the null from a failed conversion is still
    // stored, so the previous skybox does not survive a wrong argument.
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetSkyboxMaterial(ScriptingObjectToNativeOrNull<Material>(material));
}

// Twenty entries: four colour calls, eight getters and eight setters. The order is by character
// code, so INTERNAL_ comes before get_, and get_fog before the longer names that begin with it. A
// new setting needs both its functions above and their entries here.
static const InternalCallEntry kRenderSettingsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, INTERNAL_get_ambientLight),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, INTERNAL_get_fogColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, INTERNAL_set_ambientLight),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, INTERNAL_set_fogColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_flareStrength),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_fog),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_fogDensity),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_fogEndDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_fogMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_fogStartDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_haloStrength),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, get_skybox),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_flareStrength),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_fog),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_fogDensity),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_fogEndDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_fogMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_fogStartDistance),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_haloStrength),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderSettings, set_skybox),
};

// The table is built from the array itself, so entries are added above and this line stays as it
// is.
const InternalCallTable kRenderSettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kRenderSettingsBindingsEntries);
