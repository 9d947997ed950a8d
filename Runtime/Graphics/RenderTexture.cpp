// RenderTexture: lazy surfaces, the active target and the class-wide list. Main thread.
#include "Runtime/Graphics/RenderTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

ORVIK_IMPLEMENT_CLASS(RenderTexture);

namespace
{
// Only the switch set by SetEnabled; IsEnabled also asks whether the device can render to textures
// at all.
bool s_RenderTexturesEnabled = true;
// Not owned. Release clears it when the active texture loses its surfaces, and since the
// destructor calls Release, it does not outlive the object it points to.
RenderTexture* s_ActiveRenderTexture = nullptr;
RenderTexture::BackBufferViewportSource s_BackBufferViewportSource = nullptr;

// The list is built on first use, so it does not depend on the initialisation order of globals in
// other source files.
IntrusiveList<RenderTexture>& AllRenderTextures()
{
    static IntrusiveList<RenderTexture> s_List;
    return s_List;
}

// The nearer power of two; a tie goes up.
int NearerPowerOfTwo(int n)
{
    // For 300, upper is 512 and lower 256; 44 < 212 picks 256. For 384 both distances are 128, the
    // strict comparison fails and 512 wins. For 1, upper is 1 and its distance 0, so the result is
    // 1 and not lower's 0.
    const int upper = NextPowerOfTwo(n);
    const int lower = upper / 2;
    return n - lower < upper - n ? lower : upper;
}
} // namespace

// Draws the second texture ID, for depth, at once, though Create decides whether it is used. No
// surfaces are made here, and the object is not yet in the class-wide list: the node only learns
// its owner, and AfterLoad links it.
RenderTexture::RenderTexture(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Width(256), m_Height(256), m_DepthFormat(kDepthFormat24),
      m_ColorFormat(kRTFormatARGB32), m_IsPowerOfTwo(false), m_IsCubemap(false), m_MipMap(false),
      m_DepthTextureID(NewTextureID()), m_ColorSurface(nullptr), m_DepthSurface(nullptr), m_ColorSurfaceBytes(0),
      m_DepthSurfaceBytes(0), m_DepthTextureInUse(false), m_ListNode(this)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Registers the same static function on every construction, so repeating it changes nothing.
    SetGfxReloadHook(kGfxReloadHookRenderTextures, &RenderTexture::ReleaseAllSurfaces);
}

// Surfaces go back to the device before the node leaves the list. The base destructor runs
// afterwards and tells the texture users.
RenderTexture::~RenderTexture()
{
    Release();
    m_ListNode.RemoveFromList();
}

// The order of these calls is the serialized order and matches the field declarations: four
// integers, three flags, alignment, then the sampling settings. Moving a call changes the layout
// of stored data.
template <class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAsInt(transfer, m_Width, "m_Width");
    TransferAsInt(transfer, m_Height, "m_Height");
    TransferAsInt(transfer, m_DepthFormat, "m_DepthFormat");
    TransferAsInt(transfer, m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_IsPowerOfTwo, "m_IsPowerOfTwo", kMetaFlagReadOnly);
    transfer.Transfer(m_IsCubemap, "m_IsCubemap");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}
ORVIK_IMPLEMENT_TRANSFER(RenderTexture);

void RenderTexture::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Runs before the rounding, so zero and negative sizes reach NearerPowerOfTwo as 1.
    if (m_Width < 2)
        m_Width = 1;
    if (m_Height < 2)
        m_Height = 1;
    if (m_IsPowerOfTwo)
    {
        m_Width = NearerPowerOfTwo(m_Width);
        m_Height = NearerPowerOfTwo(m_Height);
    }
    // Depth formats get neither mip maps nor repeat wrapping, whatever was stored.
    const bool depthFormat = IsDepthRenderTextureFormat(m_ColorFormat);
    if (depthFormat)
        m_MipMap = false;
    // Comes after the rounding, so the height copies a width that is already a power of two when
    // that flag is set: 64 x 32 becomes 64 x 64.
    if (m_IsCubemap)
        m_Height = m_Width;
    // Repeat wrapping survives only on power-of-two textures with a colour format; the rest are
    // clamped.
    if ((!m_IsPowerOfTwo && m_TextureSettings.m_WrapMode == kTexWrapRepeat) || depthFormat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // From here on ReleaseAllSurfaces reaches this texture; the destructor unlinks it.
    AllRenderTextures().PushBack(m_ListNode);
    UpdateTexelSize();
}

// Without a device nothing is destroyed and the pointers stay as they are. Otherwise both pointers
// end up null, which is what IsCreated tests, so a second call does nothing.
void RenderTexture::DestroySurfaces()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_ColorSurface)
        device.DestroyRenderSurface(m_ColorSurface, m_ColorSurfaceBytes);
    if (m_DepthSurface)
        device.DestroyRenderSurface(m_DepthSurface, m_DepthSurfaceBytes);
    m_ColorSurface = nullptr;
    m_DepthSurface = nullptr;
}

// Works in stages: drop old surfaces, check the flags and size, shrink if allowed, check the
// format, choose which texture IDs back the surfaces, then make them. Old surfaces are gone even
// when a later check fails, so after a refusal the texture is not created.
bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    DestroySurfaces();

    if (m_IsPowerOfTwo && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)))
    {
        ErrorStringObject("RenderTexture.Create failed: width or height is not a power of two", GetInstanceID());
        return false;
    }
    if (m_Width <= 0 || m_Height <= 0)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    // The size checks above have passed, so a cube map that gets through has six equal square
    // faces with a power-of-two side.
    if (m_IsCubemap && (!m_IsPowerOfTwo || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }

    GfxDevice& device = GetGfxDevice();
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (!device.IsRenderTextureSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        // Only power-of-two textures may shrink, as halving keeps them powers of two; others fail
        // with their requested size intact.
        if (!m_IsPowerOfTwo)
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        if (caps.m_MaxRenderTextureSize <= 3)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        // Both sides stay at least 4 and the device accepts 4 x 4 here, so this ends.
        do
        {
            // Halves both sides together, so the shape is kept until one side reaches 4. With a
            // device limit of 1024, 4096 x 1024 becomes 2048 x 512, then 1024 x 256. The new size
            // is stored in the members, so GetWidth and GetHeight report it afterwards.
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        } while (!device.IsRenderTextureSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat) &&
                 (m_Width > 4 || m_Height > 4));
    }

    // The range tests come first because the format is used as an index into the capability table.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !caps.m_SupportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }

    unsigned colorTexture = 0;
    unsigned depthTexture = 0;
    // Reset on each attempt, as an earlier creation with other formats may have set it;
    // ApplySettings relies on it.
    m_DepthTextureInUse = false;
    if ((m_ColorFormat == kRTFormatDepth && caps.m_HasDepthTexture) ||
        (m_ColorFormat == kRTFormatShadowMap && caps.m_HasNativeDepthTexture))
    {
        // The depth buffer is the texture; there is no colour texture.
        depthTexture = GetTextureID();
    }
    else
    {
        colorTexture = GetTextureID();
        // A colour texture can offer its depth buffer for sampling too, under the separate depth
        // ID. This needs a 2D texture with a depth buffer and a device with both depth textures
        // and packed depth-stencil. Otherwise depthTexture stays 0 and the flag false.
        if (!m_IsCubemap && m_DepthFormat != kDepthFormatNone && caps.m_HasDepthTexture && caps.m_HasPackedDepthStencil)
        {
            depthTexture = m_DepthTextureID;
            m_DepthTextureInUse = true;
        }
    }

    m_ColorSurface = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, m_ColorFormat, m_IsPowerOfTwo,
                                                     m_IsCubemap, m_MipMap, m_ColorSurfaceBytes);
    m_DepthSurface = device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, m_DepthFormat, m_IsPowerOfTwo,
                                                     m_ColorFormat == kRTFormatShadowMap, m_DepthSurfaceBytes);
    // One surface is enough to count as created, in line with IsCreated. Failure is reported only
    // when both are missing.
    if (!m_ColorSurface && !m_DepthSurface)
    {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        return false;
    }
    // The settings go to the device only now that the surfaces exist, and the texel size is
    // computed again because the size may have been halved.
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::Release()
{
    // Releasing the active texture is logged as an error but still carried out: the target is
    // first set back to the back buffer. Callers avoid the message by calling SetActive(nullptr)
    // beforehand.
    if (s_ActiveRenderTexture == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        s_ActiveRenderTexture = nullptr;
        // The device must not keep drawing into surfaces that are about to go.
        if (IsGfxDevice())
            GetGfxDevice().SetRenderTargets(nullptr, nullptr, -1);
    }
    if (IsCreated())
        DestroySurfaces();
}

void RenderTexture::ApplySettings()
{
    // Anisotropy is cleared in the stored settings, not just for this call, so a level set earlier
    // does not come back.
    if (IsDepthRenderTextureFormat(m_ColorFormat) || m_DepthTextureInUse)
        m_TextureSettings.m_Aniso = 0;
    Super::ApplySettings();
    // The base class applies the settings to the main texture ID only; the depth texture has its
    // own ID and needs them separately.
    if (m_DepthTextureInUse)
        m_TextureSettings.Apply(m_DepthTextureID, GetDimension(), m_MipMap);
}

void RenderTexture::SetWidth(int width)
{
    // Surfaces are made with a fixed size, so a change now would leave m_Width disagreeing with
    // them. Call Release first, then resize.
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Setting depth of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Changing format of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    // Resolved when set, so the stored format is a concrete one; without a device ARGB32 takes its
    // place.
    if (format == kRTFormatDefault)
        format = IsGfxDevice() ? GetGfxDevice().GetDefaultRenderTextureFormat() : kRTFormatARGB32;
    m_ColorFormat = format;
    if (IsDepthRenderTextureFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetUseMipMap(bool mipMap)
{
    // The request is lowered before the comparison, so asking for mip maps on a device without
    // them is no change and logs nothing on a texture that has none.
    if (!GetDeviceCaps().m_HasAutoMipMapsForRenderTextures)
        mipMap = false;
    if (mipMap == m_MipMap)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting mipmap mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_MipMap = mipMap;
}

void RenderTexture::SetIsCubemap(bool cube)
{
    if (IsCreated())
    {
        ErrorStringObject("Setting cubemap mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_IsCubemap = cube;
}

// Unlike the other setters this one accepts a created texture: it releases the surfaces and
// creates them with the new flag. Create applies its own checks, so a 300 x 200 texture given the
// flag ends up with no surfaces and a logged error.
void RenderTexture::SetIsPowerOfTwo(bool powerOfTwo)
{
    if (powerOfTwo == m_IsPowerOfTwo)
        return;
    m_IsPowerOfTwo = powerOfTwo;
    if (IsCreated())
    {
        Release();
        Create();
    }
}

// Creates the surfaces on demand and gives up quietly when that fails, as Create has logged its
// reason or render textures are off.
void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated() && !Create())
        return;
    // The part left of or below zero is cut off rather than shifted: x = -10 with width 100
    // becomes x = 0 with width 90.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GetGfxDevice().GrabIntoRenderTexture(m_ColorSurface, m_DepthSurface, x, y, width, height);
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    // The test guards the divisions: SetWidth and SetHeight take any value, so a side can be zero
    // here, and the old texel size then stays.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / m_Width, 1.0f / m_Height);
}

bool RenderTexture::IsEnabled()
{
    return GetDeviceCaps().m_HasRenderToTexture && s_RenderTexturesEnabled;
}

void RenderTexture::SetEnabled(bool enabled)
{
    if (!enabled)
    {
        // Both steps run while the flag still has its old value. The target is moved off the
        // active texture first, so that releasing it does not log the error in Release.
        SetActive(nullptr);
        ReleaseAllSurfaces();
    }
    s_RenderTexturesEnabled = enabled;
}

RenderTexture* RenderTexture::GetActive()
{
    return s_ActiveRenderTexture;
}

// Resolves the texture to a pair of surfaces, hands them to the device, and touches the viewport,
// the flip state and the active pointer only when the pair changed.
bool RenderTexture::SetActive(RenderTexture* texture, int cubeFace)
{
    if (texture && IsEnabled())
    {
        if (!texture->IsCreated())
            texture->Create();
        // Asks again instead of using Create's result: a texture still without surfaces is treated
        // as null, so drawing goes to the back buffer.
        if (!texture->IsCreated())
            texture = nullptr;
    }
    else
        texture = nullptr;

    GfxDevice& device = GetGfxDevice();
    RenderSurface* color = texture ? texture->m_ColorSurface : nullptr;
    RenderSurface* depth = texture ? texture->m_DepthSurface : nullptr;
    // Must be read before SetRenderTargets, which replaces the active surfaces. The targets are
    // set even when they are the same, because cubeFace may differ: going from one face of a cube
    // map to the next keeps both surfaces.
    const bool same = device.GetActiveRenderColorSurface() == color && device.GetActiveRenderDepthSurface() == depth;
    device.SetRenderTargets(color, depth, cubeFace);
    if (same)
        return false;

    s_ActiveRenderTexture = texture;
    if (texture)
    {
        device.SetViewport(0, 0, texture->m_Width, texture->m_Height);
        // Rendering into a texture is flipped on devices that do not use OpenGL texture
        // coordinates; the back buffer branch turns it off.
        device.SetRenderTargetFlipped(!device.UsesOpenGLTextureCoords());
    }
    else
    {
        if (s_BackBufferViewportSource)
        {
            int rect[4];
            s_BackBufferViewportSource(rect);
            device.SetViewport(rect[0], rect[1], rect[2], rect[3]);
        }
        device.SetRenderTargetFlipped(false);
    }
    return true;
}

void RenderTexture::ReleaseAllSurfaces()
{
    // Setting the back buffer first keeps Release from finding its texture active and logging an
    // error. Without a device there is no target to change.
    if (IsGfxDevice())
        SetActive(nullptr);
    IntrusiveList<RenderTexture>& list = AllRenderTextures();
    // Release drops surfaces but leaves the node linked, so stepping on from the current node
    // works. The textures stay in the list and can be created again later.
    for (ListNode<RenderTexture>* node = list.GetFirst(); node; node = list.GetNextOf(*node))
        node->GetOwner()->Release();
}

// The leading :: in the body selects the free function; without it the name would resolve to this
// member and call itself.
void RenderTexture::SetGlobalTextureProperty(Texture* texture, ShaderPropertyName name)
{
    ::SetGlobalTextureProperty(texture, name);
}

void RenderTexture::SetBackBufferViewportSource(BackBufferViewportSource source)
{
    s_BackBufferViewportSource = source;
}
