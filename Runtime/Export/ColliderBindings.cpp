// The internal calls of OrvikEngine.Collider, sorted by method name. The trigger flag reads the
// stored field; the material getter hands out this collider's own copy (see Collider.material).
// A material argument crosses as its instance ID, unchecked. Main thread (script code); a dead
// receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/ColliderBindings.h"

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Export/PhysicsBindingSupport.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

ORVIK_PHYSICS_PROPERTY(Collider, isTrigger, MonoBoolean, GetIsTrigger, SetIsTrigger)

static MonoObject* OrvikEngine_Collider_get_attachedRigidbody(ScriptingObject* self)
{
    const Collider* collider = ScriptingObjectToNative<Collider>(self);
    return collider ? PhysicsObjectToScripting(collider->GetRigidbody()) : nullptr;
}

static MonoObject* OrvikEngine_Collider_get_sharedMaterial(ScriptingObject* self)
{
    const Collider* collider = ScriptingObjectToNative<Collider>(self);
    return collider ? PhysicsObjectToScripting(static_cast<PhysicMaterial*>(collider->GetMaterial())) : nullptr;
}

// The collider's own material: a copy of a shared one (or a default one) becomes its material.
static MonoObject* OrvikEngine_Collider_get_material(ScriptingObject* self)
{
    Collider* collider = ScriptingObjectToNative<Collider>(self);
    if (!collider)
        return nullptr;
    PhysicMaterial* current = collider->GetMaterial();
    PhysicMaterial* own = PhysicMaterial::GetInstance(current, collider);
    if (own != current)
        collider->SetMaterial(PPtr<PhysicMaterial>(own));
    return PhysicsObjectToScripting(own);
}

static void OrvikEngine_Collider_set_sharedMaterial(ScriptingObject* self, ScriptingObject* material)
{
    if (Collider* collider = ScriptingObjectToNative<Collider>(self))
        collider->SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(GetScriptingObjectInstanceID(material)));
}

static void OrvikEngine_Collider_set_material(ScriptingObject* self, ScriptingObject* material)
{
    OrvikEngine_Collider_set_sharedMaterial(self, material);
}

static void OrvikEngine_Collider_INTERNAL_get_bounds(ScriptingObject* self, AABB* bounds)
{
    if (const Collider* collider = ScriptingObjectToNative<Collider>(self))
        collider->GetBounds(*bounds);
}

static void OrvikEngine_Collider_INTERNAL_CALL_ClosestPointOnBounds(ScriptingObject* self, const Vector3f* position,
                                                                    Vector3f* result)
{
    if (const Collider* collider = ScriptingObjectToNative<Collider>(self))
    {
        float sqrDistance = 0.0f;
        collider->ClosestPointOnBounds(*position, *result, sqrDistance);
    }
}

// A ray against this collider's shape alone; a hit names the collider called on.
static MonoBoolean OrvikEngine_Collider_INTERNAL_CALL_Internal_Raycast(ScriptingObject* self, const Ray* ray,
                                                                       ManagedRaycastHit* hit, float distance)
{
    hit->collider = nullptr;
    const Collider* collider = ScriptingObjectToNative<Collider>(self);
    RaycastHit found;
    if (!collider || !collider->Raycast(*ray, distance, found))
        return 0;
    HitToManaged(found, *hit);
    hit->collider = reinterpret_cast<MonoObject*>(self);
    return 1;
}

static const InternalCallEntry kColliderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, INTERNAL_CALL_ClosestPointOnBounds),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, INTERNAL_CALL_Internal_Raycast),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, INTERNAL_get_bounds),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, get_attachedRigidbody),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, get_isTrigger),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, get_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, get_sharedMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, set_isTrigger),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, set_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, Collider, set_sharedMaterial),
};

const InternalCallTable kColliderBindings = ORVIK_INTERNAL_CALL_TABLE(kColliderBindingsEntries);
