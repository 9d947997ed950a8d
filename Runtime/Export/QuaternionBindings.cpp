// The internal calls of OrvikEngine.Quaternion, sorted by method name. Quaternions and vectors
// arrive by pointer in the engine's layouts and results are returned by value. Angles are
// radians except AngleAxis's, which converts with the engine's Deg2Rad. Pure functions; main
// thread (script code).
#include "Runtime/Export/QuaternionBindings.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"

// The look-rotation report names the script API's binding unit, wherever the code lives.
static const char kLookRotationLogFile[] = "Runtime/Export/Generated/Math";
static const int kLookRotationLogLine = 38;

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    return AxisAngleToQuaternionSafe(*axis, Deg2Rad(angle));
}

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_AxisAngle(const Vector3f* axis, float angle)
{
    return AxisAngleToQuaternionSafe(*axis, angle);
}

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return Quaternion::FromToRotation(*from, *to);
}

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

// Both outputs are always written; a zero quaternion reads as the identity.
static void OrvikEngine_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* rotation, Vector3f* axis,
                                                                         float* angle)
{
    QuaternionToAxisAngle(NormalizeSafe(*rotation), axis, angle);
}

static Vector3f OrvikEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    return QuaternionToEuler(NormalizeSafe(*rotation));
}

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    return Inverse(*rotation);
}

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_Lerp(const Quaternionf* a, const Quaternionf* b, float t)
{
    return Lerp(*a, *b, Clamp01(t));
}

// When forward is parallel to upwards the result still points along forward, turned the shortest
// way from the z axis; only a zero forward gives the identity, with a log line.
static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf result = Quaternionf::identity();
    if (LookRotationToQuaternion(*forward, *upwards, &result))
        return result;
    float length = Magnitude(*forward);
    if (length > Vector3f::epsilon)
        return MatrixToQuaternion(FromToRotationMatrix(Vector3f::zAxis, *forward / length));
    LogMessage("Look rotation viewing vector is zero", 0, kLookRotationLogFile, kLookRotationLogLine, kLogModeLog);
    return result;
}

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* a, const Quaternionf* b, float t)
{
    return Slerp(*a, *b, Clamp01(t));
}

static Quaternionf OrvikEngine_Quaternion_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* a, const Quaternionf* b,
                                                                       float t)
{
    return Slerp(*a, *b, t);
}

static const InternalCallEntry kEntries[] = {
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

const InternalCallTable kQuaternionBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
