// The internal calls of OrvikEngine.Quaternion, sorted by method name. Quaternions and vectors
// arrive by pointer in the engine's layouts, and results go out through the last pointer: by
// value they would come back in registers, which the runtime's reflection invoke mishandles.
// Angles are radians except AngleAxis's, which converts with the engine's Deg2Rad. Pure
// functions; main thread (script code).
#include "Runtime/Export/QuaternionBindings.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

// The look-rotation report names the script API's binding unit, wherever the code lives.

static void OrvikEngine_Quaternion_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis, Quaternionf* result)
{
    *result = AxisAngleToQuaternionSafe(*axis, Deg2Rad(angle));
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_AxisAngle(const Vector3f* axis, float angle, Quaternionf* result)
{
    *result = AxisAngleToQuaternionSafe(*axis, angle);
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to,
                                                                Quaternionf* result)
{
    *result = Quaternion::FromToRotation(*from, *to);
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler, Quaternionf* result)
{
    *result = EulerToQuaternion(*euler);
}

// Both outputs are always written; a zero quaternion reads as the identity.
static void OrvikEngine_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* rotation, Vector3f* axis,
                                                                         float* angle)
{
    QuaternionToAxisAngle(NormalizeSafe(*rotation), axis, angle);
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation, Vector3f* result)
{
    *result = QuaternionToEuler(NormalizeSafe(*rotation));
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation, Quaternionf* result)
{
    *result = Inverse(*rotation);
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_Lerp(const Quaternionf* a, const Quaternionf* b, float t,
                                                      Quaternionf* result)
{
    *result = Lerp(*a, *b, Clamp01(t));
}

// When forward is parallel to upwards the result still points along forward, turned the shortest
// way from the z axis; only a zero forward gives the identity, with a log line.
static void OrvikEngine_Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards,
                                                              Quaternionf* result)
{
    *result = Quaternionf::identity();
    if (LookRotationToQuaternion(*forward, *upwards, result))
        return;
    float length = Magnitude(*forward);
    if (length > Vector3f::epsilon)
        *result = MatrixToQuaternion(FromToRotationMatrix(Vector3f::zAxis, *forward / length));
    else
        LogAtSite(kLogSiteLookRotationZero, "Look rotation viewing vector is zero", kLogModeLog);
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* a, const Quaternionf* b, float t,
                                                       Quaternionf* result)
{
    *result = Slerp(*a, *b, Clamp01(t));
}

static void OrvikEngine_Quaternion_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* a, const Quaternionf* b, float t,
                                                                Quaternionf* result)
{
    *result = Slerp(*a, *b, t);
}

static const InternalCallEntry kQuaternionBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_AngleAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_AxisAngle),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_FromToRotation),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Quaternion, INTERNAL_CALL_Internal_FromEulerRad),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_Internal_ToAxisAngleRad),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_Internal_ToEulerRad),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_Inverse),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_Lerp),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_LookRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_Slerp),
    ORVIK_INTERNAL_CALL(OrvikEngine, Quaternion, INTERNAL_CALL_UnclampedSlerp),
};

const InternalCallTable kQuaternionBindings = ORVIK_INTERNAL_CALL_TABLE(kQuaternionBindingsEntries);
