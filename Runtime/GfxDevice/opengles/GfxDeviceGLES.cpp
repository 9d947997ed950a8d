// GfxDeviceGLES: the state cache, matrices, lights, fog, texgen emulation, immediate mode and the
// capability probe of the ES 1.1 device.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/opengles/CombinersGLES.h"
#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"
#include "Runtime/GfxDevice/opengles/GLESVBO.h"
#include "Runtime/GfxDevice/opengles/RenderTextureGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/GfxDevice/opengles/VertexArraysGLES.h"
#include "Runtime/GfxDevice/opengles20/GLESExtensions.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

bool RenderLoopCombinerReuse = false;

namespace
{
// ES 1.1 blend factors; kRefusedFactor marks a factor the side does not allow.
const GLenum kRefusedFactor = 0xFFFFu;
const GLenum kSourceFactors[kBlendCount] = {GL_ZERO,
                                            GL_ONE,
                                            GL_DST_COLOR,
                                            kRefusedFactor, // SrcColor
                                            GL_ONE_MINUS_DST_COLOR,
                                            GL_SRC_ALPHA,
                                            kRefusedFactor, // OneMinusSrcColor
                                            GL_DST_ALPHA,
                                            GL_ONE_MINUS_DST_ALPHA,
                                            GL_SRC_ALPHA_SATURATE,
                                            GL_ONE_MINUS_SRC_ALPHA,
                                            kRefusedFactor,
                                            kRefusedFactor,
                                            kRefusedFactor,
                                            kRefusedFactor};
const GLenum kDestinationFactors[kBlendCount] = {GL_ZERO,
                                                 GL_ONE,
                                                 kRefusedFactor, // DstColor
                                                 GL_SRC_COLOR,
                                                 kRefusedFactor, // OneMinusDstColor
                                                 GL_SRC_ALPHA,
                                                 GL_ONE_MINUS_SRC_COLOR,
                                                 GL_DST_ALPHA,
                                                 GL_ONE_MINUS_DST_ALPHA,
                                                 kRefusedFactor, // SrcAlphaSaturate
                                                 GL_ONE_MINUS_SRC_ALPHA,
                                                 kRefusedFactor,
                                                 kRefusedFactor,
                                                 kRefusedFactor,
                                                 kRefusedFactor};
const GLenum kCompareFunctions[kFuncCount] = {0,          GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// ES 1.1 has no wrapping increment and decrement.
const GLenum kStencilOperations[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE, GL_INCR,
                                                    GL_DECR, GL_INVERT, GL_INCR,    GL_DECR};
const GLenum kFogModes[4] = {GL_LINEAR, GL_LINEAR, GL_EXP, GL_EXP2};

GLenum TranslateFactor(const GLenum* table, int factor)
{
    return factor >= 0 && factor < kBlendCount ? table[factor] : kRefusedFactor;
}

GLenum TranslateCompare(int function, GLenum disabled)
{
    return function > 0 && function < kFuncCount ? kCompareFunctions[function] : disabled;
}

GLenum TranslateStencilOp(int operation)
{
    return operation >= 0 && operation < kStencilOpCount ? kStencilOperations[operation] : GL_KEEP;
}

bool SameVector(const float* a, const float* b)
{
    return std::memcmp(a, b, sizeof(float) * 4) == 0;
}

void CopyVector(float* out, const float* value)
{
    std::memcpy(out, value, sizeof(float) * 4);
}

void ForgetVector(float* value)
{
    value[0] = value[1] = value[2] = value[3] = -1.0f;
}

int TextureUnits()
{
    return std::min(std::max(GetDeviceCaps().m_MaxTexUnits, 1), 8);
}

// The turn of the screen orientation about z, in degrees: +90 for 4, -90 for 3, 180 for 2.
float GetScreenRotationAngle()
{
    switch (GetScreenManager().GetScreenOrientation())
    {
    case 4:
        return 90.0f;
    case 3:
        return -90.0f;
    case 2:
        return 180.0f;
    default:
        return 0.0f;
    }
}

GfxDeviceGLES* s_DeviceGLES = nullptr;
} // namespace

void TextureUnitStateGLES::Reset()
{
    m_TextureID = -1;
    m_ColorCombiner = 0xFFFFFFFFu;
    m_AlphaCombiner = 0xFFFFFFFFu;
    m_TexGen = -1;
    m_Matrix.SetIdentity();
    m_Bias = 1.0e6f;
    m_MatrixIsIdentity = true;
    m_IdentityLoaded = false;
    m_Enabled = false;
    m_UsesPositions = false;
    m_UsesNormals = false;
}

GfxDeviceGLES::GfxDeviceGLES() : m_DynamicVBO(nullptr), m_ImmediatePrimitive(kPrimitiveTriangles), m_Present(nullptr)
{
    std::memset(&m_Cache, 0, sizeof(m_Cache));
    for (TextureUnitStateGLES& unit : m_Cache.m_Units)
        unit.Reset();
    // The vertex under construction starts as normal (0, 0, 1), white, coordinates 0.
    std::memset(&m_ImmediateCurrent, 0, sizeof(m_ImmediateCurrent));
    m_ImmediateCurrent.m_Normal[2] = 1.0f;
    std::memset(m_ImmediateCurrent.m_Color, 255, sizeof(m_ImmediateCurrent.m_Color));
    for (int quad = 0; quad < 256; ++quad)
    {
        const uint16_t v = static_cast<uint16_t>(quad * 4);
        uint16_t* out = m_QuadIndices + quad * 6;
        out[0] = v + 1, out[1] = v + 2, out[2] = v;
        out[3] = v + 2, out[4] = v + 3, out[5] = v;
    }
    s_DeviceGLES = this;
    ConsolePrintf("Creating OpenGLES1.x graphics device\n");
    InvalidateState();
    m_Stats.ResetCounters();
    m_Renderer = kRendererOpenGLES;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    delete m_DynamicVBO;
    GLESEntryPoints& gl = GetGLES();
    if (m_Cache.m_AuxFramebuffer && gl.DeleteFramebuffers)
        gl.DeleteFramebuffers(1, &m_Cache.m_AuxFramebuffer);
    if (s_DeviceGLES == this)
        s_DeviceGLES = nullptr;
}

GfxDeviceGLES& GetGfxDeviceGLES()
{
    return *s_DeviceGLES;
}

void GfxDeviceGLES::InvalidateState()
{
    GLESEntryPoints& gl = GetGLES();
    ResetFogCache();
    GLESStateCache& c = m_Cache;
    // Forgotten, not deleted: render textures make a new one when needed.
    c.m_AuxFramebuffer = 0;
    c.m_DepthFunc = -1;
    c.m_DepthWrite = -1;
    c.m_Blending = -1;
    for (int& factor : c.m_BlendFactors)
        factor = -1;
    c.m_AlphaFunc = -1;
    c.m_AlphaRef = -1.0f;
    c.m_CullMode = -1;
    c.m_NormalizeMode = -1;
    c.m_ScissorEnabled = -1;
    c.m_Lighting = -1;
    ForgetVector(c.m_MatDiffuse);
    ForgetVector(c.m_MatAmbient);
    ForgetVector(c.m_MatSpecular);
    ForgetVector(c.m_MatEmission);
    c.m_MatShininess = -1.0f;
    ForgetVector(c.m_Ambient);
    c.m_ColorMaterial = -1;
    c.m_OffsetFactor = -1000.0f;
    c.m_OffsetUnits = -1000.0f;
    c.m_ColorWriteMask = -1;
    ForgetVector(c.m_Color);
    c.m_StencilRef = -1;
    // Outside GL code may have changed any of these: the next set of the same object must reach
    // GL again.
    c.m_CurrentBlend = nullptr;
    c.m_CurrentDepth = nullptr;
    c.m_CurrentStencil = nullptr;
    c.m_CurrentRaster = nullptr;

    const int units = TextureUnits();
    for (int unit = 0; unit < 8; ++unit)
    {
        c.m_Units[unit].Reset();
        if (unit < units)
        {
            gl.ActiveTexture(GL_TEXTURE0 + unit);
            gl.Disable(GL_TEXTURE_2D);
        }
    }
    gl.ActiveTexture(GL_TEXTURE0);
    c.m_PositionTexGenMask = 0;
    c.m_NormalTexGenMask = 0;
    for (int light = 0; light < 8; ++light)
    {
        gl.Disable(GL_LIGHT0 + light);
        c.m_Lights[light] = LightStateGLES{-1, -1.0f, -1000.0f};
    }
    gl.Disable(GL_LIGHTING);
    c.m_ActiveUnit = -1;
    gl.Hint(GL_FOG_HINT, GL_NICEST);
    gl.LightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    c.m_FrontFaceFlip = false;
    c.m_NormalFlip = false;
    gl.FrontFace(GL_CW);
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    c.m_LastCombiners = nullptr;
    c.m_LastCombinerProperties = nullptr;
    m_View.SetIdentity();
    m_World.SetIdentity();
    m_Projection.SetIdentity();
    std::memset(m_Viewport, 0, sizeof(m_Viewport));
    std::memset(m_ScissorRect, 0, sizeof(m_ScissorRect));
    ResetClientArraysGLES();
    gl.Fogf(GL_FOG_DENSITY, 0.0f);
    gl.Disable(GL_FOG);
    m_FogMode = 0;
    m_FogDensity = 0.0f;
}

void GfxDeviceGLES::SetMaterialProperties(const ShaderLang::PropertySheet& properties)
{
    m_Cache.m_LastCombiners = nullptr;
    m_Cache.m_LastCombinerProperties = nullptr;
}

bool GfxDeviceGLES::IsActiveColorSurfaceDepthFormat() const
{
    const RenderSurface* color = GetActiveRenderColorSurfaceGLES();
    return color && IsDepthRenderTextureFormat(color->m_Format);
}

void GfxDeviceGLES::Clear(unsigned flags, const float color[4], float depth, int stencil)
{
    GLESEntryPoints& gl = GetGLES();
    GLbitfield bits = 0;
    if ((flags & kClearColor) && !IsActiveColorSurfaceDepthFormat())
    {
        bits |= GL_COLOR_BUFFER_BIT;
        if (m_Cache.m_ColorWriteMask != kColorWriteAll)
        {
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_Cache.m_ColorWriteMask = kColorWriteAll;
        }
        m_Cache.m_CurrentBlend = nullptr;
        gl.ClearColor(color[0], color[1], color[2], color[3]);
    }
    if (flags & kClearDepth)
    {
        bits |= GL_DEPTH_BUFFER_BIT;
        if (m_Cache.m_DepthWrite != 1)
        {
            gl.DepthMask(GL_TRUE);
            m_Cache.m_DepthWrite = 1;
        }
        m_Cache.m_CurrentDepth = nullptr;
        gl.ClearDepthf(depth);
    }
    if (flags & kClearStencil)
    {
        bits |= GL_STENCIL_BUFFER_BIT;
        gl.ClearStencil(stencil);
    }
    if (bits)
        gl.Clear(bits);
}

const BlendState* GfxDeviceGLES::CreateBlendState(const BlendDescription& description)
{
    BlendCache::iterator found = m_BlendStates.find(description);
    if (found != m_BlendStates.end())
        return &found->second;
    BlendState state;
    state.m_Description = description;
    // kRefusedFactor: not allowed on that side (SetBlendState logs and switches blending off).
    state.m_GLSrc = TranslateFactor(kSourceFactors, description.m_SrcBlend);
    state.m_GLDst = TranslateFactor(kDestinationFactors, description.m_DstBlend);
    state.m_GLSrcAlpha = TranslateFactor(kSourceFactors, description.m_SrcBlendAlpha);
    state.m_GLDstAlpha = TranslateFactor(kDestinationFactors, description.m_DstBlendAlpha);
    return &m_BlendStates.insert(std::make_pair(description, state)).first->second;
}

const DepthState* GfxDeviceGLES::CreateDepthState(const DepthDescription& description)
{
    DepthCache::iterator found = m_DepthStates.find(description);
    if (found != m_DepthStates.end())
        return &found->second;
    DepthState state;
    state.m_Description = description;
    state.m_GLDepthFunc = TranslateCompare(description.m_DepthFunc, 0);
    return &m_DepthStates.insert(std::make_pair(description, state)).first->second;
}

const StencilState* GfxDeviceGLES::CreateStencilState(const StencilDescription& description)
{
    StencilCache::iterator found = m_StencilStates.find(description);
    if (found != m_StencilStates.end())
        return &found->second;
    StencilState state;
    state.m_Description = description;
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

const RasterState* GfxDeviceGLES::CreateRasterState(const RasterDescription& description)
{
    RasterCache::iterator found = m_RasterStates.find(description);
    if (found != m_RasterStates.end())
        return &found->second;
    RasterState state;
    state.m_Description = description;
    return &m_RasterStates.insert(std::make_pair(description, state)).first->second;
}

void GfxDeviceGLES::SetBlendState(const BlendState* state, float alphaRef)
{
    GLESStateCache& c = m_Cache;
    if (state == c.m_CurrentBlend && alphaRef == c.m_AlphaRef)
        return;
    c.m_CurrentBlend = state;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    const BlendDescription& desc = state->m_Description;
    const int mask = IsActiveColorSurfaceDepthFormat() ? 0 : (desc.m_RenderTargetWriteMask & kColorWriteAll);
    if (mask != c.m_ColorWriteMask)
    {
        gl.ColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                     (mask & kColorWriteA) != 0);
        c.m_ColorWriteMask = mask;
    }
    bool blend = true;
    if (state->m_GLSrc == kRefusedFactor || state->m_GLDst == kRefusedFactor)
    {
        if (desc.m_SrcBlend > kBlendOneMinusSrcAlpha || desc.m_DstBlend > kBlendOneMinusSrcAlpha)
            ErrorString("Blend mode with constant color/alpha are not supported by OpenGLES!");
        else if (state->m_GLDst == kRefusedFactor)
            ErrorString("Blend mode not supported by OpenGLES! Check destination factor");
        else
            ErrorString("Blend mode not supported by OpenGLES! Check source factor");
        blend = false;
    }
    else if (desc.m_SrcBlend == kBlendOne && desc.m_DstBlend == kBlendZero && desc.m_SrcBlendAlpha == kBlendOne &&
             desc.m_DstBlendAlpha == kBlendZero)
        blend = false;
    if (!blend)
    {
        if (c.m_Blending != 0)
        {
            gl.Disable(GL_BLEND);
            c.m_Blending = 0;
        }
    }
    else
    {
        const int factors[4] = {static_cast<int>(state->m_GLSrc), static_cast<int>(state->m_GLDst),
                                static_cast<int>(state->m_GLSrcAlpha), static_cast<int>(state->m_GLDstAlpha)};
        if (std::memcmp(factors, c.m_BlendFactors, sizeof(factors)) != 0)
        {
            // ES 1.1 has no separate alpha factors.
            gl.BlendFunc(factors[0], factors[1]);
            std::memcpy(c.m_BlendFactors, factors, sizeof(factors));
        }
        if (c.m_Blending != 1)
        {
            gl.Enable(GL_BLEND);
            c.m_Blending = 1;
        }
    }
    // Greater with a reference near 0 passes nearly everything: the test is skipped.
    int alphaFunc = desc.m_AlphaTest;
    if (alphaFunc == kFuncGreater && alphaRef <= 0.01f)
        alphaFunc = kFuncDisabled;
    if (alphaFunc != c.m_AlphaFunc || alphaRef != c.m_AlphaRef)
    {
        if (alphaFunc == kFuncDisabled)
            gl.Disable(GL_ALPHA_TEST);
        else
        {
            gl.AlphaFunc(TranslateCompare(alphaFunc, GL_ALWAYS), alphaRef);
            gl.Enable(GL_ALPHA_TEST);
        }
        c.m_AlphaFunc = alphaFunc;
        c.m_AlphaRef = alphaRef;
    }
}

void GfxDeviceGLES::ApplyRasterState(const RasterState* state)
{
    GLESEntryPoints& gl = GetGLES();
    GLESStateCache& c = m_Cache;
    const RasterDescription& desc = state->m_Description;
    if (desc.m_CullMode != c.m_CullMode)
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
        c.m_CullMode = desc.m_CullMode;
    }
    if (desc.m_SlopeScaledDepthBias != c.m_OffsetFactor || desc.m_DepthBias != c.m_OffsetUnits)
    {
        gl.PolygonOffset(desc.m_SlopeScaledDepthBias, desc.m_DepthBias);
        if (desc.m_SlopeScaledDepthBias != 0.0f || desc.m_DepthBias != 0.0f)
            gl.Enable(GL_POLYGON_OFFSET_FILL);
        else
            gl.Disable(GL_POLYGON_OFFSET_FILL);
        c.m_OffsetFactor = desc.m_SlopeScaledDepthBias;
        c.m_OffsetUnits = desc.m_DepthBias;
    }
}

void GfxDeviceGLES::SetRasterState(const RasterState* state)
{
    if (state == m_Cache.m_CurrentRaster)
        return;
    m_Cache.m_CurrentRaster = state;
    if (state)
        ApplyRasterState(state);
}

void GfxDeviceGLES::SetDepthState(const DepthState* state)
{
    GLESStateCache& c = m_Cache;
    if (state == c.m_CurrentDepth)
        return;
    c.m_CurrentDepth = state;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    const int function = static_cast<int>(state->m_GLDepthFunc);
    if (function != c.m_DepthFunc)
    {
        if (function == 0)
            gl.Disable(GL_DEPTH_TEST);
        else
        {
            gl.DepthFunc(function);
            if (c.m_DepthFunc <= 0)
                gl.Enable(GL_DEPTH_TEST);
        }
        c.m_DepthFunc = function;
    }
    const int write = state->m_Description.m_DepthWrite ? 1 : 0;
    if (write != c.m_DepthWrite)
    {
        gl.DepthMask(write ? GL_TRUE : GL_FALSE);
        c.m_DepthWrite = write;
    }
}

void GfxDeviceGLES::SetStencilState(const StencilState* state, int stencilRef)
{
    GLESStateCache& c = m_Cache;
    if (state == c.m_CurrentStencil && stencilRef == c.m_StencilRef)
        return;
    c.m_CurrentStencil = state;
    c.m_StencilRef = stencilRef;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    const StencilDescription& desc = state->m_Description;
    if (desc.m_StencilEnable)
        gl.Enable(GL_STENCIL_TEST);
    else
        gl.Disable(GL_STENCIL_TEST);
    // One-sided stencil only: the back-face values are not used.
    gl.StencilFunc(state->m_GLFuncFront, stencilRef, desc.m_ReadMask);
    gl.StencilOp(state->m_GLFailFront, state->m_GLZFailFront, state->m_GLPassFront);
    gl.StencilMask(desc.m_WriteMask);
}

void GfxDeviceGLES::SetFrontFaceFlip(bool flip)
{
    GLESStateCache& c = m_Cache;
    if (flip == c.m_FrontFaceFlip)
        return;
    c.m_FrontFaceFlip = flip;
    GetGLES().FrontFace(c.m_FrontFaceFlip == c.m_NormalFlip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetNormalizeAndFlip(int normalizeMode, bool flip)
{
    GLESEntryPoints& gl = GetGLES();
    GLESStateCache& c = m_Cache;
    if (normalizeMode != c.m_NormalizeMode)
    {
        if (normalizeMode == 0)
        {
            gl.Disable(GL_NORMALIZE);
            gl.Disable(GL_RESCALE_NORMAL);
        }
        else if (normalizeMode == 2)
        {
            gl.Disable(GL_NORMALIZE);
            gl.Enable(GL_RESCALE_NORMAL);
        }
        else
        {
            gl.Enable(GL_NORMALIZE);
            gl.Disable(GL_RESCALE_NORMAL);
        }
        c.m_NormalizeMode = normalizeMode;
    }
    if (flip != c.m_NormalFlip)
    {
        c.m_NormalFlip = flip;
        gl.FrontFace(c.m_FrontFaceFlip == c.m_NormalFlip ? GL_CW : GL_CCW);
    }
}

void GfxDeviceGLES::LoadModelView()
{
    Matrix4x4f modelView;
    MultiplyMatrices4x4(&modelView, m_View, m_World);
    GetGLES().LoadMatrixf(modelView.GetPtr());
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    LoadModelView();
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    m_World.SetIdentity();
    GetGLES().LoadMatrixf(m_View.GetPtr());
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GLESEntryPoints& gl = GetGLES();
    m_Projection = matrix;
    gl.MatrixMode(GL_PROJECTION);
    // Rendering into textures is never turned; the screen is, to its orientation.
    float angle = 0.0f;
    if (!GetActiveRenderColorSurfaceGLES())
        angle = GetScreenRotationAngle();
    if (angle == 0.0f)
        gl.LoadMatrixf(matrix.GetPtr());
    else
    {
        gl.LoadIdentity();
        gl.Rotatef(angle, 0.0f, 0.0f, 1.0f);
        gl.MultMatrixf(matrix.GetPtr());
    }
    gl.MatrixMode(GL_MODELVIEW);
}

void GfxDeviceGLES::GetModelViewMatrix(Matrix4x4f& matrix)
{
    GetGLES().GetFloatv(GL_MODELVIEW_MATRIX, matrix.GetPtr());
}

void GfxDeviceGLES::SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterialMode)
{
    GLESEntryPoints& gl = GetGLES();
    GLESStateCache& c = m_Cache;
    const int lighting = on ? 1 : 0;
    if (lighting != c.m_Lighting)
    {
        if (on)
            gl.Enable(GL_LIGHTING);
        else
            gl.Disable(GL_LIGHTING);
        c.m_Lighting = lighting;
    }
    if (colorMaterialMode != 0 && colorMaterialMode != 2)
        ErrorString("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
    if (colorMaterialMode != c.m_ColorMaterial)
    {
        if (colorMaterialMode == 0)
        {
            gl.Disable(GL_COLOR_MATERIAL);
            // GL left the material's ambient and diffuse at the last vertex colour.
            ForgetVector(c.m_MatAmbient);
            ForgetVector(c.m_MatDiffuse);
        }
        else
            gl.Enable(GL_COLOR_MATERIAL);
        c.m_ColorMaterial = colorMaterialMode;
    }
}

void GfxDeviceGLES::SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                                const ColorRGBAf& emission, float shininess)
{
    GLESEntryPoints& gl = GetGLES();
    GLESStateCache& c = m_Cache;
    const float a[4] = {ambient.r, ambient.g, ambient.b, 1.0f};
    const float d[4] = {diffuse.r, diffuse.g, diffuse.b, diffuse.a};
    const float s[4] = {specular.r, specular.g, specular.b, 1.0f};
    const float e[4] = {emission.r, emission.g, emission.b, 1.0f};
    if (!SameVector(a, c.m_MatAmbient))
    {
        gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
        CopyVector(c.m_MatAmbient, a);
    }
    if (!SameVector(d, c.m_MatDiffuse))
    {
        gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
        CopyVector(c.m_MatDiffuse, d);
    }
    if (!SameVector(s, c.m_MatSpecular))
    {
        gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
        CopyVector(c.m_MatSpecular, s);
    }
    if (!SameVector(e, c.m_MatEmission))
    {
        gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, e);
        CopyVector(c.m_MatEmission, e);
    }
    const float shine = std::min(std::max(shininess, 0.0f), 1.0f);
    if (shine != c.m_MatShininess)
    {
        gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, shine * 128.0f);
        c.m_MatShininess = shine;
    }
    // Colour material overwrites the tracked values with vertex colours.
    if (c.m_ColorMaterial == 2)
    {
        ForgetVector(c.m_MatAmbient);
        ForgetVector(c.m_MatDiffuse);
    }
    else if (c.m_ColorMaterial == 1)
        ForgetVector(c.m_MatEmission);
}

void GfxDeviceGLES::SetColor(const ColorRGBAf& color)
{
    const float value[4] = {color.r, color.g, color.b, color.a};
    if (!SameVector(value, m_Cache.m_Color))
    {
        GetGLES().Color4f(color.r, color.g, color.b, color.a);
        CopyVector(m_Cache.m_Color, value);
    }
    ImmediateColor(color.r, color.g, color.b, color.a);
}

void GfxDeviceGLES::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
    GetGLES().Viewport(x, y, width, height);
}

void GfxDeviceGLES::GetViewport(int rect[4]) const
{
    std::memcpy(rect, m_Viewport, sizeof(m_Viewport));
}

void GfxDeviceGLES::SetScissorEnabled(bool enabled)
{
    const int value = enabled ? 1 : 0;
    if (value == m_Cache.m_ScissorEnabled)
        return;
    if (enabled)
        GetGLES().Enable(GL_SCISSOR_TEST);
    else
        GetGLES().Disable(GL_SCISSOR_TEST);
    m_Cache.m_ScissorEnabled = value;
}

void GfxDeviceGLES::SetScissorRect(int x, int y, int width, int height)
{
    m_ScissorRect[0] = x, m_ScissorRect[1] = y, m_ScissorRect[2] = width, m_ScissorRect[3] = height;
    GetGLES().Scissor(x, y, width, height);
}

void GfxDeviceGLES::GetScissorRect(int rect[4]) const
{
    std::memcpy(rect, m_ScissorRect, sizeof(m_ScissorRect));
}

void GfxDeviceGLES::ActivateTextureUnit(int unit)
{
    if (unit == m_Cache.m_ActiveUnit)
        return;
    GetGLES().ActiveTexture(GL_TEXTURE0 + unit);
    m_Cache.m_ActiveUnit = unit;
}

void GfxDeviceGLES::SetTexture(int unit, unsigned textureID, int dimension)
{
    if (unit < 0 || unit >= 8)
        return;
    ActivateTextureUnit(unit);
    TextureUnitStateGLES& state = m_Cache.m_Units[unit];
    if (state.m_Enabled && state.m_TextureID == static_cast<int>(textureID))
    {
        ++m_Stats.GetSkipped().m_TextureBinds;
        return;
    }
    // Only 2D textures exist here.
    GLESEntryPoints& gl = GetGLES();
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, textureID);
    ++m_Stats.GetChanges().m_TextureBinds;
    state.m_Enabled = true;
    state.m_TextureID = static_cast<int>(textureID);
    UpdateUnitMasks();
}

void GfxDeviceGLES::DisableTextureUnit(int unit)
{
    if (unit < 0 || unit >= 8)
        return;
    TextureUnitStateGLES& state = m_Cache.m_Units[unit];
    if (!state.m_Enabled)
    {
        ++m_Stats.GetSkipped().m_TextureBinds;
        return;
    }
    ActivateTextureUnit(unit);
    GetGLES().Disable(GL_TEXTURE_2D);
    state.m_Enabled = false;
    m_Cache.m_PositionTexGenMask &= ~(1u << unit);
    m_Cache.m_NormalTexGenMask &= ~(1u << unit);
}

void GfxDeviceGLES::SetTextureSampling(unsigned textureID, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipmaps)
{
    GLESEntryPoints& gl = GetGLES();
    SetTexture(0, textureID, dimension);
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (caps.m_HasAnisoFilter)
        gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                         static_cast<float>(std::min(caps.m_MaxAnisoLevel, anisoLevel)));
    GLenum wrapMode = GL_CLAMP_TO_EDGE;
    if (wrap == kTexWrapRepeat)
        wrapMode = GL_REPEAT;
    else if (wrap != kTexWrapClamp)
        ErrorString("Wrap mode not supported by OpenGLES!");
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    GLenum magFilter, minFilter;
    if (!hasMipmaps && filter == kTexFilterTrilinear)
        magFilter = minFilter = GL_LINEAR;
    else
    {
        magFilter = filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
        if (hasMipmaps)
            minFilter = filter == kTexFilterNearest    ? GL_NEAREST_MIPMAP_NEAREST
                        : filter == kTexFilterBilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                       : GL_LINEAR_MIPMAP_LINEAR;
        else
            minFilter = filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}

void GfxDeviceGLES::SetTextureLodBias(int unit, float bias)
{
    if (unit < 0 || unit >= 8 || m_Cache.m_Units[unit].m_Bias == bias)
        return;
    m_Cache.m_Units[unit].m_Bias = bias;
    // Callers bound the unit: the bias goes to the active one.
    if (GetDeviceCaps().m_HasMipLevelBias)
        GetGLES().TexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
}

void GfxDeviceGLES::SetTextureTransform(int unit, int dimension, int texGen, bool isIdentity, const float matrix[16])
{
    if (unit < 0 || unit >= 8)
        return;
    TextureUnitStateGLES& state = m_Cache.m_Units[unit];
    state.m_TexGen = texGen;
    state.m_MatrixIsIdentity = isIdentity || !matrix;
    if (state.m_MatrixIsIdentity)
        state.m_Matrix.SetIdentity();
    else
        std::memcpy(state.m_Matrix.GetPtr(), matrix, sizeof(float) * 16);
    state.m_UsesPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.m_UsesNormals = texGen == kTexGenSphereMap;
    UpdateUnitMasks();
}

void GfxDeviceGLES::UpdateUnitMasks()
{
    GLESStateCache& c = m_Cache;
    c.m_PositionTexGenMask = 0;
    c.m_NormalTexGenMask = 0;
    for (int unit = 0; unit < 8; ++unit)
    {
        if (!c.m_Units[unit].m_Enabled)
            continue;
        if (c.m_Units[unit].m_UsesPositions)
            c.m_PositionTexGenMask |= 1u << unit;
        if (c.m_Units[unit].m_UsesNormals)
            c.m_NormalTexGenMask |= 1u << unit;
    }
}

bool GfxDeviceGLES::UnitUsesPositionTexGen(int unit) const
{
    return unit >= 0 && unit < 8 && (m_Cache.m_PositionTexGenMask & (1u << unit)) != 0;
}

bool GfxDeviceGLES::UnitUsesNormalTexGen(int unit) const
{
    return unit >= 0 && unit < 8 && (m_Cache.m_NormalTexGenMask & (1u << unit)) != 0;
}

void GfxDeviceGLES::SetGpuPrograms(GpuProgram* program, const ShaderLang::PropertySheet* properties)
{
    if (program)
        ErrorString("Shaders are not supported by OpenGLES!");
}

void GfxDeviceGLES::DisableLights(int firstLight)
{
    GLESEntryPoints& gl = GetGLES();
    const float black[4] = {0, 0, 0, 0};
    const int count = std::min(GetDeviceCaps().m_MaxLights, 8);
    for (int light = std::max(firstLight, 0); light < count; ++light)
    {
        if (m_Cache.m_Lights[light].m_Enabled != 1)
            continue;
        gl.Lightfv(GL_LIGHT0 + light, GL_DIFFUSE, black);
        gl.Disable(GL_LIGHT0 + light);
        m_Cache.m_Lights[light].m_Enabled = 0;
    }
}

void GfxDeviceGLES::SetLight(int index, const VertexLightParams& light)
{
    if (index < 0 || index >= 8)
        return;
    GLESEntryPoints& gl = GetGLES();
    LightStateGLES& state = m_Cache.m_Lights[index];
    const GLenum name = GL_LIGHT0 + index;
    if (state.m_Enabled != 1)
    {
        gl.Enable(name);
        state.m_Enabled = 1;
    }
    // GL transforms the position by the model-view matrix current now.
    if (light.m_Position[3] != 0.0f)
        gl.Lightfv(name, GL_POSITION, light.m_Position);
    else
    {
        const float direction[4] = {-light.m_Position[0], -light.m_Position[1], -light.m_Position[2], 0.0f};
        gl.Lightfv(name, GL_POSITION, direction);
    }
    if (light.m_Type == kLightSpot)
        gl.Lightfv(name, GL_SPOT_DIRECTION, light.m_SpotDirection);
    gl.Lightfv(name, GL_DIFFUSE, &light.m_Color.r);
    gl.Lightfv(name, GL_SPECULAR, &light.m_Color.r);
    const float black[4] = {0, 0, 0, 0};
    gl.Lightfv(name, GL_AMBIENT, black);
    if (light.m_QuadAtten != state.m_QuadAtten)
    {
        gl.Lightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
        gl.Lightf(name, GL_QUADRATIC_ATTENUATION, light.m_QuadAtten);
        state.m_QuadAtten = light.m_QuadAtten;
    }
    if (light.m_SpotAngle != state.m_SpotAngle)
    {
        if (light.m_SpotAngle == -1.0f)
            gl.Lightf(name, GL_SPOT_CUTOFF, 180.0f);
        else
        {
            gl.Lightf(name, GL_SPOT_CUTOFF, light.m_SpotAngle * 0.5f);
            gl.Lightf(name, GL_SPOT_EXPONENT, 18.0f - light.m_SpotAngle * 0.1f);
        }
        state.m_SpotAngle = light.m_SpotAngle;
    }
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    if (SameVector(ambient, m_Cache.m_Ambient))
        return;
    GetGLES().LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    CopyVector(m_Cache.m_Ambient, ambient);
}

void GfxDeviceGLES::EnableFog(const FogParams& fog)
{
    GLESEntryPoints& gl = GetGLES();
    if (fog.m_Mode != m_FogMode)
    {
        gl.Fogf(GL_FOG_MODE, static_cast<float>(kFogModes[std::min(std::max(fog.m_Mode, 0), 3)]));
        gl.Enable(GL_FOG);
        m_FogMode = fog.m_Mode;
    }
    if (fog.m_Start != m_FogStart)
    {
        gl.Fogf(GL_FOG_START, fog.m_Start);
        m_FogStart = fog.m_Start;
    }
    if (fog.m_End != m_FogEnd)
    {
        gl.Fogf(GL_FOG_END, fog.m_End);
        m_FogEnd = fog.m_End;
    }
    if (fog.m_Density != m_FogDensity)
    {
        gl.Fogf(GL_FOG_DENSITY, fog.m_Density);
        m_FogDensity = fog.m_Density;
    }
    const float color[4] = {fog.m_Color.r, fog.m_Color.g, fog.m_Color.b, fog.m_Color.a};
    if (!SameVector(color, m_FogColor))
    {
        gl.Fogfv(GL_FOG_COLOR, color);
        CopyVector(m_FogColor, color);
    }
}

void GfxDeviceGLES::DisableFog()
{
    if (m_FogMode == kFogDisabled)
        return;
    GLESEntryPoints& gl = GetGLES();
    gl.Fogf(GL_FOG_DENSITY, 0.0f);
    gl.Disable(GL_FOG);
    m_FogMode = kFogDisabled;
    m_FogDensity = 0.0f;
}

VBO* GfxDeviceGLES::CreateVBO()
{
    return new GLESVBO();
}

void GfxDeviceGLES::DeleteVBO(VBO* vbo)
{
    delete vbo;
}

DynamicVBO& GfxDeviceGLES::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = new DynamicGLESVBO();
    return *m_DynamicVBO;
}

void GfxDeviceGLES::PrepareDraw()
{
    GLESEntryPoints& gl = GetGLES();
    const int units = TextureUnits();
    bool textureMode = false;
    for (int unit = 0; unit < units; ++unit)
    {
        TextureUnitStateGLES& state = m_Cache.m_Units[unit];
        if (!state.m_Enabled)
            continue;
        const int mode = state.m_TexGen < 0 ? kTexGenNone : state.m_TexGen;
        if ((mode == kTexGenNone || mode == kTexGenObject) && state.m_MatrixIsIdentity && state.m_IdentityLoaded)
            continue;
        ActivateTextureUnit(unit);
        if (!textureMode)
        {
            gl.MatrixMode(GL_TEXTURE);
            textureMode = true;
        }
        switch (mode)
        {
        case kTexGenSphereMap:
        {
            // Eye-space normals n give s, t = 0.5 n.xy / |n| + 0.5; the scale removes the
            // model-view's scale from the normal.
            Matrix4x4f modelView;
            MultiplyMatrices4x4(&modelView, m_View, m_World);
            modelView[12] = modelView[13] = modelView[14] = 0.0f;
            const float* c = modelView.GetPtr();
            const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            const float s = length > 0.0f ? 0.5f / length : 0.5f;
            Matrix4x4f bias;
            bias.SetIdentity();
            bias[0] = s, bias[5] = s, bias[10] = 0.0f;
            bias[12] = 0.5f, bias[13] = 0.5f;
            Matrix4x4f unitBias, result;
            MultiplyMatrices4x4(&unitBias, state.m_Matrix, bias);
            MultiplyMatrices4x4(&result, unitBias, modelView);
            gl.LoadMatrixf(result.GetPtr());
            state.m_IdentityLoaded = false;
            break;
        }
        case kTexGenEyeLinear:
        {
            Matrix4x4f unitView, result;
            MultiplyMatrices4x4(&unitView, state.m_Matrix, m_View);
            MultiplyMatrices4x4(&result, unitView, m_World);
            gl.LoadMatrixf(result.GetPtr());
            state.m_IdentityLoaded = false;
            break;
        }
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
            gl.LoadIdentity();
            state.m_IdentityLoaded = false;
            ErrorString("TexGen cube modes are not supported by OpenGLES!");
            break;
        default:
            if (state.m_MatrixIsIdentity)
                gl.LoadIdentity();
            else
                gl.LoadMatrixf(state.m_Matrix.GetPtr());
            state.m_IdentityLoaded = state.m_MatrixIsIdentity;
            break;
        }
    }
    if (textureMode)
        gl.MatrixMode(GL_MODELVIEW);
}

void GfxDeviceGLES::ImmediateBegin(int primitive)
{
    m_ImmediatePrimitive = primitive;
    m_ImmediateVertices.clear();
}

void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_ImmediateVertices.size();
    const size_t boundary = m_ImmediatePrimitive == kPrimitiveTriangles ? 3 : 4;
    // Batches stay within the quad index list and end on whole primitives.
    if (count > 251 && count % boundary == 0)
    {
        const int primitive = m_ImmediatePrimitive;
        ImmediateEnd();
        ImmediateBegin(primitive);
    }
    m_ImmediateCurrent.m_Position[0] = x;
    m_ImmediateCurrent.m_Position[1] = y;
    m_ImmediateCurrent.m_Position[2] = z;
    m_ImmediateVertices.push_back(m_ImmediateCurrent);
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateCurrent.m_Normal[0] = x;
    m_ImmediateCurrent.m_Normal[1] = y;
    m_ImmediateCurrent.m_Normal[2] = z;
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        m_ImmediateCurrent.m_Color[i] = static_cast<uint8_t>(std::min(std::max(values[i], 0.0f), 1.0f) * 255.0f);
}

void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float z)
{
    for (float* coords : m_ImmediateCurrent.m_TexCoords)
        coords[0] = x, coords[1] = y;
}

void GfxDeviceGLES::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit > 7)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_ImmediateCurrent.m_TexCoords[unit][0] = x;
    m_ImmediateCurrent.m_TexCoords[unit][1] = y;
}

void GfxDeviceGLES::ImmediateEnd()
{
    if (m_ImmediateVertices.empty())
        return;
    DrawImmediateBatch();
    m_ImmediateVertices.clear();
}

void GfxDeviceGLES::DrawImmediateBatch()
{
    GLESEntryPoints& gl = GetGLES();
    const int count = static_cast<int>(m_ImmediateVertices.size());
    const uint8_t* base = reinterpret_cast<const uint8_t*>(m_ImmediateVertices.data());
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    if (GetDeviceCaps().m_HasVertexArrayObject && gl.BindVertexArrayOES)
        gl.BindVertexArrayOES(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.VertexPointer(3, GL_FLOAT, stride, base);
    gl.EnableClientState(GL_NORMAL_ARRAY);
    gl.NormalPointer(GL_FLOAT, stride, base + 12);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, stride, base + 24);
    const int units = TextureUnits();
    for (int unit = 0; unit < units; ++unit)
    {
        gl.ClientActiveTexture(GL_TEXTURE0 + unit);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.TexCoordPointer(2, GL_FLOAT, stride, base + 28 + 8 * unit);
    }
    gl.ClientActiveTexture(GL_TEXTURE0);
    PrepareDraw();
    int triangles = 0;
    switch (m_ImmediatePrimitive)
    {
    case kPrimitiveTriangles:
        gl.DrawArrays(GL_TRIANGLES, 0, count);
        triangles = count / 3;
        break;
    case kPrimitiveTriangleStrip:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        triangles = count - 2;
        break;
    case kPrimitiveQuads:
        gl.DrawElements(GL_TRIANGLES, count / 2 * 3, GL_UNSIGNED_SHORT, m_QuadIndices);
        triangles = count / 2;
        break;
    default:
        gl.DrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    }
    m_Stats.AddDrawCall(triangles, count, 0);
    ResetClientArraysGLES();
}

bool GfxDeviceGLES::ReadPixels(int x, int y, int width, int height, uint8_t* rgba)
{
    GetGLES().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

void GfxDeviceGLES::PresentFrame()
{
    if (m_Present)
        m_Present();
}

void GfxDeviceGLES::FinishRendering()
{
    GetGLES().Finish();
}

void GfxDeviceGLES::ReloadResources()
{
    RecreateAllVBOs();
    InvalidateState();
}

TextureCombinersHandle* GfxDeviceGLES::CreateTextureCombiners(int count, const ShaderLang::TextureStage* stages,
                                                              const ShaderLang::PropertySheet* properties,
                                                              bool hasPrimaryColor, bool separateSpecular)
{
    return CreateTextureCombinersGLES(count, stages, properties);
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    delete combiners;
    combiners = nullptr;
}

void GfxDeviceGLES::SetTextureCombiners(TextureCombinersHandle* combiners, const ShaderLang::PropertySheet* properties)
{
    SetTextureCombinersGLES(*this, combiners, properties);
}

// Textures and render surfaces live in TexturesGLES and RenderTextureGLES.
RenderSurface* GfxDeviceGLES::CreateRenderColorSurface(unsigned textureID, int width, int height, int colorFormat,
                                                       bool isPowerOfTwo, bool isCube, bool mipmaps, int64_t& bytes)
{
    RenderSurface* surface = CreateRenderColorSurfaceGLES(*this, textureID, width, height, colorFormat, isPowerOfTwo,
                                                          isCube, mipmaps, bytes);
    m_Stats.ChangeRenderTextureBytes(bytes);
    return surface;
}

RenderSurface* GfxDeviceGLES::CreateRenderDepthSurface(unsigned textureID, int width, int height, int depthFormat,
                                                       bool isPowerOfTwo, bool isShadowMap, int64_t& bytes)
{
    RenderSurface* surface =
        CreateRenderDepthSurfaceGLES(*this, textureID, width, height, depthFormat, isPowerOfTwo, bytes);
    m_Stats.ChangeRenderTextureBytes(bytes);
    return surface;
}

void GfxDeviceGLES::DestroyRenderSurface(RenderSurface*& surface, int64_t bytes)
{
    DestroyRenderSurfaceGLES(*this, surface);
    m_Stats.ChangeRenderTextureBytes(-bytes);
    InvalidateState();
}

bool GfxDeviceGLES::SetRenderTargets(RenderSurface* color, RenderSurface* depth, int face)
{
    if (color && depth && !m_Cache.m_AuxFramebuffer && GetDeviceCaps().m_HasRenderToTexture)
        GetGLES().GenFramebuffers(1, &m_Cache.m_AuxFramebuffer);
    if (!SetRenderTargetsGLES(*this, color, depth, face, m_Cache.m_AuxFramebuffer))
        return false;
    // The colour mask depends on the target's format.
    m_Cache.m_CurrentBlend = nullptr;
    return true;
}

RenderSurface* GfxDeviceGLES::GetActiveRenderColorSurface() const
{
    return GetActiveRenderColorSurfaceGLES();
}

RenderSurface* GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    return GetActiveRenderDepthSurfaceGLES();
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                                          int height)
{
    GrabIntoRenderTextureGLES(*this, color, depth, x, y, width, height);
}

int GfxDeviceGLES::GetDefaultRenderTextureFormat() const
{
    return GetDefaultRenderTextureFormatGLES();
}

void GfxDeviceGLES::UploadTexture2D(unsigned textureID, int dimension, const uint8_t* data, int width, int height,
                                    int format, int mipCount, unsigned uploadFlags, int skipMipLevels, int usage)
{
    UploadTexture2DGLES(*this, textureID, dimension, data, width, height, format, mipCount, skipMipLevels);
}

void GfxDeviceGLES::UploadTextureSubData2D(unsigned textureID, const uint8_t* data, int mipLevel, int x, int y,
                                           int width, int height, int format)
{
    UploadTextureSubData2DGLES(*this, textureID, data, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES::UploadTextureCube(unsigned textureID, const uint8_t* data, int faceDataSize, int size, int mipCount,
                                      int format)
{
    ErrorString("Cube textures are not supported by OpenGLES!");
}

void GfxDeviceGLES::UploadTexture3D(unsigned textureID, const uint8_t* data, int width, int height, int depth,
                                    int format, int mipCount, unsigned uploadFlags)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

bool GfxDeviceGLES::IsTexture(unsigned textureID) const
{
    return GetGLES().IsTexture(textureID) == GL_TRUE;
}

void GfxDeviceGLES::DeleteTexture(unsigned textureID)
{
    GetGLES().DeleteTextures(1, &textureID);
    for (TextureUnitStateGLES& unit : m_Cache.m_Units)
        if (unit.m_TextureID == static_cast<int>(textureID))
            unit.Reset();
    UpdateUnitMasks();
}

bool GfxDeviceGLES::ReadbackImage(Image& image, int x, int y, int width, int height, int destX, int destY)
{
    return ReadbackImageGLES(image, x, y, width, height, destX, destY);
}

namespace
{
std::string GLString(GLenum name)
{
    const GLubyte* text = GetGLES().GetString(name);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

int GLInteger(GLenum name, int fallback)
{
    GLint value = fallback;
    GetGLES().GetIntegerv(name, &value);
    return value;
}
} // namespace

void ProbeCapabilitiesGLES()
{
    DeviceCapabilities& caps = GetDeviceCaps();
    caps.ResetToDefaults();
    ResetGLExtensionCache();
    ResetRenderTargetsGLES();
    GLESEntryPoints& gl = GetGLES();
    const GLubyte* extensionText = gl.GetString(GL_EXTENSIONS);
    const std::string extensionString = extensionText ? reinterpret_cast<const char*>(extensionText) : "";
    if (extensionText)
        ConsolePrintf("%s\n", extensionString.c_str());
    else
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure\n");
    const char* extensions = extensionString.c_str();
    // The driver's own strings (the fixed ones of the original hardware would tell nothing here).
    caps.m_RendererString = GLString(GL_RENDERER);
    caps.m_VendorString = GLString(GL_VENDOR);
    caps.m_DriverVersionString = GLString(GL_VERSION);
    caps.m_FixedVersionString = caps.m_DriverVersionString;
    caps.m_VendorID = 0;
    caps.m_RendererID = 0;
    caps.m_ShaderLevel = 6;
    caps.m_ShaderModelFloat = 24.0f;
    caps.m_MaxLights = 8;
    caps.m_HasAnisoFilter = IsExtensionInList(extensions, "GL_EXT_texture_filter_anisotropic");
    caps.m_MaxAnisoLevel = 1;
    if (caps.m_HasAnisoFilter)
    {
        float maxAniso = 1.0f;
        gl.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        caps.m_MaxAnisoLevel = static_cast<int>(maxAniso);
    }
    caps.m_MaxTexCoords = 2;
    caps.m_MaxTexUnits = std::min(std::max(GLInteger(GL_MAX_TEXTURE_UNITS, 1), 1), 8);
    caps.m_MaxTexImageUnits = 0;
    caps.m_MaxTextureSize = GLInteger(GL_MAX_TEXTURE_SIZE, 1024);
    caps.m_MaxCubeMapSize = 0;
    caps.m_MaxRenderTextureSize = GLInteger(GL_MAX_RENDERBUFFER_SIZE_OES, 1024);
    caps.m_HasMipLevelBias = IsExtensionInList(extensions, "GL_EXT_texture_lod_bias");
    caps.m_HasMipMaxLevel = IsExtensionInList(extensions, "GL_APPLE_texture_max_level");
    caps.m_HasMultiSampleRenderBuffers = false;
    const bool s3tc = IsExtensionInList(extensions, "GL_EXT_texture_compression_s3tc");
    caps.m_HasCompressedDXT1 = s3tc || IsExtensionInList(extensions, "GL_EXT_texture_compression_dxt1");
    caps.m_HasCompressedDXT3 = s3tc;
    caps.m_HasCompressedDXT5 = s3tc;
    caps.m_HasCompressedPVRTC = IsExtensionInList(extensions, "GL_IMG_texture_compression_pvrtc");
    caps.m_HasCompressedETC1 = IsExtensionInList(extensions, "GL_OES_compressed_ETC1_RGB8_texture");
    caps.m_SupportsTextureFormat[10] = caps.m_HasCompressedDXT1;
    caps.m_SupportsTextureFormat[11] = caps.m_HasCompressedDXT3;
    caps.m_SupportsTextureFormat[12] = caps.m_HasCompressedDXT5;
    for (int format = 30; format <= 33; ++format)
        caps.m_SupportsTextureFormat[format] = caps.m_HasCompressedPVRTC;
    caps.m_SupportsTextureFormat[34] = caps.m_HasCompressedETC1;
    caps.m_HasDepthTexture = IsExtensionInList(extensions, "GL_OES_depth_texture");
    caps.m_SupportsRenderTextureFormat[kRTFormatARGB32] = true;
    // Depth surfaces with a texture need the depth-texture extension (Mesa's ES 1.1 lacks it).
    caps.m_SupportsRenderTextureFormat[kRTFormatDepth] = caps.m_HasDepthTexture;
    caps.m_SupportsRenderTextureFormat[kRTFormatARGBHalf] = false;
    caps.m_SupportsRenderTextureFormat[kRTFormatShadowMap] = false;
    caps.m_HasRenderToTexture = true;
    caps.m_HasNPOTRenderTexture = true;
    caps.m_HasAutoMipMapsForRenderTextures = false;
    caps.m_HasRenderToCubemap = false;
    caps.m_Has3DTexture = false;
    caps.m_NeedsToSwizzleVertexColors = false;
    caps.m_HasGLSL = false;
    caps.m_HasVertexArrayObject = false;
    if (IsExtensionInList(extensions, "GL_OES_vertex_array_object") && gl.BindVertexArrayOES && gl.GenVertexArraysOES &&
        gl.DeleteVertexArraysOES)
    {
        // Mesa lists the extension on ES 1.1 but its entry points only raise
        // GL_INVALID_OPERATION there: believe a name that was really made.
        while (gl.GetError() != GL_NO_ERROR)
        {
        }
        GLuint vertexArray = 0;
        gl.GenVertexArraysOES(1, &vertexArray);
        caps.m_HasVertexArrayObject = gl.GetError() == GL_NO_ERROR && vertexArray != 0;
        if (vertexArray != 0)
            gl.DeleteVertexArraysOES(1, &vertexArray);
    }
    ProbeRenderTextureFormatsGLES();
}

GfxDeviceGLES* CreateGfxDeviceGLES()
{
    ProbeCapabilitiesGLES();
    return new GfxDeviceGLES();
}
