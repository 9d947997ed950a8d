// The internal calls of OrvikEngine.Projector, sorted by method name: the projection's settings,
// stored as given, and its material.
#include "Runtime/Export/ProjectorBindings.h"

#include "Runtime/Camera/Projector.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

#include <mono/metadata/object.h>

namespace
{
// Every accessor below takes its receiver through here and tests the result for null: a getter
// then answers a zero value or null, and a setter does nothing.
Projector* ProjectorOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Projector>(self);
}
} // namespace

// Defines the getter and setter of one property. The name is pasted into both function names, so
// it has to match the spelling used in the entry table below. The cast turns the native getter's
// result into the type the script call returns, and type() is the answer without a projector: 0
// for the numbers and false for mono_bool.
#define ORVIK_PROJECTOR_PROPERTY(type, name, getter, setter)                                                           \
    static type OrvikEngine_Projector_get_##name(ScriptingObject* self)                                                \
    {                                                                                                                  \
        Projector* projector = ProjectorOf(self);                                                                      \
        return projector != nullptr ? static_cast<type>(projector->getter()) : type();                                 \
    }                                                                                                                  \
    static void OrvikEngine_Projector_set_##name(ScriptingObject* self, type value)                                    \
    {                                                                                                                  \
        if (Projector* projector = ProjectorOf(self))                                                                  \
            projector->setter(value);                                                                                  \
    }
// This line, for example, yields OrvikEngine_Projector_get_aspectRatio, which returns
// GetAspectRatio(), and OrvikEngine_Projector_set_aspectRatio, which calls SetAspectRatio(value).
// No semicolon follows because the expansion is two complete function definitions. Nothing at this
// level compares one property with another, such as the near plane with the far plane.
ORVIK_PROJECTOR_PROPERTY(float, aspectRatio, GetAspectRatio, SetAspectRatio)
ORVIK_PROJECTOR_PROPERTY(float, farClipPlane, GetFarClipPlane, SetFarClipPlane)
ORVIK_PROJECTOR_PROPERTY(float, fieldOfView, GetFieldOfView, SetFieldOfView)
ORVIK_PROJECTOR_PROPERTY(int, ignoreLayers, GetIgnoreLayers, SetIgnoreLayers)
ORVIK_PROJECTOR_PROPERTY(float, nearClipPlane, GetNearClipPlane, SetNearClipPlane)
ORVIK_PROJECTOR_PROPERTY(mono_bool, orthographic, GetOrthographic, SetOrthographic)
ORVIK_PROJECTOR_PROPERTY(float, orthographicSize, GetOrthographicSize, SetOrthographicSize)
#undef ORVIK_PROJECTOR_PROPERTY

static ScriptingObject* OrvikEngine_Projector_get_material(ScriptingObject* self)
{
    // Written out by hand because the result has to be turned from a native object into its
    // managed wrapper, which the macro's plain cast cannot do.
    Projector* projector = ProjectorOf(self);
    return projector != nullptr ? ObjectToScriptingObject(projector->GetMaterial()) : nullptr;
}

// Checked by class: only a material is stored, anything else clears it.
static void OrvikEngine_Projector_set_material(ScriptingObject* self, ScriptingObject* material)
{
    // Null is an ordinary argument here, so the material takes the OrNull conversion and not the
    // one used for the receiver. The dynamic cast gives null for an object of another class, and
    // that null is still passed to SetMaterial, so the earlier material is not kept.
    if (Projector* projector = ProjectorOf(self))
        projector->SetMaterial(ObjectDynamicCast<Material>(ScriptingObjectToObjectOrNull(material)));
}

// Eight properties with a getter and a setter each make sixteen entries. A new property needs its
// macro line above and two entries here, placed by name among the getters and among the setters.
static const InternalCallEntry kProjectorBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_aspectRatio),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_farClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_fieldOfView),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_ignoreLayers),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_nearClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_orthographic),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, get_orthographicSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_aspectRatio),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_farClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_fieldOfView),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_ignoreLayers),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_nearClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_orthographic),
    ORVIK_INTERNAL_CALL(OrvikEngine, Projector, set_orthographicSize),
};

const InternalCallTable kProjectorBindings = ORVIK_INTERNAL_CALL_TABLE(kProjectorBindingsEntries);
