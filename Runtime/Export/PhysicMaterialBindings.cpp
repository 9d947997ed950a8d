// The internal calls of OrvikEngine.PhysicMaterial, sorted by method name: getters return the
// stored values, setters go through the material's setters (which reach its kit material).
// Main thread (script code); a dead receiver raises System.NullReferenceException as the call
// returns.
#include "Runtime/Export/PhysicMaterialBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Export/PhysicsBindingSupport.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

ORVIK_PHYSICS_PROPERTY(PhysicMaterial, dynamicFriction, float, GetDynamicFriction, SetDynamicFriction)
ORVIK_PHYSICS_PROPERTY(PhysicMaterial, staticFriction, float, GetStaticFriction, SetStaticFriction)
ORVIK_PHYSICS_PROPERTY(PhysicMaterial, bounciness, float, GetBounciness, SetBounciness)
ORVIK_PHYSICS_STRUCT_PROPERTY(PhysicMaterial, frictionDirection2, Vector3f, GetFrictionDirection2,
                              SetFrictionDirection2)
ORVIK_PHYSICS_PROPERTY(PhysicMaterial, dynamicFriction2, float, GetDynamicFriction2, SetDynamicFriction2)
ORVIK_PHYSICS_PROPERTY(PhysicMaterial, staticFriction2, float, GetStaticFriction2, SetStaticFriction2)
ORVIK_PHYSICS_PROPERTY(PhysicMaterial, frictionCombine, int, GetFrictionCombine, SetFrictionCombine)
ORVIK_PHYSICS_PROPERTY(PhysicMaterial, bounceCombine, int, GetBounceCombine, SetBounceCombine)

// A material made by a script: a run-time object with the default values and its kit material,
// named (a null name is the empty one) and connected to the new wrapper.
static void OrvikEngine_PhysicMaterial_Internal_CreateDynamicsMaterial(ScriptingObject* self, MonoString* name)
{
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(CreateObjectFromClassId(kClassIDPhysicMaterial, 0, nullptr, kCreateObjectDefault));
    material->Reset();
    material->ResetForAddedComponent();
    material->AfterLoad(kAfterLoadDefault);
    material->SetName(name ? ManagedStringToString(name).c_str() : "");
    ConnectScriptingObject(self, material);
}

static const InternalCallEntry kPhysicMaterialBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, INTERNAL_get_frictionDirection2),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, INTERNAL_set_frictionDirection2),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, Internal_CreateDynamicsMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, get_bounceCombine),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, get_bounciness),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, get_dynamicFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, get_dynamicFriction2),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, get_frictionCombine),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, get_staticFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, get_staticFriction2),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, set_bounceCombine),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, set_bounciness),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, set_dynamicFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, set_dynamicFriction2),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, set_frictionCombine),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, set_staticFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, PhysicMaterial, set_staticFriction2),
};

const InternalCallTable kPhysicMaterialBindings = ORVIK_INTERNAL_CALL_TABLE(kPhysicMaterialBindingsEntries);
