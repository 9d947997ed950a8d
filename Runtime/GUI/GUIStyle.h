// GUIStyle: the native record behind a managed GUI style, and the drawing and measuring done with
// it: a control's background, image and text, a text field's cursor, selection and composition
// underline, sizes for the automatic layout and the cursor queries of text fields. Text comes
// from the cached layouts, so measuring and drawing always agree. Also the GUI-wide drawing state
// (tints, enabled flag, default font, the GUI's materials).
// Main thread only.
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/UTF8.h"

#include <vector>

class Font;
class Material;
class Texture;
class TextMeshGenerator2;

struct GUIEdgeInsets
{
    int left = 0, right = 0, top = 0, bottom = 0;

    Rectf Add(const Rectf& r) const
    {
        return Rectf(r.x - left, r.y - top, r.width + left + right, r.height + top + bottom);
    }
    Rectf Remove(const Rectf& r) const
    {
        return Rectf(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
    }
};

struct GUIStyleAppearance
{
    int background = 0; // instance ID of a Texture2D, 0 = none
    ColorRGBAf textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
};

// Where a control's content lands inside its rect, and whether the text needs a clip.
struct GUIContentLayout
{
    Rectf imageRect;
    Rectf textRect;
    bool clip = false;
    Rectf clipRect; // before intersecting with the current clip
};

class GUIStyle
{
public:
    enum Slot
    {
        kNormal,
        kHover,
        kActive,
        kFocused,
        kOnNormal,
        kOnHover,
        kOnActive,
        kOnFocused,
        kSlotCount
    };
    enum ImagePosition
    {
        kImageLeft,
        kImageAbove,
        kImageOnly,
        kTextOnly
    };
    static constexpr float kTabSize = 16.0f;

    GUIStyleAppearance appearances[kSlotCount];
    GUIEdgeInsets border;
    GUIEdgeInsets margin; // kept for the managed layout
    GUIEdgeInsets padding;
    GUIEdgeInsets overflow;
    int font = 0; // instance ID, 0 = none
    int alignment = 0;
    bool wordWrap = false;
    int textClipping = 0; // 0 overflow, otherwise clip
    int imagePosition = kImageLeft;
    Vector2f contentOffset{0.0f, 0.0f};
    Vector2f clipOffset{0.0f, 0.0f}; // a text field's scroll
    float fixedWidth = 0.0f, fixedHeight = 0.0f;
    int fontSize = 0, fontStyle = 0;

    // Fonts: the style's, else the default, else the built-in "Arial.ttf" (null and an error
    // when that is missing too).
    Font* GetCurrentFont() const;
    Rectf GetFixedSizeRect(const Rectf& r) const;
    Slot SelectAppearance(bool hover, bool active, bool on, bool focus) const;

    // Measuring.
    TextMeshGenerator2* GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image) const;
    Vector2f CalcSize(const UTF16String& text, Texture* image) const;
    float CalcHeight(const UTF16String& text, Texture* image, float width) const;
    void CalcMinMaxWidth(const UTF16String& text, Texture* image, float& minWidth, float& maxWidth) const;
    float GetLineHeight() const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const;
    int GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image, Vector2f point) const;

    // Drawing (repaint only).
    void Render(const Rectf& rect, const UTF16String& text, Texture* image, bool hover, bool active, bool on,
                bool focus) const;
    void RenderWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool hover, bool active,
                                 bool on, bool focus, bool composition, int first, int last,
                                 const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void RenderCursor(const Rectf& rect, const UTF16String& text, Texture* image, int index,
                      const ColorRGBAf& cursorColor) const;
    static void SetDefaultFont(Font* font);

    // The geometry behind the drawing, for tests.
    GUIContentLayout CalculateContentLayout(const Rectf& r, const UTF16String& text, Texture* image) const;
    // The cursor (first == last) or selection quads inside the content rect of r.
    std::vector<Rectf> CalculateCursorOrSelectionRects(const Rectf& r, const UTF16String& text, Texture* image,
                                                       int first, int last) const;
    // Pixel snapping of Render (by edges) and RenderWithTextSelection (each field).
    static Rectf SnapByEdges(const Rectf& r);
    static Rectf RoundFields(const Rectf& r);

private:
    // Natural sizes of the text (laid out for rect) and the image; zero for what the image
    // position leaves out.
    struct ContentExtents
    {
        Vector2f text{0.0f, 0.0f};
        Vector2f image{0.0f, 0.0f};
    };
    ContentExtents MeasureContent(const Rectf& rect, const UTF16String& text, Texture* image) const;
    bool HasBackground(Slot slot) const;
    void DrawBackground(const Rectf& r, Slot slot) const;
    void DrawContent(const Rectf& r, const UTF16String& text, Texture* image, Slot slot) const;
    void DrawText(const Rectf& textRect, TextMeshGenerator2& layout, const ColorRGBAf& color) const;
    void DrawCompositionUnderline(const Rectf& r, const UTF16String& text, Texture* image, int first, int last,
                                  Slot slot) const;
    Font* GetOwnFont() const;
};

// The GUI-wide drawing state the managed GUI class sets.
struct GUIDrawState
{
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf backgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf contentColor = ColorRGBAf(1, 1, 1, 1);
    bool enabled = true;
    int defaultFont = 0;
    int blendMaterial = 0, clipTextMaterial = 0, blitMaterial = 0, textMaterial = 0; // instance IDs, made on first use
};

namespace GUI
{
GUIDrawState& GetDrawState();
Material* GetBlendMaterial();
Material* GetClipTextMaterial();
Material* GetBlitMaterial();
// Text that lies wholly inside the clip: the clipping text material without its clip stage.
Material* GetTextMaterial();
} // namespace GUI
