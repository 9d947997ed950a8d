// GUIQuadBatch: pending GUI draws merged where their order allows. See the header.
#include "Runtime/GUI/GUIQuadBatch.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <cstring>

namespace
{
// A draw call's vertices stay well inside what one dynamic chunk and 16-bit indices hold.
const size_t kMaxDrawVertices = GUIQuadBatch::kMaxVertices;

// Text vertices in the chunk: position and uv0.
struct TextVertex
{
    Vector3f position;
    float u, v;
};
constexpr unsigned kTextChannels = 1u | 8u;

// Material and texture are held by instance ID: one destroyed before the draw is made (without
// ever reaching the device) is skipped, never read.
struct PendingDraw
{
    int materialID = 0;
    int textureID = 0;
    bool hasColor = false;
    ColorRGBAf color;
    std::vector<GUITextureVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<Rectf> bounds; // of each hand-over
};

struct BatchState
{
    std::vector<PendingDraw> draws; // the first `used` are pending; the rest keep their memory
    size_t used = 0;
    GUIQuadBatch::DrawObserver observer = nullptr;
    void* observerData = nullptr;
};

BatchState& QuadBatchState()
{
    static BatchState s_State;
    return s_State;
}

bool SameColor(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Overlaps(const Rectf& a, const Rectf& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool OverlapsAny(const PendingDraw& draw, const Rectf& bounds)
{
    for (const Rectf& other : draw.bounds)
        if (Overlaps(other, bounds))
            return true;
    return false;
}

void FlushFromDevice()
{
    GUIQuadBatch::Flush();
}

void Draw(PendingDraw& draw, const BatchState& state)
{
    Material* material = PPtr<Material>::FromInstanceID(draw.materialID);
    Texture* texture = PPtr<Texture>::FromInstanceID(draw.textureID);
    if (!material || !texture)
        return;
    const int vertexCount = static_cast<int>(draw.vertices.size());
    const int indexCount = static_cast<int>(draw.indices.size());
    if (state.observer)
        state.observer(GUIQuadBatch::DrawRecord{material, texture, draw.hasColor ? &draw.color : nullptr, draw.vertices,
                                                draw.indices},
                       state.observerData);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Text takes its colour from the material: a colour channel in the chunk would make the device
    // read vertex colours instead.
    const unsigned channels = draw.hasColor ? kTextChannels : kGUITextureChannels;
    if (!vbo.GetChunk(channels, vertexCount, indexCount, kDynamicTriangles, &vertices, &indices))
        return;
    if (draw.hasColor)
    {
        TextVertex* out = static_cast<TextVertex*>(vertices);
        for (const GUITextureVertex& v : draw.vertices)
            *out++ = TextVertex{v.position, v.u, v.v};
    }
    else
        std::memcpy(vertices, draw.vertices.data(), draw.vertices.size() * sizeof(GUITextureVertex));
    std::memcpy(indices, draw.indices.data(), draw.indices.size() * sizeof(uint16_t));
    vbo.ReleaseChunk(vertexCount, indexCount);
    if (draw.hasColor)
    {
        material->SetColor(ShaderPropertyName("_Color"), draw.color);
        material->SetTexture(ShaderPropertyName("_MainTex"), texture);
    }
    else
        SetGUITextureMaterialTexture(*material, *texture);
    // Draws of one material follow each other with other values in its sheet.
    GetGfxDevice().InvalidateTextureCombiners();
    const int passes = material->GetShaderPassCount();
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass))
            vbo.DrawChunk(*channels, indexCount / 3);
}
} // namespace

namespace GUIQuadBatch
{
bool Add(Material& material, Texture& texture, const ColorRGBAf* materialColor, const GUITextureVertex* vertices,
         int vertexCount, const uint16_t* indices, int indexCount)
{
    if (static_cast<size_t>(vertexCount) > kMaxDrawVertices)
        return false;
    if (vertexCount <= 0 || indexCount <= 0)
        return true;
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 1; i < vertexCount; ++i)
    {
        x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
    }
    // A pixel is drawn when its centre lies inside a triangle (on a shared edge, by one of the
    // two): quads whose bounds meet only at their edges share no pixel.
    const Rectf bounds(x0, y0, x1 - x0, y1 - y0);

    BatchState& state = QuadBatchState();
    const int materialID = material.GetInstanceID(), textureID = texture.GetInstanceID();
    PendingDraw* target = nullptr;
    for (size_t i = state.used; i-- > 0;)
    {
        PendingDraw& draw = state.draws[i];
        if (draw.materialID == materialID && draw.textureID == textureID &&
            draw.hasColor == (materialColor != nullptr) && (!materialColor || SameColor(draw.color, *materialColor)) &&
            draw.vertices.size() + static_cast<size_t>(vertexCount) <= kMaxDrawVertices)
        {
            target = &draw;
            break;
        }
        // Moving the quads before a draw they overlap would change which is on top.
        if (OverlapsAny(draw, bounds))
            break;
    }
    if (!target)
    {
        if (state.used == state.draws.size())
            state.draws.emplace_back();
        target = &state.draws[state.used++];
        target->materialID = materialID;
        target->textureID = textureID;
        target->hasColor = materialColor != nullptr;
        target->color = materialColor ? *materialColor : ColorRGBAf(1, 1, 1, 1);
        target->vertices.clear();
        target->indices.clear();
        target->bounds.clear();
    }
    const uint16_t base = static_cast<uint16_t>(target->vertices.size());
    target->vertices.insert(target->vertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i)
        target->indices.push_back(static_cast<uint16_t>(base + indices[i]));
    target->bounds.push_back(bounds);
    SetPendingDrawsFlusher(&FlushFromDevice);
    return true;
}

void Flush()
{
    BatchState& state = QuadBatchState();
    if (g_PendingDrawsFlusher == &FlushFromDevice)
        SetPendingDrawsFlusher(nullptr);
    if (state.used == 0)
        return;
    // Taken first: a draw's own set-up must find nothing pending.
    const size_t count = state.used;
    state.used = 0;
    if (!IsGfxDevice())
        return;
    for (size_t i = 0; i < count; ++i)
        Draw(state.draws[i], state);
}

int GetPendingDrawCount()
{
    return static_cast<int>(QuadBatchState().used);
}

void SetDrawObserver(DrawObserver observer, void* userData)
{
    QuadBatchState().observer = observer;
    QuadBatchState().observerData = userData;
}
} // namespace GUIQuadBatch
