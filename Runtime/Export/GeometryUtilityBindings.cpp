// The internal calls of OrvikEngine.GeometryUtility, sorted by method name: the six frustum planes
// of a matrix and the box-against-planes test. Planes cross as the engine's (normal, distance).
#include "Runtime/Export/GeometryUtilityBindings.h"

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

static_assert(sizeof(Plane) == 16, "a managed Plane is a normal and a distance");

// An array shorter than six planes raises and keeps its contents.
static void OrvikEngine_GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes(MonoArray* planes,
                                                                             const Matrix4x4f* worldToProjection)
{
    if (planes == nullptr)
        return RaiseNullException();
    if (GetManagedArrayLength(planes) < 6)
        return RaiseOutOfRangeException("Index was outside the bounds of the array.");
    ExtractProjectionPlanes(*worldToProjection, GetManagedArrayData<Plane>(planes));
}

// A null array is an empty one: nothing rejects the box.
static mono_bool OrvikEngine_GeometryUtility_INTERNAL_CALL_TestPlanesAABB(MonoArray* planes, const AABB* bounds)
{
    const size_t count = GetManagedArrayLengthOrZero(planes);
    if (count == 0)
        return true;
    return TestPlanesAABB(GetManagedArrayData<Plane>(planes), static_cast<int>(count), *bounds);
}

static const InternalCallEntry kGeometryUtilityBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GeometryUtility, INTERNAL_CALL_Internal_ExtractPlanes),
    ORVIK_INTERNAL_CALL(OrvikEngine, GeometryUtility, INTERNAL_CALL_TestPlanesAABB),
};

const InternalCallTable kGeometryUtilityBindings = ORVIK_INTERNAL_CALL_TABLE(kGeometryUtilityBindingsEntries);
