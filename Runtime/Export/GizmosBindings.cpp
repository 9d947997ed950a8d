// The internal calls of OrvikEngine.Gizmos, sorted by method name. Gizmos are an editing aid: the
// player draws none, keeps no colour (always white) and no matrix (always identity). Main thread
// (script code).
#include "Runtime/Export/GizmosBindings.h"

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"

// Declarations are enough for these types because the functions below only take pointers to them
// and never look inside. Color and Matrix4x4 are included in full since the getters write to them.
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
struct Vector3f;
struct Rectf;

// The drawing calls have empty bodies and unnamed parameters: the signatures match the managed
// side, while no argument is read, so even a null texture or material makes no difference.
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawCube(const Vector3f*, const Vector3f*) {}
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawFrustum(const Vector3f*, float, float, float, float) {}
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawGUITexture(const Rectf*, MonoObject*, int, int, int, int,
                                                            MonoObject*)
{
}
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawIcon(const Vector3f*, MonoString*) {}
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawSphere(const Vector3f*, float) {}
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f*, const Vector3f*) {}
static void OrvikEngine_Gizmos_INTERNAL_CALL_DrawWireSphere(const Vector3f*, float) {}

static void OrvikEngine_Gizmos_INTERNAL_get_color(ColorRGBAf* result)
{
    *result = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

static void OrvikEngine_Gizmos_INTERNAL_get_matrix(Matrix4x4f* result)
{
    // The caller supplies the storage, so the whole matrix must be written on every call.
    result->SetIdentity();
}

// Setters discard their argument. After setting red, the colour getter still answers (1, 1, 1, 1).
static void OrvikEngine_Gizmos_INTERNAL_set_color(const ColorRGBAf*) {}
static void OrvikEngine_Gizmos_INTERNAL_set_matrix(const Matrix4x4f*) {}

// The empty calls are listed as well, because Mono throws when script reaches an internal call
// that has no registered function.
static const InternalCallEntry kGizmosBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawCube),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawFrustum),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawGUITexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawIcon),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawLine),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawWireCube),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_CALL_DrawWireSphere),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_get_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_get_matrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_set_color),
    ORVIK_INTERNAL_CALL(OrvikEngine, Gizmos, INTERNAL_set_matrix),
};

// Wraps the entries above, which are static and so stay valid for the whole run.
const InternalCallTable kGizmosBindings = ORVIK_INTERNAL_CALL_TABLE(kGizmosBindingsEntries);
