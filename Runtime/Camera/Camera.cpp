// Camera: parameters, matrices, rectangles, conversions, registration, culling and rendering.
// Main thread.
#include "Runtime/Camera/Camera.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/shaderlang/ShaderKeywords.h"

#include <algorithm>
#include <cmath>

// Turns a camera's stored settings into a drawn frame. Setters only store values and mark the
// cached matrices stale; the const getters rebuild them on demand. A frame takes two calls in a
// fixed order: Cull fills m_VisibleList, then Render draws that list with its depth textures,
// render layers, image filters and GUI layer. RenderOnDemand and the cubemap renders run the same
// two steps outside the normal frame and restore the device state around them. The render manager
// is told again whenever depth or target changes.
ORVIK_IMPLEMENT_CLASS(Camera);

namespace
{
// One function for all cameras. When set, DoRender prefers it to shader replacement and to the
// normal render loop, but a custom function passed to DoRender still goes first.
Camera::CustomRenderFunction s_DefaultDrawFunction = nullptr;
// Called before on-demand and cubemap renders, so that culling sees renderers where they are now;
// the step is skipped while it is null.
void (*s_DirtyRendererUpdater)() = nullptr;

// The index stays -1 unless the lookup fills it in, and SetVector skips negative indices, so an
// unknown name costs nothing but its value.
int BuiltinVector(const char* name)
{
    int index = -1;
    FindBuiltinVectorParam(name, index);
    return index;
}

// Works like BuiltinVector, but the callers write through GetMatrix and so must test for a
// negative index themselves.
int BuiltinMatrix(const char* name)
{
    int index = -1;
    FindBuiltinMatrixParam(name, index);
    return index;
}

// The render manager's window; its initial one where there is no render manager (a camera read by
// a tool).
Rectf GetWindowRect()
{
    const RenderManager* manager = GetRenderManagerPtr();
    return manager ? manager->GetWindowRect() : Rectf(0.0f, 0.0f, 128.0f, 128.0f);
}

void SetVector(BuiltinShaderParams& params, int index, float x, float y, float z, float w)
{
    if (index >= 0)
        params.SetVector(index, x, y, z, w);
}
} // namespace

// Both stale flags start set, so the identity matrices below are replaced on first use. The layer
// cull distances start at zero, which means no limit of their own. The flag for the automatic
// aspect is set here because Reset does not touch it.
Camera::Camera(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_CullingMask(0xFFFFFFFFu), m_Aspect(1.0f), m_AutomaticAspect(true),
      m_LayerCullDistances(), m_ProjectionStale(true), m_WorldToClipStale(true), m_AutomaticWorldToCamera(true),
      m_AutomaticProjection(true), m_Velocity(0.0f, 0.0f, 0.0f), m_LastPosition(0.0f, 0.0f, 0.0f),
      m_RenderLoop(new RenderLoop(*this)), m_CurrentRenderTarget(nullptr), m_CurrentCubeFace(0), m_DepthTextureMode(0)
{
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_VisibleList.reserve(200);
    Reset();
}

// The manager was given this raw pointer, so it has to drop the camera before the memory goes.
Camera::~Camera()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
    ClearIntermediateRenderers(m_OwnIntermediateRenderers, 0);
    m_Culler.reset();
}

// The names, their order and the version describe the stored data, spaces in "near clip plane"
// included; changing one changes what existing files load into. The aspect, the layer cull
// distances, the matrix overrides and the replacement shader are runtime state and are not stored.
template <class TransferFunction> void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kMetaFlagSetting);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kMetaFlagSetting);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kMetaFlagSetting);
    transfer.Transfer(m_Orthographic, "orthographic");
    // The bool before this takes less room than the float after it, so the stream is padded back
    // to its alignment here.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
}
ORVIK_IMPLEMENT_TRANSFER(Camera);

// Restores the stored settings to their defaults but leaves the culling mask, the target texture
// and the automatic flags for aspect and matrices as they are.
void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 100.0f;
    m_Depth = 0.0f;
    m_RenderingPath = kRenderPathPlayerSetting;
    m_Aspect = 1.0f;
    MarkMatricesStale();
}

// Runs on values that may come from a file. Near is corrected first because far is derived from
// it: near 5 and far 2 give far 5.01. An orthographic camera may keep a near plane at or behind
// its position, so the lower limit of 0.01 is for perspective only.
void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::min(std::max(m_RenderingPath, -1), 2);
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // New values may include another depth or target, which decide the camera's place in the
    // manager's lists, so a camera already registered is taken out and put back.
    if (!(mode & kAfterLoadFromFile) && IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
    MarkMatricesStale();
    WindowSizeChanged();
    if (m_ClearFlags < 1 || m_ClearFlags > 4)
    {
        // This test comes before the conversion table and overrides it: a stored 256 becomes a
        // skybox clear if the camera shows a skybox, and a depth-only clear if not.
        if (ShowsSkyboxForOldClearFlags())
        {
            m_ClearFlags = kClearSkybox;
            return;
        }
        switch (m_ClearFlags)
        {
        case 256:
            m_ClearFlags = kClearDepthOnly;
            break;
        case 16384:
        case 16640:
            m_ClearFlags = kClearSolidColor;
            break;
        case 0:
            m_ClearFlags = kClearNothing;
            break;
        default:
            m_ClearFlags = kClearSkybox;
            break;
        }
    }
}

// Stored flags from older files followed the skybox: a perspective camera whose game object has an
// enabled skybox, under render settings that hold a skybox material, clears to it.
bool Camera::ShowsSkyboxForOldClearFlags() const
{
    if (m_Orthographic)
        return false;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    Skybox* skybox = static_cast<Skybox*>(gameObject->FindComponentDerivedFrom(kClassIDSkybox));
    if (skybox == nullptr || !skybox->GetEnabled())
        return false;
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr && settings->GetSkyboxMaterial() != nullptr;
}

// The last position is seeded here, so the first render after registration measures movement from
// this point and not from an old or zero position. Each re-registration, for example through
// SetDepth, therefore also resets the velocity.
void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    WindowSizeChanged();
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
}

void Camera::RemoveFromManager()
{
    // The culler exists only once CustomCull has run, so a camera that was never culled has
    // nothing to flush.
    if (m_Culler)
        Culler::Flush(*m_Culler);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

// Gives the size in pixels of what the camera finally draws to: its target texture, or the window
// when it has none.
void Camera::GetTargetSize(float& width, float& height) const
{
    if (RenderTexture* target = GetTargetTexture())
    {
        width = static_cast<float>(target->GetWidth());
        height = static_cast<float>(target->GetHeight());
        return;
    }
    const Rectf window = GetWindowRect();
    width = window.width;
    height = window.height;
}

// The view matrix needs no flag of its own: while automatic, it is recomputed on every read.
void Camera::MarkMatricesStale()
{
    m_ProjectionStale = true;
    m_WorldToClipStale = true;
}

// Null when the component sits on no game object; callers then fall back to an identity view or
// the origin.
Transform* Camera::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? GetTransformOf(*gameObject) : nullptr;
}

// The value is stored unchecked, as in the setters below. IsValid turns down unusable combinations
// later, when the camera culls or renders.
void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    MarkMatricesStale();
}

void Camera::SetNearClipPlane(float distance)
{
    m_NearClip = distance;
    MarkMatricesStale();
}

void Camera::SetFarClipPlane(float distance)
{
    m_FarClip = distance;
    MarkMatricesStale();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkMatricesStale();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkMatricesStale();
}

// An explicit aspect switches the automatic one off, so later window, target or viewport changes
// leave it alone until ResetAspect is called.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_AutomaticAspect = false;
    MarkMatricesStale();
}

// Takes the shape of the pixel rectangle, so 800 by 600 gives 1.333. An empty height gives 1 and
// avoids the division by zero.
void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect();
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_AutomaticAspect = true;
    MarkMatricesStale();
}

void Camera::WindowSizeChanged()
{
    if (m_AutomaticAspect)
        ResetAspect();
}

// The manager places a camera when it is added, so a new depth takes effect by removing and adding
// it again.
void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
}

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture;
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    // Compares instance IDs, with 0 for no texture, so setting the same target again neither
    // re-registers the camera nor resets its velocity.
    if (m_TargetTexture.GetInstanceID() == (texture ? texture->GetInstanceID() : 0))
        return;
    RenderManager* manager = GetRenderManagerPtr();
    // Both facts are read before the change: hadTarget describes the old target, and taking the
    // camera out of the manager may end its being the current one.
    const bool wasCurrent = manager && manager->GetCurrentCamera() == this;
    const bool hadTarget = GetTargetTexture() != nullptr;
    m_TargetTexture = texture;
    if (IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
        // Only a current camera that goes from one texture to another is made current again; a
        // switch to or from the screen does not do this. wasCurrent implies that the manager is
        // not null.
        if (wasCurrent && hadTarget && texture)
            manager->SetCurrentCamera(this);
    }
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    WindowSizeChanged();
}

// Divides by the target size to get the stored fractions: on an 800 by 600 target, (400, 0, 400,
// 600) becomes (0.5, 0, 0.5, 1). A target without area gives an empty rectangle, which IsValid
// rejects.
void Camera::SetPixelRect(const Rectf& rect)
{
    float width, height;
    GetTargetSize(width, height);
    if (width == 0.0f || height == 0.0f)
        m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    else
        m_NormalizedViewPortRect = Rectf(rect.x / width, rect.y / height, rect.width / width, rect.height / height);
    WindowSizeChanged();
}

// The array must hold 32 entries, one for each layer. Zero leaves a layer at the far plane;
// CustomCull turns the others into offsets from it.
void Camera::SetLayerCullDistances(const float distances[32])
{
    std::copy(distances, distances + 32, m_LayerCullDistances);
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

Shader* Camera::GetReplacementShader() const
{
    return m_ReplacementShader;
}

// Copies fields directly and leaves target and depth to their setters at the end. If this camera
// is registered, the setters also recompute an automatic aspect for its own viewport, replacing
// the copied one.
void Camera::CopyFrom(const Camera& other)
{
    Transform* transform = GetTransformPtr();
    const Transform* source = other.GetTransformPtr();
    if (transform != nullptr && source != nullptr)
    {
        // Position and rotation are taken in world space, so the camera lands in the same place
        // even under another parent; only the scale is the local one.
        transform->SetPositionAndRotation(source->GetPosition(), source->GetRotation());
        transform->SetLocalScale(source->GetLocalScale());
    }
    if (GetGameObjectPtr() != nullptr && other.GetGameObjectPtr() != nullptr)
        GetGameObjectPtr()->SetLayer(other.GetGameObjectPtr()->GetLayer());

    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_FieldOfView = other.m_FieldOfView;
    m_Orthographic = other.m_Orthographic;
    m_OrthographicSize = other.m_OrthographicSize;
    m_CullingMask = other.m_CullingMask;
    m_Aspect = other.m_Aspect;
    m_AutomaticAspect = other.m_AutomaticAspect;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_AutomaticWorldToCamera = other.m_AutomaticWorldToCamera;
    m_AutomaticProjection = other.m_AutomaticProjection;
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    MarkMatricesStale();
    // Depth and target re-sort the manager's lists.
    SetTargetTexture(other.GetTargetTexture());
    SetDepth(other.m_Depth);
}

// Selects the target and sets up the device without preparing the image filters, which is left to
// Render.
void Camera::SetupCurrent()
{
    GetRenderManager().SetCurrentCamera(this);
    SetupRender(kRenderFlagSetRenderTarget);
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // Recomputed on every read: the transform may have moved since the last one.
    if (m_AutomaticWorldToCamera)
    {
        Matrix4x4f scale;
        // The camera looks along its local +z, while view space looks along -z. The mirror is
        // applied after the transform, so a point 5 units ahead, local (0, 0, 5), becomes (0, 0,
        // -5).
        scale.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f worldToLocal;
        // The matrix without scale keeps a scaled game object from stretching the view.
        if (Transform* transform = GetTransformPtr())
            worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        else
            worldToLocal.SetIdentity();
        MultiplyMatrices4x4(&m_WorldToCameraMatrix, scale, worldToLocal);
        // The product has to follow every recomputation, so with an automatic view
        // GetWorldToClipMatrix multiplies again on each call.
        m_WorldToClipStale = true;
    }
    return m_WorldToCameraMatrix;
}

// Rebuilt only when a setting has changed since the last read. An explicit matrix is returned
// untouched even while the stale flag is set, and ResetProjectionMatrix brings the computed one
// back.
const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ProjectionStale && m_AutomaticProjection)
    {
        m_ProjectionMatrix = GetImplicitProjectionMatrix(m_NearClip);
        m_ProjectionStale = false;
        m_WorldToClipStale = true;
    }
    return m_ProjectionMatrix;
}

// The near plane is a parameter, so a caller can get the same projection with another near
// distance without disturbing the cache. The orthographic size is half the height: size 100 at
// aspect 1.5 spans -150 to 150 across and -100 to 100 up.
Matrix4x4f Camera::GetImplicitProjectionMatrix(float overrideNear) const
{
    Matrix4x4f m;
    if (m_Orthographic)
        m.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                   m_OrthographicSize, overrideNear, m_FarClip);
    else
        m.SetPerspective(m_FieldOfView, m_Aspect, overrideNear, m_FarClip);
    return m;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // Both getters run before the flag is tested because each of them may set it.
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    const Matrix4x4f& projection = GetProjectionMatrix();
    if (m_WorldToClipStale)
    {
        MultiplyMatrices4x4(&m_WorldToClipMatrix, projection, worldToCamera);
        m_WorldToClipStale = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4General(GetWorldToCameraMatrix(), &inverse);
    return inverse;
}

// Freezes the view until ResetWorldToCameraMatrix. GetPosition still follows the transform, so
// culling and shaders get their position from there and not from this matrix.
void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_AutomaticWorldToCamera = false;
    m_WorldToClipStale = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_AutomaticProjection = false;
    m_WorldToClipStale = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_AutomaticWorldToCamera = true;
    MarkMatricesStale();
}

void Camera::ResetProjectionMatrix()
{
    m_AutomaticProjection = true;
    MarkMatricesStale();
}

// Scales the normalized rectangle to pixels and cuts it to the target: (0.5, 0, 0.5, 1) on 800 by
// 600 gives (400, 0, 400, 600). A viewport reaching past the edge is stored as it is and limited
// only here.
Rectf Camera::GetPixelRect() const
{
    float width, height;
    GetTargetSize(width, height);
    const Rectf& v = m_NormalizedViewPortRect;
    Rectf rect(v.x * width, v.y * height, v.width * width, v.height * height);
    rect.Clamp(Rectf(0.0f, 0.0f, width, height));
    return rect;
}

Rectf Camera::GetScreenViewportRect() const
{
    Rectf rect = GetPixelRect();
    // Only drawing to the screen is corrected for its orientation, so the result depends on which
    // render texture is active at the time of the call.
    if (RenderTexture::GetActive() == nullptr)
    {
        const Rectf window = GetWindowRect();
        const int orientation = GetScreenManager().GetScreenOrientation();
        // Mirrors the position and keeps the size: in a window 800 wide, a rectangle at x 0 with
        // width 200 moves to x 600. Upside-down portrait mirrors both axes, and each landscape
        // case here only one.
        if (orientation == kPortraitUpsideDown || orientation == kLandscapeLeft)
            rect.x = window.width - (rect.x + rect.width);
        if (orientation == kPortraitUpsideDown || orientation == kLandscapeRight)
            rect.y = window.height - (rect.y + rect.height);
    }
    return rect;
}

Rectf Camera::GetCameraRect() const
{
    // A current target other than the camera's own is the image filters' first buffer, which is
    // filled from corner to corner; the viewport position matters only for the final target.
    if (m_CurrentRenderTarget && m_CurrentRenderTarget != GetTargetTexture())
        return Rectf(0.0f, 0.0f, static_cast<float>(m_CurrentRenderTarget->GetWidth()),
                     static_cast<float>(m_CurrentRenderTarget->GetHeight()));
    return GetScreenViewportRect();
}

Vector3f Camera::GetPosition() const
{
    Transform* transform = GetTransformPtr();
    return transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// Maps fractions of the viewport to pixels of the target; with a viewport at x 400 and width 400,
// 0.5 becomes 600. The depth in z passes through unchanged, as it does in the inverse below.
Vector3f Camera::ViewportToScreenPoint(const Vector3f& p) const
{
    const Rectf r = GetPixelRect();
    return Vector3f(p.x * r.width + r.x, p.y * r.height + r.y, p.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& p) const
{
    const Rectf r = GetPixelRect();
    return Vector3f((p.x - r.x) / r.width, (p.y - r.y) / r.height, p.z);
}

// The point is returned whether or not the projection worked, so a caller that must tell the two
// apart has to pass ok.
Vector3f Camera::WorldToScreenPoint(const Vector3f& p, bool* ok) const
{
    Vector3f out;
    const bool projected =
        CameraProject(p, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), RectfToRectInt(GetPixelRect()), out);
    if (ok)
        *ok = projected;
    return out;
}

// The z of the point is a depth in front of the camera, in world units; GetFarPlaneWidth uses it
// that way with the far distance.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& p) const
{
    Matrix4x4f clipToWorld;
    InvertMatrix4x4General(GetWorldToClipMatrix(), &clipToWorld);
    Vector3f out;
    CameraUnProject(p, GetCameraToWorldMatrix(), clipToWorld, RectfToRectInt(GetPixelRect()), out);
    return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& p) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(p));
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& p) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(p));
}

// Unprojects the pixel at two depths, the near plane and one unit beyond it, and joins them. The
// ray thus starts on the near plane, and this works for both kinds of projection. If either step
// fails, the result is a ray from the camera along world +z.
Ray Camera::ScreenPointToRay(const Vector2f& p) const
{
    Matrix4x4f clipToWorld;
    InvertMatrix4x4General(GetWorldToClipMatrix(), &clipToWorld);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const RectInt viewport = RectfToRectInt(GetPixelRect());
    Vector3f a, b;
    if (CameraUnProject(Vector3f(p.x, p.y, m_NearClip), cameraToWorld, clipToWorld, viewport, a) &&
        CameraUnProject(Vector3f(p.x, p.y, m_NearClip + 1.0f), cameraToWorld, clipToWorld, viewport, b))
        return Ray(a, NormalizedCopy(b - a));
    return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
}

Ray Camera::ViewportPointToRay(const Vector2f& p) const
{
    const Vector3f screen = ViewportToScreenPoint(Vector3f(p.x, p.y, 0.0f));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

// Unprojects the two lower corners of the viewport at the far distance and measures between them,
// so matrix overrides are taken into account.
float Camera::GetFarPlaneWidth() const
{
    const Rectf r = GetPixelRect();
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(b - a);
}

// The gate for culling and rendering. It turns down a viewport without area or wholly outside the
// target, such as x -0.5 with width 0.4, and depth ranges or sizes that would give a singular
// projection. Only a perspective camera needs a near plane above zero.
bool Camera::IsValid() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    // Written as a negated comparison so that a NaN size fails too.
    if (!(v.width > 0.00001f) || !(v.height > 0.00001f))
        return false;
    if (v.x > 1.0f || v.x + v.width < 0.0f || v.y > 1.0f || v.y + v.height < 0.0f)
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
}

// The list holds plain pointers and does not own them. A layer has to be removed before it is
// destroyed, and adding it twice would draw it twice.
void Camera::AddRenderLayer(CameraRenderable& layer)
{
    m_RenderLayers.push_back(&layer);
}

bool Camera::IsRenderLayerListed(const CameraRenderable* layer) const
{
    return std::find(m_RenderLayers.begin(), m_RenderLayers.end(), layer) != m_RenderLayers.end();
}

void Camera::RemoveRenderLayer(CameraRenderable& layer)
{
    std::vector<CameraRenderable*>::iterator it = std::find(m_RenderLayers.begin(), m_RenderLayers.end(), &layer);
    if (it != m_RenderLayers.end())
        m_RenderLayers.erase(it);
}

void Camera::Cull()
{
    // Passes the camera's own cached matrix by reference, which is how CustomCull recognizes that
    // it may refresh it after the script message.
    CustomCull(GetPosition(), GetWorldToClipMatrix(), true, false);
}

void Camera::CullForced()
{
    CustomCull(GetPosition(), GetWorldToClipMatrix(), true, true);
}

void Camera::CustomCull(const Vector3f& position, const Matrix4x4f& worldToClip, bool useOcclusion, bool force)
{
    // Emptied before the validity test, so that an invalid camera leaves no visible objects from
    // an earlier frame behind.
    m_VisibleList.clear();
    if (!IsValid())
        return;
    EnterRenderingSection();
    SendMessageToGameObject(kOnPreCull, MessageData());
    // Tested after "OnPreCull", so a script that disables the camera there ends up with an empty
    // list. A forced cull goes on regardless, which lets disabled cameras render on demand.
    if ((IsActive() && GetEnabled()) || force)
    {
        float offsets[32];
        // Turns each distance into an offset from the far plane: with far 1000, a layer distance
        // of 200 becomes -800. Zero stays zero and so keeps the far plane for that layer.
        for (int i = 0; i < 32; ++i)
            offsets[i] = m_LayerCullDistances[i] == 0.0f ? 0.0f : m_LayerCullDistances[i] - m_FarClip;
        if (!m_Culler)
            m_Culler.reset(new Culler());
        // A script may have changed the matrices in "OnPreCull": read them again when they are ours.
        const Matrix4x4f& clip = &worldToClip == &m_WorldToClipMatrix ? GetWorldToClipMatrix() : worldToClip;
        // The frame index is cut to 16 bits, so it wraps: frame 65536 is passed as 0.
        Culler::Cull(*m_Culler, position, clip, m_CullingMask.m_Bits, offsets, &m_OwnIntermediateRenderers,
                     m_VisibleList, useOcclusion, static_cast<uint16_t>(GetTimeManager().GetFrameIndex()));
    }
    LeaveRenderingSection();
}

void Camera::SetDefaultDrawFunction(CustomRenderFunction function)
{
    s_DefaultDrawFunction = function;
}

// Draws the list left by the last cull, so Cull or CullForced must come first with the same
// matrices. An explicit replacement shader gives a bare render, without script messages, render
// layers, image filters or GUI layer.
void Camera::Render(int renderFlags, Shader* replacementShader, const std::string& replacementTag)
{
    if (!IsValid())
        return;
    // The camera's own replacement shader arrives with shader replacement.
    const bool explicitShader = replacementShader != nullptr;
    EnterRenderingSection();

    const Vector3f position = GetPosition();
    // Units per second since the previous render: a move of 2 units with an inverse frame time of
    // 50 gives 100.
    m_Velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    m_LastPosition = position;

    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCamera(this);
    // Comes before SetupRender because the depth passes load the device with their own state,
    // which the main setup then replaces.
    UpdateDepthTextures();
    SetupRender(renderFlags | (explicitShader ? 0 : kRenderFlagPrepareFilters));

    if (!replacementShader)
    {
        // A layer may take itself or others out while called (even destroy them): walk a copy
        // and skip those no longer listed.
        const std::vector<CameraRenderable*> layers = m_RenderLayers;
        // Runs from last to first, the reverse of the order after the scene. The decrement inside
        // the test lets the unsigned index stop cleanly at zero, also for an empty list.
        for (size_t i = layers.size(); i-- > 0;)
            if (IsRenderLayerListed(layers[i]))
                layers[i]->RenderBeforeScene();
    }

    DoRender(nullptr, explicitShader, replacementShader, replacementTag);

    // Asked again after the scene is drawn, because a script may have disabled the camera
    // meanwhile; the closing steps are then left out unless the render was on demand.
    if ((renderFlags & kRenderFlagOnDemand) != 0 || GetEnabled())
    {
        if (!replacementShader)
        {
            // A fresh copy, since layers may have come or gone while the scene was drawn.
            const std::vector<CameraRenderable*> layers = m_RenderLayers;
            for (CameraRenderable* layer : layers)
                if (IsRenderLayerListed(layer))
                    layer->RenderAfterScene();
            manager.InvokeOnRenderObject();
        }
        if (!explicitShader)
        {
            // The filters read from their first buffer. If the scene went straight to the screen,
            // that buffer has to be filled from there before they run.
            GrabScreenForImageFilters();
            m_ImageFilters.Run(GetTargetTexture(), true);
        }
        // The filters have delivered into the final target, so GetCameraRect must from here on
        // give the viewport and not the filter buffer's full area.
        m_CurrentRenderTarget = GetTargetTexture();
        // The GUI layer is in no render-layer list: found by lookup, it draws last.
        if (!explicitShader)
            if (GameObject* owner = GetGameObjectPtr())
                if (RenderLayer* guiLayer = static_cast<RenderLayer*>(owner->FindComponentDerivedFrom(kClassIDGUILayer)))
                    if (guiLayer->GetEnabled())
                        guiLayer->RenderAfterScene();
    }

    LeaveRenderingSection();
    // Intermediate renderers last for one frame, so they are dropped once everything that could
    // draw them has run.
    ClearIntermediateRenderers(m_OwnIntermediateRenderers, 0);
    CleanupAfterRenderLoop(*m_RenderLoop);
    ReleaseDepthTextures();
}

// Clears, draws and sends the script messages around it. The first drawing method available wins:
// the custom function, the process-wide default, shader replacement, then the normal loop for the
// resolved rendering path.
void Camera::DoRender(CustomRenderFunction custom, bool suppressMessages, Shader* replacementShader,
                      const std::string& replacementTag)
{
    if (!IsValid())
        return;
    if (!suppressMessages)
        SendMessageToGameObject(kOnPreRender, MessageData());
    // Shader replacement draws no skybox, so it counts as missing and ClearCamera fills the
    // background with the colour instead.
    const bool skyboxAvailable = replacementShader == nullptr && GetSkyboxMaterial() != nullptr;
    ClearCamera(static_cast<int>(m_ClearFlags), GetCameraRect(), m_BackGroundColor, skyboxAvailable, 1.0f, 0);
    // The render loop draws the skybox between its opaque and transparent runs.
    if (custom)
        custom(*this, m_VisibleList, replacementShader, replacementTag);
    else if (s_DefaultDrawFunction)
        s_DefaultDrawFunction(*this, m_VisibleList, replacementShader, replacementTag);
    else if (replacementShader)
        RenderSceneShaderReplacement(m_VisibleList, replacementShader, replacementTag);
    else
        DoRenderLoop(*this, *m_RenderLoop, GetRenderingPath(), m_VisibleList, false);
    // The drawing code may leave normalizing or flipping switched on; later drawing, including
    // that of scripts in "OnPostRender", expects both off.
    GetGfxDevice().SetNormalizeAndFlip(0, false);
    if (!suppressMessages)
        SendMessageToGameObject(kOnPostRender, MessageData());
}

void Camera::ClearCamera(int clearFlags, const Rectf& rect, const ColorRGBAf& color, bool skyboxAvailable, float depth,
                         int stencil)
{
    unsigned flags;
    if (clearFlags == kClearNothing)
        return;
    // An available skybox will cover every pixel, so clearing the colour would be wasted. A skybox
    // mode without a material falls through to a full clear, or old pixels would show.
    if (clearFlags == kClearDepthOnly || (clearFlags == kClearSkybox && skyboxAvailable))
        flags = kClearDepth | kClearStencil;
    else
        flags = kClearAll;
    RectInt r = RectfToRectInt(rect);
    FlipRectForDevice(r);
    GfxDevice& device = GetGfxDevice();
    // The scissor confines the clear to this camera's rectangle, so cameras that share a target do
    // not wipe each other's part. It is switched off afterwards because the draws that follow do
    // not expect it.
    device.SetScissorRect(r.x, r.y, r.width, r.height);
    device.SetScissorEnabled(true);
    const float values[4] = {color.r, color.g, color.b, color.a};
    device.Clear(flags, values, depth, stencil);
    device.SetScissorEnabled(false);
}

// Chooses the render target and loads matrices and shader parameters. Without
// kRenderFlagSetRenderTarget, the caller's active texture and device viewport stay in place, which
// the depth passes and the state restore rely on.
void Camera::SetupRender(int renderFlags)
{
    // Has to come before the target is chosen, because the choice below asks the filters for their
    // first buffer.
    if (renderFlags & kRenderFlagPrepareFilters)
        m_ImageFilters.Prepare(false);
    if (RendersDirectlyToScreen())
        m_CurrentRenderTarget = nullptr;
    else if (RenderTexture* first = m_ImageFilters.GetFirstTarget())
        m_CurrentRenderTarget = first;
    else
        m_CurrentRenderTarget = GetTargetTexture();

    RenderManager& manager = GetRenderManager();
    const RectInt screenViewport = RectfToRectInt(GetScreenViewportRect());
    const int viewport[4] = {screenViewport.x, screenViewport.y, screenViewport.width, screenViewport.height};
    manager.SetCurrentViewport(viewport);

    GfxDevice& device = GetGfxDevice();
    if (renderFlags & kRenderFlagSetRenderTarget)
    {
        RectInt r;
        if (m_CurrentRenderTarget)
        {
            // The face counts only for a cubemap; RenderCubeFaces sets it before each render.
            // Other textures take -1.
            RenderTexture::SetActive(m_CurrentRenderTarget,
                                     m_CurrentRenderTarget->GetIsCubemap() ? m_CurrentCubeFace : -1);
            r = RectfToRectInt(GetCameraRect());
        }
        else
        {
            RenderTexture::SetActive(nullptr);
            r = screenViewport;
        }
        FlipRectForDevice(r);
        device.SetViewport(r.x, r.y, r.width, r.height);
    }

    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetupShaderParams();
}

// Fills the built-in shader values for this camera. The indices are looked up by name once, on the
// first call, and kept in statics for all cameras.
void Camera::SetupShaderParams()
{
    static const int s_CameraPos = BuiltinVector("_WorldSpaceCameraPos");
    static const int s_ProjectionParams = BuiltinVector("_ProjectionParams");
    static const int s_ScreenParams = BuiltinVector("_ScreenParams");
    static const int s_ZBufferParams = BuiltinVector("_ZBufferParams");
    static const int s_Time = BuiltinVector("_Time");
    static const int s_SinTime = BuiltinVector("_SinTime");
    static const int s_CosTime = BuiltinVector("_CosTime");
    static const int s_PiTime = BuiltinVector("_PiTime");
    static const int s_WorldToCamera = BuiltinMatrix("_WorldToCamera");
    static const int s_CameraToWorld = BuiltinMatrix("_CameraToWorld");

    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParams& params = device.GetBuiltinParams();
    const Vector3f position = GetPosition();
    SetVector(params, s_CameraPos, position.x, position.y, position.z, 0.0f);
    if (Transform* transform = GetTransformPtr())
    {
        // These two come from the transform itself: they lack the z mirror of the view matrix and
        // do not follow a matrix set with SetWorldToCameraMatrix.
        if (s_WorldToCamera >= 0)
            params.GetMatrix(s_WorldToCamera) = transform->GetWorldToLocalMatrixNoScale();
        if (s_CameraToWorld >= 0)
            params.GetMatrix(s_CameraToWorld) = transform->GetLocalToWorldMatrixNoScale();
    }

    const float t = static_cast<float>(GetTimeManager().GetCurTime());
    // Ready-made speeds for shader animation: at 40 seconds the vector is (2, 40, 80, 120).
    SetVector(params, s_Time, t / 20.0f, t, t * 2.0f, t * 3.0f);
    SetVector(params, s_SinTime, std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetVector(params, s_CosTime, std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    const float pi = 3.14159265358979f;
    // Taking the remainder keeps the values below pi however long the game runs, so the shader
    // works with small numbers.
    SetVector(params, s_PiTime, std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi),
              std::fmod(4.0f * t, pi));

    SetVector(params, s_ProjectionParams, device.IsFramebufferFlippedY() ? -1.0f : 1.0f, m_NearClip, m_FarClip,
              1.0f / m_FarClip);
    const Rectf pixels = GetPixelRect();
    // The last two hold one plus the size of a pixel: 800 by 600 gives 1.00125 and about 1.00167.
    SetVector(params, s_ScreenParams, pixels.width, pixels.height, 1.0f + 1.0f / pixels.width,
              1.0f + 1.0f / pixels.height);
    const float r = m_FarClip / m_NearClip;
    // Factors that make depth linear as 1 / (x * depth + y). With near 1 and far 100, x is -99 and
    // y is 100, so depth 0 gives 0.01, the near plane as a fraction of far, and depth 1 gives 1.
    // The last two are the same divided by far and give world distance.
    SetVector(params, s_ZBufferParams, 1.0f - r, r, (1.0f - r) / m_FarClip, r / m_FarClip);
}

int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathPlayerSetting)
    {
        // Without player settings (a tool, a test scene) the players' default: forward.
        const PlayerSettings* settings =
            static_cast<PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
        path = settings ? settings->GetRenderingPath() : kRenderPathForward;
    }
    // Both paths end as forward or as vertex lighting. Forward needs shader level 20 or more and a
    // programmable device, so a pre-pass setting on such a device is drawn as forward.
    if (path == kRenderPathForward || path == kRenderPathPrePass)
    {
        if (GetDeviceCaps().m_ShaderLevel < 20)
            return kRenderPathVertex;
        return IsGfxDevice() && GetGfxDevice().IsProgrammablePipeline() ? kRenderPathForward : kRenderPathVertex;
    }
    return path;
}

// Does nothing unless there are filters with a buffer and the scene bypassed that buffer; in the
// other cases the scene was drawn into it already.
void Camera::GrabScreenForImageFilters()
{
    RenderTexture* first = m_ImageFilters.GetFirstTarget();
    if (!m_ImageFilters.HasImageFilter() || first == nullptr || !RendersDirectlyToScreen())
        return;
    const RectInt r = RectfToRectInt(GetScreenViewportRect());
    first->GrabPixels(r.x, r.y, r.width, r.height);
}

bool Camera::RendersDirectlyToScreen() const
{
    if (GetTargetTexture())
        return false;
    // Multisampling applies to the screen's own buffer, so the scene is drawn there and copied for
    // the filters afterwards.
    if (GetQualitySettings().GetCurrent().m_AntiAliasing > 1 && GetDeviceCaps().m_HasMultiSampleRenderBuffers)
        return true;
    // These modes draw over the picture already on the screen, which a separate buffer would not
    // contain.
    return m_ClearFlags == kClearDepthOnly || m_ClearFlags == kClearNothing;
}

// An enabled skybox on the camera's own game object wins if it has a material. A disabled or empty
// one falls back to the render settings, and the result may still be null.
Material* Camera::GetSkyboxMaterial() const
{
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        if (Skybox* skybox = static_cast<Skybox*>(gameObject->FindComponentDerivedFrom(kClassIDSkybox)))
            if (skybox->GetEnabled())
                if (Material* material = skybox->GetMaterial())
                    return material;
    }
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings ? settings->GetSkyboxMaterial() : nullptr;
}

// Tests the clear mode first, so callers need not; the global function of the same name does the
// drawing.
void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox)
        return;
    if (Material* material = GetSkyboxMaterial())
        ::RenderSkybox(material, *this);
}

void Camera::SetDirtyRendererUpdater(void (*updater)())
{
    s_DirtyRendererUpdater = updater;
}

// Gives the camera's background alone, without scene or messages. Clear and skybox use the same
// test for a material, so the colour is left uncleared only when the skybox will cover it.
void Camera::DoClear()
{
    ClearCamera(static_cast<int>(m_ClearFlags), GetCameraRect(), m_BackGroundColor, GetSkyboxMaterial() != nullptr,
                1.0f, 0);
    RenderSkybox();
}

void Camera::UpdateDepthTextures()
{
    // The keyword is global, so it is switched off first; a camera without a depth texture must
    // not inherit it from the one rendered before.
    DisableShaderKeyword("SOFTPARTICLES_ON");
    if (m_DepthTextureMode == 0 || !RenderTexture::IsEnabled() || GetDeviceCaps().m_ShaderLevel < 20 ||
        !GetDeviceCaps().m_HasDepthTexture)
        return;
    // Soft particles read the plain depth texture, so the depth-normals mode alone does not switch
    // them on.
    if (GetQualitySettings().GetCurrent().m_SoftParticles && (m_DepthTextureMode & kDepthTextureModeDepth) != 0)
        EnableShaderKeyword("SOFTPARTICLES_ON");
    if (!IsValid())
        return;

    // The depth renders take over the active target and viewport; a render without flag 2 draws
    // into whatever was active before them, so that is put back.
    RenderTexture* active = RenderTexture::GetActive();
    int viewport[4];
    GetGfxDevice().GetViewport(viewport);
    if (m_DepthTextureMode & kDepthTextureModeDepth)
        RenderDepthTexture("Hidden/Camera-DepthTexture", kRTFormatDepth, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f),
                           "_CameraDepthTexture", m_DepthTexture);
    if (m_DepthTextureMode & kDepthTextureModeDepthNormals)
        RenderDepthTexture("Hidden/Camera-DepthNormalTexture", kRTFormatARGB32, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f),
                           "_CameraDepthNormalsTexture", m_DepthNormalsTexture);
    RenderTexture::SetActive(active, active && active->GetIsCubemap() ? m_CurrentCubeFace : -1);
    GetGfxDevice().SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Draws the visible list once more with a shader picked by the "RenderType" tag and publishes the
// result under a global texture name. If the shader is missing or unsupported, or no buffer is to
// be had, the property keeps whatever it held.
void Camera::RenderDepthTexture(const char* shaderName, int colorFormat, const ColorRGBAf& clearColor,
                                const char* propertyName, RenderTexture*& slot)
{
    ScriptMapper* mapper = GetScriptMapperIfExists();
    Shader* shader = mapper ? mapper->LookupShader(shaderName) : nullptr;
    if (shader == nullptr || !shader->IsSupported())
        return;
    RenderBufferManager& pool = GetRenderBufferManager();
    pool.ReleaseTempBuffer(slot);
    slot = pool.GetTempBuffer(-1, -1, kDepthFormat16, colorFormat, false, false);
    if (slot == nullptr)
        return;
    RenderTexture::SetActive(slot);
    GfxDevice& device = GetGfxDevice();
    const float color[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    device.Clear(kClearAll, color, 1.0f, 0);
    // Flags of 0 load the camera's matrices but leave the buffer activated above as the target.
    SetupRender(0);
    EnterRenderingSection();
    RenderSceneShaderReplacement(m_VisibleList, shader, "RenderType");
    LeaveRenderingSection();
    device.SetNormalizeAndFlip(0, false);
    SetGlobalTextureProperty(slot, ShaderPropertyName(propertyName));
}

void Camera::ReleaseDepthTextures()
{
    RenderBufferManager& pool = GetRenderBufferManager();
    pool.ReleaseTempBuffer(m_DepthTexture);
    pool.ReleaseTempBuffer(m_DepthNormalsTexture);
    // Cleared so that the next release or request does not hand the same buffer back a second
    // time.
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
}

namespace
{
// The view rotation of each cube face (+x, -x, +y, -y, +z, -z): its three rows; the camera looks
// along minus the third. Faces are stored upside down, hence the -y second row of the side faces.
const float kCubemapFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// Moves the world to the camera first and turns it afterwards. For face 0 a point 5 units along +x
// becomes (0, 0, -5), straight ahead in view space.
Matrix4x4f CubemapFaceWorldToCamera(int face, const Vector3f& position)
{
    Matrix4x4f rotation;
    rotation.SetIdentity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = kCubemapFaceRows[face][row][column];
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    Matrix4x4f result;
    MultiplyMatrices4x4(&result, rotation, translation);
    return result;
}
} // namespace

// Renders the chosen faces one after another as full on-demand renders, either into the faces of a
// cubemap target or into one flat buffer that is read back after each face.
void Camera::RenderCubeFaces(RenderTexture& target, bool cubeTarget, Cubemap* readBackInto, int faceMask)
{
    CameraRenderState state;
    SaveCameraRenderState(state);
    GetRenderManager().SetCurrentCamera(this);
    const PPtr<RenderTexture> savedTarget = m_TargetTexture;
    // Set directly and not through SetTargetTexture, so the camera keeps its place in the
    // manager's lists and its recorded motion during this temporary change.
    m_TargetTexture = &target;
    Matrix4x4f projection;
    // Six square views of 90 degrees meet exactly at the cube's edges.
    projection.SetPerspective(90.0f, 1.0f, m_NearClip, m_FarClip);
    SetProjectionMatrix(projection);
    GfxDevice& device = GetGfxDevice();
    // The face rotations lack the z mirror of a camera's own view matrix: the front-face flip
    // keeps the same faces the front ones.
    const Vector3f position = GetPosition();
    for (int face = 0; face < 6; ++face)
    {
        // Bit n selects face n: a mask of 5 renders faces 0 and 2, which are +x and +y.
        if ((faceMask & (1 << face)) == 0)
            continue;
        m_CurrentCubeFace = cubeTarget ? face : 0;
        RenderTexture::SetActive(&target, cubeTarget ? face : -1);
        device.SetFrontFaceFlip(true);
        SetWorldToCameraMatrix(CubemapFaceWorldToCamera(face, position));
        // Each face looks another way and needs its own visible list. The cull is forced so that a
        // disabled camera can be used too.
        CullForced();
        Render(kRenderFlagOnDemand, nullptr, std::string());
        if (readBackInto)
        {
            const int size = target.GetWidth();
            // The filters or layers in Render may leave another texture active, and ReadPixels
            // reads from the active one.
            RenderTexture::SetActive(&target);
            readBackInto->ReadPixels(face, 0, 0, size, size, 0, 0, device.IsFramebufferFlippedY(), false);
        }
    }
    // The camera gets its own matrices and target back before the state is restored, because the
    // restore runs SetupRender on the previous camera, which may be this one.
    ResetWorldToCameraMatrix();
    ResetProjectionMatrix();
    m_CurrentCubeFace = 0;
    m_TargetTexture = savedTarget;
    RestoreCameraRenderState(state);
    device.SetFrontFaceFlip(false);
}

// Goes through a temporary square buffer and reads the pixels back, so it does not need a device
// that renders into cubemaps. Only the two listed formats are accepted.
bool Camera::RenderToCubemapTexture(Cubemap* cubemap, int faceMask)
{
    if (cubemap == nullptr)
    {
        ErrorString("Cubemap is null");
        return false;
    }
    const int format = cubemap->GetTextureFormat();
    if (format != kTexFormatARGB32 && format != kTexFormatRGB24)
    {
        ErrorString("Unsupported cubemap format - needs to be ARGB32 or RGB24");
        return false;
    }
    if (!RenderTexture::IsEnabled())
        return false;
    if (s_DirtyRendererUpdater)
        s_DirtyRendererUpdater();
    const int size = cubemap->GetDataWidth();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* buffer = pool.GetTempBuffer(size, size, kDepthFormat16, kRTFormatARGB32, false, true);
    if (buffer == nullptr)
    {
        ErrorString("Error while rendering to cubemap - failed to get temporary render texture");
        return false;
    }
    RenderCubeFaces(*buffer, false, cubemap, faceMask);
    pool.ReleaseTempBuffer(buffer);
    cubemap->Apply(true, false);
    return true;
}

// Draws straight into the faces, which needs device support. A target of the wrong kind is
// reported, while a missing capability only returns false.
bool Camera::RenderToCubemapRT(RenderTexture* target, int faceMask)
{
    if (target == nullptr || !target->GetIsCubemap())
    {
        ErrorString("Render texture must be a cubemap");
        return false;
    }
    if (!RenderTexture::IsEnabled() || !GetDeviceCaps().m_HasRenderToCubemap)
        return false;
    // As every on-demand render: renderers moved since the frame began are seen where they are.
    if (s_DirtyRendererUpdater)
        s_DirtyRendererUpdater();
    RenderCubeFaces(*target, true, nullptr, faceMask);
    return true;
}

// Keeps the texture and the camera as instance IDs and not pointers, because scripts that run
// during the render may destroy either; 0 stands for none.
void SaveCameraRenderState(CameraRenderState& state)
{
    GfxDevice& device = GetGfxDevice();
    device.GetViewport(state.m_Viewport);
    RenderTexture* active = RenderTexture::GetActive();
    state.m_ActiveTexture = active ? active->GetInstanceID() : 0;
    Camera* current = GetRenderManager().GetCurrentCamera();
    state.m_CurrentCamera = current ? current->GetInstanceID() : 0;
    state.m_World = device.GetWorldMatrix();
    state.m_View = device.GetViewMatrix();
    state.m_Projection = device.GetProjectionMatrix();
}

void RestoreCameraRenderState(const CameraRenderState& state)
{
    RenderManager& manager = GetRenderManager();
    Camera* previous = PPtr<Camera>::FromInstanceID(state.m_CurrentCamera);
    manager.SetCurrentCamera(previous);
    // Brings back the previous camera's shader parameters. This must precede the lines below,
    // since it also loads that camera's matrices, and the saved ones may differ from them.
    if (previous)
        previous->SetupRender(0);
    RenderTexture::SetActive(PPtr<RenderTexture>::FromInstanceID(state.m_ActiveTexture));
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(state.m_Viewport[0], state.m_Viewport[1], state.m_Viewport[2], state.m_Viewport[3]);
    device.SetViewMatrix(state.m_View);
    device.SetWorldMatrix(state.m_World);
    device.SetProjectionMatrix(state.m_Projection);
}

// A complete render outside the frame: update moved renderers, save state, cull, draw, restore.
// With kRenderFlagDontRestore the device and the current camera are left as this render set them.
void Camera::RenderOnDemand(int renderFlags, Shader* replacementShader, const std::string& replacementTag)
{
    renderFlags |= kRenderFlagOnDemand;
    if (s_DirtyRendererUpdater)
        s_DirtyRendererUpdater();
    const bool restore = (renderFlags & kRenderFlagDontRestore) == 0;
    CameraRenderState state;
    if (restore)
        SaveCameraRenderState(state);
    GetRenderManager().SetCurrentCamera(this);
    // Brings an automatic aspect up to date before the cull reads the matrices.
    WindowSizeChanged();
    CullForced();
    Render(renderFlags, replacementShader, replacementTag);
    if (restore)
        RestoreCameraRenderState(state);
}

namespace GL
{
// Draws the camera's skybox into the current target and viewport. Without a camera or a skybox
// material it returns early, and then depth is not cleared either. The camera's projection and
// view stay set on the device afterwards.
void ClearWithSkybox(bool clearDepth, Camera* camera)
{
    if (camera == nullptr)
        return;
    Material* material = camera->GetSkyboxMaterial();
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(camera->GetProjectionMatrix());
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    if (clearDepth)
    {
        const float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Colour is left out because the skybox paints over it.
        device.Clear(kClearDepth | kClearStencil, color, 1.0f, 0);
    }
    RenderSkybox(material, *camera);
}
} // namespace GL
