// DeviceCapabilities: the defaults and the one record.
#include "Runtime/GfxDevice/DeviceCapabilities.h"

// Sets every capability field to a modest default and hands out the single record that holds them.
// The constructor runs the reset, so the record is complete as soon as GetDeviceCaps first builds
// it, before a device has probed anything. A later reset works on the same object, so references
// taken earlier stay valid and see the defaults again.
void DeviceCapabilities::ResetToDefaults()
{
    m_RendererString.clear();
    m_VendorString.clear();
    m_DriverVersionString.clear();
    m_FixedVersionString.clear();
    m_DriverLibraryString.clear();
    m_VendorID = 0;
    m_RendererID = 0;
    m_ShaderLevel = 5;
    m_ShaderModelFloat = 16.0f;
    m_MaxLights = kMaxSupportedVertexLights;
    m_HasAnisoFilter = false;
    m_MaxAnisoLevel = 1;
    m_MaxTexImageUnits = 1;
    m_MaxTexCoords = 1;
    m_MaxTexUnits = 1;
    m_MaxTextureSize = 256;
    m_MaxCubeMapSize = 64;
    m_MaxRenderTextureSize = 128;
    m_HasMipLevelBias = false;
    m_HasMipMaxLevel = false;
    m_HasMultiSampleRenderBuffers = false;
    m_HasCompressedDXT1 = false;
    m_HasCompressedDXT3 = false;
    m_HasCompressedDXT5 = false;
    m_HasCompressedPVRTC = false;
    m_HasCompressedETC1 = false;
    // The split goes by code order, DXT5 included, so adding or renumbering a format changes which
    // ones start out as supported.
    for (int format = 0; format < kTexFormatCount; ++format)
        m_SupportsTextureFormat[format] = format <= kTexFormatDXT5;
    m_HasRenderToTexture = false;
    m_HasNPOTRenderTexture = false;
    m_HasAutoMipMapsForRenderTextures = false;
    m_HasRenderToCubemap = false;
    m_Has3DTexture = false;
    m_HasCubeMap = false;
    m_NeedsToSwizzleVertexColors = false;
    // Only the default colour format starts out as renderable; a probe has to switch on the
    // others.
    for (int format = 0; format < kRTFormatCount; ++format)
        m_SupportsRenderTextureFormat[format] = format == kRTFormatDefault;
    m_HasPackedDepthStencil = false;
    m_HasDepthTexture = false;
    m_HasDepth24 = false;
    m_HasMapBuffer = false;
    m_MaxVertexAttributes = 0;
    m_HasGLSL = false;
    m_HasVertexArrayObject = false;
    m_HasSeparateAlphaBlend = false;
    m_HasBlendSquare = false;
    m_HasBlendConstant = false;
    m_HasStencil = false;
    m_HasTwoSidedStencil = false;
    m_HasNativeDepthTexture = false;
}

DeviceCapabilities& GetDeviceCaps()
{
    // Built on the first call, so code that runs during static initialisation also gets a finished
    // record.
    static DeviceCapabilities s_Caps;
    return s_Caps;
}
