// LineRenderer: draws a camera-facing strip through a list of points set by data or scripts,
// with width and colour running from the first point to the last. BuildCameraFacingStrip, the
// strip builder, is shared with the trail renderer.
//
// Threads: main thread only (the point scratch is shared by every line renderer).
#pragma once

#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

#include <vector>

struct MinMaxAABB;

// The vertex of line and trail strips: camera-space position, colour, uv.
struct StripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(StripVertex) == 24, "three position floats, four colour bytes, two uv floats");

// The strip builder's parameters; the widths and colours are serialized.
struct LineParameters
{
    StripVertex* output = nullptr;         // 2 x count vertices
    MinMaxAABB* bounds = nullptr;          // grown by every input point
    const ColorRGBA32* gradient = nullptr; // five keys from the first point to the last, or null
    ColorRGBA32 startColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 endColor = ColorRGBA32(255, 255, 255, 255);
    Matrix4x4f matrix = Matrix4x4f().SetIdentity(); // world to camera
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The colour at an unsigned position: key position >> 16 blended towards the next by weight
// (position >> 8) & 255.
ColorRGBA32 GradientColorAt(const ColorRGBA32* keys, unsigned position);
// count >= 2 points in, 2 x count vertices out: the strip faces the camera, its width is in
// world units at each point's depth.
void BuildCameraFacingStrip(LineParameters& params, const Vector3f* points, int count);

class LineRenderer : public Renderer
{
    ORVIK_DECLARE_OBJECT(LineRenderer, Renderer)

    std::vector<Vector3f> m_Positions;
    LineParameters m_Parameters;
    bool m_UseWorldSpace = true;
    ORVIK_DECLARE_TRANSFER(LineRenderer)

public:
    LineRenderer(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void GetWorldAABB(AABB& bounds) override;
    void UpdateSceneRegistration() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void GetLocalAABB(AABB& bounds) override;

    // Out of range: "LineRenderer.SetPosition index out of bounds!", nothing stored.
    void SetPosition(int index, const Vector3f& position);
    // The strip draws two vertices per position, within a mesh's 65000.
    static constexpr int kMaxPositionCount = 32500;
    // New positions are (0, 0, 0); a negative count or one above kMaxPositionCount is refused
    // with an error, the positions unchanged.
    void SetVertexCount(int count);
    void SetUseWorldSpace(bool value);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);
    void SetWidth(float start, float end);
    const std::vector<Vector3f>& GetPositions() const { return m_Positions; }
    const LineParameters& GetParameters() const { return m_Parameters; }

protected:
    ~LineRenderer() override {}

private:
    bool m_BoundsDirty = false;
};
