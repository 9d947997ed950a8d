// Camera: the component that looks at the scene. It holds the viewing parameters scenes store,
// derives the world-to-camera, projection and world-to-clip matrices and its rectangle in pixels,
// converts points between world, viewport and screen space, and is registered with the render
// manager while it is enabled and its game object active. Each frame the render manager culls it
// (its culler fills the visible list) and renders it (target, viewport, clear, draw, messages).
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

class CameraRenderable;
class Cubemap;
class Material;
class RenderTexture;
struct RenderLoop;
class Shader;
class Transform;

enum CameraClearFlags
{
    kClearSkybox = 1,
    kClearSolidColor = 2,
    kClearDepthOnly = 3,
    kClearNothing = 4,
};

// Render flags of Camera::Render.
enum CameraRenderFlags
{
    kRenderFlagOnDemand = 1,       // post-render steps run even when the camera is disabled
    kRenderFlagSetRenderTarget = 2, // make the target current and set the viewport
    kRenderFlagPrepareFilters = 4,
    kRenderFlagDontRestore = 8,
};

// Bits of the depth texture mode.
enum DepthTextureModeFlags
{
    kDepthTextureModeDepth = 1,
    kDepthTextureModeDepthNormals = 2,
};

enum RenderingPath
{
    kRenderPathPlayerSetting = -1,
    kRenderPathVertex = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2,
};

// The device state an on-demand render saves and restores.
struct CameraRenderState
{
    int m_Viewport[4];
    int m_ActiveTexture; // instance ID, 0 for the screen
    int m_CurrentCamera; // instance ID
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
void SaveCameraRenderState(CameraRenderState& state);
void RestoreCameraRenderState(const CameraRenderState& state);

class Camera : public Behaviour
{
    ORVIK_DECLARE_OBJECT(Camera, Behaviour)

    uint32_t m_ClearFlags;              // a CameraClearFlags
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;                   // "near clip plane"
    float m_FarClip;                    // "far clip plane"
    float m_FieldOfView;                // "field of view", degrees
    bool m_Orthographic;                // "orthographic", then aligned
    float m_OrthographicSize;           // "orthographic size"
    float m_Depth;
    BitField m_CullingMask;
    int m_RenderingPath;                // a RenderingPath
    PPtr<RenderTexture> m_TargetTexture;
    ORVIK_DECLARE_TRANSFER(Camera)

public:
    Camera(BaseAllocator* allocator, ObjectCreationMode mode);

    // Every default but the culling mask and target texture (set at construction); aspect 1.
    void Reset() override;
    // Rendering path into -1..2; perspective near at least 0.01; far at least near + 0.01.
    void CheckConsistency() override;
    // Re-registers (unless read from a file alone), marks matrices stale, recomputes the aspect
    // and normalises stored clear flags outside 1..4: skybox when the camera shows one (see
    // ShowsSkyboxForOldClearFlags), else 256 depth only, 16384 and 16640 solid colour, 0 nothing,
    // others skybox.
    void AfterLoad(AfterLoadMode mode) override;

    // Parameters.
    void SetFieldOfView(float degrees);
    void SetNearClipPlane(float distance);
    void SetFarClipPlane(float distance);
    void SetOrthographic(bool orthographic);
    void SetOrthographicSize(float size);
    void SetAspect(float aspect); // turns the automatic aspect off
    void ResetAspect();
    void SetClearFlags(int flags) { m_ClearFlags = static_cast<uint32_t>(flags); }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    void SetDepth(float depth);
    void SetTargetTexture(RenderTexture* texture);
    void SetNormalizedViewportRect(const Rectf& rect);
    void SetPixelRect(const Rectf& rect);
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    void SetLayerCullDistances(const float distances[32]);
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    // The shader (none: null) and tag that every render of this camera replaces materials with.
    void SetReplacementShader(Shader* shader, const std::string& tag);
    Shader* GetReplacementShader() const;
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    // Takes the other camera's transform pose, layer and camera settings, except the rendering
    // path and the layer cull distances, which stay this camera's own.
    void CopyFrom(const Camera& other);
    // Makes this the render manager's current camera with its target, viewport and matrices set.
    void SetupCurrent();

    float GetFieldOfView() const { return m_FieldOfView; }
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    float GetAspect() const { return m_Aspect; }
    int GetClearFlags() const { return static_cast<int>(m_ClearFlags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    float GetDepth() const { return m_Depth; }
    RenderTexture* GetTargetTexture() const;
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    int GetStoredRenderingPath() const { return m_RenderingPath; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }

    // Matrices: each recomputed only when stale (world-to-camera whenever the transform may have
    // moved) and automatic.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void ResetProjectionMatrix();
    Matrix4x4f GetImplicitProjectionMatrix(float overrideNear) const;

    // Rectangles: in pixels of the target (clipped), mirrored for the screen orientation, and the
    // rectangle the clear and draw use.
    Rectf GetPixelRect() const;
    Rectf GetScreenViewportRect() const;
    Rectf GetCameraRect() const;
    Vector3f GetPosition() const;

    Vector3f WorldToScreenPoint(const Vector3f& p, bool* ok = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& p) const;
    Vector3f WorldToViewportPoint(const Vector3f& p) const;
    Vector3f ViewportToWorldPoint(const Vector3f& p) const;
    Vector3f ViewportToScreenPoint(const Vector3f& p) const;
    Vector3f ScreenToViewportPoint(const Vector3f& p) const;
    Ray ScreenPointToRay(const Vector2f& p) const;
    Ray ViewportPointToRay(const Vector2f& p) const;
    float GetFarPlaneWidth() const;

    bool IsValid() const;
    // Recomputes an automatic aspect from the pixel rectangle.
    void WindowSizeChanged();
    void AddRenderLayer(CameraRenderable& layer);
    void RemoveRenderLayer(CameraRenderable& layer);

    // The frame's cull: position, world-to-clip, occlusion, not forced.
    void Cull();
    void CullForced();
    void CustomCull(const Vector3f& position, const Matrix4x4f& worldToClip, bool useOcclusion, bool force);
    // A custom draw step receives the camera and its visible list.
    typedef void (*CustomRenderFunction)(Camera& camera, VisibleSlotList& visible, Shader* shader,
                                         const std::string& tag);
    void Render(int renderFlags, Shader* replacementShader, const std::string& replacementTag);
    void DoRender(CustomRenderFunction custom, bool suppressMessages, Shader* replacementShader,
                  const std::string& replacementTag);
    void SetupRender(int renderFlags);
    void SetupShaderParams();
    int GetRenderingPath() const;
    bool RendersDirectlyToScreen() const;
    static void ClearCamera(int clearFlags, const Rectf& rect, const ColorRGBAf& color, bool skyboxAvailable,
                            float depth, int stencil);

    // Renders now from a script: flag 1 added, dirty renderers updated, a forced cull; unless
    // flag 8 the current camera, active target, viewport and matrices are put back afterwards.
    void RenderOnDemand(int renderFlags, Shader* replacementShader, const std::string& replacementTag);
    // Clears with the camera's own settings, then its skybox.
    void DoClear();
    // Per the depth texture mode (bit 1 depth, bit 2 depth and normals), renders the visible list
    // into temporary textures bound to "_CameraDepthTexture" / "_CameraDepthNormalsTexture"; needs
    // render textures, shader level 20 and depth textures. They live until ReleaseDepthTextures,
    // at the end of the same render.
    void UpdateDepthTextures();
    void ReleaseDepthTextures();
    // Renders the faces whose bit (1 << face, +x -x +y -y +z -z) is set in faceMask from the
    // camera's position with a 90 degree square view: into an ARGB32 or RGB24 cube map (read back
    // from a temporary target, then uploaded) or straight into a cube render texture. False, with
    // a log line for a missing or unsuitable target, when nothing could be rendered.
    bool RenderToCubemapTexture(Cubemap* cubemap, int faceMask);
    bool RenderToCubemapRT(RenderTexture* target, int faceMask);
    // How on-demand renders bring renderers up to date (installed by the renderer components).
    static void SetDirtyRendererUpdater(void (*updater)());

    // An enabled Skybox component's material on the camera's game object, else the scene's.
    Material* GetSkyboxMaterial() const;
    // Draws the skybox when the camera clears with it and one exists.
    void RenderSkybox();
    RenderLoop& GetRenderLoop() { return *m_RenderLoop; }

    VisibleSlotList& GetVisibleList() { return m_VisibleList; }
    IntermediateRendererList& GetOwnIntermediateRenderers() { return m_OwnIntermediateRenderers; }
    RenderTexture* GetCurrentRenderTarget() const { return m_CurrentRenderTarget; }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    // With filters, a camera drawing straight to the screen copies its rectangle into the chain's
    // texture.
    void GrabScreenForImageFilters();

    // Replaces the render loops as the draw step of every camera render (tests); null restores
    // the loops.
    static void SetDefaultDrawFunction(CustomRenderFunction function);

protected:
    ~Camera() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void MarkMatricesStale();
    // A perspective camera with an enabled skybox on its game object, under render settings that
    // hold a skybox material.
    bool ShowsSkyboxForOldClearFlags() const;
    // The target texture's size, else the window's.
    void GetTargetSize(float& width, float& height) const;
    Transform* GetTransformPtr() const;
    bool IsRenderLayerListed(const CameraRenderable* layer) const;
    // One depth texture: the named shader's replacement render into a pooled texture held in slot.
    void RenderDepthTexture(const char* shaderName, int colorFormat, const ColorRGBAf& clearColor,
                            const char* propertyName, RenderTexture*& slot);
    // The face loop shared by both cube targets: each selected face is rendered (and, with a cube
    // map, read back into it) with the matrices of a square 90 degree view.
    void RenderCubeFaces(RenderTexture& target, bool cubeTarget, Cubemap* readBackInto, int faceMask);

    float m_Aspect;
    bool m_AutomaticAspect;
    float m_LayerCullDistances[32];
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable bool m_ProjectionStale;
    mutable bool m_WorldToClipStale;
    bool m_AutomaticWorldToCamera;
    bool m_AutomaticProjection;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    std::vector<CameraRenderable*> m_RenderLayers;
    VisibleSlotList m_VisibleList;
    IntermediateRendererList m_OwnIntermediateRenderers;
    std::unique_ptr<Culler> m_Culler;
    std::unique_ptr<RenderLoop> m_RenderLoop;
    RenderTexture* m_CurrentRenderTarget;
    int m_CurrentCubeFace;
    int m_DepthTextureMode;
    RenderTexture* m_DepthTexture = nullptr;        // lent by the temporary pool during a render
    RenderTexture* m_DepthNormalsTexture = nullptr;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    ImageFilters m_ImageFilters;
};

namespace GL
{
// Nothing without a camera or a skybox material; otherwise the camera's matrices, a depth and
// stencil clear when asked, and the skybox.
void ClearWithSkybox(bool clearDepth, Camera* camera);
}
