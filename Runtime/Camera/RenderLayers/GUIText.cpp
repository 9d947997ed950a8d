// GUIText: font and material choice, screen rectangle and drawing.
#include "Runtime/Camera/RenderLayers/GUIText.h"

#include "External/shaderlang/Library/IntShader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshBuilder.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>

ORVIK_IMPLEMENT_CLASS(GUIText);

// The order of the calls is the order in which fields are read and written, so moving one changes
// the stored layout.
template <class TransferFunction> void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kMetaFlagSetting);
    // The string's length varies, so the stream is aligned again before the fields that follow it.
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaFlagSetting);
    transfer.Transfer(m_Alignment, "m_Alignment", kMetaFlagSetting);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    TransferAsInt(transfer, m_FontSize, "m_FontSize");
    TransferAsInt(transfer, m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
}
ORVIK_IMPLEMENT_TRANSFER(GUIText);

GUIText::GUIText(BaseAllocator* allocator, ObjectCreationMode mode) : GUIElement(allocator, mode) {}

// Restores the same values as the member initializers in the class, so a changed default has to be
// changed in both places.
void GUIText::Reset()
{
    Super::Reset();
    m_Text.clear();
    m_Anchor = m_Alignment = 0;
    m_PixelOffset = Vector2f(0, 0);
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_Font = PPtr<Font>();
    m_Material = PPtr<Material>();
    m_FontSize = m_FontStyle = 0;
    m_PixelCorrect = true;
}

// Falls back to the built-in font only when none is set, and can still return null when that font
// is unavailable.
Font* GUIText::GetFont() const
{
    if (Font* font = m_Font)
        return font;
    return GetBuiltinFontResource();
}

// The material is the element's own, else the font's default, else that of the built-in font. A
// font without a default material is kept and merely borrows the built-in one. On failure both
// outputs are null, so callers may test either them or the result.
bool GUIText::GetFontAndMaterial(Font*& font, Material*& material)
{
    font = m_Font;
    material = m_Material;
    if (font != nullptr && material == nullptr)
        material = font->GetDefaultMaterial();
    if (font == nullptr || material == nullptr)
    {
        Font* defaultFont = GetBuiltinFontResource();
        if (defaultFont == nullptr)
        {
            LogString("Couldn't load default font!");
            font = nullptr;
            material = nullptr;
            return false;
        }
        // This is checked even when the element has its own material, so a text without a font
        // also needs the built-in font to have a material.
        if (defaultFont->GetDefaultMaterial() == nullptr)
        {
            LogString("Couldn't load default font material!");
            font = nullptr;
            material = nullptr;
            return false;
        }
        if (font == nullptr)
            font = defaultFont;
        if (material == nullptr)
            material = defaultFont->GetDefaultMaterial();
    }
    return true;
}

Material* GUIText::GetMaterial()
{
    Font* font;
    Material* material;
    // The result can be ignored because a failure sets the material to null, which is then what
    // the caller gets.
    GetFontAndMaterial(font, material);
    return material;
}

void GUIText::SetUpBuilder(TextMeshBuilder& builder, Font& font) const
{
    builder.SetFont(&font);
    builder.SetText(m_Text);
    builder.m_OffsetZ = 0.0f;
    builder.m_Alignment = m_Alignment;
    builder.m_Anchor = m_Anchor;
    // The smaller character size applies only to scaled text in a font that is not a grid font.
    // Pixel-correct text and grid fonts use 1.
    builder.m_CharacterSize = !m_PixelCorrect && !font.m_GridFont ? 0.1f : 1.0f;
    builder.m_LineSpacing = m_LineSpacing;
    // The tab size is counted in spaces, so 4 with a space width of 5 gives tab stops 20 units
    // apart.
    builder.m_TabSize = m_TabSize * font.GetSpaceWidth();
    builder.m_PixelCorrect = m_PixelCorrect;
    builder.m_FontSize = m_FontSize;
    builder.m_FontStyle = m_FontStyle;
}

Rectf GUIText::GetScreenRect(const Camera* camera)
{
    Font* font;
    Material* material;
    // The zero-sized rectangle contains no point under GUIRectContains, so empty text or text
    // without a usable font cannot be hit through it.
    if (m_Text.empty() || !GetFontAndMaterial(font, material))
        return Rectf(0, 0, 0, 0);
    TextMeshBuilder builder;
    SetUpBuilder(builder, *font);
    AABB bounds;
    builder.GetBounds(bounds);
    const float cx = bounds.m_Center.x, cy = bounds.m_Center.y, ex = bounds.m_Extent.x, ey = bounds.m_Extent.y;
    const Rectf& window = GetRenderManager().GetWindowRect();
    Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    const Vector3f position = transform.GetPosition();
    if (m_PixelCorrect)
    {
        const float g = font->GetGridCellScale();
        // Adding 0.5 before the floor rounds to the nearest whole pixel: 0.5 of an 801-pixel
        // window is 400.5 and becomes 401. RenderGUIElement rounds the same way, but against the
        // camera's size.
        const float px = std::floor(position.x * window.width + m_PixelOffset.x + 0.5f);
        const float py = std::floor(position.y * window.height + m_PixelOffset.y + 0.5f);
        // The bounds are a centre and half sizes in font units, and g converts them to pixels.
        // With centre 20, extent 20 and g 2, the text starts at px and is 20 pixels wide.
        return Rectf(px + cx / g - ex / g, py + cy / g - ey / g, 2 * ex / g, 2 * ey / g);
    }
    const Vector3f lossy = transform.GetLossyScale();
    // The factor 0.05 has to match the one in RenderGUIElement, or the rectangle no longer fits
    // the drawn text.
    const float sx = 0.05f * lossy.x, sy = 0.05f * lossy.y;
    const Rectf r = camera != nullptr ? camera->GetPixelRect() : window;
    // The corner is worked out as a viewport fraction and then stretched over the window, the
    // space of the points GUILayer::HitTest passes in. The pixel offset counts camera pixels: 32
    // in a 320-pixel camera is 0.1, or 64 in a 640-pixel window.
    const float x0 = position.x + m_PixelOffset.x / r.width + cx * sx - ex * sx;
    const float y0 = position.y + m_PixelOffset.y / r.height + cy * sy - ey * sy;
    return Rectf(x0 * window.width, y0 * window.height, 2 * ex * sx * window.width, 2 * ey * sy * window.height);
}

void GUIText::RenderGUIElement()
{
    Font* font;
    Material* material;
    if (m_Text.empty() || !GetFontAndMaterial(font, material))
        return;
    Shader* shader = material->GetShader();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (shader == nullptr || camera == nullptr || shader->GetShaderLangShader() == nullptr)
        return;
    TextMeshBuilder builder;
    SetUpBuilder(builder, *font);
    const int n = static_cast<int>(builder.GetText().size());
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Reserves room for one quad per character, so 3 characters get 12 vertices and 18 indices.
    // Generate reports how much it used, and only that much is released for drawing.
    if (n == 0 || !vbo.GetChunk(1u | 8u, 4 * n, 6 * n, kDynamicTriangles, &vertices, &indices))
        return;
    int vertexCount = 0, indexCount = 0;
    AABB bounds;
    builder.Generate(static_cast<TextMeshBuilderVertex*>(vertices), static_cast<uint16_t*>(indices), vertexCount,
                     indexCount, bounds);
    vbo.ReleaseChunk(vertexCount, indexCount);

    DeviceMatricesState saved;
    // Nothing returns between here and RestoreDeviceMatrices, so the device always gets its
    // matrices back. A new early exit belongs above this line.
    SaveDeviceMatrices(saved);
    GfxDevice& device = GetGfxDevice();
    Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    const Vector3f position = transform.GetPosition();
    const Rectf r = camera->GetPixelRect();
    Matrix4x4f translation, scale, view;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0, 0, r.width, r.height), true);
        const float g = font->GetGridCellScale();
        translation.SetTranslate(Vector3f(std::floor(position.x * r.width + m_PixelOffset.x + 0.5f),
                                          std::floor(position.y * r.height + m_PixelOffset.y + 0.5f), 0.0f));
        scale.SetScale(Vector3f(1.0f / g, 1.0f / g, 1.0f));
    }
    else
    {
        Matrix4x4f projection;
        // The projection spans 0 to 1 on both axes, so the transform's position serves directly as
        // a viewport fraction.
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        const Vector3f lossy = transform.GetLossyScale();
        translation.SetTranslate(
            Vector3f(position.x + m_PixelOffset.x / r.width, position.y + m_PixelOffset.y / r.height, 0.0f));
        scale.SetScale(Vector3f(0.05f * lossy.x, 0.05f * lossy.y, 1.0f));
    }
    // Glyphs are scaled first and then moved. In the opposite order the position would be scaled
    // as well.
    MultiplyMatrices4x4(&view, translation, scale);
    device.SetViewMatrix(view);
    ShaderLang::IntShader& parsed = *shader->GetShaderLangShader();
    // Only the first subshader is drawn, and a shader without subshaders gives zero passes. A pass
    // that returns no channels is skipped.
    const int passes = parsed.GetSubShaders().empty() ? 0 : parsed.GetSubShader(0).GetValidPassCount();
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* channels = material->SetPassWithShader(pass, shader, 0))
            vbo.DrawChunk(*channels, indexCount / 3);
    RestoreDeviceMatrices(saved);
}
