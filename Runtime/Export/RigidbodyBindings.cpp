// The internal calls of OrvikEngine.Rigidbody, sorted by method name: each forwards to the engine
// body's accessor of the same property. Interpolation and the detection mode read the stored
// settings, the world centre of mass the actor. Sweep directions are normalised here (one not
// longer than 1e-5 sweeps nothing). Main thread (script code); a dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/RigidbodyBindings.h"

#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

// Carries script calls on a managed Rigidbody over to its native body. The property macros and the
// functions below turn the managed receiver into a native pointer, make one call on it and hand
// any answer back by return value or through a result pointer. No state is kept here between
// calls, so their order matters only to the body itself. The table at the end ties managed method
// names to these functions: struct-valued properties appear there as INTERNAL_get_ and
// INTERNAL_set_, plain values as get_ and set_, and worldCenterOfMass has a getter only.
ORVIK_PHYSICS_STRUCT_PROPERTY(Rigidbody, velocity, Vector3f, GetVelocity, SetVelocity)
ORVIK_PHYSICS_STRUCT_PROPERTY(Rigidbody, angularVelocity, Vector3f, GetAngularVelocity, SetAngularVelocity)
ORVIK_PHYSICS_STRUCT_PROPERTY(Rigidbody, centerOfMass, Vector3f, GetCenterOfMass, SetCenterOfMass)
ORVIK_PHYSICS_STRUCT_GETTER(Rigidbody, worldCenterOfMass, Vector3f, GetWorldCenterOfMass)
ORVIK_PHYSICS_STRUCT_PROPERTY(Rigidbody, inertiaTensorRotation, Quaternionf, GetInertiaTensorRotation,
                              SetInertiaTensorRotation)
ORVIK_PHYSICS_STRUCT_PROPERTY(Rigidbody, inertiaTensor, Vector3f, GetInertiaTensor, SetInertiaTensor)
ORVIK_PHYSICS_STRUCT_PROPERTY(Rigidbody, position, Vector3f, GetPosition, SetPosition)
ORVIK_PHYSICS_STRUCT_PROPERTY(Rigidbody, rotation, Quaternionf, GetRotation, SetRotation)

ORVIK_PHYSICS_PROPERTY(Rigidbody, drag, float, GetDrag, SetDrag)
ORVIK_PHYSICS_PROPERTY(Rigidbody, angularDrag, float, GetAngularDrag, SetAngularDrag)
ORVIK_PHYSICS_PROPERTY(Rigidbody, mass, float, GetMass, SetMass)
ORVIK_PHYSICS_PROPERTY(Rigidbody, useGravity, MonoBoolean, GetUseGravity, SetUseGravity)
ORVIK_PHYSICS_PROPERTY(Rigidbody, isKinematic, MonoBoolean, IsKinematic, SetIsKinematic)
ORVIK_PHYSICS_PROPERTY(Rigidbody, freezeRotation, MonoBoolean, GetFreezeRotation, SetFreezeRotation)
ORVIK_PHYSICS_PROPERTY(Rigidbody, constraints, int, GetConstraints, SetConstraints)
ORVIK_PHYSICS_PROPERTY(Rigidbody, collisionDetectionMode, int, GetCollisionDetectionMode, SetCollisionDetectionMode)
ORVIK_PHYSICS_PROPERTY(Rigidbody, detectCollisions, MonoBoolean, GetDetectCollisions, SetDetectCollisions)
ORVIK_PHYSICS_PROPERTY(Rigidbody, useConeFriction, MonoBoolean, GetUseConeFriction, SetUseConeFriction)
ORVIK_PHYSICS_PROPERTY(Rigidbody, interpolation, int, GetInterpolation, SetInterpolation)
ORVIK_PHYSICS_PROPERTY(Rigidbody, solverIterationCount, int, GetSolverIterationCount, SetSolverIterationCount)
ORVIK_PHYSICS_PROPERTY(Rigidbody, sleepVelocity, float, GetSleepVelocity, SetSleepVelocity)
ORVIK_PHYSICS_PROPERTY(Rigidbody, sleepAngularVelocity, float, GetSleepAngularVelocity, SetSleepAngularVelocity)
ORVIK_PHYSICS_PROPERTY(Rigidbody, maxAngularVelocity, float, GetMaxAngularVelocity, SetMaxAngularVelocity)

// The force calls: a vector and the kit's force mode, passed on unchanged.
#define ORVIK_RIGIDBODY_FORCE_CALL(Method)                                                                             \
    static void OrvikEngine_Rigidbody_INTERNAL_CALL_##Method(ScriptingObject* self, const Vector3f* value, int mode)   \
    {                                                                                                                  \
        if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))                                                \
            body->Method(*value, mode);                                                                                \
    }
ORVIK_RIGIDBODY_FORCE_CALL(AddForce)
ORVIK_RIGIDBODY_FORCE_CALL(AddRelativeForce)
ORVIK_RIGIDBODY_FORCE_CALL(AddTorque)
ORVIK_RIGIDBODY_FORCE_CALL(AddRelativeTorque)
#undef ORVIK_RIGIDBODY_FORCE_CALL

static void OrvikEngine_Rigidbody_INTERNAL_CALL_AddForceAtPosition(ScriptingObject* self, const Vector3f* force,
                                                                   const Vector3f* position, int mode)
{
    // The unwrap does not leave the function when the receiver is dead: it sets the exception
    // pending and answers null, and native code runs on. The test therefore has to guard the call,
    // or a null body would be used. Only the receiver is tested; force and position are
    // dereferenced as they come, so both must be valid addresses.
    if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        body->AddForceAtPosition(*force, *position, mode);
}

// The three floats cross by value and only the position by pointer. Nothing is clamped or checked
// on the way, so a zero or negative radius reaches the body as the script gave it.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_AddExplosionForce(ScriptingObject* self, float explosionForce,
                                                                  const Vector3f* explosionPosition,
                                                                  float explosionRadius, float upwardsModifier,
                                                                  int mode)
{
    // As in the other calls, a null body means the exception is already pending, so skipping the
    // call is all that is left to do.
    if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        body->AddExplosionForce(explosionForce, *explosionPosition, explosionRadius, upwardsModifier, mode);
}

// The point queries answer through their last argument.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_ClosestPointOnBounds(ScriptingObject* self, const Vector3f* position,
                                                                     Vector3f* result)
{
    // With a dead receiver the result is left unwritten. The pending exception is raised as the
    // call returns, so the script does not go on to use the value.
    if (const Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
    {
        // The body's query takes a third argument for the squared distance. The managed call has
        // no place for it, so this local only receives the value and is dropped.
        float sqrDistance = 0.0f;
        body->ClosestPointOnBounds(*position, *result, sqrDistance);
    }
}

// The point is passed in world space and the velocity copied to the caller's struct, because the
// function itself returns void.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_GetPointVelocity(ScriptingObject* self, const Vector3f* worldPoint,
                                                                 Vector3f* result)
{
    if (const Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        *result = body->GetPointVelocity(*worldPoint);
}

// Differs from the call above only in the space of its point. The local point is handed over
// untransformed and any conversion is left to the body, so converting it here as well would apply
// the transform twice.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_GetRelativePointVelocity(ScriptingObject* self,
                                                                         const Vector3f* localPoint, Vector3f* result)
{
    if (const Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        *result = body->GetRelativePointVelocity(*localPoint);
}

// Goes to the body's MovePosition, not to the SetPosition that the position property uses. The two
// are separate requests and should not be merged into one binding.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_MovePosition(ScriptingObject* self, const Vector3f* position)
{
    if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        body->MovePosition(*position);
}

// The rotation's counterpart of MovePosition, again apart from the rotation property's setter. The
// quaternion is not normalised here.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_MoveRotation(ScriptingObject* self, const Quaternionf* rotation)
{
    if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        body->MoveRotation(*rotation);
}

// A call and not a property: the table has no getter for density, and the value goes to the body
// without a range check.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_SetDensity(ScriptingObject* self, float density)
{
    if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        body->SetDensity(density);
}

// Forwards a request only and reports nothing back; a script that wants to know the outcome asks
// IsSleeping.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_Sleep(ScriptingObject* self)
{
    if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        body->Sleep();
}

// Has to return something even for a dead receiver, so it keeps the pointer in a local instead of
// guarding a single statement.
static MonoBoolean OrvikEngine_Rigidbody_INTERNAL_CALL_IsSleeping(ScriptingObject* self)
{
    const Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self);
    // The && binds tighter than the ?:, so this reads as (body && body->IsSleeping()) ? 1 : 0. A
    // dead receiver gives 0 without touching the body, and the pending exception then replaces
    // that answer for the script.
    return body && body->IsSleeping() ? 1 : 0;
}

// The opposite request to Sleep, with the same handling of a dead receiver.
static void OrvikEngine_Rigidbody_INTERNAL_CALL_WakeUp(ScriptingObject* self)
{
    if (Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self))
        body->WakeUp();
}

// Answers 1 only when the sweep hit something, and only then is the whole of the caller's hit
// filled in. A dead receiver, a direction too short to normalise and a sweep without a hit all
// answer 0.
static MonoBoolean OrvikEngine_Rigidbody_INTERNAL_CALL_SweepTest(ScriptingObject* self, const Vector3f* direction,
                                                                 ManagedRaycastHit* hit, float distance)
{
    // Cleared before anything can fail, so every path that returns 0 leaves a null collider and
    // not one from an earlier query. The other fields of the hit are not reset here.
    hit->collider = nullptr;
    Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self);
    Vector3f unit;
    // The receiver is tested first, and the direction is looked at only when there is a body.
    // Because the direction is made unit length, its size does not stretch the sweep: (0, 0, 5)
    // with distance 10 becomes (0, 0, 1) and still sweeps 10, not 50. A direction of (0, 0, 0)
    // ends here with 0 and no exception.
    if (!body || !UnitQueryDirection(*direction, unit))
        return 0;
    // The body fills the engine's own hit type, which is not the struct the script holds. It is
    // converted only after a hit, so a miss copies nothing into the caller's struct.
    RaycastHit found;
    if (!body->SweepTest(unit, distance, found))
        return 0;
    HitToManaged(found, *hit);
    return 1;
}

// Keeps two kinds of nothing apart: null goes with a pending exception, while a direction that
// cannot be swept gives an empty array.
static MonoArray* OrvikEngine_Rigidbody_INTERNAL_CALL_SweepTestAll(ScriptingObject* self, const Vector3f* direction,
                                                                   float distance)
{
    Rigidbody* body = ScriptingObjectToNative<Rigidbody>(self);
    if (!body)
        return nullptr;
    Vector3f unit;
    // Tested after the receiver, so a dead body raises even when the direction is unusable too. A
    // script can loop over the empty array without a null test.
    if (!UnitQueryDirection(*direction, unit))
        return EmptyManagedHits();
    // The distance goes along unscaled, as in SweepTest, and the hits are converted together into
    // one managed array.
    return HitsToManaged(body->SweepTestAll(unit, distance));
}

// The functions written out above are static, so this table is how code elsewhere reaches them;
// one without an entry stays unbound. The order is plain character order, in which capitals come
// before small letters: INTERNAL_CALL_ names, then INTERNAL_get_, INTERNAL_set_, get_ and set_. A
// new entry belongs in its sorted place, and its last argument must match the ending of the
// function's name.
static const InternalCallEntry kRigidbodyBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_AddExplosionForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_AddForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_AddForceAtPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_AddRelativeForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_AddRelativeTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_AddTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_ClosestPointOnBounds),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_GetPointVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_GetRelativePointVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_IsSleeping),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_MovePosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_MoveRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_SetDensity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_Sleep),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_SweepTest),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_SweepTestAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_CALL_WakeUp),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_angularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_centerOfMass),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_inertiaTensor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_inertiaTensorRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_position),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_rotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_velocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_get_worldCenterOfMass),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_set_angularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_set_centerOfMass),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_set_inertiaTensor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_set_inertiaTensorRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_set_position),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_set_rotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, INTERNAL_set_velocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_angularDrag),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_collisionDetectionMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_constraints),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_detectCollisions),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_drag),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_freezeRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_interpolation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_isKinematic),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_mass),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_maxAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_sleepAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_sleepVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_solverIterationCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_useConeFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, get_useGravity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_angularDrag),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_collisionDetectionMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_constraints),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_detectCollisions),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_drag),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_freezeRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_interpolation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_isKinematic),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_mass),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_maxAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_sleepAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_sleepVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_solverIterationCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_useConeFriction),
    ORVIK_INTERNAL_CALL(OrvikEngine, Rigidbody, set_useGravity),
};

// A const at namespace scope is local to its file in C++ unless an extern declaration comes first,
// so other files can link to this one only while such a declaration is in view here.
const InternalCallTable kRigidbodyBindings = ORVIK_INTERNAL_CALL_TABLE(kRigidbodyBindingsEntries);
