// The internal calls of OrvikEngine.Transform, sorted by method name. Main thread (script code).
//
// Vectors, quaternions and matrices cross by pointer in the engine's layouts; the getters and the
// point and direction conversions write their result through a pointer. A dead receiver (and a
// dead argument of IsChildOf) raises System.NullReferenceException as the call returns; a dead
// parent given to set_parent detaches.
#include "Runtime/Export/TransformBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

namespace
{
// A look direction not longer than this leaves the rotation unchanged.
const float kLookAtMinimumLength = 1e-5f;

// Resolves the receiver for all the ordinary calls; the INTERNAL_Try forms take a native pointer
// and bypass it. When it returns null the exception is already pending, so callers must not raise
// another or touch the transform.
Transform* TransformOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Transform>(self);
}

// Turns an engine object into the managed object handed back to scripts; the cast only changes the
// pointer's type. Find, GetChild and get_parent pass their results in without a null test, so null
// has to stay an acceptable argument here.
MonoObject* Wrap(Object* object)
{
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(object));
}
} // namespace

// Every child to the root with its world pose; a child that refuses (a prefab template) stays
// instead of holding the call in a loop.
static void OrvikEngine_Transform_DetachChildren(ScriptingObject* self)
{
    if (Transform* transform = TransformOf(self))
        transform->DetachChildren();
}

static MonoObject* OrvikEngine_Transform_Find(ScriptingObject* self, MonoString* name)
{
    Transform* transform = TransformOf(self);
    // The converted name is a temporary string that lives until the end of the full expression, so
    // the pointer from c_str() stays valid for the whole of FindByPath. It must not be kept beyond
    // that call.
    return transform != nullptr ? Wrap(transform->FindByPath(ManagedStringToString(name).c_str())) : nullptr;
}

static MonoObject* OrvikEngine_Transform_GetChild(ScriptingObject* self, int index)
{
    Transform* transform = TransformOf(self);
    if (transform == nullptr)
        return nullptr;
    // Valid indices run from 0 to the count minus 1. With three children, 2 is accepted while 3
    // and -1 raise; with no children every index raises. The test comes before GetChild, so that
    // call only sees an index in range.
    if (index < 0 || index >= transform->GetChildrenCount())
        return RaiseOrvikException("Transform child out of bounds"), nullptr;
    return Wrap(transform->GetChild(index));
}

// Also serves get_childCount, so a change here shows under both script names.
static int OrvikEngine_Transform_GetChildCount(ScriptingObject* self)
{
    Transform* transform = TransformOf(self);
    return transform != nullptr ? transform->GetChildrenCount() : 0;
}

// The four point and direction conversions write their result in either case, with a zero vector
// for a dead receiver. The property getters further down differ: they leave the caller's value
// alone.
static void OrvikEngine_Transform_INTERNAL_CALL_InverseTransformDirection(ScriptingObject* self,
                                                                          const Vector3f* direction, Vector3f* result)
{
    Transform* transform = TransformOf(self);
    *result = transform != nullptr ? transform->InverseTransformDirection(*direction) : Vector3f(0.0f, 0.0f, 0.0f);
}

static void OrvikEngine_Transform_INTERNAL_CALL_InverseTransformPoint(ScriptingObject* self, const Vector3f* point,
                                                                      Vector3f* result)
{
    Transform* transform = TransformOf(self);
    *result = transform != nullptr ? transform->InverseTransformPoint(*point) : Vector3f(0.0f, 0.0f, 0.0f);
}

static void OrvikEngine_Transform_INTERNAL_CALL_LookAt(ScriptingObject* self, const Vector3f* worldPosition,
                                                       const Vector3f* worldUp)
{
    Transform* transform = TransformOf(self);
    if (transform == nullptr)
        return;
    // Runs from the transform's world position to the target and is not normalised, so its length
    // is the distance between the two. The fallback below depends on that length.
    const Vector3f direction = *worldPosition - transform->GetPosition();
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (!LookRotationToQuaternion(direction, *worldUp, &rotation))
    {
        // Direction along the up vector: turn z onto it by the shortest arc instead.
        const float length = Magnitude(direction);
        // Written as a negated "greater than" so that a NaN length also returns, since every
        // comparison with NaN is false. It has to stand before the division below: a target at the
        // transform's own position gives length 0, and the rotation is then left as it was.
        if (!(length > kLookAtMinimumLength))
            return;
        // The up vector plays no part in this case, so the roll is whatever the arc gives. For a
        // transform at the origin, a target of (0, 5, 0) and an up vector of (0, 1, 0), the length
        // is 5, the unit direction is (0, 1, 0), and the result is the quarter turn that takes z
        // onto y.
        rotation = MatrixToQuaternion(FromToRotationMatrix(Vector3f(0.0f, 0.0f, 1.0f), direction / length));
    }
    // Sets the world rotation, to match the world-space direction and up vector it was built from.
    transform->SetRotation(rotation);
}

// The angle is already in radians and goes on unconverted; a caller that holds degrees has to
// convert first.
static void OrvikEngine_Transform_INTERNAL_CALL_RotateAround(ScriptingObject* self, const Vector3f* axis, float radians)
{
    if (Transform* transform = TransformOf(self))
        transform->RotateAround(*axis, radians);
}

static void OrvikEngine_Transform_INTERNAL_CALL_RotateAroundLocal(ScriptingObject* self, const Vector3f* axis,
                                                                  float radians)
{
    if (Transform* transform = TransformOf(self))
        transform->RotateAroundLocal(*axis, radians);
}

// Rotate about the own axes in one call: the local rotation times the Euler rotation (radians).
static void OrvikEngine_Transform_INTERNAL_CALL_RotateLocalEuler(ScriptingObject* self, const Vector3f* radians)
{
    // The order of the product matters. With the new rotation on the right, the turn is about the
    // transform's own axes; swapped, it would be about the parent's axes.
    if (Transform* transform = TransformOf(self))
        transform->SetLocalRotation(transform->GetLocalRotation() * EulerToQuaternion(*radians));
}

static void OrvikEngine_Transform_INTERNAL_CALL_TransformDirection(ScriptingObject* self, const Vector3f* direction,
                                                                   Vector3f* result)
{
    Transform* transform = TransformOf(self);
    *result = transform != nullptr ? transform->TransformDirection(*direction) : Vector3f(0.0f, 0.0f, 0.0f);
}

static void OrvikEngine_Transform_INTERNAL_CALL_TransformPoint(ScriptingObject* self, const Vector3f* point,
                                                               Vector3f* result)
{
    Transform* transform = TransformOf(self);
    *result = transform != nullptr ? transform->TransformPoint(*point) : Vector3f(0.0f, 0.0f, 0.0f);
}

// The unchecked forms of the hot pose calls, registered raw. The managed side passes the
// wrapper's cached pointer (null once the engine object is gone; collected objects never move).
// They never look up, load, run a handler or raise: when the pointer is null or the pose work
// could do any of that they change nothing and answer false, and the managed side makes the
// ordinary call instead (which raises for a dead receiver). They answer a MonoBoolean, the byte the
// runtime reads back from a bool call, so that each is a jump to the silent form.
static MonoBoolean OrvikEngine_Transform_INTERNAL_TryGetPosition(Transform* transform, Vector3f* value)
{
    // The null test must come first: && stops there, so the member function is never called on a
    // null pointer. When the answer is false, the caller must not use the value.
    return transform != nullptr && transform->TryGetPositionSilently(*value);
}

static MonoBoolean OrvikEngine_Transform_INTERNAL_TryGetRotation(Transform* transform, Quaternionf* value)
{
    return transform != nullptr && transform->TryGetRotationSilently(*value);
}

// Takes the same radians as INTERNAL_CALL_RotateLocalEuler, its ordinary counterpart. This call is
// relative, so a false answer has to mean that nothing was turned: the managed side then repeats
// the request, and a rotation already applied would count twice.
static MonoBoolean OrvikEngine_Transform_INTERNAL_TryRotateLocalEuler(Transform* transform, const Vector3f* radians)
{
    return transform != nullptr && transform->TryRotateLocalEulerSilently(*radians);
}

// On false the managed side repeats the request through INTERNAL_set_position with the same value.
static MonoBoolean OrvikEngine_Transform_INTERNAL_TrySetPosition(Transform* transform, const Vector3f* value)
{
    return transform != nullptr && transform->TrySetPositionSilently(*value);
}

static MonoBoolean OrvikEngine_Transform_INTERNAL_TrySetRotation(Transform* transform, const Quaternionf* value)
{
    return transform != nullptr && transform->TrySetRotationSilently(*value);
}

// Like the other INTERNAL_get_ calls below, this writes only when the receiver resolves. For a
// dead one the caller's memory keeps its earlier content, and the pending exception is the only
// sign of failure.
static void OrvikEngine_Transform_INTERNAL_get_localEulerAngles(ScriptingObject* self, Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetLocalEulerAngles();
}

static void OrvikEngine_Transform_INTERNAL_get_localPosition(ScriptingObject* self, Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetLocalPosition();
}

static void OrvikEngine_Transform_INTERNAL_get_localRotation(ScriptingObject* self, Quaternionf* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetLocalRotation();
}

static void OrvikEngine_Transform_INTERNAL_get_localScale(ScriptingObject* self, Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetLocalScale();
}

// The matrix is copied into the caller's memory, so the script holds a snapshot that does not
// follow later moves of the transform.
static void OrvikEngine_Transform_INTERNAL_get_localToWorldMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetLocalToWorldMatrixByValue();
}

static void OrvikEngine_Transform_INTERNAL_get_lossyScale(ScriptingObject* self, Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetLossyScale();
}

// The ordinary form behind INTERNAL_TryGetPosition: it may do the work that the silent form has to
// refuse, and it raises for a dead receiver.
static void OrvikEngine_Transform_INTERNAL_get_position(ScriptingObject* self, Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetPosition();
}

static void OrvikEngine_Transform_INTERNAL_get_rotation(ScriptingObject* self, Quaternionf* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetRotation();
}

static void OrvikEngine_Transform_INTERNAL_get_worldToLocalMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    if (Transform* transform = TransformOf(self))
        *value = transform->GetWorldToLocalMatrix();
}

static void OrvikEngine_Transform_INTERNAL_set_localEulerAngles(ScriptingObject* self, const Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        transform->SetLocalEulerAngles(*value);
}

static void OrvikEngine_Transform_INTERNAL_set_localPosition(ScriptingObject* self, const Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        transform->SetLocalPosition(*value);
}

static void OrvikEngine_Transform_INTERNAL_set_localRotation(ScriptingObject* self, const Quaternionf* value)
{
    if (Transform* transform = TransformOf(self))
        transform->SetLocalRotation(*value);
}

static void OrvikEngine_Transform_INTERNAL_set_localScale(ScriptingObject* self, const Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        transform->SetLocalScale(*value);
}

static void OrvikEngine_Transform_INTERNAL_set_position(ScriptingObject* self, const Vector3f* value)
{
    if (Transform* transform = TransformOf(self))
        transform->SetPosition(*value);
}

// The quaternion is passed on exactly as the script gave it, with no normalising at this level.
static void OrvikEngine_Transform_INTERNAL_set_rotation(ScriptingObject* self, const Quaternionf* value)
{
    if (Transform* transform = TransformOf(self))
        transform->SetRotation(*value);
}

static mono_bool OrvikEngine_Transform_IsChildOf(ScriptingObject* self, ScriptingObject* parent)
{
    Transform* transform = TransformOf(self);
    // Returns before the argument is looked at, so when both objects are dead only the receiver's
    // failure is reported.
    if (transform == nullptr)
        return false;
    // The argument goes through the raising lookup as well, so false can come with an exception
    // pending. set_parent avoids that lookup because a dead parent has a meaning there.
    Transform* other = ScriptingObjectToNative<Transform>(parent);
    return other != nullptr && transform->IsChildOf(*other);
}

static int OrvikEngine_Transform_get_childCount(ScriptingObject* self)
{
    return OrvikEngine_Transform_GetChildCount(self);
}

static MonoObject* OrvikEngine_Transform_get_parent(ScriptingObject* self)
{
    Transform* transform = TransformOf(self);
    // A null parent is an ordinary answer and raises nothing; only a dead receiver makes null come
    // with a pending exception.
    return transform != nullptr ? Wrap(transform->GetParent()) : nullptr;
}

static MonoObject* OrvikEngine_Transform_get_root(ScriptingObject* self)
{
    Transform* transform = TransformOf(self);
    // GetRoot returns a reference, so there is always an object to wrap once the receiver has
    // resolved. Unlike get_parent, this has no null answer for a live transform.
    return transform != nullptr ? Wrap(&transform->GetRoot()) : nullptr;
}

// Keeps the world pose. A destroyed parent detaches; a cycle is refused by the transform.
static void OrvikEngine_Transform_set_parent(ScriptingObject* self, ScriptingObject* value)
{
    Transform* transform = TransformOf(self);
    if (transform == nullptr)
        return;
    // Null stands for "no parent". It stays null when the script passes null and when the
    // wrapper's object can no longer be found, so both cases end in the same detach.
    Transform* parent = nullptr;
    if (value != nullptr)
    {
        // The cached pointer saves the lookup but is cast without a check, so the wrapper passed
        // in has to belong to a Transform. Without a cached pointer the object is sought by
        // instance ID, and there the dynamic cast turns a missing object or one of another type
        // into null. ScriptingObjectToNative would not do here, as it would raise for a destroyed
        // parent.
        if (Object* cached = GetScriptingObjectCachedPtr(value))
            parent = static_cast<Transform*>(cached);
        else
            parent = ObjectDynamicCast<Transform>(LookupObjectByInstanceIdNoLock(GetScriptingObjectInstanceID(value)));
    }
    // Reached with a null parent too, since that is how the detach is carried out.
    transform->SetParent(parent, Transform::kWorldPositionStays);
}

// Only the five INTERNAL_Try calls are raw, because they never raise or look anything up. A
// function that uses TransformOf can leave an exception pending and so needs the ordinary entry.
// Sorting puts capitals first, which is why GetChildCount and get_childCount stand far apart
// although they share one body.
static const InternalCallEntry kTransformBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, DetachChildren),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, Find),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, GetChild),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, GetChildCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_InverseTransformDirection),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_InverseTransformPoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_LookAt),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_RotateAround),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_RotateAroundLocal),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_RotateLocalEuler),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_TransformDirection),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_CALL_TransformPoint),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Transform, INTERNAL_TryGetPosition),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Transform, INTERNAL_TryGetRotation),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Transform, INTERNAL_TryRotateLocalEuler),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Transform, INTERNAL_TrySetPosition),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Transform, INTERNAL_TrySetRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_localEulerAngles),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_localPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_localRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_localScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_localToWorldMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_lossyScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_position),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_rotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_get_worldToLocalMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_set_localEulerAngles),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_set_localPosition),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_set_localRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_set_localScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_set_position),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, INTERNAL_set_rotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, IsChildOf),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, get_childCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, get_parent),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, get_root),
    ORVIK_INTERNAL_CALL(OrvikEngine, Transform, set_parent),
};

// A const at namespace scope is private to its file by default in C++, so other files can use this
// table only through an extern declaration seen before this line.
const InternalCallTable kTransformBindings = ORVIK_INTERNAL_CALL_TABLE(kTransformBindingsEntries);
