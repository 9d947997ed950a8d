// The internal calls of OrvikEngine.Light, sorted by method name: the light's settings through the
// light's own operations, the quality level's pixel-light count and the lights of a kind that
// reach a layer. A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/LightBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <vector>

namespace
{
// Resolves the receiver for the instance calls below, those made by the two property macros
// included. A null result means there is no live Light, so callers test it before touching the
// light; the static calls GetLights and the pixelLightCount pair do not come through here.
Light* LightOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Light>(self);
}
} // namespace

// Makes a getter and setter pair for a setting that needs nothing beyond the one call on the
// light. getter and setter are pasted in as call expressions after light->, and the setter text
// names the parameter value, so that name must stay. A dead receiver reads as type(), which is 0
// or 0.0f. Range and spot angle are written out further down because their setters have follow-up
// steps.
#define ORVIK_LIGHT_PROPERTY(type, name, getter, setter)                                                               \
    static type OrvikEngine_Light_get_##name(ScriptingObject* self)                                                    \
    {                                                                                                                  \
        Light* light = LightOf(self);                                                                                  \
        return light != nullptr ? static_cast<type>(light->getter) : type();                                           \
    }                                                                                                                  \
    static void OrvikEngine_Light_set_##name(ScriptingObject* self, type value)                                        \
    {                                                                                                                  \
        if (Light* light = LightOf(self))                                                                              \
            light->setter;                                                                                             \
    }
// Scripts see the mask as a signed int while the light takes 32 unsigned bits. A script value of
// -1 reaches SetCullingMask as 0xFFFFFFFF, every layer set.
ORVIK_LIGHT_PROPERTY(int, cullingMask, GetCullingMask(), SetCullingMask(static_cast<uint32_t>(value)))
ORVIK_LIGHT_PROPERTY(float, intensity, GetIntensity(), SetIntensity(value))
ORVIK_LIGHT_PROPERTY(int, renderMode, GetRenderMode(), SetRenderMode(value))
ORVIK_LIGHT_PROPERTY(int, shadows, GetShadows(), SetShadows(value))
ORVIK_LIGHT_PROPERTY(int, type, GetType(), SetType(value))
#undef ORVIK_LIGHT_PROPERTY

// The shadow values stored as given, nothing rebuilt.
#define ORVIK_LIGHT_SHADOW_VALUE(name, field)                                                                          \
    static float OrvikEngine_Light_get_##name(ScriptingObject* self)                                                   \
    {                                                                                                                  \
        Light* light = LightOf(self);                                                                                  \
        return light != nullptr ? light->GetShadowSettings().field : 0.0f;                                             \
    }                                                                                                                  \
    static void OrvikEngine_Light_set_##name(ScriptingObject* self, float value)                                       \
    {                                                                                                                  \
        if (Light* light = LightOf(self))                                                                              \
        {                                                                                                              \
            ShadowSettings shadows = light->GetShadowSettings();                                                       \
            shadows.field = value;                                                                                     \
            light->SetShadowSettings(shadows);                                                                         \
        }                                                                                                              \
    }
ORVIK_LIGHT_SHADOW_VALUE(shadowBias, m_Bias)
ORVIK_LIGHT_SHADOW_VALUE(shadowSoftness, m_Softness)
ORVIK_LIGHT_SHADOW_VALUE(shadowSoftnessFade, m_SoftnessFade)
ORVIK_LIGHT_SHADOW_VALUE(shadowStrength, m_Strength)
#undef ORVIK_LIGHT_SHADOW_VALUE

// Lights of the type whose culling mask holds the layer, in the level's list order; none for
// layers outside 0..31.
static MonoArray* OrvikEngine_Light_GetLights(int type, int layer)
{
    // The managed class is looked up first, since without it no array can be made. That case
    // returns null, unlike a search that finds nothing, which returns an empty array.
    MonoImage* image = GetEngineScriptingImage();
    MonoClass* lightClass = image != nullptr ? mono_class_from_name(image, "OrvikEngine", "Light") : nullptr;
    if (lightClass == nullptr)
        return nullptr;
    // Matches are gathered natively first because a managed array has a fixed length and the
    // number of matches is not known until the list has been walked.
    std::vector<Light*> found;
    LightManager* manager = GetLightManagerPtr();
    // The range test also guards the shift below: shifting a 32-bit value by a negative count or
    // by 32 and more is undefined in C++. Layer 32 or -1 therefore skips the search and gives an
    // empty array, as does a missing manager.
    if (manager != nullptr && layer >= 0 && layer < 32)
    {
        // The constant is unsigned so that layer 31 gives 0x80000000 without touching a sign bit.
        const uint32_t bit = 1u << layer;
        for (int i = 0; i < manager->GetEntryCount(); ++i)
        {
            Light* light = manager->GetLight(i);
            // Both tests must hold. For layer 8 the bit is 0x100: a light with mask 0x101 passes,
            // one with mask 0xFF does not. A null entry in the manager's list is skipped, so
            // positions in the result need not match positions in that list.
            if (light != nullptr && light->GetType() == type && (light->GetCullingMask() & bit) != 0)
                found.push_back(light);
        }
    }
    // The length is exactly the number of matches, so the loop below leaves no slot null for want
    // of a light.
    MonoArray* array = mono_array_new(mono_domain_get(), lightClass, found.size());
    // mono_array_setref stores through the runtime's write barrier, which a reference put into a
    // managed array needs so that the garbage collector learns of it.
    for (size_t i = 0; i < found.size(); ++i)
        mono_array_setref(array, i, reinterpret_cast<MonoObject*>(ObjectToScriptingObject(found[i])));
    return array;
}

static void OrvikEngine_Light_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* value)
{
    // The result goes into the caller's memory; with a dead receiver nothing is written there.
    if (Light* light = LightOf(self))
        *value = light->GetColor();
}

static void OrvikEngine_Light_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* value)
{
    if (Light* light = LightOf(self))
        light->SetColor(*value);
}

// The cookie comes out as its managed wrapper; a dead light answers null without asking for one.
static ScriptingObject* OrvikEngine_Light_get_cookie(ScriptingObject* self)
{
    Light* light = LightOf(self);
    return light != nullptr ? ObjectToScriptingObject(light->GetCookie()) : nullptr;
}

static ScriptingObject* OrvikEngine_Light_get_flare(ScriptingObject* self)
{
    Light* light = LightOf(self);
    // The light gives out only the flare's instance ID, so the object is looked up here. The
    // checked cast then turns an ID that leads to some other kind of object into null, so a script
    // cannot receive a wrong type as a flare.
    return light != nullptr
               ? ObjectToScriptingObject(ObjectDynamicCast<Flare>(DereferenceInstanceId(light->GetFlareInstanceID())))
               : nullptr;
}

// Has no receiver: the count belongs to the quality level in force, not to a light, so the answer
// can change when the current level does.
static int OrvikEngine_Light_get_pixelLightCount()
{
    // The context hands managers out by slot, and the cast to QualitySettings is unchecked. It
    // relies on the kQualitySettings slot holding that type; a null slot passes through as null
    // and is tested below.
    QualitySettings* settings =
        static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
    return settings != nullptr ? settings->GetCurrent().m_PixelLightCount : 0;
}

// Written out, not made by the macro, because its setter does more than store the value.
static float OrvikEngine_Light_get_range(ScriptingObject* self)
{
    Light* light = LightOf(self);
    return light != nullptr ? light->GetRange() : 0.0f;
}

static float OrvikEngine_Light_get_spotAngle(ScriptingObject* self)
{
    Light* light = LightOf(self);
    return light != nullptr ? light->GetSpotAngle() : 0.0f;
}

// Anything but a texture clears the cookie.
static void OrvikEngine_Light_set_cookie(ScriptingObject* self, ScriptingObject* cookie)
{
    if (Light* light = LightOf(self))
        light->SetCookie(ObjectDynamicCast<Texture>(ScriptingObjectToObjectOrNull(cookie)));
}

// Anything but a flare clears it.
static void OrvikEngine_Light_set_flare(ScriptingObject* self, ScriptingObject* flare)
{
    if (Light* light = LightOf(self))
        light->SetFlare(ObjectDynamicCast<Flare>(ScriptingObjectToObjectOrNull(flare)));
}

// Without the settings manager the count is dropped silently. It is passed on as given, with no
// range check at this level.
static void OrvikEngine_Light_set_pixelLightCount(int count)
{
    if (QualitySettings* settings =
            static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings)))
        settings->SetPixelLightCount(count);
}

// Not above 0 stores 0; the derived data follows at once.
static void OrvikEngine_Light_set_range(ScriptingObject* self, float range)
{
    if (Light* light = LightOf(self))
    {
        // The comparison is written so that NaN ends up as 0 too, since NaN > 0 is false. So -3
        // and NaN store 0, and 10 stores 10.
        light->SetRange(range > 0.0f ? range : 0.0f);
        // Must follow the store, or the derived data would be built from the old range.
        light->UpdateDerivedData();
    }
}

// The cookie is checked against the new cone and the derived data rebuilt at once.
static void OrvikEngine_Light_set_spotAngle(ScriptingObject* self, float angle)
{
    if (Light* light = LightOf(self))
    {
        // The order matters: the angle goes in first so that both later steps see it, and the
        // consistency check runs before the derived data is built, so the data reflects whatever
        // the check settles. The angle itself is not clamped here.
        light->SetSpotAngle(angle);
        light->CheckConsistency();
        light->UpdateDerivedData();
    }
}

// Names are in ordinal order, capitals before small letters, which is why get_shadowBias and its
// kin come before get_shadows. The entries for the macro-made functions have no visible definition
// to search for: get_intensity, for example, comes from ORVIK_LIGHT_PROPERTY, and get_shadowBias
// from ORVIK_LIGHT_SHADOW_VALUE.
static const InternalCallEntry kLightBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, GetLights),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, INTERNAL_get_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, INTERNAL_set_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_cookie),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_cullingMask),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_flare),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_intensity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_pixelLightCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_range),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_renderMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_shadowBias),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_shadowSoftness),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_shadowSoftnessFade),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_shadowStrength),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_shadows),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_spotAngle),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, get_type),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_cookie),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_cullingMask),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_flare),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_intensity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_pixelLightCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_range),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_renderMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_shadowBias),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_shadowSoftness),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_shadowSoftnessFade),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_shadowStrength),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_shadows),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_spotAngle),
    ORVIK_INTERNAL_CALL(OrvikEngine, Light, set_type),
};

const InternalCallTable kLightBindings = ORVIK_INTERNAL_CALL_TABLE(kLightBindingsEntries);
