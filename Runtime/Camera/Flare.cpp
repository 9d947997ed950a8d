// Flare: the asset, its image layouts and the draw of its elements. Main thread.
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

// Turns a flare's elements into textured quads on the line from the light's position through the
// view's centre. Render asks the dynamic vertex buffer for room, BuildVertices writes four corners
// per element straight into it, and the chunk is then released and drawn. GetImageRect picks each
// element's part of the texture, inset by half a texel. That half texel is read from the texture
// when first needed and kept, with -1 standing for not yet read.
ORVIK_IMPLEMENT_CLASS(Flare);

namespace
{
const unsigned kFlareChannels = 1u | 4u | 8u; // position, colour, uv0
// Three floats, four colour bytes and two floats: 12 + 4 + 8. BuildVertices writes this struct
// directly into the buffer, so its layout has to match kFlareChannels.
static_assert(sizeof(FlareVertex) == 24, "flare vertices are 24 bytes");

uint8_t ToByte(float value)
{
    // Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5, which is 128, and 1.7 gives
    // 255.
    return static_cast<uint8_t>(std::min(std::max(value, 0.0f), 1.0f) * 255.0f + 0.5f);
}
} // namespace

FlareElement::FlareElement()
    : m_ImageIndex(0), m_Position(0.0f), m_Size(0.5f), m_Color(1.0f, 1.0f, 1.0f, 0.0f), m_UseLightColor(true),
      m_Rotate(false), m_Zoom(true), m_Fade(true)
{
}

template <class TransferFunction> void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", kMetaFlagSetting);
    transfer.Transfer(m_Position, "m_Position", kMetaFlagSetting);
    transfer.Transfer(m_Size, "m_Size", kMetaFlagSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagSetting);
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
}

Flare::Flare(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_TextureLayout(0), m_Elements(1), m_UseFog(true), m_HalfTexelX(-1.0f),
      m_HalfTexelY(-1.0f)
{
}

// The half texel sizes are left out because they are derived from the texture.
template <class TransferFunction> void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", kMetaFlagSetting);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", kMetaFlagSetting);
    transfer.Transfer(m_Elements, "m_Elements", kMetaFlagSetting);
    transfer.Transfer(m_UseFog, "m_UseFog");
}
ORVIK_IMPLEMENT_TRANSFER(Flare);

void Flare::Reset()
{
    Super::Reset();
    m_Elements.assign(1, FlareElement());
    m_UseFog = true;
    m_TextureLayout = 0;
}

void Flare::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Loading may have brought another texture, so the next BuildVertices has to read the texel
    // size again.
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

Texture* Flare::GetTexture() const
{
    return m_FlareTexture;
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = PPtr<Texture>(texture);
}

void Flare::UpdateHalfTexel()
{
    // Only x is tested, as both values are set together. Without a texture both become 0, which
    // also counts as read and means no inset.
    if (m_HalfTexelX != -1.0f)
        return;
    Texture* texture = m_FlareTexture;
    m_HalfTexelX = texture ? 0.5f * texture->GetTexelSizeX() : 0.0f;
    m_HalfTexelY = texture ? 0.5f * texture->GetTexelSizeY() : 0.0f;
}

// Signed integer arithmetic on the index, as the layouts were defined: an arithmetic shift and a
// truncating division and remainder. Indices past a layout give rectangles outside 0..1.
void Flare::GetImageRect(int layout, unsigned int imageIndex, float hx, float hy, float rect[4])
{
    const int f = static_cast<int>(imageIndex);
    float uL, uR, vT, vB;
    bool allSides = true;
    if (layout == 0)
    {
        if (f == 0)
            uL = 0.0f, uR = 1.0f, vT = 0.0f, vB = 0.5f;
        else
        {
            // Small images sit two to a row in the lower half: index 4 gives column 1, row 1, so u
            // 0.5 to 1 and v 0.75 to 1.
            const int c = (f - 1) & 1, r = (f - 1) >> 1;
            uL = 0.5f * c, uR = 0.5f * (c + 1), vT = 0.5f + 0.25f * r, vB = 0.5f + 0.25f * (r + 1);
        }
    }
    else if (layout == 1)
    {
        if (f == 0 || f == 1 || f == 2)
        {
            // The first three images are inset only at their right and bottom edges; their left
            // and top edges stay exact.
            allSides = false;
            if (f == 0)
                uL = 0.0f, uR = 1.0f, vT = 0.0f, vB = 0.5f;
            else
                uL = 0.0f, uR = 0.5f, vT = f == 1 ? 0.5f : 0.75f, vB = f == 1 ? 0.75f : 1.0f;
        }
        else
        {
            // Eight small images, indices 3 to 10, fill the lower right quarter: index 6 gives
            // column 1, row 1, so u 0.75 to 1 and v 0.625 to 0.75.
            const int c = (f - 3) & 1, r = (f - 3) >> 1;
            uL = 0.5f + 0.25f * c, uR = 0.5f + 0.25f * (c + 1), vT = 0.5f + 0.125f * r, vB = 0.5f + 0.125f * (r + 1);
        }
    }
    else
    {
        // From layout 2 on, the texture is a grid of layout - 1 cells a side. Layout 5 is 4 by 4,
        // and its image 6 is column 2, row 1: u 0.5 to 0.75, v 0.25 to 0.5.
        const int g = layout - 1; // never 0 here
        const int c = f % g, r = f / g;
        const float n = static_cast<float>(g);
        uL = c / n, uR = (c + 1) / n, vT = r / n, vB = (r + 1) / n;
    }
    if (allSides)
    {
        uL += hx;
        vT += hy;
    }
    rect[0] = uL;
    rect[1] = uR - hx;
    rect[2] = vT;
    rect[3] = vB - hy;
}

// Writes four vertices per element in order, so out needs room for 4 * m_Elements.size().
void Flare::BuildVertices(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, FlareVertex* out)
{
    UpdateHalfTexel();
    float dx = 1.0f, dy = 0.0f;
    // Close to the centre the direction is undefined and dividing by the length could divide by 0,
    // so the direction stays (1, 0).
    if (p.x * p.x + p.y * p.y > 0.00001f)
    {
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        dx = p.x / length;
        dy = p.y / length;
    }
    float b = brightness;
    // Fog lowers b itself, so it shrinks zooming elements as well as dimming colours.
    if (m_UseFog)
        if (RenderSettings* settings = GetRenderSettingsPtr())
            b *= 1.0f - settings->CalcFogFactor(p.z);
    const bool swizzle = GetDeviceCaps().m_NeedsToSwizzleVertexColors;
    for (const FlareElement& element : m_Elements)
    {
        float rect[4];
        GetImageRect(m_TextureLayout, element.m_ImageIndex, m_HalfTexelX, m_HalfTexelY, rect);
        const float uL = rect[0], uR = rect[1], vT = rect[2], vB = rect[3];
        // p.z is negative in front of the camera: h is negative and used with its sign.
        const float h = (element.m_Zoom ? 0.01f * b : 0.01f) * p.z * element.m_Size;
        // The corners are (-a, -e), (e, -a), (a, e) and (-e, a) around the centre. Unrotated, both
        // are h and give an upright square. Rotated, they follow the direction to the light; 1.4
        // is about the square root of 2, so the half diagonal, and with it the size, stays nearly
        // the same.
        const float a = element.m_Rotate ? 1.4f * h * dx : h;
        const float e = element.m_Rotate ? 1.4f * h * dy : h;
        const float t = element.m_Position;
        // Position 0 lies on the light, 1 at the centre and more than 1 on the far side: p.x 0.4
        // with position 1.5 gives -0.2.
        const float cx = p.x * (1.0f - t), cy = p.y * (1.0f - t);
        ColorRGBAf color = element.m_Color;
        if (element.m_UseLightColor)
        {
            color = ColorRGBAf(color.r * lightColor.r, color.g * lightColor.g, color.b * lightColor.b,
                               color.a * lightColor.a);
            // m_Fade counts only together with the light colour; an element with its own colour is
            // always scaled by b.
            if (element.m_Fade)
                color = ColorRGBAf(color.r * b, color.g * b, color.b * b, color.a * b);
        }
        else
            color = ColorRGBAf(color.r * b, color.g * b, color.b * b, color.a * b);
        uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        // Some devices want red and blue exchanged in vertex colours.
        if (swizzle)
            std::swap(bytes[0], bytes[2]);
        // As h is negative in front of the camera, the first corner of an unrotated quad is the
        // upper right one, hence uR and vT. Image rectangles measure v from the top, so it is
        // turned with 1 - v.
        const FlareVertex corners[4] = {
            {cx - a, cy - e, p.z, {bytes[0], bytes[1], bytes[2], bytes[3]}, uR, 1.0f - vT},
            {cx + e, cy - a, p.z, {bytes[0], bytes[1], bytes[2], bytes[3]}, uL, 1.0f - vT},
            {cx + a, cy + e, p.z, {bytes[0], bytes[1], bytes[2], bytes[3]}, uL, 1.0f - vB},
            {cx - e, cy + a, p.z, {bytes[0], bytes[1], bytes[2], bytes[3]}, uR, 1.0f - vB},
        };
        for (const FlareVertex& corner : corners)
            *out++ = corner;
    }
}

void Flare::Render(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, const ChannelAssigns& channels)
{
    const int vertexCount = 4 * static_cast<int>(m_Elements.size());
    // An empty flare leaves before asking for a chunk.
    if (vertexCount == 0)
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Without a chunk there is no memory to write to, so the flare is not drawn this time.
    if (!vbo.GetChunk(kFlareChannels, vertexCount, 0, kDynamicQuads, &vertices, &indices))
        return;
    BuildVertices(p, brightness, lightColor, static_cast<FlareVertex*>(vertices));
    // Writing must be finished here: the chunk is released before it is drawn, and vertices is not
    // used again.
    vbo.ReleaseChunk(vertexCount, 0);
    // Each quad counts as two triangles: 3 elements make 12 vertices and 6 triangles.
    vbo.DrawChunk(channels, 2 * static_cast<int>(m_Elements.size()));
}
