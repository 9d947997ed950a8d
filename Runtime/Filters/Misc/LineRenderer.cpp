// LineRenderer: the strip builder, the point list and its bounds.
#include "Runtime/Filters/Misc/LineRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/StripOffset.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

ORVIK_IMPLEMENT_CLASS(LineRenderer);

namespace
{
// The world-space points of the renderer being drawn; shared, used inside one Render call.
std::vector<Vector3f>& ScratchPoints()
{
    // Being static, the vector keeps its capacity between draws and seldom has to allocate again.
    static std::vector<Vector3f> s_Points;
    return s_Points;
}

const unsigned kStripChannels = 1u | 4u | 8u; // position, colour, uv0
} // namespace

// Stores widths and colours alone. The matrix and the output, bounds and gradient pointers are set
// up for each draw by Render.
template <class TransferFunction> void LineParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(startWidth, "startWidth", kMetaFlagSetting);
    transfer.Transfer(endWidth, "endWidth", kMetaFlagSetting);
    transfer.Transfer(startColor, "m_StartColor", kMetaFlagSetting);
    transfer.Transfer(endColor, "m_EndColor", kMetaFlagSetting);
}

// The position is 16.16 fixed point: the high part picks the key and the next 8 bits blend towards
// the following one. The strip builder passes at most 262143, which is key 3 with blend 255, so
// keys must hold five colours. Halfway along, 131071 gives key 1 with blend 255.
ColorRGBA32 GradientColorAt(const ColorRGBA32* keys, unsigned position)
{
    const unsigned key = position >> 16;
    return LerpColorRGBA32(keys[key], keys[key + 1], (position >> 8) & 255);
}

// Writes two vertices per point, so output needs room for 2 * count. The count must be at least 2,
// because points[1] is read and count - 1 is a divisor.
void BuildCameraFacingStrip(LineParameters& params, const Vector3f* points, int count)
{
    const Matrix4x4f& m = params.matrix;
    Vector3f direction = m.MultiplyPoint3(points[0]) - m.MultiplyPoint3(points[1]);
    const ColorRGBAf startColor = ParticleColorToFloats(params.startColor);
    const ColorRGBAf endColor = ParticleColorToFloats(params.endColor);
    StripVertex* out = params.output;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f p = m.MultiplyPoint3(points[i]);
        // The last point has no successor and keeps the direction of the segment before it.
        if (i + 1 < count)
            direction = p - m.MultiplyPoint3(points[i + 1]);
        const float j = static_cast<float>(i) / static_cast<float>(count - 1);
        // With widths 2 to 4 and j = 0.25, the half width is (0.25 * 4 + 0.75 * 2) * 0.5 = 1.25.
        const float halfWidth = (j * params.endWidth + (1.0f - j) * params.startWidth) * 0.5f;
        const Vector2f o = CalcStripOffset(p, direction, halfWidth);
        ColorRGBA32 color;
        if (params.gradient != nullptr)
            color = GradientColorAt(params.gradient, static_cast<unsigned>(j * 262143.0f));
        else
        {
            const float k = 1.0f - j;
            color =
                ParticleColorToBytes(ColorRGBAf(startColor.r * k + endColor.r * j, startColor.g * k + endColor.g * j,
                                                startColor.b * k + endColor.b * j, startColor.a * k + endColor.a * j));
        }
        // The offset moves x and y alone, so both vertices keep the point's view depth and the
        // strip faces the camera. The u coordinate runs along the line and v across it.
        out[2 * i] = {Vector3f(p.x - o.x, p.y - o.y, p.z), color, j, 1.0f};
        out[2 * i + 1] = {Vector3f(p.x + o.x, p.y + o.y, p.z), color, j, 0.0f};
        // Takes the point as passed in, before the matrix, so the box is in the caller's space.
        if (params.bounds != nullptr)
            params.bounds->Encapsulate(points[i]);
    }
}

template <class TransferFunction> void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kMetaFlagSetting);
    transfer.Transfer(m_Parameters, "m_Parameters", kMetaFlagSetting);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}
ORVIK_IMPLEMENT_TRANSFER(LineRenderer);

// Starts hidden, since there are no points yet; Reset, AfterLoad and SetVertexCount decide
// visibility later.
LineRenderer::LineRenderer(BaseAllocator* allocator, ObjectCreationMode mode) : Renderer(allocator, mode, 6)
{
    SetVisible(false);
}

void LineRenderer::Reset()
{
    Super::Reset();
    m_Positions = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    m_UseWorldSpace = true;
    m_Parameters.startColor = m_Parameters.endColor = ColorRGBA32(255, 255, 255, 255);
    SetVisible(true);
}

void LineRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // A line needs two points, the same limit Render applies.
    SetVisible(m_Positions.size() > 1);
    if (!(mode & kAfterLoadFromFile))
        m_BoundsDirty = true;
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    m_BoundsDirty = true;
    SetDirty(true);
    // A bad index logs an error and leaves the points unchanged.
    if (index < 0 || index >= static_cast<int>(m_Positions.size()))
    {
        ErrorStringObject("LineRenderer.SetPosition index out of bounds!", GetInstanceID());
        return;
    }
    m_Positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetVertexCount(int count)
{
    // Tested before the cast to size_t below, which would turn a negative count into a huge one.
    if (count < 0)
    {
        ErrorStringObject("LineRenderer.SetVertexCount count must not be negative", GetInstanceID());
        return;
    }
    if (count > kMaxPositionCount)
    {
        ErrorStringObject("LineRenderer.SetVertexCount count is too large. A line may not have more than 32500 "
                          "positions.",
                          GetInstanceID());
        return;
    }
    m_BoundsDirty = true;
    SetDirty(true);
    // Growing keeps the existing points and adds new ones at the origin; shrinking drops the tail.
    m_Positions.resize(static_cast<size_t>(count), Vector3f(0, 0, 0));
    SetVisible(count > 1);
}

// The stored points are not converted, so the same numbers are read in the other space and the
// line may move.
void LineRenderer::SetUseWorldSpace(bool value)
{
    m_UseWorldSpace = value;
    m_BoundsDirty = true;
    SetDirty(true);
}

void LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end)
{
    m_Parameters.startColor = ParticleColorToBytes(start);
    m_Parameters.endColor = ParticleColorToBytes(end);
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    m_BoundsDirty = true;
}

void LineRenderer::UpdateSceneRegistration()
{
    Super::UpdateSceneRegistration();
    // The setters just raise the flag, so several changes between two updates cost one
    // BoundsChanged call.
    if (m_BoundsDirty)
    {
        BoundsChanged();
        m_BoundsDirty = false;
    }
}

void LineRenderer::GetWorldAABB(AABB& bounds)
{
    MinMaxAABB box;
    if (m_UseWorldSpace)
    {
        for (const Vector3f& p : m_Positions)
            box.Encapsulate(p);
    }
    else
    {
        Matrix4x4f localToWorld;
        // Needs a game object with a transform; world-space points take the branch above and do
        // without one.
        GetTransformOf(*GetGameObjectPtr())->GetLocalToWorldMatrix(localToWorld);
        for (const Vector3f& p : m_Positions)
            box.Encapsulate(localToWorld.MultiplyPoint3(p));
    }
    // An empty list yields a zero-sized box at the origin, since the box was never extended.
    bounds = m_Positions.empty() ? AABB(Vector3f::zero, Vector3f::zero) : AABB(box);
}

// The reverse of GetWorldAABB: here it is the world-space points that need the transform.
void LineRenderer::GetLocalAABB(AABB& bounds)
{
    MinMaxAABB box;
    if (m_UseWorldSpace)
    {
        const Matrix4x4f worldToLocal = GetTransformOf(*GetGameObjectPtr())->GetWorldToLocalMatrix();
        for (const Vector3f& p : m_Positions)
            box.Encapsulate(worldToLocal.MultiplyPoint3(p));
    }
    else
    {
        for (const Vector3f& p : m_Positions)
            box.Encapsulate(p);
    }
    bounds = m_Positions.empty() ? AABB(Vector3f::zero, Vector3f::zero) : AABB(box);
}

void LineRenderer::Render(int, const ChannelAssigns& channels)
{
    const int n = static_cast<int>(m_Positions.size());
    if (n <= 1)
        return;
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Brings the points into world space in both modes, so the camera matrix is the one transform
    // left for the strip builder.
    std::vector<Vector3f>& points = ScratchPoints();
    points.clear();
    points.reserve(static_cast<size_t>(n));
    if (m_UseWorldSpace)
        points.assign(m_Positions.begin(), m_Positions.end());
    else
    {
        const Transform& transform = *GetTransformOf(*GetGameObjectPtr());
        for (const Vector3f& p : m_Positions)
            points.push_back(transform.TransformPoint(p));
    }
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Asks for two vertices per point and no indices. On failure nothing is drawn, and
    // m_Parameters has not been touched.
    if (!vbo.GetChunk(kStripChannels, 2 * n, 0, kDynamicTriangleStrip, &vertices, &indices))
        return;
    MinMaxAABB scratchBounds;
    m_Parameters.output = static_cast<StripVertex*>(vertices);
    m_Parameters.bounds = &scratchBounds;
    // Without a gradient the builder blends between the start and end colours.
    m_Parameters.gradient = nullptr;
    m_Parameters.matrix = camera->GetWorldToCameraMatrix();
    BuildCameraFacingStrip(m_Parameters, points.data(), n);
    // Both pointers are cleared because they would dangle: the vertex memory is given back just
    // below and the box lives on this stack frame.
    m_Parameters.output = nullptr;
    m_Parameters.bounds = nullptr;
    vbo.ReleaseChunk(2 * n, 0);
    // The vertices are already in camera space, so the view matrix must be identity for the draw
    // or it would be applied twice. The old one is put back for whatever draws next.
    const Matrix4x4f savedView = device.GetViewMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    // A strip of 2n vertices forms 2n - 2 triangles: 3 points give 6 vertices and 4 triangles.
    vbo.DrawChunk(channels, 2 * n - 2);
    device.SetViewMatrix(savedView);
}
