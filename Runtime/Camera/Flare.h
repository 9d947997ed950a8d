// Flare: a lens-flare asset. One texture holds several images in a fixed arrangement (the
// texture layout); each element draws one of them as a camera-facing square somewhere on the
// line from the light's screen position through the screen centre.
//
// Threads: main thread only (loading thread for the read).
#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <vector>

class ChannelAssigns;
class Texture;

struct FlareElement
{
    unsigned int m_ImageIndex;
    float m_Position; // 0 at the light, 1 at the screen centre, beyond 1 past it
    float m_Size;
    ColorRGBAf m_Color;
    bool m_UseLightColor;
    bool m_Rotate;
    bool m_Zoom; // the size follows the brightness
    bool m_Fade; // with m_UseLightColor: the colour follows the brightness

    FlareElement();
    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One flare vertex (24 bytes): camera-space position, colour bytes, texture coordinate.
struct FlareVertex
{
    float x, y, z;
    uint8_t color[4];
    float u, v;
};

class Flare : public NamedObject
{
    ORVIK_DECLARE_OBJECT(Flare, NamedObject)

    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout;
    std::vector<FlareElement> m_Elements;
    bool m_UseFog;
    ORVIK_DECLARE_TRANSFER(Flare)

public:
    Flare(BaseAllocator* allocator, ObjectCreationMode mode);
    // One default element, fog on, layout 0; the texture stays.
    void Reset() override;
    // The half-texel insets are computed again at the next draw.
    void AfterLoad(AfterLoadMode mode) override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    std::vector<FlareElement>& GetElements() { return m_Elements; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }

    // Draws every element at camera-space position p with brightness b and the source's colour,
    // in one chunk of the device's dynamic buffer, with the channels of the applied pass.
    void Render(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, const ChannelAssigns& channels);
    // The four vertices of each element (4 × element count) as Render draws them.
    void BuildVertices(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, FlareVertex* out);

    // The rectangle of an image of a layout, v measured down from the top, shrunk by (hx, hy) on
    // the sides the layout insets: uL, uR, vT, vB.
    static void GetImageRect(int layout, unsigned int imageIndex, float hx, float hy, float rect[4]);

protected:
    ~Flare() override {}

private:
    void UpdateHalfTexel();
    float m_HalfTexelX; // -1: not computed since the last load
    float m_HalfTexelY;
};
