// The internal calls of OrvikEngine.Physics, sorted by method name, over the physics manager.
// Query directions are normalised here: one not longer than 1e-5 (or NaN) answers no hit without
// reaching the engine. Hits cross as 48-byte records whose last field is the collider; it is
// replaced by the collider's wrapper before a script sees it. Main thread (script code).
#include "Runtime/Export/PhysicsBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Export/PhysicsBindingSupport.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// Answers script-side physics calls by forwarding them to the physics manager, and builds managed
// Collision objects from contact records. The calls that need the manager look it up anew and fall
// back to zero, false, an empty array or no action when there is none. Casts normalise the
// direction, query with engine types and convert the hits through the shared support code. The
// tables at the end tie the functions to their managed names; the first also carries
// CheckRecordLayouts, which compares record layouts and registers the collision converter.
struct ManagedContactPoint
{
    Vector3f point;
    Vector3f normal;
    MonoObject* thisCollider;
    MonoObject* otherCollider;
};
// Two 12-byte vectors and two 8-byte references make 12 + 12 + 8 + 8 = 40, which holds for 64-bit
// pointers only. Managed array elements are written through this struct, so its size must equal
// the managed element size.
static_assert(sizeof(ManagedContactPoint) == 40, "ContactPoint crosses with this layout");

// The result is null when the context holds no physics manager, so callers test it before use.
PhysicsManager* GetPhysicsManagerIfLoaded()
{
    return static_cast<PhysicsManager*>(GetManagerPtrFromContext(ManagerContext::kPhysicsManager));
}

MonoObject* Wrap(Object* object)
{
    return PhysicsObjectToScripting(object);
}

// Looks the field up by name on each call; a null class gives a null field.
MonoClassField* FieldOf(MonoClass* klass, const char* name)
{
    return klass ? mono_class_get_field_from_name(klass, name) : nullptr;
}
} // namespace

// The struct is returned through the pointer argument, so it has to be written on both paths:
// without a manager the script reads (0, 0, 0).
static void OrvikEngine_Physics_INTERNAL_get_gravity(Vector3f* value)
{
    const PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    *value = manager ? manager->GetGravity() : Vector3f(0, 0, 0);
}

static void OrvikEngine_Physics_INTERNAL_set_gravity(const Vector3f* value)
{
    if (PhysicsManager* manager = GetPhysicsManagerIfLoaded())
        manager->SetGravity(*value);
}

// Defines the get_ and set_ pair of one float setting. The pasted names must match the entries in
// kPhysicsBindingsEntries: bounceThreshold gives get_bounceThreshold and set_bounceThreshold.
// Without a manager the getter gives 0 and the setter drops the value.
#define ORVIK_PHYSICS_FLOAT_PROPERTY(property, Getter, Setter)                                                         \
    static float OrvikEngine_Physics_get_##property()                                                                  \
    {                                                                                                                  \
        const PhysicsManager* manager = GetPhysicsManagerIfLoaded();                                                   \
        return manager ? manager->Getter() : 0.0f;                                                                     \
    }                                                                                                                  \
    static void OrvikEngine_Physics_set_##property(float value)                                                        \
    {                                                                                                                  \
        if (PhysicsManager* manager = GetPhysicsManagerIfLoaded())                                                     \
            manager->Setter(value);                                                                                    \
    }

// A setting added here also needs its two entries in the table below before a script can reach it.
ORVIK_PHYSICS_FLOAT_PROPERTY(bounceThreshold, GetBounceThreshold, SetBounceThreshold)
ORVIK_PHYSICS_FLOAT_PROPERTY(maxAngularVelocity, GetMaxAngularVelocity, SetMaxAngularVelocity)
ORVIK_PHYSICS_FLOAT_PROPERTY(minPenetrationForPenalty, GetMinPenetrationForPenalty, SetMinPenetrationForPenalty)
ORVIK_PHYSICS_FLOAT_PROPERTY(sleepAngularVelocity, GetSleepAngularVelocity, SetSleepAngularVelocity)
ORVIK_PHYSICS_FLOAT_PROPERTY(sleepVelocity, GetSleepVelocity, SetSleepVelocity)
#undef ORVIK_PHYSICS_FLOAT_PROPERTY

// Kept for old scripts: nothing behind it.
static float OrvikEngine_Physics_get_penetrationPenaltyForce()
{
    return 0.0f;
}

// The value is dropped, so the getter still gives 0 afterwards. Both stay in the table so that the
// managed names resolve.
static void OrvikEngine_Physics_set_penetrationPenaltyForce(float)
{
}

static int OrvikEngine_Physics_get_solverIterationCount()
{
    const PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    return manager ? manager->GetSolverIterationCount() : 0;
}

static void OrvikEngine_Physics_set_solverIterationCount(int count)
{
    if (PhysicsManager* manager = GetPhysicsManagerIfLoaded())
        manager->SetSolverIterationCount(count);
}

static MonoBoolean OrvikEngine_Physics_GetIgnoreLayerCollision(int layer1, int layer2)
{
    const PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    // The && binds tighter than the ?:, so a missing manager gives 0, the answer for a pair that
    // is not ignored.
    return manager && manager->GetIgnoreLayerCollision(layer1, layer2) ? 1 : 0;
}

static void OrvikEngine_Physics_IgnoreCollision(ScriptingObject* collider1, ScriptingObject* collider2, MonoBoolean ignore)
{
    Collider* a = ScriptingObjectToNative<Collider>(collider1);
    if (!a)
        return;
    // Converted only after the first collider has passed, so that one call reports at most one
    // null or dead argument.
    Collider* b = ScriptingObjectToNative<Collider>(collider2);
    if (!b)
        return;
    // The manager is given the shapes rather than the colliders, and any nonzero ignore byte
    // counts as true.
    if (PhysicsManager* manager = GetPhysicsManagerIfLoaded())
        manager->IgnoreCollision(a->GetShape(), b->GetShape(), ignore != 0);
}

static void OrvikEngine_Physics_IgnoreLayerCollision(int layer1, int layer2, MonoBoolean ignore)
{
    if (PhysicsManager* manager = GetPhysicsManagerIfLoaded())
        manager->IgnoreLayerCollision(layer1, layer2, ignore != 0);
}

static MonoArray* OrvikEngine_Physics_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2, float radius,
                                                                    const Vector3f* direction, float distance, int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    // The manager is tested first, so the direction is not looked at without one. Either failure
    // returns an empty array rather than null, so a script can loop over the result without a null
    // test.
    if (!manager || !UnitQueryDirection(*direction, unit))
        return EmptyManagedHits();
    // Passing unit instead of the script's vector keeps its length from mattering: (0, 0, 5)
    // reaches the engine as (0, 0, 1), while distance goes through unchanged.
    return HitsToManaged(manager->CapsuleCastAll(*point1, *point2, radius, unit, distance, layerMask));
}

static MonoBoolean OrvikEngine_Physics_INTERNAL_CALL_CheckCapsule(const Vector3f* start, const Vector3f* end, float radius,
                                                                  int layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    // No direction takes part in a check, so a missing manager is the only case answered here
    // without asking the engine.
    return manager && manager->CheckCapsule(*start, *end, radius, layerMask) ? 1 : 0;
}

static MonoBoolean OrvikEngine_Physics_INTERNAL_CALL_CheckSphere(const Vector3f* position, float radius, int layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    return manager && manager->CheckSphere(*position, radius, layerMask) ? 1 : 0;
}

static MonoBoolean OrvikEngine_Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2,
                                                                          float radius, const Vector3f* direction,
                                                                          ManagedRaycastHit* hit, float distance, int layerMask)
{
    // Cleared before the first early return, so that a miss cannot leave an old collider in the
    // caller's record. The other fields keep what they held, so they mean something only when the
    // call returns 1.
    hit->collider = nullptr;
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    if (!manager || !UnitQueryDirection(*direction, unit))
        return 0;
    // The query fills an engine record, whose collider is a native pointer. It stays local and is
    // converted only on a hit, so the script receives a wrapper and not the raw pointer.
    RaycastHit found;
    if (!manager->CapsuleCast(*point1, *point2, radius, unit, distance, found, layerMask))
        return 0;
    HitToManaged(found, *hit);
    return 1;
}

static MonoBoolean OrvikEngine_Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                                      ManagedRaycastHit* hit, float distance, int layerMask)
{
    // The same order as in the capsule cast: clear the collider, test manager and direction,
    // query, then convert. An early return therefore always leaves a null collider.
    hit->collider = nullptr;
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    if (!manager || !UnitQueryDirection(*direction, unit))
        return 0;
    RaycastHit found;
    if (!manager->Raycast(Ray(*origin, unit), distance, found, layerMask))
        return 0;
    HitToManaged(found, *hit);
    return 1;
}

static MonoBoolean OrvikEngine_Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction,
                                                                          float distance, int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    if (!manager || !UnitQueryDirection(*direction, unit))
        return 0;
    // Only a yes or no is wanted, so no hit record is filled and no collider wrapper is made.
    return manager->RaycastTest(Ray(*origin, unit), distance, layerMask) ? 1 : 0;
}

static MonoArray* OrvikEngine_Physics_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius, int layerMask)
{
    // Resolved before the manager test because the empty array needs the element class as well.
    MonoClass* colliderClass = GetMonoManager().GetClassForClassID(kClassIDCollider);
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    if (!manager)
        return mono_array_new(mono_domain_get(), colliderClass, 0);
    // Binding to a const reference works whether the manager returns its own vector or a
    // temporary, whose life is then extended to the end of the function.
    const std::vector<Component*>& colliders = manager->OverlapSphere(*position, radius, layerMask);
    MonoArray* array = mono_array_new(mono_domain_get(), colliderClass, colliders.size());
    // The elements are plain references, not records, so mono_array_setref stores each one through
    // the write barrier and no layout has to match.
    for (size_t i = 0; i < colliders.size(); ++i)
        mono_array_setref(array, i, Wrap(colliders[i]));
    return array;
}

static MonoArray* OrvikEngine_Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance,
                                                               int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerIfLoaded();
    if (!manager || !UnitQueryDirection(*direction, unit))
        return EmptyManagedHits();
    // The hits keep the order in which the manager returned them; nothing here sorts them by
    // distance.
    return HitsToManaged(manager->RaycastAll(Ray(*origin, unit), distance, layerMask));
}

// The texture coordinate at a hit on a mesh collider; (0, 0) for every other collider. The hit's
// collider is an argument, not the receiver: a null or dead one raises nothing. The point is unused.
static void OrvikEngine_RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord(Vector2f* result, ScriptingObject* collider,
                                                                          const Vector2f* barycentric, const Vector3f*,
                                                                          int faceIndex, int channel)
{
    *result =
        CalculateRaycastTexCoord(ScriptingObjectToNativeOrNull<Collider>(collider), *barycentric, faceIndex, channel);
}

// Allocates the Collision, fills in the other party, then builds the contact array. It returns
// null before allocating anything when either managed class is missing. data must point to a
// ContactPairRecord, which is only read, so the same record can be converted once for each side by
// changing flipped in between.
MonoObject* ContactPairRecordToCollision(const void* data)
{
    const ContactPairRecord& record = *static_cast<const ContactPairRecord*>(data);
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    MonoClass* collisionClass = classes.m_Collision;
    if (!collisionClass || !classes.m_ContactPoint)
        return nullptr;
    MonoObject* collision = mono_object_new(mono_domain_get(), collisionClass);
    // Unflipped, the receiver is side A and the other party is B; flipped, the roles are swapped.
    const bool flipped = record.flipped != 0;
    // The other party, and its velocity relative to the receiver.
    MonoObject* body = Wrap(LookupObjectByInstanceIdNoLock(flipped ? record.bodyA : record.bodyB));
    // The record holds instance IDs, not pointers, so each object is looked up at conversion time.
    // A side without a body has ID 0 and ends up with a null m_Rigidbody.
    MonoObject* collider = Wrap(LookupObjectByInstanceIdNoLock(flipped ? record.colliderA : record.colliderB));
    // The stored velocity is already as B sees it, so it is negated for A: a stored (0, -2, 0)
    // reads (0, 2, 0) unflipped and (0, -2, 0) flipped.
    Vector3f velocity = flipped ? record.relativeVelocity : -record.relativeVelocity;
    // mono_field_set_value takes the address of a value-type field's value but the reference
    // itself for a reference field, hence &velocity here and plain body and collider below.
    mono_field_set_value(collision, FieldOf(collisionClass, "m_RelativeVelocity"), &velocity);
    mono_field_set_value(collision, FieldOf(collisionClass, "m_Rigidbody"), body);
    mono_field_set_value(collision, FieldOf(collisionClass, "m_Collider"), collider);
    // A record without contacts gives an empty array, not a null one.
    MonoArray* contacts = mono_array_new(mono_domain_get(), classes.m_ContactPoint, record.contacts.size());
    for (size_t i = 0; i < record.contacts.size(); ++i)
    {
        const ContactPointRecord& contact = record.contacts[i];
        ManagedContactPoint* element =
            reinterpret_cast<ManagedContactPoint*>(mono_array_addr_with_size(contacts, sizeof(ManagedContactPoint), i));
        // The point is the same for both sides; only the normal and the two colliders depend on
        // flipped.
        element->point = contact.point;
        element->normal = flipped ? -contact.normal : contact.normal;
        // thisCollider has to be the receiver's own collider, so a flipped record supplies its
        // otherCollider here and its thisCollider below. Both stores go through the write barrier
        // because the array lives on the managed heap; the vectors above hold no references and
        // need none.
        mono_gc_wbarrier_generic_store(&element->thisCollider,
                                       Wrap(LookupObjectByInstanceIdNoLock(flipped ? contact.otherCollider : contact.thisCollider)));
        mono_gc_wbarrier_generic_store(&element->otherCollider,
                                       Wrap(LookupObjectByInstanceIdNoLock(flipped ? contact.thisCollider : contact.otherCollider)));
    }
    mono_field_set_value(collision, FieldOf(collisionClass, "m_Contacts"), contacts);
    return collision;
}

namespace
{
// The managed records must have the engine's layout; a mismatch would corrupt every hit.
void CheckRecordLayouts()
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    // The value size excludes the object header, but the field offset includes it, so the header
    // is subtracted before the comparison with 40. With a 16-byte header the raw offset is 56. A
    // class that was not found skips its check.
    if (classes.m_RaycastHit &&
        (mono_class_value_size(classes.m_RaycastHit, nullptr) != static_cast<int>(sizeof(ManagedRaycastHit)) ||
         mono_field_get_offset(FieldOf(classes.m_RaycastHit, "m_Collider")) - sizeof(MonoObject) != 40))
        ErrorString("OrvikEngine.RaycastHit does not have the engine's layout");
    // Only the size is compared for ContactPoint, so a change of field order has to be made on
    // both sides by hand.
    if (classes.m_ContactPoint &&
        mono_class_value_size(classes.m_ContactPoint, nullptr) != static_cast<int>(sizeof(ManagedContactPoint)))
        ErrorString("OrvikEngine.ContactPoint does not have the engine's layout");
    // The converter has no managed name and so no table entry; this hook passes it on by address
    // instead.
    SetCollisionRecordConverter(&ContactPairRecordToCollision);
}

// The order is by character code, capitals before small letters: INTERNAL_set_gravity precedes
// IgnoreCollision because N sorts before g, and the get_ and set_ names come last. A new entry
// must go in at its place in that order.
const InternalCallEntry kPhysicsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, GetIgnoreLayerCollision),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_CapsuleCastAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_CheckCapsule),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_CheckSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_Internal_CapsuleCast),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_Internal_Raycast),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_Internal_RaycastTest),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_OverlapSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_CALL_RaycastAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_get_gravity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, INTERNAL_set_gravity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, IgnoreCollision),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, IgnoreLayerCollision),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, get_bounceThreshold),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, get_maxAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, get_minPenetrationForPenalty),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, get_penetrationPenaltyForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, get_sleepAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, get_sleepVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, get_solverIterationCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, set_bounceThreshold),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, set_maxAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, set_minPenetrationForPenalty),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, set_penetrationPenaltyForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, set_sleepAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, set_sleepVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Physics, set_solverIterationCount),
};

const InternalCallEntry kHitEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, RaycastHit, INTERNAL_CALL_CalculateRaycastTexCoord),
};
} // namespace

// The hook hangs on this table alone, so the RaycastHit layout is checked here and not with
// kRaycastHitBindings. The extern declarations in the header give both constants external linkage;
// without that include they would be local to this unit.
const InternalCallTable kPhysicsBindings =
    ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kPhysicsBindingsEntries, &CheckRecordLayouts);
const InternalCallTable kRaycastHitBindings = ORVIK_INTERNAL_CALL_TABLE(kHitEntries);
