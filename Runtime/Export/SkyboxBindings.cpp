// The internal calls of OrvikEngine.Skybox, sorted by method name: the camera's own skybox
// material.
#include "Runtime/Export/SkyboxBindings.h"

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"

// A null result without an exception means that the skybox has no material; a dead skybox raises.
static ScriptingObject* OrvikEngine_Skybox_get_material(ScriptingObject* self)
{
    Skybox* skybox = ScriptingObjectToNative<Skybox>(self);
    return skybox != nullptr ? ObjectToScriptingObject(skybox->GetMaterial()) : nullptr;
}

static void OrvikEngine_Skybox_set_material(ScriptingObject* self, ScriptingObject* material)
{
    // The material is unwrapped without raising and then cast by its real type. A null reference,
    // a dead object and an object that is not a Material all reach SetMaterial as null.
    if (Skybox* skybox = ScriptingObjectToNative<Skybox>(self))
        skybox->SetMaterial(ObjectDynamicCast<Material>(ScriptingObjectToObjectOrNull(material)));
}

static const InternalCallEntry kSkyboxBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Skybox, get_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, Skybox, set_material),
};

const InternalCallTable kSkyboxBindings = ORVIK_INTERNAL_CALL_TABLE(kSkyboxBindingsEntries);
