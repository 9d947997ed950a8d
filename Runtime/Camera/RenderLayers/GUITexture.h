// GUITexture: the GUI element that draws a texture as a screen rectangle, optionally as a
// nine-slice with fixed pixel borders, tinted by a colour. DrawGUITexture is the same drawing for
// immediate callers (scripts, GUI styles). Both draw with the built-in "Internal-GUITexture.shader"
// unless given a material.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>

class Material;
class Texture;
namespace ShaderLang
{
class PropertySheet;
}

// The vertex of GUI texture chunks: position, colour, uv.
struct GUITextureVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUITextureVertex) == 24, "three position floats, four colour bytes, two uv floats");
// The channels of GUITextureVertex in a dynamic-geometry chunk: position, colour, uv0.
constexpr unsigned kGUITextureChannels = 1u | 4u | 8u;

class GUITexture : public GUIElement
{
    ORVIK_DECLARE_OBJECT(GUITexture, GUIElement)

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    Rectf m_PixelInset = Rectf(0, 0, 0, 0); // x, y move the rectangle; width, height enlarge it
    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
    ORVIK_DECLARE_TRANSFER(GUITexture)

public:
    static constexpr int kNineSliceVertexCount = 16;
    static constexpr int kNineSliceIndexCount = 54;

    GUITexture(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass() {}
    static void CleanupClass();

    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;
    void RenderGUIElement() override;
    Rectf GetScreenRect(const Camera* camera) override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    Rectf& GetPixelInset() { return m_PixelInset; }
    void SetBorders(int left, int right, int top, int bottom);

    // The draw rectangle in a (width, height) reference: the transform's x and y give the centre
    // and its scale the size, in fractions; the inset moves and enlarges it.
    Rectf GetDrawRect(float width, float height) const;

protected:
    ~GUITexture() override;

private:
    void RebuildPropertySheet();

    ShaderLang::PropertySheet* m_Sheet = nullptr;
    int m_CachedWidth = 0;
    int m_CachedHeight = 0;
    int m_CachedMipLimit = 0;
};

// Element form: 16 vertices (rows bottom to top) and the 54 indices of the nine cells; edges
// snapped to whole pixels with halves going up, inner lines at the borders.
void BuildGUITextureNineSlice(GUITextureVertex* vertices, uint16_t* indices, const Rectf& rect, const Rectf& source,
                              int left, int right, int top, int bottom, ColorRGBA32 color, int textureWidth,
                              int textureHeight);
// Immediate form (the rectangle's y grows downwards): 4 vertices and 6 indices without borders,
// else the 16 and 54 of the nine-slice with rows from the rectangle's bottom edge (its y +
// height) up. Returns the vertex count.
int BuildGUITextureImmediate(GUITextureVertex* vertices, uint16_t* indices, int& indexCount, const Rectf& rect,
                             const Rectf& source, int left, int right, int top, int bottom, ColorRGBA32 color,
                             int textureWidth, int textureHeight);
// The uv scale that maps 0..1 onto the image part of a texture padded to a power of two.
void GetNPOTScale(const Texture& texture, float& uScale, float& vScale);
// Immediate drawing with the caller's matrices; a null material draws with the shared one.
void DrawGUITexture(const Rectf& rect, Texture* texture, const Rectf& source, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Material* material);
void DrawGUITextureWithBorders(const Rectf& rect, Texture* texture, int left, int right, int top, int bottom,
                               ColorRGBA32 color, Material* material);
void DrawGUITextureSimple(const Rectf& rect, Texture* texture, ColorRGBA32 color, Material* material);
// A vertex colour in the device's channel order.
ColorRGBA32 GUITextureDeviceColor(ColorRGBA32 color);
// Points the material's "_MainTex" at the texture (and at its padded copy when its size is not a
// power of two), as the immediate drawing does.
void SetGUITextureMaterialTexture(Material& material, Texture& texture);
