// GfxDeviceGLESBase: state objects, the GL state both devices cache alike, texture units,
// viewport and scissor, immediate-mode recording and the render-texture framebuffer.
#include "Runtime/GfxDevice/GfxDeviceGLESBase.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLESExtensions.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/RenderTargetsGLES.h"
#include "Runtime/GfxDevice/TextureCombinersHandle.h"
#include "Runtime/GfxDevice/TextureUploadGLES.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

namespace
{
// 0 (disabled) has no GL function: the test is switched off instead.
const GLenum kCompareFunctions[kFuncCount] = {0,          GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

// GL answers null when the query fails, for instance without a current context, and building a
// std::string from null is undefined. An empty string stands in, so the capability strings can be
// assigned without a check.
std::string GLString(GLenum name)
{
    const GLubyte* text = GetGLES().GetString(name);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// The factor is signed, so both ends are tested before it indexes the table: -1 and kBlendCount
// both give the fallback. The source and destination sides pass their own table and fallback.
GLenum TranslateFactor(const unsigned* table, int factor, GLenum fallback)
{
    return factor >= 0 && factor < kBlendCount ? table[factor] : fallback;
}
} // namespace

void TextureUnitStateGLES::Reset()
{
    // The ID and the combiner words take values meaning "nothing applied yet", so a comparison
    // against a real setting differs and the setting is sent.
    m_TextureID = -1;
    m_Dimension = 0;
    m_ColorCombiner = 0xFFFFFFFFu;
    m_AlphaCombiner = 0xFFFFFFFFu;
    for (float& c : m_EnvColor)
        c = -1.0f;
    m_TexGen = -1;
    m_Matrix.SetIdentity();
    m_Bias = 1.0e6f;
    // The two flags speak of different things: the recorded matrix is identity from here on, but
    // what GL holds is unknown, so the loaded flag starts false.
    m_MatrixIsIdentity = true;
    m_IdentityLoaded = false;
    // An unbound unit is skipped by UpdateUnitMasks, so after a reset it adds to neither mask.
    m_Bound = false;
    m_UsesPositions = false;
    m_UsesNormals = false;
}

// Makes no GL call. The alpha test and normalize members are set here because ForgetSharedState
// leaves them alone. The StateTables struct is copied but the arrays it points to are not, so they
// must outlive the device.
GfxDeviceGLESBase::GfxDeviceGLESBase(const StateTables& tables)
    : m_AlphaFunc(kFuncDisabled), m_AlphaRef(0.0f), m_NormalizeMode(0), m_ImmediatePrimitive(kPrimitiveTriangles),
      m_Framebuffer(0), m_Present(nullptr), m_Tables(tables)
{
    ForgetSharedState();
    // Normal, colour and texture coordinates carry over from vertex to vertex, so they need
    // defined values before the first vertex is recorded.
    std::memset(&m_ImmediateCurrent, 0, sizeof(m_ImmediateCurrent));
    // 256 quads of six indices fill the 1536 entries of the table exactly.
    FillQuadIndices(m_QuadIndices, 256);
}

void GfxDeviceGLESBase::FillQuadIndices(uint16_t* indices, int quadCount)
{
    for (int quad = 0; quad < quadCount; ++quad)
    {
        // Quad 1 starts at vertex 4 and yields 5, 6, 4 and 6, 7, 4: both triangles share the
        // diagonal 4-6 and wind the same way. Sixteen-bit indices reach vertex 65535, so quadCount
        // may be at most 16384; beyond that v wraps to 0.
        const uint16_t v = static_cast<uint16_t>(quad * 4);
        uint16_t* out = indices + quad * 6;
        out[0] = v + 1, out[1] = v + 2, out[2] = v;
        out[3] = v + 2, out[4] = v + 3, out[5] = v;
    }
}

// The context that made the framebuffer must still be current here. Name 0 means none was created,
// and the entry point is tested because it can be absent. The state objects handed out by the
// Create methods die with their maps.
GfxDeviceGLESBase::~GfxDeviceGLESBase()
{
    GLESEntryPoints& gl = GetGLES();
    if (m_Framebuffer && gl.DeleteFramebuffers)
        gl.DeleteFramebuffers(1, &m_Framebuffer);
}

void GfxDeviceGLESBase::ForgetSharedState()
{
    // -1 rather than 0, because 0 is a real value here: the test is known to be off. SetDepthState
    // relies on the difference to send its first change in either direction.
    m_DepthFunc = -1;
    m_DepthWrite = -1;
    m_Blending = -1;
    for (int& factor : m_BlendFactors)
        factor = -1;
    m_CullMode = -1;
    // Zero offsets are a common real setting, so the unset value lies far from it; the first
    // raster state with 0 and 0 then still sends the disable.
    m_OffsetFactor = -1000.0f;
    m_OffsetUnits = -1000.0f;
    m_ColorWriteMask = -1;
    m_ScissorEnabled = -1;
    m_FrontFaceFlip = false;
    m_NormalFlip = false;
    // Outside GL code may have changed any of these: the next set of the same object must reach
    // GL again.
    m_CurrentBlend = nullptr;
    // The Set methods return early when handed the object they already hold. Clearing the values
    // above without these pointers would leave that early return in place and the values would not
    // be sent.
    m_CurrentDepth = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;
    m_StencilRef = -1;
    for (TextureUnitStateGLES& unit : m_Units)
        unit.Reset();
    m_ActiveTextureUnit = -1;
    m_PositionTexGenMask = 0;
    m_NormalTexGenMask = 0;
    // The matrices are lost, not merely marked stale: the getters answer identity until the engine
    // sets them again.
    m_World.SetIdentity();
    m_View.SetIdentity();
    m_Projection.SetIdentity();
    // Likewise GetViewport and GetScissorRect answer zeros until the next set. GL's own rectangles
    // are untouched, and since the setters compare nothing, the next call reaches GL.
    std::memset(m_Viewport, 0, sizeof(m_Viewport));
    std::memset(m_ScissorRect, 0, sizeof(m_ScissorRect));
    // The render-texture framebuffer stays: its name is still this context's (forgetting it leaked
    // one framebuffer object per invalidation, i.e. per destroyed surface and per windowed present).
}

// Needs a current context. The capabilities are reset first, so whatever a device adds for its own
// API has to be filled in after this call, or it is wiped.
std::string GfxDeviceGLESBase::ProbeSharedCapabilities()
{
    DeviceCapabilities& caps = GetDeviceCaps();
    caps.ResetToDefaults();
    ResetGLExtensionCache();
    GLESEntryPoints& gl = GetGLES();
    const GLubyte* extensionText = gl.GetString(GL_EXTENSIONS);
    const std::string extensionString = extensionText ? reinterpret_cast<const char*>(extensionText) : "";
    if (extensionText)
        ConsolePrintf("%s\n", extensionString.c_str());
    else
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure\n");
    // Points into extensionString, which must stay unmodified while the tests below use it.
    const char* extensions = extensionString.c_str();
    // The driver's own strings (the fixed ones of the original hardware would tell nothing here).
    caps.m_RendererString = GLString(GL_RENDERER);
    caps.m_VendorString = GLString(GL_VENDOR);
    caps.m_DriverVersionString = GLString(GL_VERSION);
    caps.m_FixedVersionString = caps.m_DriverVersionString;
    // GL reports vendor and renderer as text only, so there are no numeric IDs to fill in.
    caps.m_VendorID = 0;
    caps.m_RendererID = 0;
    caps.m_ShaderModelFloat = 24.0f;
    caps.m_MaxLights = kMaxSupportedVertexLights;
    caps.m_HasAnisoFilter = IsExtensionInList(extensions, "GL_EXT_texture_filter_anisotropic");
    // 1 means no anisotropy. The limit is queried only with the extension present, since the enum
    // is otherwise unknown to GL and would raise an error.
    caps.m_MaxAnisoLevel = 1;
    if (caps.m_HasAnisoFilter)
    {
        float maxAniso = 1.0f;
        gl.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        caps.m_MaxAnisoLevel = static_cast<int>(maxAniso);
    }
    caps.m_HasMipLevelBias = IsExtensionInList(extensions, "GL_EXT_texture_lod_bias");
    caps.m_HasMipMaxLevel = IsExtensionInList(extensions, "GL_APPLE_texture_max_level");
    const bool s3tc = IsExtensionInList(extensions, "GL_EXT_texture_compression_s3tc");
    // The s3tc extension covers all three DXT formats, the dxt1 one only the first: a driver with
    // just the latter gets DXT1 true, DXT3 and DXT5 false.
    caps.m_HasCompressedDXT1 = s3tc || IsExtensionInList(extensions, "GL_EXT_texture_compression_dxt1");
    caps.m_HasCompressedDXT3 = s3tc;
    caps.m_HasCompressedDXT5 = s3tc;
    caps.m_HasCompressedPVRTC = IsExtensionInList(extensions, "GL_IMG_texture_compression_pvrtc");
    caps.m_HasCompressedETC1 = IsExtensionInList(extensions, "GL_OES_compressed_ETC1_RGB8_texture");
    caps.m_SupportsTextureFormat[kTexFormatDXT1] = caps.m_HasCompressedDXT1;
    caps.m_SupportsTextureFormat[kTexFormatDXT3] = caps.m_HasCompressedDXT3;
    caps.m_SupportsTextureFormat[kTexFormatDXT5] = caps.m_HasCompressedDXT5;
    // Relies on the PVRTC formats being consecutive in the enum, from RGB2 to RGBA4. A format
    // inserted between them would be marked supported along with them.
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        caps.m_SupportsTextureFormat[format] = caps.m_HasCompressedPVRTC;
    caps.m_SupportsTextureFormat[kTexFormatETC_RGB4] = caps.m_HasCompressedETC1;
    caps.m_SupportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.m_SupportsRenderTextureFormat[kRTFormatARGBHalf] = false;
    caps.m_SupportsRenderTextureFormat[kRTFormatShadowMap] = false;
    caps.m_HasRenderToTexture = true;
    caps.m_HasNPOTRenderTexture = true;
    caps.m_HasAutoMipMapsForRenderTextures = false;
    caps.m_Has3DTexture = false;
    caps.m_NeedsToSwizzleVertexColors = false;
    return extensionString;
}

int GfxDeviceGLESBase::GetGLInteger(unsigned name, int fallback)
{
    // GL writes nothing when it rejects the name, so the preset value survives as the answer. The
    // rejected query still leaves a GL error recorded.
    GLint value = fallback;
    GetGLES().GetIntegerv(name, &value);
    return value;
}

bool GfxDeviceGLESBase::IsActiveColorSurfaceDepthFormat() const
{
    // No active colour surface counts as not depth, so colour clears and colour writes go ahead.
    const RenderSurface* color = GetActiveRenderColorSurfaceGLES();
    return color && IsDepthRenderTextureFormat(color->m_Format);
}

unsigned GfxDeviceGLESBase::TranslateCompare(int function, unsigned disabled)
{
    // Index 0 is excluded so each caller picks its own meaning for disabled: depth passes 0, which
    // SetDepthState turns into a disable, and stencil passes GL_ALWAYS, which lets every fragment
    // through. Code 4 gives GL_LEQUAL.
    return function > 0 && function < kFuncCount ? kCompareFunctions[function] : disabled;
}

unsigned GfxDeviceGLESBase::TranslateStencilOp(int operation) const
{
    // An operation outside the table becomes GL_KEEP, which leaves the stencil buffer as it is.
    return operation >= 0 && operation < kStencilOpCount ? m_Tables.m_StencilOperations[operation] : GL_KEEP;
}

void GfxDeviceGLESBase::Clear(unsigned flags, const float color[4], float depth, int stencil)
{
    // Queued draws were issued before the clear and must land before it, or they would show on top
    // of the cleared buffer.
    FlushPendingDraws();
    GLESEntryPoints& gl = GetGLES();
    GLbitfield bits = 0;
    if ((flags & kClearColor) && !IsActiveColorSurfaceDepthFormat())
    {
        bits |= GL_COLOR_BUFFER_BIT;
        // GL applies the colour mask to clears as well, so a channel masked off by the last blend
        // state would keep its old contents.
        if (m_ColorWriteMask != kColorWriteAll)
        {
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_ColorWriteMask = kColorWriteAll;
        }
        // The mask may no longer match the current blend state. Forgetting the state makes the
        // next set of that same object count as a change.
        m_CurrentBlend = nullptr;
        gl.ClearColor(color[0], color[1], color[2], color[3]);
    }
    if (flags & kClearDepth)
    {
        bits |= GL_DEPTH_BUFFER_BIT;
        // The depth mask limits clears too. After drawing with depth writes off, m_DepthWrite is 0
        // and the mask is opened here; it stays open until a depth state is set again.
        if (m_DepthWrite != 1)
        {
            gl.DepthMask(GL_TRUE);
            m_DepthWrite = 1;
        }
        // Without this, setting the same no-write state again would return early in SetDepthState
        // and depth writes would stay on.
        m_CurrentDepth = nullptr;
        gl.ClearDepthf(depth);
    }
    if (flags & kClearStencil)
    {
        bits |= GL_STENCIL_BUFFER_BIT;
        gl.ClearStencil(stencil);
    }
    // Nothing is sent when no bit is left, as for a colour-only clear of a depth-format surface.
    if (bits)
        gl.Clear(bits);
}

// Equal descriptions give the same pointer, which is what lets the Set methods compare pointers
// alone. Map nodes do not move on later inserts, so the pointer holds until the device is
// destroyed; the device owns it and callers must not delete it.
const BlendState* GfxDeviceGLESBase::CreateBlendState(const BlendDescription& description)
{
    BlendCache::iterator found = m_BlendStates.find(description);
    if (found != m_BlendStates.end())
        return &found->second;
    BlendState state;
    state.m_Description = description;
    const StateTables& t = m_Tables;
    state.m_GLSrc = TranslateFactor(t.m_SourceFactors, description.m_SrcBlend, t.m_SourceFallback);
    state.m_GLDst = TranslateFactor(t.m_DestinationFactors, description.m_DstBlend, t.m_DestinationFallback);
    state.m_GLSrcAlpha = TranslateFactor(t.m_SourceFactors, description.m_SrcBlendAlpha, t.m_SourceFallback);
    state.m_GLDstAlpha = TranslateFactor(t.m_DestinationFactors, description.m_DstBlendAlpha, t.m_DestinationFallback);
    return &m_BlendStates.insert(std::make_pair(description, state)).first->second;
}

const DepthState* GfxDeviceGLESBase::CreateDepthState(const DepthDescription& description)
{
    DepthCache::iterator found = m_DepthStates.find(description);
    if (found != m_DepthStates.end())
        return &found->second;
    DepthState state;
    state.m_Description = description;
    // 0 is no GL compare function; it marks the depth test as switched off.
    state.m_GLDepthFunc = TranslateCompare(description.m_DepthFunc, 0);
    return &m_DepthStates.insert(std::make_pair(description, state)).first->second;
}

const StencilState* GfxDeviceGLESBase::CreateStencilState(const StencilDescription& description)
{
    StencilCache::iterator found = m_StencilStates.find(description);
    if (found != m_StencilStates.end())
        return &found->second;
    StencilState state;
    state.m_Description = description;
    // With GL_ALWAYS for a disabled function the stencil test passes, so disabled needs no
    // separate flag in the state.
    state.m_GLFuncFront = TranslateCompare(description.m_StencilFuncFront, GL_ALWAYS);
    state.m_GLFailFront = TranslateStencilOp(description.m_StencilFailOpFront);
    state.m_GLZFailFront = TranslateStencilOp(description.m_StencilZFailOpFront);
    state.m_GLPassFront = TranslateStencilOp(description.m_StencilPassOpFront);
    state.m_GLFuncBack = TranslateCompare(description.m_StencilFuncBack, GL_ALWAYS);
    state.m_GLFailBack = TranslateStencilOp(description.m_StencilFailOpBack);
    state.m_GLZFailBack = TranslateStencilOp(description.m_StencilZFailOpBack);
    state.m_GLPassBack = TranslateStencilOp(description.m_StencilPassOpBack);
    return &m_StencilStates.insert(std::make_pair(description, state)).first->second;
}

const RasterState* GfxDeviceGLESBase::CreateRasterState(const RasterDescription& description)
{
    RasterCache::iterator found = m_RasterStates.find(description);
    if (found != m_RasterStates.end())
        return &found->second;
    // Nothing is translated in advance: ApplyRasterState maps the cull mode itself and passes the
    // biases on as they are.
    RasterState state;
    state.m_Description = description;
    return &m_RasterStates.insert(std::make_pair(description, state)).first->second;
}

void GfxDeviceGLESBase::ApplyColorWriteMask(const BlendDescription& description)
{
    // Stray bits above the four channels are cut off, so the result lies between 0 and
    // kColorWriteAll and compares exactly with the cache. The unset -1 matches none of these, so
    // the first call after a reset is sent.
    const int mask = IsActiveColorSurfaceDepthFormat() ? 0 : (description.m_RenderTargetWriteMask & kColorWriteAll);
    if (mask == m_ColorWriteMask)
        return;
    GetGLES().ColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                        (mask & kColorWriteA) != 0);
    m_ColorWriteMask = mask;
}

void GfxDeviceGLESBase::SetBlendingEnabled(bool enabled)
{
    // Brought to 0 or 1 so that the unset -1 differs from both.
    const int value = enabled ? 1 : 0;
    if (value == m_Blending)
        return;
    if (enabled)
        GetGLES().Enable(GL_BLEND);
    else
        GetGLES().Disable(GL_BLEND);
    m_Blending = value;
}

void GfxDeviceGLESBase::ApplyRasterState(const RasterState* state)
{
    GLESEntryPoints& gl = GetGLES();
    const RasterDescription& desc = state->m_Description;
    // The face and the enable are both sent on a change, because the earlier mode may have been
    // off or unknown. A mode other than front or back switches culling off.
    if (desc.m_CullMode != m_CullMode)
    {
        switch (desc.m_CullMode)
        {
        case kCullFront:
            gl.CullFace(GL_FRONT);
            gl.Enable(GL_CULL_FACE);
            break;
        case kCullBack:
            gl.CullFace(GL_BACK);
            gl.Enable(GL_CULL_FACE);
            break;
        default:
            gl.Disable(GL_CULL_FACE);
            break;
        }
        m_CullMode = desc.m_CullMode;
    }
    // GL takes both offsets in one call, so a change in either sends the pair. Going from 0, 0 to
    // -1, -1 sends the offsets and the enable; going back sends zeros and the disable.
    if (desc.m_SlopeScaledDepthBias != m_OffsetFactor || desc.m_DepthBias != m_OffsetUnits)
    {
        gl.PolygonOffset(desc.m_SlopeScaledDepthBias, desc.m_DepthBias);
        if (desc.m_SlopeScaledDepthBias != 0.0f || desc.m_DepthBias != 0.0f)
            gl.Enable(GL_POLYGON_OFFSET_FILL);
        else
            gl.Disable(GL_POLYGON_OFFSET_FILL);
        m_OffsetFactor = desc.m_SlopeScaledDepthBias;
        m_OffsetUnits = desc.m_DepthBias;
    }
}

void GfxDeviceGLESBase::SetRasterState(const RasterState* state)
{
    // The values are cached too; only the cull mode and offsets reach GL.
    if (state == m_CurrentRaster)
        return;
    // Null is remembered but sends nothing, so GL keeps the previous values. A later state is then
    // compared value by value and only the differences are sent.
    m_CurrentRaster = state;
    if (state)
        ApplyRasterState(state);
}

void GfxDeviceGLESBase::SetDepthState(const DepthState* state)
{
    if (state == m_CurrentDepth)
        return;
    m_CurrentDepth = state;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    // Only "disabled" switches the test off; Never keeps it on and passes nothing.
    const int function = static_cast<int>(state->m_GLDepthFunc);
    if (function != m_DepthFunc)
    {
        if (function == 0)
            gl.Disable(GL_DEPTH_TEST);
        else
        {
            gl.DepthFunc(function);
            // The enable is needed only when the test was off (0) or unknown (-1). Going from
            // GL_LESS to GL_LEQUAL sends just the new function.
            if (m_DepthFunc <= 0)
                gl.Enable(GL_DEPTH_TEST);
        }
        m_DepthFunc = function;
    }
    const int write = state->m_Description.m_DepthWrite ? 1 : 0;
    // Kept apart from the function because Clear can change the write mask alone. While the test
    // is disabled GL writes no depth, whatever this mask says.
    if (write != m_DepthWrite)
    {
        gl.DepthMask(write ? GL_TRUE : GL_FALSE);
        m_DepthWrite = write;
    }
}

void GfxDeviceGLESBase::SetViewport(int x, int y, int width, int height)
{
    // Queued draws belong to the old viewport and must reach GL before it changes. The stored
    // rectangle only serves GetViewport.
    FlushPendingDraws();
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
    GetGLES().Viewport(x, y, width, height);
}

void GfxDeviceGLESBase::GetViewport(int rect[4]) const
{
    std::memcpy(rect, m_Viewport, sizeof(m_Viewport));
}

void GfxDeviceGLESBase::SetScissorEnabled(bool enabled)
{
    // Flushed before the comparison, so even a call that changes nothing ends the pending batch.
    FlushPendingDraws();
    const int value = enabled ? 1 : 0;
    if (value == m_ScissorEnabled)
        return;
    if (enabled)
        GetGLES().Enable(GL_SCISSOR_TEST);
    else
        GetGLES().Disable(GL_SCISSOR_TEST);
    m_ScissorEnabled = value;
}

void GfxDeviceGLESBase::SetScissorRect(int x, int y, int width, int height)
{
    FlushPendingDraws();
    m_ScissorRect[0] = x, m_ScissorRect[1] = y, m_ScissorRect[2] = width, m_ScissorRect[3] = height;
    GetGLES().Scissor(x, y, width, height);
}

void GfxDeviceGLESBase::GetScissorRect(int rect[4]) const
{
    std::memcpy(rect, m_ScissorRect, sizeof(m_ScissorRect));
}

void GfxDeviceGLESBase::ActivateTextureUnit(int unit)
{
    if (unit == m_ActiveTextureUnit)
        return;
    // The texture unit enums are consecutive, so unit 3 gives GL_TEXTURE3. Code that switches
    // units by calling GL directly would leave the cached unit wrong, and a later call here could
    // be skipped.
    GetGLES().ActiveTexture(GL_TEXTURE0 + unit);
    m_ActiveTextureUnit = unit;
}

// Rebuilds both masks from nothing, so it must run after a unit's bound or uses flags change. With
// positions used on bound units 0 and 2 the position mask is 5; an unbound unit is left out even
// if its flags are still set.
void GfxDeviceGLESBase::UpdateUnitMasks()
{
    m_PositionTexGenMask = 0;
    m_NormalTexGenMask = 0;
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        if (!m_Units[unit].m_Bound)
            continue;
        if (m_Units[unit].m_UsesPositions)
            m_PositionTexGenMask |= 1u << unit;
        if (m_Units[unit].m_UsesNormals)
            m_NormalTexGenMask |= 1u << unit;
    }
}

void GfxDeviceGLESBase::ApplyTextureSampling(unsigned target, int filter, int wrap, int anisoLevel, bool hasMipmaps)
{
    GLESEntryPoints& gl = GetGLES();
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The request is capped at the driver's limit: 16 asked with a limit of 8 sends 8. Without the
    // extension the parameter is unknown to GL, so it is not sent.
    if (caps.m_HasAnisoFilter)
        gl.TexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                         static_cast<float>(std::min(caps.m_MaxAnisoLevel, anisoLevel)));
    // Clamping is also the result for an unsupported mode, after the error is logged, so both axes
    // get a valid value.
    GLenum wrapMode = GL_CLAMP_TO_EDGE;
    if (wrap == kTexWrapRepeat)
        wrapMode = GL_REPEAT;
    else if (wrap != kTexWrapClamp)
        ErrorString("Wrap mode not supported by OpenGLES!");
    gl.TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Trilinear without mipmaps is plain bilinear.
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR);
    // A mipmap filter on a texture without its full chain makes the texture incomplete, and GL
    // then does not sample it properly. Hence the choice depends on hasMipmaps first and on the
    // filter second.
    GLenum minFilter;
    if (hasMipmaps)
        minFilter = filter == kTexFilterNearest    ? GL_NEAREST_MIPMAP_NEAREST
                    : filter == kTexFilterBilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                   : GL_LINEAR_MIPMAP_LINEAR;
    else
        minFilter = filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
}

void GfxDeviceGLESBase::DestroyRenderSurface(RenderSurface*& surface, int64_t bytes)
{
    // Pending draws may still use the surface, so they go out before it is destroyed. The state is
    // invalidated last: deleting GL objects can unbind them, which would leave the cached records
    // wrong.
    FlushPendingDraws();
    DestroyRenderSurfaceGLES(*this, surface);
    m_Stats.ChangeRenderTextureBytes(-bytes);
    InvalidateState();
}

bool GfxDeviceGLESBase::SetRenderTargets(RenderSurface* color, RenderSurface* depth, int face)
{
    FlushPendingDraws();
    // The framebuffer object is made on first need.
    if (color && depth && !m_Framebuffer && GetDeviceCaps().m_HasRenderToTexture)
        GetGLES().GenFramebuffers(1, &m_Framebuffer);
    // The framebuffer name is passed as it stands, 0 if none was needed yet. On failure the
    // current blend state is kept, since the target's format did not change the mask.
    if (!SetRenderTargetsGLES(*this, color, depth, face, m_Framebuffer))
        return false;
    // The colour mask depends on the target's format.
    m_CurrentBlend = nullptr;
    return true;
}

RenderSurface* GfxDeviceGLESBase::GetActiveRenderColorSurface() const
{
    return GetActiveRenderColorSurfaceGLES();
}

RenderSurface* GfxDeviceGLESBase::GetActiveRenderDepthSurface() const
{
    return GetActiveRenderDepthSurfaceGLES();
}

void GfxDeviceGLESBase::GrabIntoRenderTexture(RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                                              int height)
{
    FlushPendingDraws();
    GrabIntoRenderTextureGLES(*this, color, depth, x, y, width, height, m_Framebuffer);
}

int GfxDeviceGLESBase::GetDefaultRenderTextureFormat() const
{
    return GetDefaultRenderTextureFormatGLES();
}

void GfxDeviceGLESBase::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    delete combiners;
    // The pointer is taken by reference, so the caller's own copy becomes null and a second call
    // deletes nothing.
    combiners = nullptr;
}

void GfxDeviceGLESBase::DeleteVBO(VBO* vbo)
{
    // Taken by value, unlike the combiners: the caller's pointer is not cleared and must not be
    // used afterwards.
    delete vbo;
}

void GfxDeviceGLESBase::UploadTexture2D(unsigned textureID, int dimension, const uint8_t* data, int width, int height,
                                        int format, int mipCount, unsigned uploadFlags, int skipMipLevels, int usage)
{
    // Queued draws may sample this texture and must see its old contents, so they are sent before
    // the upload. The level limit is virtual, which lets a device cut the mip chain short.
    FlushPendingDraws();
    UploadTexture2DGLES(*this, textureID, dimension, data, width, height, format, mipCount, skipMipLevels,
                        GetMaxUploadedLevels());
}

void GfxDeviceGLESBase::UploadTextureSubData2D(unsigned textureID, const uint8_t* data, int mipLevel, int x, int y,
                                               int width, int height, int format)
{
    FlushPendingDraws();
    UploadTextureSubData2DGLES(*this, textureID, data, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLESBase::UploadTexture3D(unsigned textureID, const uint8_t* data, int width, int height, int depth,
                                        int format, int mipCount, unsigned uploadFlags)
{
    FlushPendingDraws();
    // Agrees with the probed capabilities, which report no 3D textures; the call logs and uploads
    // nothing.
    ErrorString("3D textures are not supported by OpenGLES!");
}

bool GfxDeviceGLESBase::IsTexture(unsigned textureID) const
{
    // GL answers false for a name that was generated but never bound, so a fresh ID is not yet a
    // texture.
    return GetGLES().IsTexture(textureID) != GL_FALSE;
}

void GfxDeviceGLESBase::PresentFrame()
{
    FlushPendingDraws();
    // Without a callback the pending draws are still sent; only the present is left out.
    if (m_Present)
        m_Present();
}

void GfxDeviceGLESBase::FinishRendering()
{
    FlushPendingDraws();
    // Blocks until GL has completed everything sent so far, which is why the pending draws are
    // flushed first.
    GetGLES().Finish();
}

bool GfxDeviceGLESBase::ReadPixels(int x, int y, int width, int height, uint8_t* rgba)
{
    FlushPendingDraws();
    // The buffer must hold width * height * 4 bytes, with the bottom row first. RGBA with unsigned
    // bytes is the pairing ES accepts for ordinary colour buffers.
    GetGLES().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

bool GfxDeviceGLESBase::ReadbackImage(Image& image, int x, int y, int width, int height, int destX, int destY)
{
    FlushPendingDraws();
    return ReadbackImageGLES(image, x, y, width, height, destX, destY);
}

void GfxDeviceGLESBase::ImmediateBegin(int primitive)
{
    m_ImmediatePrimitive = primitive;
    // Vertices recorded without an ImmediateEnd are dropped. The current normal, colour and
    // texture coordinates are kept.
    m_ImmediateVertices.clear();
}

void GfxDeviceGLESBase::ImmediateVertex(float x, float y, float z)
{
    // Long runs are cut at primitive boundaries so batches stay within the quad index table.
    const size_t count = m_ImmediateVertices.size();
    const size_t boundary = m_ImmediatePrimitive == kPrimitiveTriangles ? 3 : 4;
    // Both 3 and 4 divide 252, so a run of triangles or quads is cut when vertex 253 arrives,
    // after 84 triangles or 63 quads. The test comes before the new vertex is stored, so a run of
    // exactly 252 is drawn once, by its own ImmediateEnd.
    if (count > 251 && count % boundary == 0)
    {
        const int primitive = m_ImmediatePrimitive;
        ImmediateEnd();
        ImmediateBegin(primitive);
    }
    m_ImmediateCurrent.m_Position[0] = x, m_ImmediateCurrent.m_Position[1] = y, m_ImmediateCurrent.m_Position[2] = z;
    // The whole current vertex is copied, so normal and texture coordinates must be set before the
    // position they belong to, and they repeat for later vertices until changed.
    m_ImmediateVertices.push_back(m_ImmediateCurrent);
}

void GfxDeviceGLESBase::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateCurrent.m_Normal[0] = x, m_ImmediateCurrent.m_Normal[1] = y, m_ImmediateCurrent.m_Normal[2] = z;
}

void GfxDeviceGLESBase::ImmediateTexCoord(int unit, float x, float y, float z)
{
    // The unit indexes a fixed array inside the vertex, so one out of range would overwrite other
    // memory; the call is logged and changes nothing.
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    // Only two coordinates are stored per unit, so z is dropped.
    m_ImmediateCurrent.m_TexCoords[unit][0] = x, m_ImmediateCurrent.m_TexCoords[unit][1] = y;
}

void GfxDeviceGLESBase::ImmediateEnd()
{
    // A begin and end with no vertices between them makes no draw call.
    if (m_ImmediateVertices.empty())
        return;
    DrawImmediateBatch();
    // Cleared only after the device has drawn from the vector. A second ImmediateEnd then finds it
    // empty and does not draw the batch again.
    m_ImmediateVertices.clear();
}
