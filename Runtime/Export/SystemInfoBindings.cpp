// The internal calls of OrvikEngine.SystemInfo, sorted by method name: the device's fixed
// answers, its operating system and what the graphics driver reported. Main thread (script code).
#include "Runtime/Export/SystemInfoBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/iPhoneSettings.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

namespace
{
// Formats outside the capability table are not supported.
bool IsRenderTextureFormatSupported(int format)
{
    // The order counts: both bounds are tested before the format is used as an index, so -1 or
    // kRTFormatCount gives false without reading the table. With render textures disabled no
    // format is supported, whatever the driver reported.
    return RenderTexture::IsEnabled() && format >= 0 && format < kRTFormatCount &&
           GetDeviceCaps().m_SupportsRenderTextureFormat[format];
}
} // namespace

// The format comes from script as a plain integer, so it may hold any value; the helper does the
// range check.
static mono_bool OrvikEngine_SystemInfo_SupportsRenderTextureFormat(int format)
{
    return IsRenderTextureFormatSupported(format);
}

// A number taken from the driver capabilities; the name and the vendor come from separate fields,
// so the three are not derived from each other.
static int OrvikEngine_SystemInfo_get_graphicsDeviceID()
{
    return GetDeviceCaps().m_RendererID;
}

static MonoString* OrvikEngine_SystemInfo_get_graphicsDeviceName()
{
    return CreateManagedStringFromString(GetDeviceCaps().m_RendererString);
}

static MonoString* OrvikEngine_SystemInfo_get_graphicsDeviceVendor()
{
    return CreateManagedStringFromString(GetDeviceCaps().m_VendorString);
}

static int OrvikEngine_SystemInfo_get_graphicsDeviceVendorID()
{
    return GetDeviceCaps().m_VendorID;
}

// What scripts see as the device version is the driver's version string.
static MonoString* OrvikEngine_SystemInfo_get_graphicsDeviceVersion()
{
    return CreateManagedStringFromString(GetDeviceCaps().m_DriverVersionString);
}

// The OpenGL ES drivers report no video memory size.
static int OrvikEngine_SystemInfo_get_graphicsMemorySize()
{
    return 0;
}

// A constant: nothing is measured or asked of the driver. It is -1 here, while the memory size
// above answers 0, so a script cannot test both for the same value.
static int OrvikEngine_SystemInfo_get_graphicsPixelFillrate()
{
    return -1;
}

// Passed on as stored in the capabilities; no level is worked out here.
static int OrvikEngine_SystemInfo_get_graphicsShaderLevel()
{
    return GetDeviceCaps().m_ShaderLevel;
}

static MonoString* OrvikEngine_SystemInfo_get_operatingSystem()
{
    return CreateManagedStringFromString(GetOperatingSystem());
}

static int OrvikEngine_SystemInfo_get_processorCount()
{
    return GetProcessorCount();
}

static MonoString* OrvikEngine_SystemInfo_get_processorType()
{
    return CreateManagedString(GetProcessorType());
}

static int OrvikEngine_SystemInfo_get_systemMemorySize()
{
    return GetSystemMemorySize();
}

// Stricter than supportsRenderTextures, as the driver must also offer rendering to a texture. With
// render textures enabled but that capability missing, this is false and the other is true.
static mono_bool OrvikEngine_SystemInfo_get_supportsImageEffects()
{
    return RenderTexture::IsEnabled() && GetDeviceCaps().m_HasRenderToTexture;
}

// Reports only the engine's own switch and asks nothing of the driver, so a true answer does not
// promise any given format. Scripts use SupportsRenderTextureFormat for that.
static mono_bool OrvikEngine_SystemInfo_get_supportsRenderTextures()
{
    return RenderTexture::IsEnabled();
}

// Shadow maps need the build's shadows, depth textures and the depth render-texture format.
static mono_bool OrvikEngine_SystemInfo_get_supportsShadows()
{
    // The context hands out managers by slot as a base type, hence the cast. The slot can be
    // empty, so the pointer is tested below before HasShadows is called; without build settings
    // the answer is no shadows.
    const BuildSettings* build = static_cast<BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
    return RenderTexture::IsEnabled() && build != nullptr && build->HasShadows() && GetDeviceCaps().m_HasDepthTexture &&
           IsRenderTextureFormatSupported(kRTFormatDepth);
}

// Vertex programs are tied to GLSL support alone; the shader level plays no part.
static mono_bool OrvikEngine_SystemInfo_get_supportsVertexPrograms()
{
    return GetDeviceCaps().m_HasGLSL;
}

// Ordered by character code: the capital S comes before the get_ names, and get_systemMemorySize
// comes last because "sy" sorts after "su".
static const InternalCallEntry kSystemInfoBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, SupportsRenderTextureFormat),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsDeviceID),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsDeviceName),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsDeviceVendor),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsDeviceVendorID),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsDeviceVersion),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsMemorySize),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsPixelFillrate),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_graphicsShaderLevel),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_operatingSystem),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_processorCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_processorType),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_supportsImageEffects),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_supportsRenderTextures),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_supportsShadows),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_supportsVertexPrograms),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_systemMemorySize),
};

// The functions and the entry array are static, so this table is the way for other code to reach
// them.
const InternalCallTable kSystemInfoBindings = ORVIK_INTERNAL_CALL_TABLE(kSystemInfoBindingsEntries);
