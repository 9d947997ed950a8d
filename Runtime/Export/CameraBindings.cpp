// The internal calls of OrvikEngine.Camera, sorted by method name. Main thread (script code).
//
// Vectors, colours, rectangles, rays and matrices cross by pointer in the engine's layouts; every
// struct result is written through an out pointer (the managed property wraps it). A dead receiver
// raises System.NullReferenceException as the call returns; dead or wrong-class object arguments
// count as null.
#include "Runtime/Export/CameraBindings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/GameCode/FindMainCamera.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>

namespace
{
// Connects the managed Camera class to the native one: a call unwraps its receiver, hands plain
// values or pointed-to structs to a camera operation, and returns or writes back the answer. No
// state is kept here; what lasts lives in the camera, the render manager and the screen manager.
// Receivers and object arguments are unwrapped by different helpers, since a dead receiver is an
// exception while a dead argument is just null. Native results that are engine objects pass
// through Wrap on the way out. The table at the end ties managed method names to these functions.
// The constant is the exact length of a layer cull distance array, in both directions.
const int kLayerCount = 32;

// For receivers, not arguments: when this gives null the NullReferenceException is raised as the
// internal call returns, not at this point. The native code after it keeps running, so a caller
// has to test the pointer and leave without touching anything.
Camera* CameraOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Camera>(self);
}

// Gives the managed object for an engine object, typed as the mono API wants it, so that the
// result can be returned to script or stored in a managed array. The cast changes the pointer's
// type, not the reference.
MonoObject* Wrap(Object* object)
{
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(object));
}

// Reports a refused argument at the graphics binding log site, as an error. Unlike
// RaiseNullException it raises nothing in the script, so the caller still has to return by itself
// and pick the result the script sees.
void LogError(const char* message)
{
    LogAtSite(kLogSiteGraphicsBinding, message, kLogModeError);
}

// Writes wrappers from slot index onwards and leaves index one past the last slot written, so a
// second call continues where the first stopped. The caller must have sized the array for the
// lists it appends.
void AppendCameras(const RenderManager::CameraContainer& cameras, MonoArray* array, size_t& index)
{
    // mono_array_setref, rather than a plain store, tells the collector about the new reference.
    // The index moves on for each entry, whatever Wrap gives, so slots stay in step with the list.
    for (const PPtr<Camera>& camera : cameras)
        mono_array_setref(array, index++, Wrap(camera));
}
} // namespace

// The plain settings: the getter reads the camera, the setter calls its operation.
#define ORVIK_CAMERA_PROPERTY(type, name, getter, setter)                                                              \
    static type OrvikEngine_Camera_get_##name(ScriptingObject* self)                                                   \
    {                                                                                                                  \
        Camera* camera = CameraOf(self);                                                                               \
        return camera != nullptr ? static_cast<type>(camera->getter()) : type();                                       \
    }                                                                                                                  \
    static void OrvikEngine_Camera_set_##name(ScriptingObject* self, type value)                                       \
    {                                                                                                                  \
        if (Camera* camera = CameraOf(self))                                                                           \
            camera->setter(value);                                                                                     \
    }
// Each line makes a get_ and a set_ function whose names the table below must repeat. The getter
// casts, so a native enum reaches script as an int; the setter hands over the managed value
// without any range check here. A dead receiver reads as 0 or false while the exception is
// pending. Note that renderingPath reads the stored setting, whereas get_actualRenderingPath asks
// GetRenderingPath.
ORVIK_CAMERA_PROPERTY(float, aspect, GetAspect, SetAspect)
ORVIK_CAMERA_PROPERTY(int, clearFlags, GetClearFlags, SetClearFlags)
ORVIK_CAMERA_PROPERTY(int, cullingMask, GetCullingMask, SetCullingMask)
ORVIK_CAMERA_PROPERTY(float, depth, GetDepth, SetDepth)
ORVIK_CAMERA_PROPERTY(int, depthTextureMode, GetDepthTextureMode, SetDepthTextureMode)
ORVIK_CAMERA_PROPERTY(float, farClipPlane, GetFar, SetFarClipPlane)
ORVIK_CAMERA_PROPERTY(float, fieldOfView, GetFieldOfView, SetFieldOfView)
ORVIK_CAMERA_PROPERTY(float, nearClipPlane, GetNear, SetNearClipPlane)
ORVIK_CAMERA_PROPERTY(mono_bool, orthographic, GetOrthographic, SetOrthographic)
ORVIK_CAMERA_PROPERTY(float, orthographicSize, GetOrthographicSize, SetOrthographicSize)
ORVIK_CAMERA_PROPERTY(int, renderingPath, GetStoredRenderingPath, SetRenderingPath)
#undef ORVIK_CAMERA_PROPERTY

// The struct settings, by pointer: the getter writes the camera's value, the setter calls its
// operation.
#define ORVIK_CAMERA_STRUCT_PROPERTY(type, name, getter, setter)                                                       \
    static void OrvikEngine_Camera_INTERNAL_get_##name(ScriptingObject* self, type* value)                             \
    {                                                                                                                  \
        if (Camera* camera = CameraOf(self))                                                                           \
            *value = camera->getter();                                                                                 \
    }                                                                                                                  \
    static void OrvikEngine_Camera_INTERNAL_set_##name(ScriptingObject* self, const type* value)                       \
    {                                                                                                                  \
        if (Camera* camera = CameraOf(self))                                                                           \
            camera->setter(*value);                                                                                    \
    }
ORVIK_CAMERA_STRUCT_PROPERTY(ColorRGBAf, backgroundColor, GetBackgroundColor, SetBackgroundColor)
ORVIK_CAMERA_STRUCT_PROPERTY(Rectf, pixelRect, GetPixelRect, SetPixelRect)
ORVIK_CAMERA_STRUCT_PROPERTY(Matrix4x4f, projectionMatrix, GetProjectionMatrix, SetProjectionMatrix)
ORVIK_CAMERA_STRUCT_PROPERTY(Rectf, rect, GetNormalizedViewportRect, SetNormalizedViewportRect)
ORVIK_CAMERA_STRUCT_PROPERTY(Matrix4x4f, worldToCameraMatrix, GetWorldToCameraMatrix, SetWorldToCameraMatrix)
#undef ORVIK_CAMERA_STRUCT_PROPERTY

static void OrvikEngine_Camera_CopyFrom(ScriptingObject* self, ScriptingObject* other)
{
    // The receiver is resolved before the argument: with both dead, the script gets the exception
    // and nothing is logged.
    Camera* camera = CameraOf(self);
    if (camera == nullptr)
        return;
    // The variant that does not raise: a null, destroyed or wrong-class source ends in the logged
    // error below, and the receiving camera keeps its settings.
    Camera* source = ScriptingObjectToNativeOrNull<Camera>(other);
    if (source == nullptr)
        return LogError("Camera to copy from must not be null");
    // Passed by reference, so the null test above has to come first.
    camera->CopyFrom(*source);
}

// The screen's size in pixels, whichever camera is asked.
static float OrvikEngine_Camera_GetScreenHeight(ScriptingObject* self)
{
    // The camera is resolved just to make a dead receiver raise; the number comes from the screen
    // manager, not from the camera's pixel rectangle. Compare get_pixelHeight, which does depend
    // on the camera.
    return CameraOf(self) != nullptr ? static_cast<float>(GetScreenManager().GetHeight()) : 0.0f;
}

static float OrvikEngine_Camera_GetScreenWidth(ScriptingObject* self)
{
    return CameraOf(self) != nullptr ? static_cast<float>(GetScreenManager().GetWidth()) : 0.0f;
}

static void OrvikEngine_Camera_INTERNAL_CALL_ResetAspect(ScriptingObject* self)
{
    if (Camera* camera = CameraOf(self))
        camera->ResetAspect();
}

static void OrvikEngine_Camera_INTERNAL_CALL_ResetProjectionMatrix(ScriptingObject* self)
{
    if (Camera* camera = CameraOf(self))
        camera->ResetProjectionMatrix();
}

// There is no separate reset operation on the camera: this is the setter that SetReplacementShader
// also uses, called without a shader. A change to how that setter treats a null shader therefore
// affects both calls.
static void OrvikEngine_Camera_INTERNAL_CALL_ResetReplacementShader(ScriptingObject* self)
{
    if (Camera* camera = CameraOf(self))
        camera->SetReplacementShader(nullptr, std::string());
}

static void OrvikEngine_Camera_INTERNAL_CALL_ResetWorldToCameraMatrix(ScriptingObject* self)
{
    if (Camera* camera = CameraOf(self))
        camera->ResetWorldToCameraMatrix();
}

// The point conversions: (camera, position) to a point written through result.
#define ORVIK_CAMERA_POINT_CONVERSION(method)                                                                          \
    static void OrvikEngine_Camera_INTERNAL_CALL_##method(ScriptingObject* self, const Vector3f* position,             \
                                                          Vector3f* result)                                            \
    {                                                                                                                  \
        Camera* camera = CameraOf(self);                                                                               \
        *result = camera != nullptr ? camera->method(*position) : Vector3f(0.0f, 0.0f, 0.0f);                          \
    }
// The one macro argument names both the internal call and the camera method it runs, so the two
// must be spelled alike. The converted point is complete before it is stored, and a dead receiver
// stores (0, 0, 0).
ORVIK_CAMERA_POINT_CONVERSION(ScreenToViewportPoint)
ORVIK_CAMERA_POINT_CONVERSION(ScreenToWorldPoint)
ORVIK_CAMERA_POINT_CONVERSION(ViewportToScreenPoint)
ORVIK_CAMERA_POINT_CONVERSION(ViewportToWorldPoint)
ORVIK_CAMERA_POINT_CONVERSION(WorldToScreenPoint)
ORVIK_CAMERA_POINT_CONVERSION(WorldToViewportPoint)
#undef ORVIK_CAMERA_POINT_CONVERSION

// The rays use the x and y of the position; its z is ignored.
static void OrvikEngine_Camera_INTERNAL_CALL_ScreenPointToRay(ScriptingObject* self, const Vector3f* position,
                                                              Ray* result)
{
    Camera* camera = CameraOf(self);
    // With a dead receiver *result is left unwritten, unlike the point conversions, which store a
    // zero vector. The exception raised as the call returns is what the script gets instead of a
    // ray.
    if (camera != nullptr)
        *result = camera->ScreenPointToRay(Vector2f(position->x, position->y));
}

// Takes the same path as ScreenPointToRay but reads the position as a viewport point. For example
// (0.5, 0.25, 7) is handed on as (0.5, 0.25).
static void OrvikEngine_Camera_INTERNAL_CALL_ViewportPointToRay(ScriptingObject* self, const Vector3f* position,
                                                                Ray* result)
{
    Camera* camera = CameraOf(self);
    if (camera != nullptr)
        *result = camera->ViewportPointToRay(Vector2f(position->x, position->y));
}

// Written out by hand because the value has a getter and no setter; the struct property macro
// would define both. The same goes for velocity below.
static void OrvikEngine_Camera_INTERNAL_get_cameraToWorldMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    if (Camera* camera = CameraOf(self))
        *value = camera->GetCameraToWorldMatrix();
}

static void OrvikEngine_Camera_INTERNAL_get_velocity(ScriptingObject* self, Vector3f* value)
{
    if (Camera* camera = CameraOf(self))
        *value = camera->GetVelocity();
}

static mono_bool OrvikEngine_Camera_IsFiltered(ScriptingObject* self, ScriptingObject*)
{
    return CameraOf(self) != nullptr;
}

// Clears the camera's rectangle with its own clear flags and colour, without rendering.
static void OrvikEngine_Camera_DoClear(ScriptingObject* self)
{
    if (Camera* camera = CameraOf(self))
        camera->DoClear();
}

// Cube-map renders: a null, dead or wrong-class target is refused before the camera.
static mono_bool OrvikEngine_Camera_Internal_RenderToCubemapRT(ScriptingObject* self, ScriptingObject* target,
                                                               int faceMask)
{
    // The receiver comes first here too, so a dead camera raises and the target is never looked at
    // or logged about.
    Camera* camera = CameraOf(self);
    if (camera == nullptr)
        return false;
    // Checked by class: the managed parameter takes any texture.
    RenderTexture* texture = ObjectDynamicCast<RenderTexture>(ScriptingObjectToObjectOrNull(target));
    // LogError returns nothing, so the comma expression logs first and then makes false the result
    // of the call.
    if (texture == nullptr)
        return LogError("Cubemap must not be null"), false;
    return camera->RenderToCubemapRT(texture, faceMask);
}

static mono_bool OrvikEngine_Camera_Internal_RenderToCubemapTexture(ScriptingObject* self, ScriptingObject* target,
                                                                    int faceMask)
{
    Camera* camera = CameraOf(self);
    if (camera == nullptr)
        return false;
    // The counterpart of the render texture call, with the cast to Cubemap: a render texture
    // passed here fails the cast and is refused with the logged error, just like null.
    Cubemap* cubemap = ObjectDynamicCast<Cubemap>(ScriptingObjectToObjectOrNull(target));
    if (cubemap == nullptr)
        return LogError("Cubemap must not be null"), false;
    // The face mask goes through unchanged, and the script receives the camera's own answer, so
    // false can mean a refused target or whatever the camera reports as failure.
    return camera->RenderToCubemapTexture(cubemap, faceMask);
}

// Renders now; flag 2 marks a script's render, flag 8 leaves the render state as the render left it.
static void OrvikEngine_Camera_Render(ScriptingObject* self)
{
    // No shader is passed, and the flags are 2 alone. The variants below differ from this call in
    // one argument group each: RenderDontRestore in the flags, RenderWithShader in the shader and
    // tag.
    if (Camera* camera = CameraOf(self))
        camera->RenderOnDemand(2, nullptr, std::string());
}

static void OrvikEngine_Camera_RenderDontRestore(ScriptingObject* self)
{
    // The two flags are separate bits: 2 | 8 gives 10, so the render still counts as a script's
    // render and in addition keeps its state afterwards.
    if (Camera* camera = CameraOf(self))
        camera->RenderOnDemand(2 | 8, nullptr, std::string());
}

static void OrvikEngine_Camera_RenderWithShader(ScriptingObject* self, ScriptingObject* shader, MonoString* tag)
{
    // A shader that is null, dead or of another class does not stop the render and logs nothing
    // here; the camera gets a null shader, as it does from Render, together with the script's tag.
    if (Camera* camera = CameraOf(self))
        camera->RenderOnDemand(2, ScriptingObjectToNativeOrNull<Shader>(shader), ManagedStringToString(tag));
}

// Stores the choice in the camera and does not render, in contrast to RenderWithShader, which
// passes shader and tag for one render. An unresolvable shader arrives as null, the same value
// ResetReplacementShader uses.
static void OrvikEngine_Camera_SetReplacementShader(ScriptingObject* self, ScriptingObject* shader, MonoString* tag)
{
    if (Camera* camera = CameraOf(self))
        camera->SetReplacementShader(ScriptingObjectToNativeOrNull<Shader>(shader), ManagedStringToString(tag));
}

// Static: a camera that no longer resolves clears the current camera and targets the back buffer.
static void OrvikEngine_Camera_SetupCurrent(ScriptingObject* cameraWrapper)
{
    // The argument is not a receiver, so it is resolved without raising: null is a legal way to
    // ask for no current camera.
    Camera* camera = ScriptingObjectToNativeOrNull<Camera>(cameraWrapper);
    RenderManager* manager = GetRenderManagerPtr();
    // Tested before the camera is used, so without a render manager the call does nothing even for
    // a live camera.
    if (manager == nullptr)
        return;
    if (camera != nullptr)
        return camera->SetupCurrent();
    // Both steps are needed: the first drops the manager's current camera, the second switches the
    // active target, which would otherwise stay on the texture that was last made active.
    manager->SetCurrentCamera(nullptr);
    RenderTexture::SetActive(nullptr, -1);
}

static int OrvikEngine_Camera_get_actualRenderingPath(ScriptingObject* self)
{
    // Answers with GetRenderingPath, not the stored setting behind the renderingPath property, so
    // the two can differ for the same camera. A dead receiver gives 0, which the pending exception
    // hides from the script.
    Camera* camera = CameraOf(self);
    return camera != nullptr ? camera->GetRenderingPath() : 0;
}

// Screen cameras first, then texture cameras, each list in its depth order; empty without a
// render manager.
static MonoArray* OrvikEngine_Camera_get_allCameras()
{
    const RenderManager* manager = GetRenderManagerPtr();
    // The length is fixed before anything is written, as a managed array cannot grow. With 2
    // screen cameras and 1 texture camera it is 3.
    const size_t count =
        manager != nullptr ? manager->GetOnscreenCameras().size() + manager->GetOffscreenCameras().size() : 0;
    // Allocated even when the count is 0, so that a script can loop over the result without a null
    // test.
    MonoArray* array = mono_array_new(mono_domain_get(), GetCommonScriptingClasses().m_Camera, count);
    size_t index = 0;
    if (manager != nullptr)
    {
        // The shared index joins the two lists: with 2 screen cameras they take slots 0 and 1, and
        // the first texture camera lands in slot 2. Swapping these calls would change the order
        // scripts see.
        AppendCameras(manager->GetOnscreenCameras(), array, index);
        AppendCameras(manager->GetOffscreenCameras(), array, index);
    }
    return array;
}

static MonoObject* OrvikEngine_Camera_get_current()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? Wrap(manager->GetCurrentCamera()) : nullptr;
}

// A fresh copy each call: writing into it leaves the camera alone.
static MonoArray* OrvikEngine_Camera_get_layerCullDistances(ScriptingObject* self)
{
    Camera* camera = CameraOf(self);
    if (camera == nullptr)
        return nullptr;
    // The length is passed separately because the camera's distances come without one; it must
    // match what the setter below demands, so that a script can read the array, change it and
    // assign it back.
    return CreateManagedArray(camera->GetLayerCullDistances(), kLayerCount, GetCommonScriptingClasses().m_SystemSingle);
}

static MonoObject* OrvikEngine_Camera_get_main()
{
    return Wrap(FindMainCamera());
}

// Whole pixels, as the managed property is declared.
static int OrvikEngine_Camera_get_pixelHeight(ScriptingObject* self)
{
    Camera* camera = CameraOf(self);
    // The cast drops the fraction instead of rounding: a rectangle 359.75 pixels high is reported
    // as 359. The full value is available through the pixelRect property.
    return camera != nullptr ? static_cast<int>(camera->GetPixelRect().height) : 0;
}

static int OrvikEngine_Camera_get_pixelWidth(ScriptingObject* self)
{
    Camera* camera = CameraOf(self);
    return camera != nullptr ? static_cast<int>(camera->GetPixelRect().width) : 0;
}

static MonoObject* OrvikEngine_Camera_get_targetTexture(ScriptingObject* self)
{
    Camera* camera = CameraOf(self);
    return camera != nullptr ? Wrap(camera->GetTargetTexture()) : nullptr;
}

static void OrvikEngine_Camera_set_layerCullDistances(ScriptingObject* self, MonoArray* distances)
{
    Camera* camera = CameraOf(self);
    if (camera == nullptr)
        return;
    // Null is an error here and does not mean a reset to defaults. The receiver has been checked
    // by now, so this exception is about the argument.
    if (distances == nullptr)
        return RaiseNullException();
    // The camera receives a bare pointer with no length, so this is the check that keeps it from
    // reading past a shorter array. A longer one is refused as well: both 31 and 33 elements
    // raise, and the old distances stay.
    if (GetManagedArrayLength(distances) != kLayerCount)
        return RaiseOrvikException(" Array needs to contain exactly 32 floats for layerCullDistances.");
    // Points straight at the managed array's elements, which is why both checks must come before
    // it.
    camera->SetLayerCullDistances(GetManagedArrayData<float>(distances));
}

static void OrvikEngine_Camera_set_targetTexture(ScriptingObject* self, ScriptingObject* texture)
{
    // A null, dead or wrong-class texture is passed on as null without a log entry or an
    // exception, so clearing the target and passing a destroyed texture look the same to the
    // camera.
    if (Camera* camera = CameraOf(self))
        camera->SetTargetTexture(ScriptingObjectToNativeOrNull<RenderTexture>(texture));
}

// Sorted by character code, so capitals come before lower case: INTERNAL_ precedes Internal_, and
// the get_ and set_ names come last. The entries for simple properties and point conversions name
// functions made by the macros above, so searching for a full function name will not find a
// definition. A new property needs its macro line and both of its entries here.
static const InternalCallEntry kCameraBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, CopyFrom),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, DoClear),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, GetScreenHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, GetScreenWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ResetAspect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ResetProjectionMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ResetReplacementShader),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ResetWorldToCameraMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ScreenPointToRay),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ScreenToViewportPoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ScreenToWorldPoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ViewportPointToRay),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ViewportToScreenPoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_ViewportToWorldPoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_WorldToScreenPoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_CALL_WorldToViewportPoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_get_backgroundColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_get_cameraToWorldMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_get_pixelRect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_get_projectionMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_get_rect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_get_velocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_get_worldToCameraMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_set_backgroundColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_set_pixelRect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_set_projectionMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_set_rect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, INTERNAL_set_worldToCameraMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, Internal_RenderToCubemapRT),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, Internal_RenderToCubemapTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, IsFiltered),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, Render),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, RenderDontRestore),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, RenderWithShader),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, SetReplacementShader),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, SetupCurrent),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_actualRenderingPath),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_allCameras),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_aspect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_clearFlags),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_cullingMask),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_current),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_depth),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_depthTextureMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_farClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_fieldOfView),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_layerCullDistances),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_main),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_nearClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_orthographic),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_orthographicSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_pixelHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_pixelWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_renderingPath),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, get_targetTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_aspect),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_clearFlags),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_cullingMask),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_depth),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_depthTextureMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_farClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_fieldOfView),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_layerCullDistances),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_nearClipPlane),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_orthographic),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_orthographicSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_renderingPath),
    ORVIK_INTERNAL_CALL(OrvikEngine, Camera, set_targetTexture),
};

// The part of this code meant for use outside it. A const at namespace scope is private to its
// source file unless an extern declaration comes first, so the declaration has to be visible
// before this line.
const InternalCallTable kCameraBindings = ORVIK_INTERNAL_CALL_TABLE(kCameraBindingsEntries);
