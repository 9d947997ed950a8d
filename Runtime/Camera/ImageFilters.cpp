// ImageFilters and the blits. Main thread.
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int s_CopyMaterialID = 0; // kept by ID: whoever destroys it leaves nothing dangling

bool CanRunFilters()
{
    return RenderTexture::IsEnabled() && GetDeviceCaps().m_HasNPOTRenderTexture;
}

// Direct3D-style devices address textures from the top: a flipped temporary is read upright.
void UnflipForDevice(RenderTexture* texture)
{
    if (texture && !GetGfxDevice().UsesOpenGLTextureCoords() && texture->GetTexelSizeY() < 0.0f)
        texture->SetTexelSize(texture->GetTexelSizeX(), -texture->GetTexelSizeY());
}

Material* GetCopyMaterial()
{
    // Kept while its shader lives: a reloaded resources file brings a new one.
    if (Material* material = PPtr<Material>::FromInstanceID(s_CopyMaterialID))
    {
        if (static_cast<Shader*>(material->GetShaderPPtr()) != nullptr)
            return material;
        DestroyEngineObject(material);
    }
    Shader* shader =
        ObjectDynamicCast<Shader>(GetBuiltinResourceManager().GetResource(kClassIDShader, "Internal-BlitCopy.shader"));
    Material* material = shader ? Material::CreateFromShader(shader, 13) : nullptr;
    s_CopyMaterialID = material ? material->GetInstanceID() : 0;
    return material;
}

bool IsFlipped(const Texture* source)
{
    return source && source->GetTexelSizeY() < 0.0f;
}

void DrawQuad(bool flipped)
{
    static const float kCorners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    GfxDevice& device = GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const float* corner : kCorners)
    {
        device.ImmediateTexCoordAll(corner[0], flipped ? 1.0f - corner[1] : corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

// The first steps of every blit: the target, the source as "_MainTex", the full-screen matrices.
bool BeginBlit(Texture* source, RenderTexture* destination, Material* material, DeviceMatricesState& saved)
{
    // Looked up when used: a clean-up of the name table would leave a kept ID naming nothing.
    const ShaderPropertyName mainTex("_MainTex");
    RenderTexture::SetActive(destination, -1);
    bool flipped = false;
    if (source)
    {
        if (material->HasProperty(mainTex))
            material->SetTexture(mainTex, source);
        flipped = IsFlipped(source);
    }
    SaveDeviceMatrices(saved);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f);
    return flipped;
}
} // namespace

void ImageFilters::ReleaseCopyMaterial()
{
    if (Material* material = PPtr<Material>::FromInstanceID(s_CopyMaterialID))
        DestroyEngineObject(material);
    s_CopyMaterialID = 0;
}

ImageFilters::~ImageFilters()
{
    ReleaseFirstTarget();
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    const int order = filter.m_Order(filter.m_Object);
    std::vector<ImageFilter>::iterator at = m_Filters.end();
    while (at != m_Filters.begin() && (at - 1)->m_Order((at - 1)->m_Object) > order)
        --at;
    m_Filters.insert(at, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    for (size_t i = m_Filters.size(); i-- > 0;)
        if (m_Filters[i] == filter)
            m_Filters.erase(m_Filters.begin() + static_cast<std::ptrdiff_t>(i));
}

void ImageFilters::Prepare(bool force)
{
    // A target no run consumed (a camera disabled mid-frame) is not kept a second frame.
    ReleaseFirstTarget();
    if (!CanRunFilters() || (m_Filters.empty() && !force))
        return;
    m_FirstTarget = GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormat24, 0, false, false);
    UnflipForDevice(m_FirstTarget);
}

void ImageFilters::ReleaseFirstTarget()
{
    if (m_FirstTarget)
        GetRenderBufferManager().ReleaseTempBuffer(m_FirstTarget);
    m_FirstTarget = nullptr;
}

// The chain alternates between the first target and one spare: each entry writes into whichever
// the previous entry read. Exactly those two were borrowed, so exactly those two go back: the
// destination belongs to the camera and is never the pool's.
void ImageFilters::Run(RenderTexture* destination, bool blitWhenEmpty)
{
    if (!CanRunFilters() || m_FirstTarget == nullptr)
        return;
    RenderTexture* source = m_FirstTarget;
    RenderTexture* spare = nullptr;
    RenderTexture* borrowedSpare = nullptr;
    // Entries may leave the chain while called (a script disables itself): walk a copy.
    const std::vector<ImageFilter> filters = m_Filters;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        RenderTexture* target;
        if (i + 1 == filters.size())
            target = destination;
        else
        {
            if (spare == nullptr)
                spare = borrowedSpare =
                    GetRenderBufferManager().GetTempBuffer(-1, -1, kDepthFormatNone, 0, false, false);
            target = spare;
        }
        filters[i].m_Render(filters[i].m_Object, source, target);
        UnflipForDevice(source);
        spare = source;
        source = target;
    }
    if (filters.empty() && blitWhenEmpty)
        Graphics::BlitCopy(source, destination);
    // An effect that wrote nothing leaves a pooled texture active: what draws next (the GUI, the
    // next camera) belongs in the destination, and the pool may destroy that texture.
    RenderTexture::SetActive(destination);
    GetRenderBufferManager().ReleaseTempBuffer(borrowedSpare);
    ReleaseFirstTarget();
}

namespace Graphics
{
void Blit(Texture* source, RenderTexture* destination, Material* material, int pass)
{
    if (material == nullptr)
        return;
    DeviceMatricesState saved;
    const bool flipped = BeginBlit(source, destination, material, saved);
    const int passCount = material->GetShaderPassCount();
    if (pass == -1)
    {
        for (int i = 0; i < passCount; ++i)
        {
            material->SetPass(i);
            DrawQuad(flipped);
        }
    }
    else if (pass < 0 || pass >= passCount)
        ErrorString("Invalid pass number for Graphics.Blit");
    else
    {
        material->SetPass(pass);
        DrawQuad(flipped);
    }
    RestoreDeviceMatrices(saved);
}

void BlitCopy(Texture* source, RenderTexture* destination)
{
    Blit(source, destination, GetCopyMaterial(), -1);
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, int tapCount,
                  const Vector2f* offsets)
{
    const ShaderPropertyName blurOffsets("_BlurOffsets");
    static const float kCorners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    if (material == nullptr)
        return;
    if (offsets == nullptr)
        tapCount = 0;
    DeviceMatricesState saved;
    const bool flipped = BeginBlit(source, destination, material, saved);
    // In texels of the source; without one the offsets vanish.
    float scaleX = 0.0f, scaleY = 0.0f;
    if (source)
    {
        scaleX = 1.0f / static_cast<float>(source->GetGLWidth());
        scaleY = (flipped ? -1.0f : 1.0f) / static_cast<float>(source->GetGLHeight());
    }
    // No offsets: the first is (0, 0), not a read past the end.
    const Vector2f first = tapCount > 0 ? offsets[0] : Vector2f(0.0f, 0.0f);
    GfxDevice& device = GetGfxDevice();
    const int passCount = material->GetShaderPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        material->SetColor(blurOffsets, ColorRGBAf(first.x, first.y, 0.0f, flipped ? 1.0f : 0.0f));
        material->SetPass(pass);
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
        for (const float* corner : kCorners)
        {
            const float u = corner[0];
            const float v = flipped ? 1.0f - corner[1] : corner[1];
            for (int unit = 0; unit < tapCount; ++unit)
                device.ImmediateTexCoord(unit, u + offsets[unit].x * scaleX, v + offsets[unit].y * scaleY, 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    RestoreDeviceMatrices(saved);
}
} // namespace Graphics
