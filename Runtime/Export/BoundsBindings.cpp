// The internal calls of OrvikEngine.Bounds, sorted by method name. Boxes, points and rays arrive
// by pointer in the engine's layouts. Pure functions; main thread (script code).
#include "Runtime/Export/BoundsBindings.h"

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Ray.h"

#include <mono/utils/mono-publib.h>

static mono_bool OrvikEngine_Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point)
{
    return Bounds::Contains(*bounds, *point);
}

// On a miss *distance keeps the caller's value.
static mono_bool OrvikEngine_Bounds_INTERNAL_CALL_Internal_IntersectRay(const Ray* ray, const AABB* bounds,
                                                                        float* distance)
{
    return Bounds::IntersectRay(*ray, *bounds, distance);
}

static float OrvikEngine_Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB* bounds, const Vector3f* point)
{
    return bounds->SqrDistance(*point);
}

static const InternalCallEntry kBoundsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Bounds, INTERNAL_CALL_Internal_Contains),
    ORVIK_INTERNAL_CALL(OrvikEngine, Bounds, INTERNAL_CALL_Internal_IntersectRay),
    ORVIK_INTERNAL_CALL(OrvikEngine, Bounds, INTERNAL_CALL_Internal_SqrDistance),
};

const InternalCallTable kBoundsBindings = ORVIK_INTERNAL_CALL_TABLE(kBoundsBindingsEntries);
