// The internal calls of OrvikEngine.Matrix4x4, sorted by method name. Matrices, vectors and
// quaternions arrive by pointer in the engine's layouts; a matrix result is returned by value,
// which the runtime receives through its result slot. Pure functions; main thread (script code).
#include "Runtime/Export/Matrix4x4Bindings.h"

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <mono/utils/mono-publib.h>

static Matrix4x4f OrvikEngine_Matrix4x4_INTERNAL_CALL_Inverse(const Matrix4x4f* matrix)
{
    // A singular matrix leaves the zero matrix.
    Matrix4x4f result = *matrix;
    InvertMatrix4x4General(result, &result);
    return result;
}

static mono_bool OrvikEngine_Matrix4x4_INTERNAL_CALL_Invert(const Matrix4x4f* matrix, Matrix4x4f* result)
{
    return InvertMatrix4x4General(*matrix, result);
}

static Matrix4x4f OrvikEngine_Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation,
                                                          const Vector3f* scale)
{
    Matrix4x4f result;
    result.SetTRS(*position, *rotation, *scale);
    return result;
}

static Matrix4x4f OrvikEngine_Matrix4x4_INTERNAL_CALL_Transpose(const Matrix4x4f* matrix)
{
    Matrix4x4f result = *matrix;
    result.Transpose();
    return result;
}

static Matrix4x4f OrvikEngine_Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f result;
    result.SetOrtho(left, right, bottom, top, zNear, zFar);
    return result;
}

static Matrix4x4f OrvikEngine_Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f result;
    result.SetPerspective(fov, aspect, zNear, zFar);
    return result;
}

// An instance getter of a value type: the runtime passes the address of the matrix.
static mono_bool OrvikEngine_Matrix4x4_get_isIdentity(const Matrix4x4f* self)
{
    return self->GetIsIdentity(Vector3f::epsilon);
}

static const InternalCallEntry kMatrix4x4BindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Matrix4x4, INTERNAL_CALL_Inverse),
    ORVIK_INTERNAL_CALL(OrvikEngine, Matrix4x4, INTERNAL_CALL_Invert),
    ORVIK_INTERNAL_CALL(OrvikEngine, Matrix4x4, INTERNAL_CALL_TRS),
    ORVIK_INTERNAL_CALL(OrvikEngine, Matrix4x4, INTERNAL_CALL_Transpose),
    ORVIK_INTERNAL_CALL(OrvikEngine, Matrix4x4, Ortho),
    ORVIK_INTERNAL_CALL(OrvikEngine, Matrix4x4, Perspective),
    ORVIK_INTERNAL_CALL(OrvikEngine, Matrix4x4, get_isIdentity),
};

const InternalCallTable kMatrix4x4Bindings = ORVIK_INTERNAL_CALL_TABLE(kMatrix4x4BindingsEntries);
