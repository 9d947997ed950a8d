// ParticleRenderer: the quad builders of the six render modes, the flip-book frames and the
// bounds.
#include "Runtime/Filters/Particles/ParticleRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/StripOffset.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

// Draws the particles of the emitter on the same game object as textured quads and reports their
// bounds. The emitter is looked up on each use and its array is read directly, so the renderer
// holds no particles of its own. UpdateSceneRegistration shows or hides the renderer by particle
// count, and Render builds four view-space corners per particle, writes them to a dynamic chunk
// and draws them under an identity view matrix. The texture frames Render picks from come from
// UpdateUVFrames or SetUVFrames, and sorted mode reorders the emitter's own array.
ORVIK_IMPLEMENT_CLASS(ParticleRenderer);

namespace
{
// Half the diagonal of a unit square: a quad of side s, turned by any angle, reaches at most s
// times this from its centre.
constexpr float kHalfDiagonal = 0.70710677f;
// Squared speed below which a particle counts as standing still, which keeps the divisions by
// speed away from zero.
constexpr float kSlowSqrSpeed = 0.00001f;

// One vertex of the dynamic chunk: position, normal, colour, uv0 (36 bytes).
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float u, v;
};
// Vertices are copied as raw bytes and laid end to end, so padding would shift the channels Render
// asks the chunk for.
static_assert(sizeof(ParticleVertex) == 36, "position, normal, colour and uv0 packed");

// The sort keys of mode 2, shared by every renderer and used inside one Render call.
std::vector<float>& SortKeys()
{
    static std::vector<float> s_Keys;
    return s_Keys;
}

// The largest drawn size at camera-space depth z.
struct SizeLimit
{
    bool orthographic;
    float factor;
    // In perspective both z in front of the camera and factor are negative, so the product is a
    // positive size that grows with distance.
    float operator()(float z) const { return orthographic ? factor : z * factor; }
};

// Copies through memcpy because out is a plain byte pointer, then moves it on for the next call.
// The constant normal points along view-space z, as the corners are already in view space.
inline void WriteVertex(uint8_t*& out, const Vector3f& position, const ColorRGBA32& color, float u, float v)
{
    const ParticleVertex vertex = {position, Vector3f(0.0f, 0.0f, 1.0f), color, u, v};
    std::memcpy(out, &vertex, sizeof(vertex));
    out += sizeof(vertex);
}
} // namespace

template <class TransferFunction> void UVAnimation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(xTile, "x Tile", kMetaFlagSetting);
    transfer.Transfer(yTile, "y Tile", kMetaFlagSetting);
    transfer.Transfer(cycles, "cycles", kMetaFlagSetting);
}

// The frame table is not among the stored fields; AfterLoad derives it again from the tile counts.
template <class TransferFunction> void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", kMetaFlagSetting);
    transfer.Transfer(m_LengthScale, "m_LengthScale", kMetaFlagSetting);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
}
ORVIK_IMPLEMENT_TRANSFER(ParticleRenderer);

ParticleRenderer::ParticleRenderer(BaseAllocator* allocator, ObjectCreationMode mode) : Renderer(allocator, mode, 4)
{
    // Hidden until UpdateSceneRegistration finds an emitter with particles.
    SetVisible(false);
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    m_CameraVelocityScale = 0.0f;
    m_StretchParticles = kParticleBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation();
}

void ParticleRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Runs after the base class and replaces whatever table SetUVFrames had installed.
    UpdateUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    m_MaxParticleSize = std::max(m_MaxParticleSize, 0.0f);
    if (m_UVAnimation.xTile < 2)
        m_UVAnimation.xTile = 1;
    if (m_UVAnimation.yTile < 2)
        m_UVAnimation.yTile = 1;
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(m_UVAnimation.cycles > 0.0f))
        m_UVAnimation.cycles = 0.0f;
}

// Rebuilds the table row by row from the top of the texture. As v grows upwards, row 0 gets the
// highest y. With 4 by 2 tiles, frame 5 is row 1, column 1: x 0.25, y 1 - 0.5 - 0.5 = 0, width
// 0.25, height 0.5. An empty table means the whole texture is used.
void ParticleRenderer::UpdateUVFrames()
{
    const int xTile = std::max(m_UVAnimation.xTile, 1);
    const int yTile = std::max(m_UVAnimation.yTile, 1);
    m_UVFrames.clear();
    // Multiplied as long long, since two large int tile counts could overflow before the limit is
    // tested.
    const long long count = static_cast<long long>(xTile) * yTile;
    // A table that large cannot be allocated or indexed by the frame arithmetic.
    if (count > 1 << 24)
    {
        ErrorStringObject("Particle renderer tile counts are too large; no texture animation", GetInstanceID());
        return;
    }
    if (count == 1)
        return; // one tile: no animation
    m_UVFrames.resize(static_cast<size_t>(count));
    for (int i = 0; i < static_cast<int>(count); ++i)
    {
        const int row = i / xTile;
        const int column = i - row * xTile;
        Rectf& frame = m_UVFrames[static_cast<size_t>(i)];
        frame.x = static_cast<float>(column) / xTile;
        frame.y = 1.0f - 1.0f / yTile - static_cast<float>(row) / yTile;
        frame.width = 1.0f / xTile;
        frame.height = 1.0f / yTile;
    }
}

// Copies the rectangles, so the caller keeps ownership of its array. Null or an empty list turns
// the animation off.
void ParticleRenderer::SetUVFrames(const Rectf* frames, int count)
{
    if (frames == nullptr || count <= 0)
    {
        m_UVFrames.clear();
        return;
    }
    m_UVFrames.assign(frames, frames + count);
}

// The query matches classes derived from ParticleEmitter, which is what makes the cast valid.
// Callers must handle null.
ParticleEmitter* ParticleRenderer::FindEmitter() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<ParticleEmitter*>(gameObject->FindComponentDerivedFrom(kClassIDParticleEmitter))
               : nullptr;
}

void ParticleRenderer::UpdateSceneRegistration()
{
    if (ParticleEmitter* emitter = FindEmitter())
    {
        const bool any = emitter->GetParticleCount() > 0;
        // An emitter without particles hides the renderer; otherwise the bounds are announced as
        // changed, because the particles move even when the transform does not.
        SetVisible(any);
        if (any)
            BoundsChanged();
    }
    else
        SetDirty(false);
    Super::UpdateSceneRegistration();
}

// Starts from the emitter's box around the particle positions and widens it to cover the quads. In
// stretched mode the tail end lies away from the position, so it is added particle by particle.
// The result is in the simulation space of the emitter.
AABB ParticleRenderer::GetParticleBounds(const ParticleEmitter& emitter) const
{
    const ParticleSystemInfo& info = emitter.GetInfo();
    MinMaxAABB box = info.bounds;
    if (m_StretchParticles == kParticleStretched)
    {
        // The cast only reaches the non-const accessor; the particles are just read.
        for (const Particle& p : const_cast<ParticleEmitter&>(emitter).GetParticles())
        {
            const float sqrSpeed = SqrMagnitude(p.velocity);
            if (sqrSpeed > kSlowSqrSpeed)
            {
                const float length = m_VelocityScale + m_LengthScale * p.size / std::sqrt(sqrSpeed);
                box.Encapsulate(p.position - p.velocity * length);
            }
        }
    }
    // Half the diagonal covers a quad of the largest size at any rotation: size 0.1 grows the box
    // by about 0.071 on each side.
    const float grow = info.maxParticleSize * kHalfDiagonal;
    const Vector3f growth(grow, grow, grow);
    return AABB(MinMaxAABB(box.m_Min - growth, box.m_Max + growth));
}

void ParticleRenderer::GetWorldAABB(AABB& bounds)
{
    ParticleEmitter* emitter = FindEmitter();
    if (emitter == nullptr)
    {
        bounds = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const AABB box = GetParticleBounds(*emitter);
    if (emitter->GetInfo().useWorldSpace)
    {
        bounds = box;
        return;
    }
    // Scale is left out on purpose of matching Render, which places local particles with the
    // matrix without scale.
    const Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    bounds = TransformAABBByTR(box, transform.GetRotation(), transform.GetPosition());
}

void ParticleRenderer::GetLocalAABB(AABB& bounds)
{
    ParticleEmitter* emitter = FindEmitter();
    if (emitter == nullptr)
    {
        bounds = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const AABB box = GetParticleBounds(*emitter);
    if (!emitter->GetInfo().useWorldSpace)
    {
        bounds = box;
        return;
    }
    // World-space particles are brought into the transform's space, the reverse of the step in
    // GetWorldAABB.
    const Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    bounds = InverseTransformAABBByTR(box, transform.GetRotation(), transform.GetPosition());
}

// Builds and draws all quads in one chunk. The integer argument is unused. It returns without
// drawing when there is no emitter, particle, known mode, current camera or chunk memory.
void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = FindEmitter();
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
        return;
    // Modes outside the table have no geometry.
    const int mode = m_StretchParticles;
    if (mode < kParticleBillboard || mode > kParticleVerticalBillboard)
        return;
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    ParticleArray& particles = emitter->GetParticles();
    const bool worldSpace = emitter->GetInfo().useWorldSpace;
    const Transform& transform = *GetTransformOf(*GetGameObjectPtr());

    // From here m takes particle positions to view space. For local simulation it includes the
    // transform, and the camera velocity is turned into the same local space so that it can be
    // subtracted from particle velocities.
    Matrix4x4f m = device.GetViewMatrix();
    Vector3f cameraVelocity = camera->GetVelocity();
    if (!worldSpace)
    {
        Matrix4x4f view = m;
        MultiplyMatrices4x4(&m, view, transform.GetLocalToWorldMatrixNoScale());
        cameraVelocity = transform.InverseTransformDirection(cameraVelocity);
    }

    Vector3f axisA = Vector3f::zero, axisB = Vector3f::zero;
    // The two flat modes span their quads along fixed axes in simulation space. Vertical quads
    // stay upright and turn only about y: a camera looking along (0, 0, 1) gives axisA (1, 0, 0).
    if (mode == kParticleHorizontalBillboard)
    {
        axisA = Vector3f(1.0f, 0.0f, 0.0f);
        axisB = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (mode == kParticleVerticalBillboard)
    {
        const Transform& cameraTransform = *GetTransformOf(*camera->GetGameObjectPtr());
        const Vector3f forward = RotateVectorByQuat(cameraTransform.GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
        axisB = Vector3f(0.0f, 1.0f, 0.0f);
        axisA = NormalizeSafe(Cross(Vector3f(0.0f, 1.0f, 0.0f), forward));
    }

    // Limits a particle to the fraction m_MaxParticleSize of the view width at its depth. With a
    // far plane 1000 wide at distance 1000 and a fraction of 0.25 the factor is -0.25, so at z =
    // -10, where the view is 10 wide, the limit is 2.5.
    const float viewportWidth = camera->GetFarPlaneWidth();
    const SizeLimit limit = camera->GetOrthographic()
                                ? SizeLimit{true, viewportWidth * m_MaxParticleSize}
                                : SizeLimit{false, -viewportWidth * m_MaxParticleSize / camera->GetFar()};

    if (mode == kParticleSortedBillboard)
    {
        // Back to front: increasing camera-space depth without translation, stable for ties.
        std::vector<float>& keys = SortKeys();
        keys.resize(particles.size());
        for (size_t i = 0; i < particles.size(); ++i)
        {
            const Vector3f& p = particles[i].position;
            // Third row of the matrix. Its translation would add the same amount to each key, so
            // leaving it out does not affect the order. View z is more negative further away, so
            // ascending keys put the farthest first.
            keys[i] = m.m_Data[2] * p.x + m.m_Data[6] * p.y + m.m_Data[10] * p.z;
        }
        // Indices are sorted instead of particles, so each particle is copied just once into its
        // final place.
        std::vector<size_t> order(particles.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
        ParticleArray sorted(particles.size());
        for (size_t i = 0; i < order.size(); ++i)
            sorted[i] = particles[order[i]];
        // The sorted array becomes the emitter's own, so particle indices change with the view in
        // this mode.
        particles.swap(sorted);
    }

    const int frameCount = static_cast<int>(m_UVFrames.size());
    const float cycles = m_UVAnimation.cycles;
    // 8 frames at 2 cycles give 16 steps and a frameStep of about 15.98. Staying just under the
    // total makes that value truncate to step 15 instead of 16, which the index formula would turn
    // into -1.
    const int totalFrames = frameCount > 0 ? static_cast<int>(frameCount * cycles) : 0;
    const float frameStep = frameCount > 0 ? frameCount * cycles / 1.001f : 0.0f;

    const int count = static_cast<int>(particles.size());
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    const unsigned kChannels = 1u | 2u | 4u | 8u; // position, normal, colour, uv0
    // Four vertices per particle and no indices, as the chunk is drawn as quads. On failure
    // nothing has been acquired that needs releasing.
    if (!vbo.GetChunk(kChannels, 4 * count, 0, kDynamicQuads, &vertexMemory, &indexMemory))
        return;
    uint8_t* out = static_cast<uint8_t*>(vertexMemory);
    for (const Particle& p : particles)
    {
        float u0 = 0.0f, v0 = 0.0f, width = 1.0f, height = 1.0f;
        if (frameCount > 0)
        {
            // Limited to the frames there are, so the conversion is defined for any energy.
            const float left = std::min(std::max(ScaledLifeLeft(p, frameStep), 0.0f), static_cast<float>(totalFrames));
            const unsigned f = static_cast<unsigned>(left);
            // Life left counts down while frames count up, hence the subtraction; the remainder
            // wraps the cycles. With 16 steps over 8 frames, 15 left gives frame 0, 7 left gives 8
            // % 8 = 0 again, and 0 left gives frame 7.
            const unsigned index = static_cast<unsigned>(totalFrames - static_cast<int>(f) - 1) % frameCount;
            const Rectf& frame = m_UVFrames[index];
            u0 = frame.x;
            v0 = frame.y;
            width = frame.width;
            height = frame.height;
        }
        Vector3f corner[4];
        const Vector3f c = m.MultiplyPoint3(p.position);
        if (mode == kParticleBillboard || mode == kParticleSortedBillboard)
        {
            // The corners are offset in view space, so the quad faces the camera however it is
            // turned. A positive rotation turns it clockwise on screen, and a zero rotation skips
            // the trigonometry.
            const float h = std::min(limit(c.z), p.size) * 0.5f;
            const float dx[4] = {-h, h, h, -h}, dy[4] = {h, h, -h, -h};
            const float cs = p.rotation != 0.0f ? std::cos(p.rotation) : 1.0f;
            const float sn = p.rotation != 0.0f ? std::sin(p.rotation) : 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                const float x = p.rotation != 0.0f ? dx[k] * cs + dy[k] * sn : dx[k];
                const float y = p.rotation != 0.0f ? -dx[k] * sn + dy[k] * cs : dy[k];
                corner[k] = Vector3f(c.x + x, c.y + y, c.z);
            }
        }
        else if (mode == kParticleHorizontalBillboard || mode == kParticleVerticalBillboard)
        {
            if (p.rotation == 0.0f)
            {
                const float h = std::min(limit(c.z - kHalfDiagonal * p.size), p.size) * 0.5f;
                const Vector3f a = axisA * h, b = axisB * h;
                // The offsets are applied in simulation space and then transformed, because these
                // quads keep their plane instead of facing the camera.
                corner[0] = m.MultiplyPoint3(p.position - a + b);
                corner[1] = m.MultiplyPoint3(p.position + a + b);
                corner[2] = m.MultiplyPoint3(p.position + a - b);
                corner[3] = m.MultiplyPoint3(p.position - a - b);
            }
            else
            {
                const float h = std::min(limit(c.z), p.size) * 0.5f;
                const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
                const Vector3f a = (axisA * cs + axisB * sn) * h;
                const Vector3f b = (axisB * cs - axisA * sn) * h;
                corner[0] = m.MultiplyPoint3(p.position + a);
                corner[1] = m.MultiplyPoint3(p.position + b);
                corner[2] = m.MultiplyPoint3(p.position - a);
                corner[3] = m.MultiplyPoint3(p.position - b);
            }
        }
        else
        {
            const Vector3f u = p.velocity - cameraVelocity * m_CameraVelocityScale;
            const float sqrSpeed = SqrMagnitude(u);
            // This multiplies u, so dividing by speed makes the first part a fixed length and the
            // second grows with speed. Size 0.5, length scale 2, speed 4 and velocity scale 0.1
            // give 0.35, a stretch of 1.4 units: 1 from size and 0.4 from speed. Slow particles
            // get no stretch.
            const float length = sqrSpeed <= kSlowSqrSpeed ? 0.0f : m_LengthScale * p.size / std::sqrt(sqrSpeed) + m_VelocityScale;
            if (mode == kParticleStretched)
            {
                // The tail trails behind the particle. Corners 0 and 3 sit at the particle and 1
                // and 2 at the tail, so the texture's u axis runs along the stretch.
                const Vector3f t = m.MultiplyPoint3(p.position - u * length);
                const float h = std::min(limit(t.z), p.size) * 0.5f;
                const Vector2f o = CalcStripOffset(c, c - t, h);
                corner[0] = Vector3f(c.x + o.x, c.y + o.y, c.z);
                corner[1] = Vector3f(t.x + o.x, t.y + o.y, t.z);
                corner[2] = Vector3f(t.x - o.x, t.y - o.y, t.z);
                corner[3] = Vector3f(c.x - o.x, c.y - o.y, c.z);
            }
            else
            {
                const Vector3f b = m.MultiplyPoint3(p.position + u * length);
                float dx = b.x - c.x, dy = b.y - c.y;
                // A particle that hardly moves, or flies straight along the view axis, has no
                // usable direction on screen; the x axis replaces it and avoids dividing by zero.
                if (dx * dx + dy * dy < kSlowSqrSpeed)
                {
                    dx = 1.0f;
                    dy = 0.0f;
                }
                const float h = std::min(limit(b.z), p.size) * 0.5f;
                // Scales the perpendicular (-dy, dx) to half the width: for dx 3, dy 4 and h 0.5,
                // q is 0.1 and the offset (-0.4, 0.3) has length 0.5.
                const float q = h / std::sqrt(dx * dx + dy * dy);
                corner[0] = Vector3f(c.x - dy * q, c.y + dx * q, c.z);
                corner[1] = Vector3f(b.x - dy * q, b.y + dx * q, b.z);
                corner[2] = Vector3f(b.x + dy * q, b.y - dx * q, b.z);
                corner[3] = Vector3f(c.x + dy * q, c.y - dx * q, c.z);
            }
        }
        // The texture coordinates rely on the corner order: 0 and 1 take the upper edge of the
        // frame, 2 and 3 the lower, and 0 and 3 share the left side.
        WriteVertex(out, corner[0], p.color, u0, v0 + height);
        WriteVertex(out, corner[1], p.color, u0 + width, v0 + height);
        WriteVertex(out, corner[2], p.color, u0 + width, v0);
        WriteVertex(out, corner[3], p.color, u0, v0);
    }
    // The chunk is handed back with the sizes it was requested with, before it is drawn.
    vbo.ReleaseChunk(4 * count, 0);
    const Matrix4x4f savedView = device.GetViewMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are already in view space, so the view matrix must not be applied a second
    // time. The saved one is put back for whatever is drawn next.
    device.SetViewMatrix(identity);
    // Each quad counts as two triangles.
    vbo.DrawChunk(channels, 2 * count);
    device.SetViewMatrix(savedView);
}
