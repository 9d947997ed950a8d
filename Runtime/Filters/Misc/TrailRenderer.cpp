// TrailRenderer: recording, ageing and drawing the ribbon.
#include "Runtime/Filters/Misc/TrailRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

ORVIK_IMPLEMENT_CLASS(TrailRenderer);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(TrailRenderer, &TrailRenderer::InitializeClass, &TrailRenderer::CleanupClass);

namespace
{
// One buffer kept between draws, so assigning to it allocates only when a trail is longer than
// those before it. Its contents last only until the next Render.
std::vector<Vector3f>& TrailScratchPoints()
{
    static std::vector<Vector3f> s_Points;
    return s_Points;
}

void HandleTrailRendererTransformChanged(Object* receiver, int, const MessageData&)
{
    static_cast<TrailRenderer*>(receiver)->TransformChanged();
}

// Opaque white with a fully transparent last key, so the trail fades out towards its tail.
const ColorRGBA32 kDefaultTrailColors[5] = {
    {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 0}};

// Without a time manager the clock stands at 0, and points with a positive lifetime never expire.
float CurrentTime()
{
    GameManager* manager = GetManagerPtrFromContext(ManagerContext::kTimeManager);
    return manager != nullptr ? static_cast<float>(static_cast<TimeManager*>(manager)->GetCurTime()) : 0.0f;
}
} // namespace

template <class TransferFunction> void TrailGradient::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
    for (int i = 0; i < 5; ++i)
        transfer.Transfer(m_Color[i], kNames[i]);
}

template <class TransferFunction> void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kMetaFlagSetting);
    transfer.Transfer(m_StartWidth, "m_StartWidth", kMetaFlagSetting);
    transfer.Transfer(m_EndWidth, "m_EndWidth", kMetaFlagSetting);
    transfer.Transfer(m_Colors, "m_Colors", kMetaFlagSetting);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    // Stored as a bool; reading true keeps a state already past "armed".
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "m_Autodestruct");
    // Reading false turns any state off. Reading true arms a trail that was off, while one that
    // has already been seen stays ready to destroy its object.
    if (TransferFunction::IsReading())
        m_Autodestruct = !autodestruct                        ? kAutodestructOff
                         : m_Autodestruct == kAutodestructOff ? kAutodestructArmed
                                                              : m_Autodestruct;
}
ORVIK_IMPLEMENT_TRANSFER(TrailRenderer);

TrailRenderer::TrailRenderer(BaseAllocator* allocator, ObjectCreationMode mode) : Renderer(allocator, mode, 5)
{
    std::copy(kDefaultTrailColors, kDefaultTrailColors + 5, m_Colors.m_Color);
    // Hidden until UpdateSceneRegistration finds enough points to draw.
    SetVisible(false);
}

void TrailRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDTrailRenderer, kOnTransformChanged, &HandleTrailRendererTransformChanged,
                                       kMessageParameterInt);
}

void TrailRenderer::Reset()
{
    Super::Reset();
    std::copy(kDefaultTrailColors, kDefaultTrailColors + 5, m_Colors.m_Color);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_Moved = false;
    // The two deques are paired by position, so they are always cleared, pushed and popped
    // together.
    m_Points.clear();
    m_Times.clear();
}

// Only notes the move. The position is read once in UpdateSceneRegistration, so several moves
// between two updates add at most one point.
void TrailRenderer::TransformChanged()
{
    Renderer::TransformChanged();
    m_Moved = true;
}

// Drops expired points, records a new one if the object moved far enough, then sets visibility and
// the autodestruct state from the number left.
void TrailRenderer::UpdateSceneRegistration()
{
    Super::UpdateSceneRegistration();
    const float now = CurrentTime();
    // The oldest point is at the back, so the loop can stop at the first one still alive. With a
    // lifetime of 5, a point recorded at 2 goes once the time exceeds 7.
    while (!m_Points.empty() && m_Times.back() + m_Time < now)
    {
        m_Points.pop_back();
        m_Times.pop_back();
    }
    if (m_Moved)
    {
        const Vector3f q = GetTransformOf(*GetGameObjectPtr())->GetPosition();
        // Compares squares to avoid a root: a distance of 0.1 means more than 0.01 here. The empty
        // test comes first because front() needs a point.
        if (m_Points.empty() || SqrMagnitude(m_Points.front() - q) > m_MinVertexDistance * m_MinVertexDistance)
        {
            m_Points.push_front(q);
            m_Times.push_front(now);
        }
        MinMaxAABB grown(m_LastBounds);
        // There is a front point by now, either kept or just pushed. The box only grows here;
        // Render replaces it with a fitted one.
        grown.Encapsulate(m_Points.front());
        m_LastBounds = AABB(grown);
    }
    BoundsChanged();
    if (m_Points.size() > 2)
    {
        SetVisible(true);
        if (m_Autodestruct != kAutodestructOff)
            m_Autodestruct = kAutodestructSeenTrail;
    }
    else
    {
        // A trail that is merely armed survives having few points, so a new object is not
        // destroyed before its trail has formed.
        if (m_Autodestruct == kAutodestructSeenTrail && IsWorldPlaying())
            DestroyAutodestructedGameObject(GetGameObjectPtr());
        SetVisible(false);
    }
    // Asks for another update even when the object stands still, since points must go on ageing.
    SetDirty(true);
    m_Moved = false;
}

void TrailRenderer::GetWorldAABB(AABB& bounds)
{
    bounds = m_LastBounds;
}

void TrailRenderer::GetLocalAABB(AABB& bounds)
{
    const Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    // The box is kept in world space and only rotation and position are undone, so the object's
    // scale is not taken out.
    bounds = InverseTransformAABBByTR(m_LastBounds, transform.GetRotation(), transform.GetPosition());
}

void TrailRenderer::Render(int, const ChannelAssigns& channels)
{
    const int n = static_cast<int>(m_Points.size());
    if (n <= 1)
        return;
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    std::vector<Vector3f>& points = TrailScratchPoints();
    points.assign(m_Points.begin(), m_Points.end());
    // Changes only the copy; the recorded point and its distance test stay as they were.
    points[0] = GetTransformOf(*GetGameObjectPtr())->GetPosition(); // the ribbon reaches the object
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Two vertices per point and no indices. On failure nothing has been changed yet.
    if (!vbo.GetChunk(1u | 4u | 8u, 2 * n, 0, kDynamicTriangleStrip, &vertices, &indices))
        return;
    MinMaxAABB drawn;
    m_Parameters.output = static_cast<StripVertex*>(vertices);
    m_Parameters.bounds = &drawn;
    m_Parameters.gradient = m_Colors.m_Color;
    m_Parameters.startWidth = m_StartWidth;
    m_Parameters.endWidth = m_EndWidth;
    m_Parameters.matrix = camera->GetWorldToCameraMatrix();
    BuildCameraFacingStrip(m_Parameters, points.data(), n);
    // Both pointers end with this call: one leads into the chunk about to be released, the other
    // to a local.
    m_Parameters.output = nullptr;
    m_Parameters.bounds = nullptr;
    vbo.ReleaseChunk(2 * n, 0);
    const float grow = m_StartWidth > m_EndWidth ? m_StartWidth : m_EndWidth;
    const AABB box(drawn);
    // The margin is the larger width on every side, so widths 1 and 3 extend the box by 3 each
    // way.
    m_LastBounds = AABB(box.m_Center, box.m_Extent + Vector3f(grow, grow, grow));

    const Matrix4x4f savedView = device.GetViewMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The strip was built with the camera matrix, so the device's view must be identity or it
    // would be applied twice. The saved view is put back for later draws.
    device.SetViewMatrix(identity);
    // A strip of 2n vertices has 2n - 2 triangles: 3 points give 6 vertices and 4 triangles.
    vbo.DrawChunk(channels, 2 * n - 2);
    device.SetViewMatrix(savedView);
}
