// The internal calls of OrvikEngine.Vector3, sorted by method name. Vectors arrive by pointer
// in the engine's layout; the ortho-normalisations write theirs back in place, and the other
// results go out through the last pointer (see QuaternionBindings.cpp). Pure functions; main
// thread (script code).
#include "Runtime/Export/Vector3Bindings.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Vector3.h"

static void OrvikEngine_Vector3_INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent)
{
    OrthoNormalize(normal, tangent);
}

static void OrvikEngine_Vector3_INTERNAL_CALL_Internal_OrthoNormalize3(Vector3f* normal, Vector3f* tangent,
                                                                       Vector3f* binormal)
{
    Vector3::OrthoNormalize3(normal, tangent, binormal);
}

static void OrvikEngine_Vector3_INTERNAL_CALL_RotateTowards(const Vector3f* current, const Vector3f* target,
                                                            float maxRadiansDelta, float maxMagnitudeDelta,
                                                            Vector3f* result)
{
    *result = Vector3::RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

static void OrvikEngine_Vector3_INTERNAL_CALL_Slerp(const Vector3f* a, const Vector3f* b, float t, Vector3f* result)
{
    *result = Vector3::Slerp(*a, *b, Clamp01(t));
}

static const InternalCallEntry kVector3BindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Vector3, INTERNAL_CALL_Internal_OrthoNormalize2),
    ORVIK_INTERNAL_CALL(OrvikEngine, Vector3, INTERNAL_CALL_Internal_OrthoNormalize3),
    ORVIK_INTERNAL_CALL(OrvikEngine, Vector3, INTERNAL_CALL_RotateTowards),
    ORVIK_INTERNAL_CALL(OrvikEngine, Vector3, INTERNAL_CALL_Slerp),
};

const InternalCallTable kVector3Bindings = ORVIK_INTERNAL_CALL_TABLE(kVector3BindingsEntries);
