// The internal calls of OrvikEngine.RenderSettings, sorted by method name: the level's fog,
// ambient light, halo and flare strengths and skybox. Every fog value and the ambient colour
// reach the device at once (fog mode 0 while fog is off). Main thread.
#include "Runtime/Export/RenderSettingsBindings.h"

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

#include <mono/metadata/object.h>

static void OrvikEngine_RenderSettings_INTERNAL_get_ambientLight(ColorRGBAf* value)
{
    *value = GetRenderSettings().GetAmbientLight();
}

static void OrvikEngine_RenderSettings_INTERNAL_get_fogColor(ColorRGBAf* value)
{
    *value = GetRenderSettings().GetFogColor();
}

static void OrvikEngine_RenderSettings_INTERNAL_set_ambientLight(const ColorRGBAf* value)
{
    GetRenderSettings().SetAmbientLight(*value);
}

static void OrvikEngine_RenderSettings_INTERNAL_set_fogColor(const ColorRGBAf* value)
{
    GetRenderSettings().SetFogColor(*value);
}

static float OrvikEngine_RenderSettings_get_flareStrength()
{
    return GetRenderSettings().GetFlareStrength();
}

static mono_bool OrvikEngine_RenderSettings_get_fog()
{
    return GetRenderSettings().GetUseFog();
}

static float OrvikEngine_RenderSettings_get_fogDensity()
{
    return GetRenderSettings().GetFogDensity();
}

static float OrvikEngine_RenderSettings_get_fogEndDistance()
{
    return GetRenderSettings().GetFogEnd();
}

static int OrvikEngine_RenderSettings_get_fogMode()
{
    return GetRenderSettings().GetFogMode();
}

static float OrvikEngine_RenderSettings_get_fogStartDistance()
{
    return GetRenderSettings().GetFogStart();
}

static float OrvikEngine_RenderSettings_get_haloStrength()
{
    return GetRenderSettings().GetHaloStrength();
}

static ScriptingObject* OrvikEngine_RenderSettings_get_skybox()
{
    return ObjectToScriptingObject(GetRenderSettings().GetSkyboxMaterial());
}

static void OrvikEngine_RenderSettings_set_flareStrength(float value)
{
    GetRenderSettings().SetFlareStrength(value);
}

static void OrvikEngine_RenderSettings_set_fog(mono_bool value)
{
    GetRenderSettings().SetUseFog(value != 0);
}

static void OrvikEngine_RenderSettings_set_fogDensity(float value)
{
    GetRenderSettings().SetFogDensity(value);
}

static void OrvikEngine_RenderSettings_set_fogEndDistance(float value)
{
    GetRenderSettings().SetFogEnd(value);
}

static void OrvikEngine_RenderSettings_set_fogMode(int value)
{
    GetRenderSettings().SetFogMode(value);
}

static void OrvikEngine_RenderSettings_set_fogStartDistance(float value)
{
    GetRenderSettings().SetFogStart(value);
}

static void OrvikEngine_RenderSettings_set_haloStrength(float value)
{
    GetRenderSettings().SetHaloStrength(value);
}

// Anything but a live material clears the skybox.
static void OrvikEngine_RenderSettings_set_skybox(ScriptingObject* material)
{
    GetRenderSettings().SetSkyboxMaterial(ScriptingObjectToNativeOrNull<Material>(material));
}

static const InternalCallEntry kEntries[] = {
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

const InternalCallTable kRenderSettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
