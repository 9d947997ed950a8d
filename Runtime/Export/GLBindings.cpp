// The internal calls of OrvikEngine.GL, sorted by method name: immediate-mode drawing on the
// current device and its three matrices, saved on the global matrix stacks. Without a device
// (a runtime with no graphics) they do nothing. Main thread.
#include "Runtime/Export/GLBindings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingExceptions.h"

#include <mono/metadata/object.h>

#include <cmath>

namespace
{
// A size rounded to whole pixels; what is not a positive number is empty.
int RoundSize(float value)
{
    // Adding a half makes the truncating cast round to nearest: 2.5 becomes 3.0 and gives 3, while
    // 0.4 becomes 0.9 and gives 0.
    const float rounded = value + 0.5f;
    // The test is negated so that NaN, for which every ordered comparison is false, is also caught
    // here.
    if (!(rounded >= 1.0f))
        return 0;
    // 2147483520 is 2^31 - 128, the largest float below 2^31. Converting a float outside the range
    // of int is undefined behaviour, so larger values and infinity stop here.
    if (rounded >= 2147483520.0f)
        return 2147483520;
    return static_cast<int>(rounded);
}

int RoundPosition(float value)
{
    // Positions may be negative, where truncation would round the wrong way: -1.2 + 0.5 is -0.7,
    // which floor takes to -1 and a bare cast would take to 0.
    const float rounded = std::floor(value + 0.5f);
    // Both NaN and values at or below the lower limit enter this branch. Only NaN differs from
    // itself, so it gives 0 and the rest clamp.
    if (!(rounded > -2147483520.0f))
        return rounded != rounded ? 0 : -2147483520;
    if (rounded >= 2147483520.0f)
        return 2147483520;
    return static_cast<int>(rounded);
}
} // namespace

// Managed primitive numbers to the device's: 4, 5, 7, 1 to triangles, strip, quads, lines.
static void OrvikEngine_GL_Begin(int mode)
{
    int primitive;
    switch (mode)
    {
    case 4:
        primitive = kPrimitiveTriangles;
        break;
    case 5:
        primitive = kPrimitiveTriangleStrip;
        break;
    case 7:
        primitive = kPrimitiveQuads;
        break;
    case 1:
        primitive = kPrimitiveLines;
        break;
    default:
        return RaiseOrvikException("Invalid mode for GL.Begin");
    }
    // The mode has been checked by now, so an invalid one raises its exception even without a
    // device.
    if (IsGfxDevice())
        GetGfxDevice().ImmediateBegin(primitive);
}

static void OrvikEngine_GL_ClearWithSkybox(mono_bool clearDepth, ScriptingObject* camera)
{
    if (!IsGfxDevice())
        return;
    GL::ClearWithSkybox(clearDepth != 0, ScriptingObjectToNativeOrNull<Camera>(camera));
}

static void OrvikEngine_GL_End()
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateEnd();
}

static void OrvikEngine_GL_INTERNAL_CALL_Clear(mono_bool clearDepth, mono_bool clearColor,
                                               const ColorRGBAf* backgroundColor)
{
    if (!IsGfxDevice())
        return;
    unsigned flags = 0;
    if (clearColor)
        flags |= kClearColor;
    // Stencil has no switch of its own and is cleared together with depth.
    if (clearDepth)
        flags |= kClearDepth | kClearStencil;
    // The colour is read even when clearColor is false, so the pointer must be valid on every
    // call.
    const float color[4] = {backgroundColor->r, backgroundColor->g, backgroundColor->b, backgroundColor->a};
    GetGfxDevice().Clear(flags, color, 1.0f, 0);
}

static void OrvikEngine_GL_INTERNAL_CALL_Color(const ColorRGBAf* color)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateColor(color->r, color->g, color->b, color->a);
}

// Both devices take OpenGL's clip space (depth -1..1), so the matrix goes back as it came.
static void OrvikEngine_GL_INTERNAL_CALL_GetGPUProjectionMatrix(const Matrix4x4f* projection, mono_bool,
                                                                Matrix4x4f* result)
{
    *result = *projection;
}

static void OrvikEngine_GL_INTERNAL_CALL_LoadProjectionMatrix(const Matrix4x4f* matrix)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().SetProjectionMatrix(*matrix);
}

static void OrvikEngine_GL_INTERNAL_CALL_MultiTexCoord(int unit, const Vector3f* v)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateTexCoord(unit, v->x, v->y, v->z);
}

static void OrvikEngine_GL_INTERNAL_CALL_MultMatrix(const Matrix4x4f* matrix)
{
    if (!IsGfxDevice())
        return;
    // This sets the device's world matrix, whereas the modelview setter and LoadIdentity write the
    // view matrix.
    GetGfxDevice().SetWorldMatrix(*matrix);
}

static void OrvikEngine_GL_INTERNAL_CALL_TexCoord(const Vector3f* v)
{
    if (!IsGfxDevice())
        return;
    // Without a unit argument the coordinate goes through the All variant; the MultiTexCoord calls
    // name one unit.
    GetGfxDevice().ImmediateTexCoordAll(v->x, v->y, v->z);
}

static void OrvikEngine_GL_INTERNAL_CALL_Vertex(const Vector3f* v)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateVertex(v->x, v->y, v->z);
}

// Whole pixels of the current target, flipped as the device and the screen orientation need.
static void OrvikEngine_GL_INTERNAL_CALL_Viewport(const Rectf* rect)
{
    if (!IsGfxDevice())
        return;
    // x and y to floor(v + 0.5), sizes to v + 0.5 truncated; a negative or NaN size is empty.
    RectInt r{RoundPosition(rect->x), RoundPosition(rect->y), RoundSize(rect->width), RoundSize(rect->height)};
    // The flip works on whole pixels, so rounding comes first: a rect of (-0.6, 10.5, 99.4, 0.2)
    // arrives here as (-1, 11, 99, 0).
    FlipRectForDevice(r);
    GetGfxDevice().SetViewport(r.x, r.y, r.width, r.height);
}

static void OrvikEngine_GL_INTERNAL_get_modelview(Matrix4x4f* result)
{
    // A getter has to fill its result, so without a device it reports identity instead of
    // returning early and leaving the caller's matrix unwritten.
    if (IsGfxDevice())
        GetGfxDevice().GetModelViewMatrix(*result);
    else
        result->SetIdentity();
}

static void OrvikEngine_GL_INTERNAL_set_modelview(const Matrix4x4f* matrix)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().SetViewMatrix(*matrix);
}

// The device's matrices survive the state reset.
static void OrvikEngine_GL_InvalidateState()
{
    if (!IsGfxDevice())
        return;
    // The push must come before the reset and the pop after it, since the pop brings back what was
    // saved here. These are the same stacks that script's PushMatrix and PopMatrix use, so the
    // pair has to stay balanced or script's next pop would get the wrong entry.
    GL::PushMatrix();
    GetGfxDevice().InvalidateState();
    GL::PopMatrix();
}

static void OrvikEngine_GL_LoadIdentity()
{
    if (!IsGfxDevice())
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    // Only the view matrix is set here; this call does not write the world or projection matrix.
    GetGfxDevice().SetViewMatrix(identity);
}

static void OrvikEngine_GL_LoadOrtho()
{
    if (!IsGfxDevice())
        return;
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f);
}

static void OrvikEngine_GL_LoadPixelMatrix()
{
    if (!IsGfxDevice())
        return;
    // With no current camera there is no pixel rect to build from, and the call leaves the
    // matrices alone.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        LoadPixelMatrix(camera->GetPixelRect(), true);
}

static void OrvikEngine_GL_LoadPixelMatrixArgs(float left, float right, float bottom, float top)
{
    if (!IsGfxDevice())
        return;
    // The arguments are edges, but Rectf takes a corner and a size. Edges left 0, right 640,
    // bottom 480, top 0 become (0, 480, 640, -480): a top below the bottom gives a negative
    // height, which is passed on as it is.
    LoadPixelMatrix(Rectf(left, bottom, right - left, top - bottom), true);
}

static void OrvikEngine_GL_MultiTexCoord2(int unit, float x, float y)
{
    if (!IsGfxDevice())
        return;
    // The two-component forms supply 0 as the third coordinate and end in the same device call as
    // the three-component ones.
    GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f);
}

static void OrvikEngine_GL_MultiTexCoord3(int unit, float x, float y, float z)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateTexCoord(unit, x, y, z);
}

static void OrvikEngine_GL_PopMatrix()
{
    if (!IsGfxDevice())
        return;
    GL::PopMatrix();
}

static void OrvikEngine_GL_PushMatrix()
{
    if (!IsGfxDevice())
        return;
    GL::PushMatrix();
}

static void OrvikEngine_GL_SetRevertBackfacing(mono_bool revert)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().SetFrontFaceFlip(revert != 0);
}

static void OrvikEngine_GL_TexCoord2(float x, float y)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f);
}

static void OrvikEngine_GL_TexCoord3(float x, float y, float z)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateTexCoordAll(x, y, z);
}

static void OrvikEngine_GL_Vertex3(float x, float y, float z)
{
    if (!IsGfxDevice())
        return;
    GetGfxDevice().ImmediateVertex(x, y, z);
}

// The order is by character code, with capitals before small letters: MultMatrix precedes
// MultiTexCoord because 'M' sorts before 'i', and the INTERNAL_ names precede InvalidateState. A
// sort that ignores case would break this.
static const InternalCallEntry kGLBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, Begin),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, ClearWithSkybox),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, End),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_Clear),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_Color),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_GetGPUProjectionMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_LoadProjectionMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_MultMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_MultiTexCoord),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_TexCoord),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_Vertex),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_CALL_Viewport),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_get_modelview),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, INTERNAL_set_modelview),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, InvalidateState),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, LoadIdentity),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, LoadOrtho),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, LoadPixelMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, LoadPixelMatrixArgs),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, MultiTexCoord2),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, MultiTexCoord3),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, PopMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, PushMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, SetRevertBackfacing),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, TexCoord2),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, TexCoord3),
    ORVIK_INTERNAL_CALL(OrvikEngine, GL, Vertex3),
};

// A const at namespace scope is local to its file unless declared extern earlier, so the include
// of GLBindings.h is what makes this table visible to the registration list.
const InternalCallTable kGLBindings = ORVIK_INTERNAL_CALL_TABLE(kGLBindingsEntries);
