// Projector: fields, its render queue, the projection matrices and the draw. Main thread.
#include "Runtime/Camera/Projector.h"
#include "External/shaderlang/Library/IntShader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// Draws the renderers inside a projector's frustum a second time with the projector's material.
// Enabling registers the object with the render manager under its queue. RenderRenderable then
// builds the frustum planes, fills a CullVisit on the stack and passes it to CullScene, whose
// callback VisitRenderer tests each node against the camera and draws it at once with matrices
// from CalculateMatrices. The callback sets transforms on the device, so the view and world
// matrices are saved before the cull and put back after it.
ORVIK_IMPLEMENT_CLASS(Projector);

namespace
{

// The index stays -1 when the lookup does not set it, and VisitRenderer then skips writing that
// matrix.
int BuiltinMatrix(const char* name)
{
    int index = -1;
    FindBuiltinMatrixParam(name, index);
    return index;
}

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(&out, a, b);
    return out;
}

Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translate(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// The first coordinate becomes the third: the distance along the projector's axis.
Matrix4x4f AxisToFirst()
{
    Matrix4x4f r;
    r.SetIdentity();
    r.Get(0, 0) = 0.0f;
    r.Get(0, 2) = 1.0f;
    return r;
}

// A missing material, shader or parsed shader counts as not ignoring, so such a slot still
// receives the projection.
bool IgnoresProjector(Material* material)
{
    Shader* shader = material ? material->GetShader() : nullptr;
    ShaderLang::IntShader* parsed = shader ? shader->GetShaderLangShader() : nullptr;
    return parsed && parsed->GetIgnoreProjector();
}

// Reaches VisitRenderer through an untyped pointer and lives in RenderRenderable's stack frame, so
// nothing may hold on to it after the cull.
struct CullVisit
{
    const Projector* m_Projector;
    Camera* m_Camera;
    Material* m_Material;
    Shader* m_Shader;
    int m_PassCount;
    Plane m_CameraPlanes[6];
    float m_CameraFar[32];
};

void VisitRenderer(void* userData, SceneNode& node, bool alreadyTracked, uint16_t frameStamp)
{
    static const int s_Projector = BuiltinMatrix("_Projector");
    static const int s_Distance = BuiltinMatrix("_ProjectorDistance");
    static const int s_Clip = BuiltinMatrix("_ProjectorClip");
    CullVisit& visit = *static_cast<CullVisit*>(userData);
    // The far plane is overwritten for each node because its offset depends on the node's layer.
    // CullScene is given the projector's planes, so this test is what drops renderers outside the
    // camera's view.
    visit.m_CameraPlanes[kFrustumPlaneFar].m_Distance = visit.m_CameraFar[node.m_Layer & 31];
    if (!TestAABBAgainstFrustumPlanes(node.m_WorldBounds, visit.m_CameraPlanes))
        return;
    if (!alreadyTracked)
        EnsureCullNode(node, frameStamp);
    SceneSlot* slot = node.m_Slot;
    if (slot == nullptr)
        return;
    BaseRenderer& renderer = *node.m_Renderer;
    const Projector::Matrices matrices = visit.m_Projector->CalculateMatrices(slot->m_Matrix);
    BuiltinShaderParams& params = GetGfxDevice().GetBuiltinParams();
    if (s_Projector >= 0)
        params.GetMatrix(s_Projector) = matrices.m_Projector;
    if (s_Distance >= 0)
        params.GetMatrix(s_Distance) = matrices.m_Distance;
    if (s_Clip >= 0)
        params.GetMatrix(s_Clip) = matrices.m_Clip;
    SetObjectTransformOnDevice(slot->m_Matrix, slot->m_TransformType);
    const int slots = renderer.GetMaterialCount();
    for (int pass = 0; pass < visit.m_PassCount; ++pass)
    {
        // A pass is set once and shared by all subsets of the renderer. The renderer's own
        // materials are only asked whether they opt out; a pass that yields no channels is skipped
        // and the next one tried.
        const ChannelAssigns* channels = visit.m_Material->SetPassWithShader(pass, visit.m_Shader, 0);
        if (channels == nullptr)
            continue;
        for (int j = 0; j < slots; ++j)
            if (!IgnoresProjector(renderer.GetMaterial(j)))
                renderer.Render(renderer.GetSubsetIndex(j), *channels);
    }
}
} // namespace

Projector::Projector(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_NearClipPlane(0.1f), m_FarClipPlane(100.0f), m_FieldOfView(60.0f), m_AspectRatio(1.0f),
      m_Orthographic(false), m_OrthographicSize(10.0f)
{
    m_IgnoreLayers.m_Bits = 0;
}

Projector::~Projector() {}

template <class TransferFunction> void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", kMetaFlagSetting);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", kMetaFlagSetting);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", kMetaFlagSetting);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    // Pads the stream after the one-byte bool so that the float after it starts aligned.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", kMetaFlagSetting);
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}
ORVIK_IMPLEMENT_TRANSFER(Projector);

// Repeats the constructor's defaults, so a changed default must be changed in both places.
void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_Material = PPtr<Material>();
    m_IgnoreLayers.m_Bits = 0;
}

Material* Projector::GetMaterial() const
{
    return m_Material;
}

void Projector::SetMaterial(Material* material)
{
    m_Material = PPtr<Material>(material);
}

// No material, or a material at queue 2000, gives 2501. Other queues pass through unchanged: 3000
// stays 3000.
int Projector::GetRenderQueue() const
{
    Material* material = m_Material;
    if (material == nullptr)
        return 2501;
    const int queue = material->GetRenderQueue();
    return queue == 2000 ? 2501 : queue;
}

void Projector::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // Removing first keeps a repeated call from leaving two entries and files the projector
        // under its current queue.
        manager->RemoveRenderable(this);
        manager->AddRenderable(this, GetRenderQueue());
    }
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveRenderable(this);
}

// The orthographic size is half the height: size 10 with aspect 2 spans -20 to 20 across and -10
// to 10 upward, and the field of view is not used.
Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f p;
    if (m_Orthographic)
        p.SetOrtho(-m_OrthographicSize * m_AspectRatio, m_OrthographicSize * m_AspectRatio, -m_OrthographicSize,
                   m_OrthographicSize, m_NearClipPlane, m_FarClipPlane);
    else
        p.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return p;
}

// Leaving out scale keeps the clip distances in world units even when the GameObject is scaled.
// Without a transform, projector space is world space.
Matrix4x4f Projector::GetWorldToProjector() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? GetTransformOf(*gameObject) : nullptr;
    if (transform)
        return transform->GetWorldToLocalMatrixNoScale();
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

// The products apply from right to left: object space to world, world to projector, then the step
// particular to each matrix.
Projector::Matrices Projector::CalculateMatrices(const Matrix4x4f& rendererWorld) const
{
    const Matrix4x4f w = Product(GetWorldToProjector(), rendererWorld);
    const Matrix4x4f flip = Scale(1.0f, 1.0f, -1.0f);
    Matrices m;
    // Halving x and y and then adding 0.5 of w turns the projected range -1 to 1 into texture
    // coordinates 0 to 1 after the divide: -1 gives 0 and 1 gives 1. The flip is needed because
    // the projector looks along +z while the projection expects -z.
    m.m_Projector = Product(
        Product(Product(Translate(0.5f, 0.5f, 0.0f), GetProjectionMatrix()), Product(flip, Scale(0.5f, 0.5f, 1.0f))),
        w);
    const float far = m_FarClipPlane;
    const float near = m_NearClipPlane;
    // The first coordinate becomes z / far: with far 100, a point 25 units ahead gives 0.25.
    m.m_Distance = Product(Product(AxisToFirst(), Scale(1.0f / far, 1.0f / far, 1.0f / far)), w);
    const float range = 1.0f / (far - near);
    // The first coordinate becomes (z - near) / (far - near), which is 0 at the near plane and 1
    // at the far plane, so the two distances must differ. The translation has to come before the
    // scale.
    m.m_Clip = Product(Product(AxisToFirst(), Scale(range, range, range)), Product(Translate(-near, -near, -near), w));
    return m;
}

void Projector::RenderRenderable()
{
    Material* material = m_Material;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    if (material == nullptr || camera == nullptr || gameObject == nullptr ||
        (camera->GetCullingMask() & (1u << (gameObject->GetLayer() & 31))) == 0)
        return;
    Scene* scene = GetScenePtr();
    if (scene == nullptr)
        return;

    // The same flip as in CalculateMatrices, but starting from world space, so that the extracted
    // planes can be compared with world bounds.
    const Matrix4x4f frustum = Product(Product(GetProjectionMatrix(), Scale(1.0f, 1.0f, -1.0f)), GetWorldToProjector());
    Plane planes[6];
    ExtractProjectionPlanes(frustum, planes);
    float layerFar[32];
    // Each layer gets the projector's own far distance; the camera's per-layer distances are
    // applied later, in VisitRenderer.
    for (float& distance : layerFar)
        distance = planes[kFrustumPlaneFar].m_Distance;

    CullVisit visit;
    visit.m_Projector = this;
    visit.m_Camera = camera;
    visit.m_Material = material;
    visit.m_Shader = material->GetShader();
    ShaderLang::IntShader* parsed = visit.m_Shader ? visit.m_Shader->GetShaderLangShader() : nullptr;
    // Only the first subshader is used. With no parsed shader the count is 0 and VisitRenderer
    // draws nothing.
    visit.m_PassCount = parsed && !parsed->GetSubShaders().empty() ? parsed->GetSubShader(0).GetValidPassCount() : 0;
    ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), visit.m_CameraPlanes);
    const float* cullDistances = camera->GetLayerCullDistances();
    const float cameraFar = visit.m_CameraPlanes[kFrustumPlaneFar].m_Distance;
    // A cull distance of 0 means the layer uses the camera's far plane. Otherwise the plane's
    // offset shifts by the difference: with far 1000 and a cull distance of 300 it drops by 700,
    // leaving the plane 300 units from the camera.
    for (int i = 0; i < 32; ++i)
        visit.m_CameraFar[i] = cullDistances[i] == 0.0f ? cameraFar : cameraFar + cullDistances[i] - camera->GetFar();

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The ignore mask is inverted into a mask of layers to include: ignore bits 0x5 leave out
    // layers 0 and 2, and 0 includes all layers.
    scene->CullScene(Vector3f(0.0f, 0.0f, 0.0f), &VisitRenderer, &visit, planes, ~m_IgnoreLayers.m_Bits, layerFar,
                     &camera->GetOwnIntermediateRenderers(), false,
                     static_cast<uint16_t>(GetTimeManager().GetFrameIndex()));
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
