// DeviceCapabilities: what the graphics driver can do, one process-wide record. It holds the
// defaults until a device probes its context (just before the device is made) and is read
// everywhere afterwards; tests may overwrite fields to exercise other drivers.
//
// Threads: written by the main thread while the device is made; read from any thread after.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <string>

struct DeviceCapabilities
{
    // The driver's own strings.
    std::string m_RendererString;
    std::string m_VendorString;
    std::string m_DriverVersionString;
    std::string m_FixedVersionString;
    std::string m_DriverLibraryString;
    int m_VendorID;
    int m_RendererID;

    int m_ShaderLevel;
    float m_ShaderModelFloat; // stored and compared only
    int m_MaxLights;

    bool m_HasAnisoFilter;
    int m_MaxAnisoLevel;
    int m_MaxTexImageUnits;
    int m_MaxTexCoords;
    int m_MaxTexUnits;
    int m_MaxTextureSize;
    int m_MaxCubeMapSize;
    int m_MaxRenderTextureSize;

    bool m_HasMipLevelBias;
    bool m_HasMipMaxLevel;
    bool m_HasMultiSampleRenderBuffers;

    bool m_HasCompressedDXT1;
    bool m_HasCompressedDXT3;
    bool m_HasCompressedDXT5;
    bool m_HasCompressedPVRTC; // the four PVRTC formats together
    bool m_HasCompressedETC1;
    // Whether the device samples each texture format as it is.
    bool m_SupportsTextureFormat[kTexFormatCount]; // by TextureFormat code

    bool m_HasRenderToTexture;
    bool m_HasNPOTRenderTexture;
    bool m_HasAutoMipMapsForRenderTextures;
    bool m_HasRenderToCubemap;
    bool m_Has3DTexture;
    bool m_HasCubeMap; // cube-map textures can be sampled
    bool m_NeedsToSwizzleVertexColors;
    // Whether each render-texture colour format can be rendered to.
    bool m_SupportsRenderTextureFormat[kRTFormatCount];

    // OpenGL ES 2.0.
    bool m_HasPackedDepthStencil;
    bool m_HasDepthTexture;
    bool m_HasDepth24;
    bool m_HasMapBuffer;
    int m_MaxVertexAttributes;
    bool m_HasGLSL;
    bool m_HasVertexArrayObject;

    // Fixed values the devices set; meaning kept only as flags.
    bool m_HasSeparateAlphaBlend;
    bool m_HasBlendSquare;    // source-colour and destination-colour factors of their own operand
    bool m_HasBlendConstant;  // constant-colour and constant-alpha factors
    bool m_HasStencil;
    bool m_HasTwoSidedStencil;
    bool m_HasNativeDepthTexture;

    DeviceCapabilities() { ResetToDefaults(); }
    // The values before any device probed.
    void ResetToDefaults();
};

DeviceCapabilities& GetDeviceCaps();
