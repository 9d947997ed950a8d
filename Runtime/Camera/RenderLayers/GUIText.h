// GUIText: the GUI element that draws one string in screen space, laid out anew at every draw by
// TextMeshBuilder. Pixel-correct (the default): glyphs at their pixel size on whole pixels.
// Scaled: sized by the transform's scale as a fraction of the viewport.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include <cstdint>
#include <string>

class Font;
class Material;
class TextMeshBuilder;

class GUIText : public GUIElement
{
    ORVIK_DECLARE_OBJECT(GUIText, GUIElement)

    std::string m_Text; // UTF-8
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0, 0);
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;         // none: the built-in "Arial.ttf"
    PPtr<Material> m_Material; // none: the font's material
    int m_FontSize = 0;
    int m_FontStyle = 0;
    bool m_PixelCorrect = true;
    ORVIK_DECLARE_TRANSFER(GUIText)

public:
    GUIText(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void RenderGUIElement() override;
    Rectf GetScreenRect(const Camera* camera) override;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    Font* GetFont() const;
    void SetFont(Font* font) { m_Font = PPtr<Font>(font); }
    Material* GetMaterial();
    void SetMaterial(Material* material) { m_Material = PPtr<Material>(material); }
    // Anchor and alignment keep the low 16 bits of what is set.
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = static_cast<int16_t>(anchor); }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = static_cast<int16_t>(alignment); }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float value) { m_LineSpacing = value; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float value) { m_TabSize = value; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int value) { m_FontSize = value; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int value) { m_FontStyle = value; }
    void SetPixelCorrect(bool value) { m_PixelCorrect = value; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }

    // The font and material a draw uses; false (after a log line) when the default font or its
    // material cannot be had.
    bool GetFontAndMaterial(Font*& font, Material*& material);
    // The builder as a draw sets it up.
    void SetUpBuilder(TextMeshBuilder& builder, Font& font) const;

protected:
    ~GUIText() override {}
};
