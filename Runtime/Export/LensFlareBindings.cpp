// The internal calls of OrvikEngine.LensFlare, sorted by method name: its flare, colour and
// brightness through the component's own setters.
#include "Runtime/Export/LensFlareBindings.h"

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

namespace
{
// Turns the managed wrapper into the native component that the calls below work on. The result is
// null when no live LensFlare stands behind the wrapper, so each call tests it first: setters then
// change nothing, and the getters that return a value answer 0 or null.
LensFlare* LensFlareOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<LensFlare>(self);
}
} // namespace

static void OrvikEngine_LensFlare_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* value)
{
    // The colour travels through the caller's memory, not as a return value. With a dead receiver
    // that memory is left as it was.
    if (LensFlare* flare = LensFlareOf(self))
        *value = flare->GetColor();
}

static void OrvikEngine_LensFlare_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* value)
{
    if (LensFlare* flare = LensFlareOf(self))
        flare->SetColor(*value);
}

static float OrvikEngine_LensFlare_get_brightness(ScriptingObject* self)
{
    LensFlare* flare = LensFlareOf(self);
    // The explicit 0 gives the call a defined return value when there is no component to ask.
    return flare != nullptr ? flare->GetBrightness() : 0.0f;
}

static ScriptingObject* OrvikEngine_LensFlare_get_flare(ScriptingObject* self)
{
    LensFlare* flare = LensFlareOf(self);
    return flare != nullptr ? ObjectToScriptingObject(flare->GetFlare()) : nullptr;
}

static void OrvikEngine_LensFlare_set_brightness(ScriptingObject* self, float brightness)
{
    if (LensFlare* flare = LensFlareOf(self))
        flare->SetBrightness(brightness);
}

// Anything but a flare asset clears it.
static void OrvikEngine_LensFlare_set_flare(ScriptingObject* self, ScriptingObject* asset)
{
    if (LensFlare* flare = LensFlareOf(self))
        flare->SetFlare(ObjectDynamicCast<Flare>(ScriptingObjectToObjectOrNull(asset)));
}

// Entries stand in ordinal order of the method names, capitals before small letters, so the
// INTERNAL_ names come before get_ and set_. A new call needs both its function above and an entry
// here.
static const InternalCallEntry kLensFlareBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, LensFlare, INTERNAL_get_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, LensFlare, INTERNAL_set_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, LensFlare, get_brightness),
    ORVIK_INTERNAL_CALL(OrvikEngine, LensFlare, get_flare),
    ORVIK_INTERNAL_CALL(OrvikEngine, LensFlare, set_brightness),
    ORVIK_INTERNAL_CALL(OrvikEngine, LensFlare, set_flare),
};

const InternalCallTable kLensFlareBindings = ORVIK_INTERNAL_CALL_TABLE(kLensFlareBindingsEntries);
