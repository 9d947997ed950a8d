/*
 * Measures, lays out and draws a GUI control from its style: background, image and text. Render
 * snaps the rect, picks one appearance slot, then draws the background and the content with it.
 * Drawing offers its quads to GUIQuadBatch first and falls back to an immediate draw with a
 * clipping material when the batch can't take them. CalcSize, CalcHeight and the cursor queries
 * get their text layout from the same GetGenerator as drawing. Tints, the enabled flag, the
 * default font and cached material IDs live in the shared GUIDrawState; the clip rect lives in
 * GUIClip, and methods that narrow it put it back.
 */
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIQuadBatch.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

namespace
{
ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

ColorRGBA32 ToBytes(const ColorRGBAf& c)
{
    // Clamping comes first so that the cast can't overflow: 1.7 becomes 255. Adding 0.5 before the
    // floor rounds to nearest, so 0.5 gives 127.5 + 0.5 = 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::floor(Clamp01(v) * 255.0f + 0.5f)); };
    return ColorRGBA32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

Texture2D* ResolveBackground(int instanceID)
{
    return PPtr<Texture2D>::FromInstanceID(instanceID);
}

// The cache holds an instance ID, not a pointer, so a material that has been destroyed no longer
// resolves and is built again. A missing shader stores 0 and returns null, which callers have to
// check.
Material* MaterialFromBuiltinShader(int& cachedID, const char* shaderName)
{
    if (Material* material = PPtr<Material>::FromInstanceID(cachedID))
        return material;
    GUI::InitializeGUIClipTexture();
    Shader* shader = ObjectDynamicCast<Shader>(GetBuiltinResourceManager().GetResource(kClassIDShader, shaderName));
    Material* material = shader ? Material::CreateFromShader(shader, 13) : nullptr;
    cachedID = material ? material->GetInstanceID() : 0;
    return material;
}

// The clip matrix maps eye space, so only identity world and view matrices keep drawn positions
// and the clip rect in one space.
bool GUIClipSharesDrawingSpace()
{
    GfxDevice& device = GetGfxDevice();
    return device.GetWorldMatrix().GetIsIdentity(1e-6f) && device.GetViewMatrix().GetIsIdentity(1e-6f);
}

// Each way the batch path can fail (a corner outside the clip, no blit material, Add refusing)
// falls through to the one immediate draw at the end, so the image is drawn once and not twice.
void DrawGUITextureClipped(const Rectf& rect, Texture* texture, int left, int right, int top, int bottom,
                           const ColorRGBAf& color)
{
    if (!texture || !IsGfxDevice())
        return;
    // The clip texture's second stage costs a texture read per pixel in software renderers. It
    // keeps a pixel when its centre lies inside the clip rect, so over quads whose (snapped)
    // corners all lie inside it it keeps every pixel, and the one-stage blit draws the same pixels.
    // Such quads need no clip state either: they join the pass's batch of their texture.
    GUITextureVertex vertices[GUITexture::kNineSliceVertexCount];
    uint16_t indices[GUITexture::kNineSliceIndexCount];
    int indexCount = 0;
    const int vertexCount = BuildGUITextureImmediate(vertices, indices, indexCount, rect, Rectf(0, 0, 1, 1), left,
                                                     right, top, bottom, GUITextureDeviceColor(ToBytes(color)),
                                                     texture->GetDataWidth(), texture->GetDataHeight());
    const Rectf clip = GUIClip::GetGUIClipRect();
    // An empty clip or a non-identity matrix rules out the batch before a corner is tested. Edges
    // count as inside: with a clip from x 10 to 110, a corner at 110 passes and one at 111 does
    // not.
    bool inside = clip.width > 0.0f && clip.height > 0.0f && GUIClipSharesDrawingSpace();
    for (int i = 0; inside && i < vertexCount; ++i)
    {
        const Vector3f& p = vertices[i].position;
        inside = p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.width && p.y <= clip.y + clip.height;
    }
    if (inside)
        if (Material* blit = GUI::GetBlitMaterial())
            if (GUIQuadBatch::Add(*blit, *texture, nullptr, vertices, vertexCount, indices, indexCount))
                return;
    DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, ToBytes(color), GUI::GetBlendMaterial());
}

// Stretches the white texture over the rect, so the tint is the colour that shows. It doesn't try
// the batch, and draws at once under the clip rect set at the time of the call.
void DrawSolid(const Rectf& rect, const ColorRGBAf& color)
{
    if (!IsGfxDevice())
        return;
    if (Texture2D* white = GetWhiteTexture())
        DrawGUITextureSimple(rect, white, ToBytes(color), GUI::GetBlendMaterial());
}

// The GUI clip cuts text at its edges: a pixel shows when its centre lies inside the clip rect.
// Cutting each glyph quad to the rect draws the same pixels, so text needs no clip texture and
// joins the pass's batch with the clip-free text material, its quads placed where the text's view
// matrix would put them. The clip and the positions must share a space: identity world and view
// matrices only. False (nothing drawn) otherwise.
bool BatchClippedText(TextMeshGenerator2& layout, const Matrix4x4f& view, Texture& texture, const ColorRGBAf& color)
{
    if (!GUIClipSharesDrawingSpace())
        return false;
    const Rectf clip = GUIClip::GetGUIClipRect();
    // Adding a width to an infinite x can give NaN, and comparisons with NaN are false, so the
    // cutting tests below would decide nothing.
    if (!std::isfinite(clip.x) || !std::isfinite(clip.y) || !std::isfinite(clip.width) || !std::isfinite(clip.height))
        return false;
    Material* material = GUI::GetTextMaterial();
    if (!material)
        return false;
    // A negative size counts as zero. That keeps cx0 <= cx1 and cy0 <= cy1, which the clamping of
    // cut corners relies on.
    const float cx0 = clip.x, cx1 = clip.x + std::max(clip.width, 0.0f);
    const float cy0 = clip.y, cy1 = clip.y + std::max(clip.height, 0.0f);
    const std::vector<Vector3f>& corners = layout.GetVertices();
    const std::vector<Vector2f>& uvs = layout.GetUVs();
    const std::vector<uint16_t>& indices = layout.GetIndices();
    // Six indices stand for one glyph of four vertices, so 8192 vertices are 2048 glyphs or 12288
    // indices. Checking first saves building quads that Add would refuse, and keeps every vertex
    // number within uint16_t.
    if (indices.size() / 6 * 4 > static_cast<size_t>(GUIQuadBatch::kMaxVertices))
        return false;
    // Static so that their capacity is reused from one text to the next. The contents mean nothing
    // between calls, and the function must not be entered twice at once.
    static std::vector<GUITextureVertex> s_Vertices;
    static std::vector<uint16_t> s_Indices;
    s_Vertices.clear();
    s_Indices.clear();
    // The text colour travels separately as Add's materialColor, so the vertices stay white and
    // don't tint the glyphs a second time.
    const ColorRGBA32 white(255, 255, 255, 255);
    // Each glyph is one axis-aligned quad: four corners from its first vertex, six indices.
    for (size_t i = 0; i + 6 <= indices.size(); i += 6)
    {
        // The lowest of the six indices marks the glyph's first corner, whichever corner its
        // triangles start from: 10, 11, 8, 8, 9, 10 gives 8, and corners 8 to 11 are read.
        const uint16_t first = *std::min_element(indices.begin() + i, indices.begin() + i + 6);
        // Giving up halfway is harmless to the picture: Add is called only after the loop, so
        // nothing has been handed over and the caller can draw the whole text.
        if (static_cast<size_t>(first) + 4 > corners.size())
            return false;
        Vector3f p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = view.MultiplyPoint3(corners[first + k]);
        const float x0 = std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, p[3].x));
        const float x1 = std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, p[3].x));
        const float y0 = std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, p[3].y));
        const float y1 = std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, p[3].y));
        // The extent tests are negated so that a NaN extent is dropped along with an empty one.
        // What passes has x1 > x0 and y1 > y0, so the divisions further down can't be by zero.
        if (!(x1 > x0) || !(y1 > y0) || x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1)
            continue; // no pixel of it shows
        const uint16_t base = static_cast<uint16_t>(s_Vertices.size());
        // A glyph wholly inside keeps its exact corners and uvs, with no rounding from
        // interpolation.
        if (x0 >= cx0 && x1 <= cx1 && y0 >= cy0 && y1 <= cy1)
        {
            for (int k = 0; k < 4; ++k)
                s_Vertices.push_back({p[k], white, uvs[first + k].x, uvs[first + k].y});
        }
        else
        {
            // The uv of an axis-aligned quad is bilinear in its corners': found again at the cut corners.
            Vector2f at[2][2]; // [right][top]
            // Files each uv by the side its corner lies on instead of by its index, so the cut
            // works for any corner order and for uvs that run backwards. Here "top" means the
            // larger y.
            for (int k = 0; k < 4; ++k)
                at[p[k].x > x0 ? 1 : 0][p[k].y > y0 ? 1 : 0] = uvs[first + k];
            for (int k = 0; k < 4; ++k)
            {
                // Moves the corner onto the clip edge, then finds how far along the quad it now
                // lies. A quad from x 0 to 10 cut at 4 gives its left corners s = 0.4, so their uv
                // is 0.6 of the left one plus 0.4 of the right one.
                const float x = std::min(std::max(p[k].x, cx0), cx1), y = std::min(std::max(p[k].y, cy0), cy1);
                const float s = (x - x0) / (x1 - x0), t = (y - y0) / (y1 - y0);
                const Vector2f bottom = at[0][0] * (1.0f - s) + at[1][0] * s;
                const Vector2f top = at[0][1] * (1.0f - s) + at[1][1] * s;
                const Vector2f uv = bottom * (1.0f - t) + top * t;
                s_Vertices.push_back({Vector3f(x, y, p[k].z), white, uv.x, uv.y});
            }
        }
        // Renumbers from the source layout to the kept vertices: index 10 of a glyph whose first
        // is 8 becomes base + 2. Since base counts only kept vertices, skipped glyphs leave no
        // gap.
        for (size_t k = i; k < i + 6; ++k)
            s_Indices.push_back(static_cast<uint16_t>(base + (indices[k] - first)));
    }
    // This path doesn't go through layout.Render, so the use is recorded here.
    layout.MarkUsed();
    return GUIQuadBatch::Add(*material, texture, &color, s_Vertices.data(), static_cast<int>(s_Vertices.size()),
                             s_Indices.data(), static_cast<int>(s_Indices.size()));
}

// Rects that don't meet give a zero size instead of a negative one: spans 0 to 10 and 20 to 30
// give x = 20, right = 10 and width 0.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return Rectf(x, y, std::max(right - x, 0.0f), std::max(bottom - y, 0.0f));
}
} // namespace

namespace GUI
{
// The first call may create the whole GUI state. The reference ends with CleanupGUIState, so don't
// keep it beyond that.
GUIDrawState& GetDrawState()
{
    return GetGUIState().draw;
}

Material* GetBlendMaterial()
{
    return MaterialFromBuiltinShader(GetDrawState().blendMaterial, "Internal-GUITextureClip.shader");
}

Material* GetClipTextMaterial()
{
    return MaterialFromBuiltinShader(GetDrawState().clipTextMaterial, "Internal-GUITextureClipText.shader");
}

// For quads already known to lie inside the clip; DrawGUITextureClipped tests the corners before
// it asks for this one.
Material* GetBlitMaterial()
{
    return MaterialFromBuiltinShader(GetDrawState().blitMaterial, "Internal-GUITextureBlit.shader");
}

// For glyphs already cut to the clip rect by BatchClippedText. Text drawn whole takes
// GetClipTextMaterial instead.
Material* GetTextMaterial()
{
    return MaterialFromBuiltinShader(GetDrawState().textMaterial, "Internal-GUITextureText.shader");
}
} // namespace GUI

Font* GUIStyle::GetOwnFont() const
{
    return PPtr<Font>::FromInstanceID(font);
}

// Tries the style's own font, then the default font, then the builtin one. Each is resolved anew,
// so a font that has gone away falls through to the next. Null comes back only after an error is
// logged.
Font* GUIStyle::GetCurrentFont() const
{
    if (Font* own = GetOwnFont())
        return own;
    if (Font* fallback = PPtr<Font>::FromInstanceID(GUI::GetDrawState().defaultFont))
        return fallback;
    if (Font* builtin = GetBuiltinFontResource())
        return builtin;
    ErrorString("Couldn't load default font or font material!");
    return nullptr;
}

// Null selects the builtin font. Only the instance ID is stored, so this doesn't keep the font
// alive.
void GUIStyle::SetDefaultFont(Font* newFont)
{
    if (!newFont)
        newFont = GetBuiltinFontResource();
    GUI::GetDrawState().defaultFont = newFont ? newFont->GetInstanceID() : 0;
}

// Zero means not fixed, for each axis on its own: fixedWidth 80 and fixedHeight 0 turn a 200 by 30
// rect into 80 by 30.
Rectf GUIStyle::GetFixedSizeRect(const Rectf& r) const
{
    return Rectf(r.x, r.y, fixedWidth != 0.0f ? fixedWidth : r.width, fixedHeight != 0.0f ? fixedHeight : r.height);
}

// Resolves the texture instead of testing the ID, so an ID whose texture can't be found counts as
// no background.
bool GUIStyle::HasBackground(Slot slot) const
{
    return ResolveBackground(appearances[slot].background) != nullptr;
}

// Later rules override earlier ones: hover, then focus, then active, which needs hover too. A
// state wins only if its slot has a background, and s stays -1 while none has. With just a hover
// background, hover and active together still give kHover.
GUIStyle::Slot GUIStyle::SelectAppearance(bool hover, bool active, bool on, bool focus) const
{
    const Slot base = on ? kOnNormal : kNormal;
    const Slot hoverSlot = on ? kOnHover : kHover;
    const Slot focusSlot = on ? kOnFocused : kFocused;
    const Slot activeSlot = on ? kOnActive : kActive;
    int s = -1;
    if (hover)
        s = HasBackground(hoverSlot) ? hoverSlot : -1;
    // Focus without a background of its own borrows the hover one, even when the mouse is
    // elsewhere.
    if (focus)
    {
        if (HasBackground(focusSlot))
            s = focusSlot;
        else if (HasBackground(hoverSlot))
            s = hoverSlot;
    }
    if (active && hover && HasBackground(activeSlot))
        s = activeSlot;
    const bool enabled = GUI::GetDrawState().enabled;
    if (!on)
    {
        if (!enabled)
            s = kNormal;
        // An off control ends at kNormal even if that has no background either, so there is always
        // a slot to take the text colour from.
        return s >= 0 && HasBackground(static_cast<Slot>(s)) ? static_cast<Slot>(s) : kNormal;
    }
    // An on control that is disabled or has no matching state shows kOnNormal, and drops to
    // kNormal only when kOnNormal has no background.
    if (!enabled || s < 0 || !HasBackground(static_cast<Slot>(s)))
        s = HasBackground(base) ? base : kNormal;
    return static_cast<Slot>(s);
}

// Null comes back only for a word-wrapped kImageOnly style, so callers must check. Without word
// wrap the wrap width is 0, which asks for unwrapped lines, and the rect plays no part.
TextMeshGenerator2* GUIStyle::GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image) const
{
    Font* current = GetCurrentFont();
    if (!wordWrap)
        return &TextMeshGenerator2::Get(text, current, alignment, 0.0f, kTabSize, fontSize, fontStyle);
    const Rectf c = padding.Remove(rect);
    float wrap = c.width;
    if (imagePosition == kImageOnly)
        return nullptr;
    if (imagePosition == kImageLeft && image && image->GetDataWidth() > 0 && image->GetDataHeight() > 0)
    {
        const float iw = static_cast<float>(image->GetDataWidth()), ih = static_cast<float>(image->GetDataHeight());
        // The image is shrunk to fit but not enlarged, and the text wraps in what is left. A
        // padded rect of 200 by 20 and a 64 by 32 image give s = min(3.125, 0.625), a 40 pixel
        // image and a wrap width of 160.
        const float s = Clamp01(std::min(c.width / iw, c.height / ih));
        wrap -= RoundToPixel(s * iw);
    }
    const bool own = GetOwnFont() != nullptr;
    return &TextMeshGenerator2::Get(text, current, alignment, wrap, kTabSize, own ? fontSize : 0,
                                    own ? fontStyle : 0);
}

GUIStyle::ContentExtents GUIStyle::MeasureContent(const Rectf& rect, const UTF16String& text, Texture* image) const
{
    ContentExtents e;
    if (text.GetLength() > 0 && imagePosition != kImageOnly)
        if (TextMeshGenerator2* layout = GetGenerator(rect, text, image))
            e.text = Vector2f(layout->GetBounds().width, layout->GetBounds().height);
    // Reports the full texture size; CalculateContentLayout does any shrinking, as only it knows
    // the room left beside the text.
    if (image && imagePosition != kTextOnly)
        e.image = Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()));
    return e;
}

Vector2f GUIStyle::CalcSize(const UTF16String& text, Texture* image) const
{
    // With both axes fixed the content can't change the answer, so no text layout is made.
    if (fixedWidth != 0.0f && fixedHeight != 0.0f)
        return Vector2f(fixedWidth, fixedHeight);
    const ContentExtents e = MeasureContent(Rectf(0, 0, 0, 0), text, image);
    const float tw = e.text.x, th = e.text.y, iw = e.image.x, ih = e.image.y;
    Vector2f size(0.0f, 0.0f);
    switch (imagePosition)
    {
    case kImageLeft: size = Vector2f(tw + iw, std::max(th, ih)); break;
    case kImageAbove: size = Vector2f(std::max(tw, iw), th + ih); break;
    case kImageOnly: size = Vector2f(iw, ih); break;
    case kTextOnly: size = Vector2f(tw, th); break;
    default: break;
    }
    // Empty content still gets one line of height, so that an empty text field doesn't collapse to
    // its padding.
    if (text.GetLength() == 0 && !image && imagePosition != kImageOnly)
        size.y = GetLineHeight();
    // Fixed sizes are outer sizes and padding is added only to measured ones: content 50 wide with
    // padding 4 and 4 gives 58, but with fixedWidth 80 it gives 80.
    size.x = fixedWidth != 0.0f ? fixedWidth : size.x + padding.left + padding.right;
    size.y = fixedHeight != 0.0f ? fixedHeight : size.y + padding.top + padding.bottom;
    return size;
}

float GUIStyle::CalcHeight(const UTF16String& text, Texture* image, float width) const
{
    if (fixedHeight != 0.0f)
        return fixedHeight;
    const float ih = image ? static_cast<float>(image->GetDataHeight()) : 0.0f;
    float th = 0.0f;
    // The height is what is being asked for, so a tall 1000 goes in its place. GetGenerator uses
    // it only to scale an image on the left, which then is limited mainly by the width.
    if (TextMeshGenerator2* layout = GetGenerator(Rectf(0, 0, width, 1000), text, image))
        th = layout->GetBounds().height;
    float height = 0.0f;
    switch (imagePosition)
    {
    case kImageLeft: height = std::max(th, ih); break;
    case kImageAbove: height = th + ih; break;
    case kImageOnly: height = ih; break;
    case kTextOnly: height = th; break;
    default: break;
    }
    return height + padding.top + padding.bottom;
}

void GUIStyle::CalcMinMaxWidth(const UTF16String& text, Texture* image, float& minWidth, float& maxWidth) const
{
    if (fixedWidth != 0.0f)
    {
        // The fixed width already includes the padding, hence the return before padding is added
        // below.
        minWidth = maxWidth = fixedWidth;
        return;
    }
    const bool own = GetOwnFont() != nullptr;
    TextMeshGenerator2& layout = TextMeshGenerator2::Get(text, GetCurrentFont(), alignment, 0.0f, kTabSize,
                                                         own ? fontSize : 0, own ? fontStyle : 0);
    maxWidth = layout.GetBounds().width;
    // The layout was made unwrapped, so its width is the most the text can use. Wrapping text may
    // be squeezed to 32, or to its full width if that is less: text 20 wide gives 20 for both.
    minWidth = wordWrap ? std::min(maxWidth, 32.0f) : maxWidth;
    if (image)
    {
        const float iw = static_cast<float>(image->GetDataWidth());
        switch (imagePosition)
        {
        case kImageAbove:
            minWidth = std::max(minWidth, iw);
            maxWidth = std::max(maxWidth, iw);
            break;
        case kImageOnly: minWidth = maxWidth = iw; break;
        case kImageLeft:
            minWidth += iw;
            maxWidth += iw;
            break;
        default: break;
        }
    }
    minWidth += padding.left + padding.right;
    maxWidth += padding.left + padding.right;
}

float GUIStyle::GetLineHeight() const
{
    Font* current = GetCurrentFont();
    return current ? current->GetLineSpacing(fontSize) : 0.0f;
}

// The position includes contentOffset and clipOffset. CalculateCursorOrSelectionRects and
// DrawCompositionUnderline take clipOffset off again, so a change here has to be matched there.
Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const
{
    TextMeshGenerator2* layout = GetGenerator(rect, text, image);
    if (!layout)
        return Vector2f(0.0f, 0.0f);
    const Vector2f p = layout->GetCursorPosition(padding.Remove(rect), index);
    return Vector2f(p.x + contentOffset.x + clipOffset.x, p.y + contentOffset.y + clipOffset.y);
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image, Vector2f point) const
{
    TextMeshGenerator2* layout = GetGenerator(rect, text, image);
    if (!layout)
        return 0;
    // The inverse of GetCursorPixelPosition: the offsets added there come off here before the
    // layout is asked. If the two drift apart, clicks land on the wrong character.
    const Vector2f p(point.x - contentOffset.x - clipOffset.x, point.y - contentOffset.y - clipOffset.y);
    return layout->GetCursorIndexAtPosition(padding.Remove(rect), p);
}

// Rounds the two edges and takes the size between them, so rects that touch still touch
// afterwards. For x 10.4 and width 10.4 the edges are 10 and 21, giving width 11.
Rectf GUIStyle::SnapByEdges(const Rectf& r)
{
    const float x = RoundToPixel(r.x), y = RoundToPixel(r.y);
    return Rectf(x, y, RoundToPixel(r.x + r.width) - x, RoundToPixel(r.y + r.height) - y);
}

// Rounds the size on its own, so it doesn't change with the position: a width of 10.4 becomes 10
// wherever the rect starts.
Rectf GUIStyle::RoundFields(const Rectf& r)
{
    return Rectf(RoundToPixel(r.x), RoundToPixel(r.y), RoundToPixel(r.width), RoundToPixel(r.height));
}

// Works in three steps: shrink the image to the room the text leaves, align the box holding both
// inside the padded rect, then split that box into the image and text rects. DrawContent skips a
// rect of zero width.
GUIContentLayout GUIStyle::CalculateContentLayout(const Rectf& r, const UTF16String& text, Texture* image) const
{
    GUIContentLayout result;
    const Rectf c = padding.Remove(r);
    const ContentExtents e = MeasureContent(r, text, image);
    const float tw = e.text.x, th = e.text.y;
    float iw = e.image.x, ih = e.image.y;
    float w = 0.0f, h = 0.0f;
    switch (imagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
        {
            // The text keeps its width and the image gets the rest. In a padded rect of 100 by 20,
            // text 70 wide and an 80 by 40 image give s = min(0.375, 0.5), so 30 by 15. Text wider
            // than the rect clamps s to 0 and the image disappears.
            const float s = Clamp01(std::min((c.width - tw) / iw, c.height / ih));
            iw = RoundToPixel(s * iw);
            ih = RoundToPixel(s * ih);
        }
        w = iw + tw;
        h = std::max(ih, th);
        break;
    case kImageAbove:
        if (iw > 0.0f)
        {
            // Here the text's height is taken off first, and the image is fitted to the full width
            // and the remaining height.
            const float s = Clamp01(std::min(c.width / iw, (c.height - th) / ih));
            iw = RoundToPixel(s * iw);
            ih = RoundToPixel(s * ih);
        }
        w = std::max(iw, tw);
        h = ih + th;
        break;
    case kImageOnly:
        if (iw > 0.0f)
        {
            const float s = std::min(1.0f, std::min(c.width / iw, c.height / ih));
            iw = RoundToPixel(s * iw);
            ih = RoundToPixel(s * ih);
        }
        w = iw;
        h = ih;
        break;
    case kTextOnly:
        w = tw;
        h = th;
        break;
    default: break;
    }
    float fx = 0.0f, fy = 0.0f;
    // Alignments 0 to 8 are a three by three grid read row by row: 5 is column 2, row 1, so fx = 1
    // and fy = 0.5, right-aligned and vertically centred. Other values act as top left.
    if (alignment >= 0 && alignment <= 8)
    {
        fx = static_cast<float>(alignment % 3) / 2.0f;
        fy = static_cast<float>(alignment / 3) / 2.0f;
    }
    // Content larger than the rect makes the slack negative, so centred content sticks out
    // equally: 140 in a width of 100 starts 20 to the left.
    const float ox = RoundToPixel((c.width - w) * fx + c.x + contentOffset.x);
    const float oy = RoundToPixel((c.height - h) * fy + c.y + contentOffset.y);
    switch (imagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
            result.imageRect = Rectf(ox, oy + (h - ih) * 0.5f, iw, ih);
        // The one pixel gap after the image is not counted in w, so the text ends one pixel beyond
        // the aligned box.
        if (tw > 0.0f)
            result.textRect = iw > 0.0f ? Rectf(ox + iw + 1.0f, oy + (h - th) * 0.5f, tw, th)
                                        : Rectf(ox, oy + (h - th) * 0.5f, tw, th);
        break;
    case kImageAbove:
    case kImageOnly:
        // For kImageOnly w equals iw, so the centring term is zero; it moves only an image that is
        // narrower than the text below it.
        if (iw > 0.0f)
            result.imageRect = Rectf(RoundToPixel(ox + (w - iw) * 0.5f), oy, iw, ih);
        if (imagePosition == kImageAbove && tw > 0.0f)
            result.textRect = Rectf(RoundToPixel(ox + (w - tw) * 0.5f), oy + ih, tw, th);
        break;
    case kTextOnly:
        if (tw > 0.0f)
            result.textRect = Rectf(ox, oy, tw, th);
        break;
    default: break;
    }
    // Content that fits asks for no clip, so DrawContent then leaves the GUI clip alone. The
    // comparison uses the image size after shrinking.
    if (textClipping != 0 && (w > c.width || h > c.height))
    {
        result.clip = true;
        result.clipRect = Rectf(c.x + contentOffset.x + clipOffset.x, c.y + contentOffset.y + clipOffset.y, c.width,
                                c.height);
    }
    return result;
}

void GUIStyle::DrawBackground(const Rectf& r, Slot slot) const
{
    Texture2D* background = ResolveBackground(appearances[slot].background);
    if (!background)
        return;
    const GUIDrawState& state = GUI::GetDrawState();
    ColorRGBAf color = Multiply(state.color, state.backgroundColor);
    if (!state.enabled)
        color.a *= 0.5f;
    // Only the drawn background grows by overflow. The content is laid out from r, so overflow
    // doesn't move the text.
    DrawGUITextureClipped(overflow.Add(r), background, border.left, border.right, border.top, border.bottom, color);
}

void GUIStyle::DrawText(const Rectf& textRect, TextMeshGenerator2& layout, const ColorRGBAf& color) const
{
    Material* material = GUI::GetClipTextMaterial();
    Font* layoutFont = layout.GetFont();
    if (!material || !layoutFont || !IsGfxDevice())
        return;
    Texture* texture = layoutFont->GetTexture();
    // A font with no texture of its own may still have one on its default material. If both are
    // missing the batch is skipped, as it needs a texture.
    if (!texture)
        if (Material* fontMaterial = layoutFont->GetDefaultMaterial())
            texture = fontMaterial->GetTexture(ShaderPropertyName("_MainTex"));

    GfxDevice& device = GetGfxDevice();
    const Vector2f offset = layout.GetTextOffset(textRect);
    // Brings the layout's units to GUI pixels: with a cell scale of 2, text 30 units wide is drawn
    // 15 wide.
    const float g = 1.0f / layoutFont->GetGridCellScale();
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    view.Scale(Vector3f(g, g, 1.0f));
    if (texture && BatchClippedText(layout, view, *texture, color))
        return;
    material->SetColor(ShaderPropertyName("_Color"), color);
    material->SetTexture(ShaderPropertyName("_MainTex"), texture);

    // The text is placed through the view matrix, so both matrices are saved and put back below.
    // Left in place, they would shift later draws and make GUIClipSharesDrawingSpace turn down the
    // batch.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(view);
    device.SetWorldMatrix(identity);
    const int passes = material->GetShaderPassCount();
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass))
            layout.Render(*channels);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void GUIStyle::DrawContent(const Rectf& r, const UTF16String& text, Texture* image, Slot slot) const
{
    const GUIContentLayout content = CalculateContentLayout(r, text, image);
    const GUIDrawState& state = GUI::GetDrawState();
    // The slot affects the text colour only. The image takes just the global and content tints,
    // whichever slot was picked.
    ColorRGBAf textColor = Multiply(Multiply(appearances[slot].textColor, state.color), state.contentColor);
    ColorRGBAf imageColor = Multiply(state.color, state.contentColor);
    if (!state.enabled)
    {
        textColor.a *= 0.5f;
        imageColor.a *= 0.5f;
    }
    const Rectf savedClip = GUIClip::GetGUIClipRect();
    // Intersecting with the current clip keeps a control inside the area its parent allows. The
    // saved rect goes back at the end so that the next control isn't cut by this one.
    if (content.clip)
        GUIClip::SetGUIClipRect(Intersect(content.clipRect, savedClip));
    if (content.textRect.width != 0.0f)
        if (TextMeshGenerator2* layout = GetGenerator(r, text, image))
            DrawText(content.textRect, *layout, textColor);
    if (content.imageRect.width != 0.0f)
        DrawGUITextureClipped(content.imageRect, image, 0, 0, 0, 0, imageColor);
    if (content.clip)
        GUIClip::SetGUIClipRect(savedClip);
}

void GUIStyle::Render(const Rectf& rect, const UTF16String& text, Texture* image, bool hover, bool active, bool on,
                      bool focus) const
{
    // Snapped once here, so that background and content start from the same whole-pixel rect.
    const Rectf r = SnapByEdges(GetFixedSizeRect(rect));
    const Slot slot = SelectAppearance(hover, active, on, focus);
    DrawBackground(r, slot);
    DrawContent(r, text, image, slot);
}

// Equal indices give a caret one pixel wide; otherwise the range, in either order, gives one rect
// on a single line or up to three across several. The rects leave clipOffset out.
std::vector<Rectf> GUIStyle::CalculateCursorOrSelectionRects(const Rectf& r, const UTF16String& text, Texture* image,
                                                             int first, int last) const
{
    std::vector<Rectf> rects;
    const float lineHeight = GetLineHeight();
    auto position = [&](int index)
    {
        const Vector2f p = GetCursorPixelPosition(r, text, image, index);
        return Vector2f(p.x - clipOffset.x, p.y - clipOffset.y);
    };
    if (first == last)
    {
        Vector2f p = position(first);
        // A caret after the last character that lands on the right edge is moved in by a pixel to
        // stay visible: with the edge at 110, x 110 becomes 109.
        if (first == text.GetLength() && p.x >= r.x + r.width)
            p.x -= 1.0f;
        rects.push_back(Rectf(p.x, p.y, 1.0f, lineHeight));
        return rects;
    }
    const Rectf c = padding.Remove(r);
    const Vector2f a = position(std::min(first, last));
    const Vector2f b = position(std::max(first, last));
    if (a.y == b.y)
    {
        rects.push_back(Rectf(a.x, a.y, b.x - a.x + 1.0f, lineHeight));
        return rects;
    }
    // The rest of the first line, then a full-width block, then the start of the last line. With
    // line height 16, a.y 0 and b.y 48 they span 0 to 16, 16 to 48 and 48 to 64.
    rects.push_back(Rectf(a.x, a.y, c.x + c.width - a.x, lineHeight));
    rects.push_back(Rectf(c.x, a.y + lineHeight, c.width, b.y - a.y - lineHeight));
    // A selection that ends at the very start of a line marks nothing on that line.
    if (b.x != c.x)
        rects.push_back(Rectf(c.x, b.y, b.x - c.x + 1.0f, lineHeight));
    return rects;
}

// Draws one bar for each line the range touches: to the right edge on all but the last, and up to
// the end position there. Alpha isn't halved for disabled controls, because the caller gets here
// only when enabled.
void GUIStyle::DrawCompositionUnderline(const Rectf& r, const UTF16String& text, Texture* image, int first, int last,
                                        Slot slot) const
{
    const GUIDrawState& state = GUI::GetDrawState();
    const ColorRGBAf color = Multiply(Multiply(appearances[slot].textColor, state.color), state.contentColor);
    const Rectf c = padding.Remove(r);
    const float lineHeight = GetLineHeight();
    Vector2f a = GetCursorPixelPosition(r, text, image, std::min(first, last));
    Vector2f b = GetCursorPixelPosition(r, text, image, std::max(first, last));
    a = Vector2f(a.x - clipOffset.x, a.y - clipOffset.y);
    b = Vector2f(b.x - clipOffset.x, b.y - clipOffset.y);
    // For a line height of 20 the thickness is max(0.6, 1) = 1 and the drop 19 - 1 = 18, so the
    // bar lies 18 to 19 below the top of the line.
    const float thickness = std::max(0.03f * lineHeight, 1.0f);
    const float drop = 0.95f * lineHeight - thickness;
    float x = a.x;
    // The tolerance of 0.01 stops a rounding difference in y from adding a bar for a line that
    // isn't there. From a.y 0 to b.y 32 with lines of 16, two bars are drawn here and the last one
    // after the loop.
    while (static_cast<double>(a.y) < static_cast<double>(b.y) - 0.01)
    {
        DrawSolid(Rectf(x, a.y + drop, c.x + c.width - x + 1.0f, thickness), color);
        a.y += std::ceil(lineHeight);
        x = c.x;
    }
    DrawSolid(Rectf(x, a.y + drop, b.x - x + 1.0f, thickness), color);
}

// Works like Render, but puts the caret or selection between background and content, so that the
// text stays readable on top. Without focus, or when disabled, neither is drawn.
void GUIStyle::RenderWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool hover,
                                       bool active, bool on, bool focus, bool composition, int first, int last,
                                       const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    const Rectf r = RoundFields(GetFixedSizeRect(rect));
    const Slot slot = SelectAppearance(hover, active, on, focus);
    DrawBackground(r, slot);
    const GUIDrawState& state = GUI::GetDrawState();
    if (focus && state.enabled)
    {
        const Rectf savedClip = GUIClip::GetGUIClipRect();
        if (textClipping != 0)
        {
            Rectf c = Intersect(padding.Remove(r), savedClip);
            c.x += contentOffset.x + clipOffset.x;
            c.y += contentOffset.y + clipOffset.y;
            GUIClip::SetGUIClipRect(c);
        }
        if (composition)
        {
            DrawCompositionUnderline(r, text, image, first, last, slot);
            // During composition the underline marks the range, so the range is collapsed and only
            // a caret at its end is drawn, not a selection.
            first = last;
        }
        const bool cursor = first == last;
        const ColorRGBAf color = Multiply(cursor ? cursorColor : selectionColor, state.color);
        for (const Rectf& quad : CalculateCursorOrSelectionRects(r, text, image, first, last))
            DrawSolid(quad, color);
        // Put back before DrawContent, which intersects its own clip with whatever is current.
        if (textClipping != 0)
            GUIClip::SetGUIClipRect(savedClip);
    }
    DrawContent(r, text, image, slot);
}

// Draws just the caret, from the rect as given. Fixed sizes and rounding are not applied here, so
// the caller has to pass the rect the control was really drawn in.
void GUIStyle::RenderCursor(const Rectf& rect, const UTF16String& text, Texture* image, int index,
                            const ColorRGBAf& cursorColor) const
{
    if (!GUI::GetDrawState().enabled)
        return;
    const Vector2f p = GetCursorPixelPosition(rect, text, image, index);
    DrawSolid(Rectf(p.x, p.y, 1.0f, GetLineHeight()), Multiply(cursorColor, GUI::GetDrawState().color));
}
