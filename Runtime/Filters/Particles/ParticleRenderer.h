// ParticleRenderer: draws the particles of the emitter on its game object as one batch of quads
// built in camera space (billboards, stretched, sorted, horizontal or vertical), with an optional
// flip-book over texture tiles, through the device's dynamic buffer with the view matrix set to
// identity. Its bounds are the emitter's, grown by half the diagonal of the largest quad.
//
// Threads: main thread only (the sort scratch is shared by every particle renderer).
#pragma once

#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Math/Rect.h"

#include <vector>

class ParticleEmitter;

// Render modes.
enum ParticleRenderMode
{
    kParticleBillboard = 0,
    kParticleStretchedForward = 1,
    kParticleSortedBillboard = 2,
    kParticleStretched = 3,
    kParticleHorizontalBillboard = 4,
    kParticleVerticalBillboard = 5
};

struct UVAnimation
{
    int xTile = 1;
    int yTile = 1;
    float cycles = 1.0f;

    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class ParticleRenderer : public Renderer
{
    ORVIK_DECLARE_OBJECT(ParticleRenderer, Renderer)

public:
    float m_CameraVelocityScale = 0.0f;
    int m_StretchParticles = kParticleBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f; // of the viewport width
    UVAnimation m_UVAnimation;
    ORVIK_DECLARE_TRANSFER(ParticleRenderer)

public:
    ParticleRenderer(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void GetWorldAABB(AABB& bounds) override;
    void GetLocalAABB(AABB& bounds) override;
    void UpdateSceneRegistration() override;

    // Rebuilds the frame table from the tile counts.
    void UpdateUVFrames();
    void SetUVFrames(const Rectf* frames, int count);
    const std::vector<Rectf>& GetUVFrames() const { return m_UVFrames; }

protected:
    ~ParticleRenderer() override {}

private:
    ParticleEmitter* FindEmitter() const;
    // The emitter's box grown for the quads, in the particles' space.
    AABB GetParticleBounds(const ParticleEmitter& emitter) const;

    std::vector<Rectf> m_UVFrames;
};
