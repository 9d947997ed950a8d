// GUITexture: the nine-slice geometry, the element's property sheet and immediate drawing.
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include "External/shaderlang/Library/IntShader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

ORVIK_IMPLEMENT_CLASS(GUITexture);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(GUITexture, &GUITexture::InitializeClass, &GUITexture::CleanupClass);

namespace
{
// Two triangles per cell of the 4 x 4 grid, cells in row-major order.
const uint16_t kNineSliceIndices[GUITexture::kNineSliceIndexCount] = {
    0, 4, 1,  1, 4,  5, 1, 5,  2,  2, 5,  6, 2, 6,  3,  3, 6,  7,  4,  8,  5,  5,  8,  9,  5,  9,  6,
    6, 9, 10, 6, 10, 7, 7, 10, 11, 8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15};

// The shared shader and its material, made on first use.
int s_SharedShaderID = 0;
// Both objects are remembered by instance ID instead of pointer, so one that has been destroyed
// resolves to null and is fetched or made again.
int s_SharedMaterialID = 0;

Shader* GetSharedShader()
{
    if (Shader* shader = PPtr<Shader>::FromInstanceID(s_SharedShaderID))
        return shader;
    Shader* shader = ObjectDynamicCast<Shader>(
        GetBuiltinResourceManager().GetResource(kClassIDShader, "Internal-GUITexture.shader"));
    // A failed lookup stores 0, so the next call tries again.
    s_SharedShaderID = shader != nullptr ? shader->GetInstanceID() : 0;
    return shader;
}

// Depends on GetSharedShader and returns null without it. As with the shader, a failure is not
// remembered.
Material* GetSharedMaterial()
{
    if (Material* material = PPtr<Material>::FromInstanceID(s_SharedMaterialID))
        return material;
    Shader* shader = GetSharedShader();
    Material* material = shader != nullptr ? Material::CreateFromShader(shader, 13) : nullptr;
    s_SharedMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Rounds to the nearest whole pixel with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
// Neighbouring rectangles that share an edge value therefore snap to the same pixel.
inline float Snap(float value)
{
    return std::floor(value + 0.5f);
}

// The global texture limit counts only for textures with mipmaps; for the others the limit is 0.
int MipLimitOf(const Texture& texture)
{
    return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}

// By value: the name is looked up on each use (a reference to a local would dangle).
ShaderPropertyName MainTex()
{
    return ShaderPropertyName("_MainTex");
}

// Points "_MainTex" at the padded copy of a texture whose size is not a power of two.
void SetNPOTTextureInfo(ShaderLang::PropertySheet& sheet, Texture& texture)
{
    // A power of two shares no bit with its predecessor: 64 & 63 is 0, while 100 & 99 is 96. Zero
    // passes the test too.
    const auto isPowerOfTwo = [](int n) { return (n & (n - 1)) == 0; };
    if (texture.GetDimension() != kTexDim2D ||
        (isPowerOfTwo(texture.GetDataWidth()) && isPowerOfTwo(texture.GetDataHeight())))
        return;
    // Both callers set the texture in the sheet first, and this then replaces its texture ID and
    // scale. The order matters because the entry being adjusted belongs to the texture just set.
    if (ShaderLang::TexEnv* environment = sheet.GetTexEnv(MainTex()))
    {
        float u, v;
        GetNPOTScale(texture, u, v);
        environment->SetTextureInfo(texture.GetUnscaledTextureID(), u, v);
    }
}
} // namespace

// Swaps red and blue for devices that want vertex colours in that order. Without a device the
// colour comes back unchanged, so geometry can be built before one exists.
ColorRGBA32 GUITextureDeviceColor(ColorRGBA32 color)
{
    if (IsGfxDevice() && GetDeviceCaps().m_NeedsToSwizzleVertexColors)
        std::swap(color.r, color.b);
    return color;
}

// Writes into the material's own property sheet, building it first if there is none. A caller's
// material therefore keeps this texture after the draw.
void SetGUITextureMaterialTexture(Material& material, Texture& texture)
{
    if (!material.HasPropertySheet())
        material.RebuildPropertySheet();
    ShaderLang::PropertySheet& sheet = material.GetProperties();
    sheet.SetTexture(MainTex(), &texture);
    SetNPOTTextureInfo(sheet, texture);
}

// The property sheet and the cached size are not stored. AfterLoad and the first draw derive them
// from the texture again.
template <class TransferFunction> void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kMetaFlagSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagSetting);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    TransferAsInt(transfer, m_LeftBorder, "m_LeftBorder");
    TransferAsInt(transfer, m_RightBorder, "m_RightBorder");
    TransferAsInt(transfer, m_TopBorder, "m_TopBorder");
    TransferAsInt(transfer, m_BottomBorder, "m_BottomBorder");
}
ORVIK_IMPLEMENT_TRANSFER(GUITexture);

GUITexture::GUITexture(BaseAllocator* allocator, ObjectCreationMode mode)
    : GUIElement(allocator, mode), m_CachedMipLimit(Texture::GetMasterTextureLimit())
{
}

// The element owns its property sheet, which is replaced in RebuildPropertySheet and finally freed
// here.
GUITexture::~GUITexture()
{
    delete m_Sheet;
}

// Only forgets the IDs and destroys nothing itself. The next use looks up the shader and makes the
// material again.
void GUITexture::CleanupClass()
{
    s_SharedShaderID = 0;
    s_SharedMaterialID = 0;
}

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0, 0, 0, 0);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The sheet can be built only now, since it needs the texture reference that loading has just
    // filled in.
    RebuildPropertySheet();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture;
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = PPtr<Texture>(texture);
    if (texture != nullptr)
    {
        // Recording the size and mip limit along with the rebuild keeps the next RenderGUIElement
        // from taking the texture for a changed one and rebuilding again. Without a texture the
        // old size may stay, because the draw returns before comparing it.
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipLimit = MipLimitOf(*texture);
    }
    else
        m_CachedMipLimit = Texture::GetMasterTextureLimit();
    RebuildPropertySheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    RebuildPropertySheet();
}

// Borders go into the vertices at each draw and not into the property sheet, so no rebuild is
// needed.
void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

// Without a texture the existing sheet is left alone, and RenderGUIElement returns before it would
// use it. If the shader or the new sheet cannot be had, the pointer stays null and the draw is
// skipped.
void GUITexture::RebuildPropertySheet()
{
    Texture* texture = GetTexture();
    if (texture == nullptr)
        return;
    GetSharedMaterial();
    delete m_Sheet;
    // Cleared at once because the returns below would otherwise leave a freed pointer for the
    // destructor to delete again.
    m_Sheet = nullptr;
    Shader* shader = GetSharedShader();
    if (shader == nullptr)
        return;
    m_Sheet = shader->MakeProperties();
    if (m_Sheet == nullptr)
        return;
    m_Sheet->SetTexture(MainTex(), texture);
    SetNPOTTextureInfo(*m_Sheet, *texture);
}

// The rectangle is centred on the position, sized by the scale, and then shifted and grown by the
// pixel inset. At width 800 with position 0.5, scale 0.25 and an inset of x 10 and width 20, it
// starts at 800 * 0.375 + 10 = 310 and is 220 wide. With zero scale the inset alone gives the
// size.
Rectf GUITexture::GetDrawRect(float width, float height) const
{
    Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    const Vector3f p = transform.GetPosition();
    const Vector3f s = transform.GetLossyScale();
    return Rectf(width * (p.x - s.x / 2.0f) + m_PixelInset.x, height * (p.y - s.y / 2.0f) + m_PixelInset.y,
                 width * s.x + m_PixelInset.width, height * s.y + m_PixelInset.height);
}

Rectf GUITexture::GetScreenRect(const Camera* camera)
{
    // Only the width and height are used, so the result is relative to the camera's own corner and
    // not to its place in the window.
    const Rectf reference = camera != nullptr ? camera->GetPixelRect() : GetRenderManager().GetWindowRect();
    return GetDrawRect(reference.width, reference.height);
}

void GUITexture::RenderGUIElement()
{
    Texture* texture = GetTexture();
    if (texture == nullptr)
        return;
    const int mipLimit = MipLimitOf(*texture);
    // The sheet holds a texture scale that depends on the data size and the mip limit. Either can
    // change while the texture object stays the same, so they are compared at each draw.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        mipLimit != m_CachedMipLimit)
    {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipLimit = mipLimit;
        RebuildPropertySheet();
    }
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Shader* shader = GetSharedShader();
    if (camera == nullptr || shader == nullptr || m_Sheet == nullptr || shader->GetShaderLangShader() == nullptr)
        return;
    const Rectf pixels = camera->GetPixelRect();
    DeviceMatricesState saved;
    SaveDeviceMatrices(saved);
    // One unit is now one pixel of the camera, counted from its corner, which is the space
    // GetDrawRect works in.
    LoadPixelMatrix(Rectf(0, 0, pixels.width, pixels.height), true);
    const Rectf rect = GetDrawRect(pixels.width, pixels.height);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (vbo.GetChunk(kGUITextureChannels, kNineSliceVertexCount, kNineSliceIndexCount, kDynamicTriangles, &vertices,
                     &indices))
    {
        // Clamps to 0..1 and rounds: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
        // Without the clamp, values outside the range would not fit the byte.
        const auto byte = [](float c)
        { return static_cast<uint8_t>(std::min(std::max(c, 0.0f), 1.0f) * 255.0f + 0.5f); };
        const ColorRGBA32 color =
            GUITextureDeviceColor(ColorRGBA32(byte(m_Color.r), byte(m_Color.g), byte(m_Color.b), byte(m_Color.a)));
        BuildGUITextureNineSlice(static_cast<GUITextureVertex*>(vertices), static_cast<uint16_t*>(indices), rect,
                                 Rectf(0, 0, 1, 1), m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder, color,
                                 texture->GetDataWidth(), texture->GetDataHeight());
        vbo.ReleaseChunk(kNineSliceVertexCount, kNineSliceIndexCount);
        ShaderLang::IntShader& parsed = *shader->GetShaderLangShader();
        const int passes = parsed.GetSubShaders().empty() ? 0 : parsed.GetSubShader(0).GetValidPassCount();
        for (int pass = 0; pass < passes; ++pass)
            if (const ChannelAssigns* channels = shader->SetPass(0, pass, m_Sheet))
                vbo.DrawChunk(*channels, kNineSliceIndexCount / 3);
    }
    // Placed outside the chunk test so that the matrices are restored even when no buffer space
    // was available.
    RestoreDeviceMatrices(saved);
}

// Fills 16 vertices in rows from the bottom up, with y and the texture coordinate rising together.
// The caller provides room for kNineSliceVertexCount vertices and kNineSliceIndexCount indices,
// and the texture sizes must not be zero.
void BuildGUITextureNineSlice(GUITextureVertex* vertices, uint16_t* indices, const Rectf& rect, const Rectf& source,
                              int left, int right, int top, int bottom, ColorRGBA32 color, int textureWidth,
                              int textureHeight)
{
    const float x0 = Snap(rect.x), x3 = Snap(rect.x + rect.width);
    const float y0 = Snap(rect.y), y3 = Snap(rect.y + rect.height);
    // Borders keep their pixel size while the middle stretches: from 0 to 100 with borders of 10
    // the columns lie at 0, 10, 90 and 100. Nothing is clamped, so left + right has to fit the
    // width or the middle column turns over.
    const float xs[4] = {x0, x0 + left, x3 - right, x3};
    const float ys[4] = {y0, y0 + bottom, y3 - top, y3};
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    // The same borders as fractions of the texture: 16 pixels of a 64-pixel texture end at 0.25,
    // so a corner is drawn one texel to a pixel when the source is the whole texture.
    const float us[4] = {source.x, source.x + left / tw, source.x + source.width - right / tw, source.x + source.width};
    const float ts[4] = {source.y, source.y + bottom / th, source.y + source.height - top / th,
                         source.y + source.height};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            vertices[4 * j + i] = {Vector3f(xs[i], ys[j], 0.0f), color, us[i], ts[j]};
    std::copy(kNineSliceIndices, kNineSliceIndices + GUITexture::kNineSliceIndexCount, indices);
}

// Unlike BuildGUITextureNineSlice, this places the source's lower edge at the largest y, for
// coordinates in which y grows downwards. It returns the vertex count and sets indexCount, since
// the two shapes it can build differ in size.
int BuildGUITextureImmediate(GUITextureVertex* vertices, uint16_t* indices, int& indexCount, const Rectf& rect,
                             const Rectf& source, int left, int right, int top, int bottom, ColorRGBA32 color,
                             int textureWidth, int textureHeight)
{
    const float x0 = Snap(rect.x), x3 = Snap(rect.x + rect.width);
    const float y0 = Snap(rect.y), y3 = Snap(rect.y + rect.height);
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    const float u0 = source.x, u3 = source.x + source.width;
    const float t0 = source.y, t3 = source.y + source.height;
    // Without borders the inner grid lines would fall on the outer ones, so a single quad of 4
    // vertices and 6 indices is enough.
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        vertices[0] = {Vector3f(x0, y3, 0.0f), color, u0, t0};
        vertices[1] = {Vector3f(x3, y3, 0.0f), color, u3, t0};
        vertices[2] = {Vector3f(x0, y0, 0.0f), color, u0, t3};
        vertices[3] = {Vector3f(x3, y0, 0.0f), color, u3, t3};
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(quad, quad + 6, indices);
        indexCount = 6;
        return 4;
    }
    const float xs[4] = {x0, x0 + left, x3 - right, x3};
    const float us[4] = {u0, u0 + left / tw, u3 - right / tw, u3};
    // Rows start at the largest y: from 0 to 100 with bottom 10 and top 20 they lie at 100, 90, 20
    // and 0. The texture rows in ts run in the same order, so the two arrays must be changed
    // together.
    const float ys[4] = {y3, y3 - bottom, y0 + top, y0};
    const float ts[4] = {t0, t0 + bottom / th, t3 - top / th, t3};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            vertices[4 * j + i] = {Vector3f(xs[i], ys[j], 0.0f), color, us[i], ts[j]};
    std::copy(kNineSliceIndices, kNineSliceIndices + GUITexture::kNineSliceIndexCount, indices);
    indexCount = GUITexture::kNineSliceIndexCount;
    return GUITexture::kNineSliceVertexCount;
}

void GetNPOTScale(const Texture& texture, float& uScale, float& vScale)
{
    // The cap keeps the shift valid for a 32-bit int.
    const int d = std::min(MipLimitOf(texture), 31);
    const int glWidth = texture.GetGLWidth() >> d, glHeight = texture.GetGLHeight() >> d;
    // The scale is the share of the padded texture that holds image data, at the mip level in use.
    // A width of 100 padded to 128 with limit 1 gives 50 / 64 = 0.78125. Sizes are halved as
    // integers, and a padded size that reaches 0 counts as a ratio of 1, which avoids dividing by
    // zero.
    uScale = texture.GetUVScaleX() *
             (glWidth <= 0 ? 1.0f : static_cast<float>(texture.GetDataWidth() >> d) / static_cast<float>(glWidth));
    vScale = texture.GetUVScaleY() *
             (glHeight < 1 ? 1.0f : static_cast<float>(texture.GetDataHeight() >> d) / static_cast<float>(glHeight));
}

// Draws at once with whatever matrices are set, so the caller must have set up the space that rect
// is given in. A null texture is logged as an error, while a missing material or device just ends
// the call.
void DrawGUITexture(const Rectf& rect, Texture* texture, const Rectf& source, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Material* material)
{
    Material* shared = GetSharedMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (material == nullptr)
        material = shared;
    if (material == nullptr || !IsGfxDevice())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // The chunk is reserved for the larger nine-slice shape, because which shape is built is known
    // only afterwards. ReleaseChunk then gets the real counts.
    if (!vbo.GetChunk(kGUITextureChannels, GUITexture::kNineSliceVertexCount, GUITexture::kNineSliceIndexCount,
                      kDynamicTriangles, &vertices, &indices))
        return;
    int indexCount = 0;
    const int vertexCount = BuildGUITextureImmediate(
        static_cast<GUITextureVertex*>(vertices), static_cast<uint16_t*>(indices), indexCount, rect, source, left,
        right, top, bottom, GUITextureDeviceColor(color), texture->GetDataWidth(), texture->GetDataHeight());
    vbo.ReleaseChunk(vertexCount, indexCount);
    // The texture has to be in the material before SetPass, which applies the material's
    // properties for the draw.
    SetGUITextureMaterialTexture(*material, *texture);
    const int passes = material->GetShaderPassCount();
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass))
            vbo.DrawChunk(*channels, indexCount / 3);
}

// Uses the whole texture as the source, so borders are measured from the texture's own edges.
void DrawGUITextureWithBorders(const Rectf& rect, Texture* texture, int left, int right, int top, int bottom,
                               ColorRGBA32 color, Material* material)
{
    DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, material);
}

// Zero borders lead BuildGUITextureImmediate to its single-quad branch.
void DrawGUITextureSimple(const Rectf& rect, Texture* texture, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}
