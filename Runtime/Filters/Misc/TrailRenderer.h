// TrailRenderer: draws a ribbon behind a moving game object. It records the object's world
// position whenever it moved far enough, forgets each point m_Time seconds after recording it,
// and draws the points as one camera-facing strip from the object (head) to the oldest point
// (tail). With autodestruct it destroys its game object once its trail has been drawn and ran out.
//
// Threads: main thread only (the point scratch is shared by every trail renderer).
#pragma once

#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Math/AABB.h"

#include <deque>

// Five colour keys, from the head (0) to the tail (4).
struct TrailGradient
{
    ColorRGBA32 m_Color[5];

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class TrailRenderer : public Renderer
{
    ORVIK_DECLARE_OBJECT(TrailRenderer, Renderer)

    float m_Time = 5.0f; // seconds a point lives
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    TrailGradient m_Colors;
    float m_MinVertexDistance = 0.1f;
    ORVIK_DECLARE_TRANSFER(TrailRenderer)

public:
    // Autodestruct states: off, armed, seen a drawable trail.
    enum
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructSeenTrail = 2
    };

    TrailRenderer(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    void Reset() override;
    void GetWorldAABB(AABB& bounds) override;
    // The per-frame recording step; the trail stays on the dirty list, so it runs every frame.
    void UpdateSceneRegistration() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void GetLocalAABB(AABB& bounds) override;

    void TransformChanged();

    float GetTime() const { return m_Time; }
    void SetTime(float value) { m_Time = value; }
    float GetStartWidth() const { return m_StartWidth; }
    void SetStartWidth(float value) { m_StartWidth = value; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetEndWidth(float value) { m_EndWidth = value; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float value) { m_MinVertexDistance = value; }
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    void SetAutodestruct(bool value) { m_Autodestruct = value ? kAutodestructArmed : kAutodestructOff; }
    int GetAutodestructState() const { return m_Autodestruct; }
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }

protected:
    ~TrailRenderer() override {}

private:
    int m_Autodestruct = kAutodestructOff;
    std::deque<Vector3f> m_Points; // newest first
    std::deque<float> m_Times;     // their recording times, same order
    bool m_Moved = false;
    AABB m_LastBounds = AABB(Vector3f::zero, Vector3f::zero);
    LineParameters m_Parameters;
};
