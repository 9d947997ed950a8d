// GfxDeviceGLES: the state cache, matrices, lights, fog, texgen emulation, immediate mode and the
// capability probe of the ES 1.1 device.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/RenderTargetsGLES.h"
#include "Runtime/GfxDevice/opengles/CombinersGLES.h"
#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"
#include "Runtime/GfxDevice/opengles/GLESVBO.h"
#include "Runtime/GfxDevice/opengles/RenderTextureGLES.h"
#include "Runtime/GfxDevice/opengles/VertexArraysGLES.h"
#include "Runtime/GfxDevice/GLESExtensions.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// While set, SetTextureCombinersGLES skips a pass whose handle and property sheet are the ones
// applied last. Off at start, so passes are then resolved in full.
bool RenderLoopCombinerReuse = false;

namespace
{
// ES 1.1 blend factors; kRefusedFactor marks a factor the side does not allow.
const GLenum kRefusedFactor = 0xFFFFu;
// Indexed by the engine's blend code, so the order must follow that enumeration. ES 1.1 accepts
// source colour only as a destination factor and destination colour only as a source factor, hence
// the opposite gaps in the two tables.
const unsigned kSourceFactors[kBlendCount] = {GL_ZERO,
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
const unsigned kDestinationFactors[kBlendCount] = {GL_ZERO,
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
// ES 1.1 has no wrapping increment and decrement.
const unsigned kStencilOperations[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE, GL_INCR,
                                                      GL_DECR, GL_INVERT, GL_INCR,    GL_DECR};
// Indexed by fog mode; mode 0 shares the linear entry so that EnableFog's clamped index stays
// valid.
const GLenum kFogModes[4] = {GL_LINEAR, GL_LINEAR, GL_EXP, GL_EXP2};

// Factors a side refuses translate to kRefusedFactor (SetBlendState logs and switches blending
// off), and so do codes out of range.
const GfxDeviceGLESBase::StateTables kStateTables = {kSourceFactors, kDestinationFactors, kRefusedFactor,
                                                     kRefusedFactor, kStencilOperations};

bool SameVector(const float* a, const float* b)
{
    // Compares bits, not values: 0.0 and -0.0 count as different, which costs one extra GL call
    // and nothing else.
    return std::memcmp(a, b, sizeof(float) * 4) == 0;
}

void CopyVector(float* out, const float* value)
{
    std::memcpy(out, value, sizeof(float) * 4);
}

void ForgetVector(float* value)
{
    // Colours are not expected to be negative, so four -1 values make the next comparison fail and
    // the real value is sent.
    value[0] = value[1] = value[2] = value[3] = -1.0f;
}

// The turn of the screen orientation about z, in degrees.
float GetScreenRotationAngle()
{
    switch (GetScreenOrientationForDevice())
    {
    case kLandscapeRight:
        return 90.0f;
    case kLandscapeLeft:
        return -90.0f;
    case kPortraitUpsideDown:
        return 180.0f;
    default:
        return 0.0f;
    }
}

GfxDeviceGLES* s_DeviceGLES = nullptr;
} // namespace

int TextureUnitsGLES()
{
    // At least 1 even when the capabilities report 0, and no more than the supported maximum that
    // the unit checks of this device use.
    return std::min(std::max(GetDeviceCaps().m_MaxTexUnits, 1), kMaxSupportedTextureUnits);
}

// InvalidateState sends GL calls and reads the unit count, so a context must be current and the
// capabilities probed before construction; CreateGfxDeviceGLES keeps that order.
GfxDeviceGLES::GfxDeviceGLES() : GfxDeviceGLESBase(kStateTables), m_DynamicVBO(nullptr)
{
    // Zero is a real value for many cached fields, so this alone does not mark them unknown;
    // InvalidateState below does.
    std::memset(&m_Cache, 0, sizeof(m_Cache));
    // The vertex under construction starts as normal (0, 0, 1), white, coordinates 0.
    m_ImmediateCurrent.m_Normal[2] = 1.0f;
    std::memset(m_ImmediateCurrent.m_Color, 255, sizeof(m_ImmediateCurrent.m_Color));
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
    // If a newer device has taken the pointer, it stays.
    if (s_DeviceGLES == this)
        s_DeviceGLES = nullptr;
}

GfxDeviceGLES& GetGfxDeviceGLES()
{
    // Needs a live device: the pointer is null before construction and after destruction.
    return *s_DeviceGLES;
}

// Brings GL and the cache to a known start after creation or context loss. Cached values get
// impossible markers so that the next setter sends its value, while units, lights, lighting and
// fog are actually switched off. Without it a setter could compare equal to a value the context no
// longer holds and skip the call.
void GfxDeviceGLES::InvalidateState()
{
    GLESEntryPoints& gl = GetGLES();
    ResetFogCache();
    ForgetSharedState();
    GLESStateCache& c = m_Cache;
    m_AlphaFunc = -1;
    m_AlphaRef = -1.0f;
    m_NormalizeMode = -1;
    c.m_Lighting = -1;
    ForgetVector(c.m_MatDiffuse);
    ForgetVector(c.m_MatAmbient);
    ForgetVector(c.m_MatSpecular);
    ForgetVector(c.m_MatEmission);
    c.m_MatShininess = -1.0f;
    ForgetVector(c.m_Ambient);
    c.m_ColorMaterial = -1;
    ForgetVector(c.m_Color);

    const int units = TextureUnitsGLES();
    for (int unit = 0; unit < units; ++unit)
    {
        gl.ActiveTexture(GL_TEXTURE0 + unit);
        gl.Disable(GL_TEXTURE_2D);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    for (int light = 0; light < kMaxSupportedVertexLights; ++light)
    {
        gl.Disable(GL_LIGHT0 + light);
        // The unknown spot angle is -1000 because -1 already means no spot cone in SetLight.
        c.m_Lights[light] = LightStateGLES{-1, -1.0f, -1000.0f};
    }
    gl.Disable(GL_LIGHTING);
    gl.Hint(GL_FOG_HINT, GL_NICEST);
    gl.LightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    gl.FrontFace(GL_CW);
    // References from GetDynamicVBO end here; the next call to it creates a new buffer.
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    c.m_LastCombiners = nullptr;
    c.m_LastCombinerProperties = nullptr;
    ResetClientArraysGLES();
    gl.Fogf(GL_FOG_DENSITY, 0.0f);
    gl.Disable(GL_FOG);
    m_FogMode = 0;
    m_FogDensity = 0.0f;
}

void GfxDeviceGLES::SetMaterialProperties(const ShaderLang::PropertySheet& properties)
{
    // Values may have changed behind the same sheet pointer, so the next SetTextureCombiners must
    // not be skipped as a repeat.
    m_Cache.m_LastCombiners = nullptr;
    m_Cache.m_LastCombinerProperties = nullptr;
}

void GfxDeviceGLES::SetBlendState(const BlendState* state, float alphaRef)
{
    // States are compared by address, so a description must not be edited in place while it is
    // current.
    if (state == m_CurrentBlend && alphaRef == m_AlphaRef)
        return;
    m_CurrentBlend = state;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    const BlendDescription& desc = state->m_Description;
    ApplyColorWriteMask(desc);
    bool blend = true;
    if (state->m_GLSrc == kRefusedFactor || state->m_GLDst == kRefusedFactor)
    {
        // Codes above kBlendOneMinusSrcAlpha get the constant-colour message first; otherwise, if
        // both sides are refused, the destination message is the one logged.
        if (desc.m_SrcBlend > kBlendOneMinusSrcAlpha || desc.m_DstBlend > kBlendOneMinusSrcAlpha)
            ErrorString("Blend mode with constant color/alpha are not supported by OpenGLES!");
        else if (state->m_GLDst == kRefusedFactor)
            ErrorString("Blend mode not supported by OpenGLES! Check destination factor");
        else
            ErrorString("Blend mode not supported by OpenGLES! Check source factor");
        // A refused factor has no GL value to send, so the pass draws unblended.
        blend = false;
    }
    else if (desc.m_SrcBlend == kBlendOne && desc.m_DstBlend == kBlendZero && desc.m_SrcBlendAlpha == kBlendOne &&
             desc.m_DstBlendAlpha == kBlendZero)
        blend = false;
    if (blend)
    {
        const int factors[4] = {static_cast<int>(state->m_GLSrc), static_cast<int>(state->m_GLDst),
                                static_cast<int>(state->m_GLSrcAlpha), static_cast<int>(state->m_GLDstAlpha)};
        // The factors stay cached while blending is off, so turning it on again with the same
        // factors needs no BlendFunc.
        if (std::memcmp(factors, m_BlendFactors, sizeof(factors)) != 0)
        {
            // ES 1.1 has no separate alpha factors.
            gl.BlendFunc(factors[0], factors[1]);
            std::memcpy(m_BlendFactors, factors, sizeof(factors));
        }
    }
    SetBlendingEnabled(blend);
    // Greater with a reference near 0 passes nearly everything: the test is skipped.
    int alphaFunc = desc.m_AlphaTest;
    // A Greater test at 0.01 is dropped, at 0.5 it is kept.
    if (alphaFunc == kFuncGreater && alphaRef <= 0.01f)
        alphaFunc = kFuncDisabled;
    if (alphaFunc != m_AlphaFunc || alphaRef != m_AlphaRef)
    {
        if (alphaFunc == kFuncDisabled)
            gl.Disable(GL_ALPHA_TEST);
        else
        {
            gl.AlphaFunc(TranslateCompare(alphaFunc, GL_ALWAYS), alphaRef);
            gl.Enable(GL_ALPHA_TEST);
        }
        // The reference is stored even with the test off, since the early return above compares
        // it.
        m_AlphaFunc = alphaFunc;
        m_AlphaRef = alphaRef;
    }
}

void GfxDeviceGLES::SetStencilState(const StencilState* state, int stencilRef)
{
    if (state == m_CurrentStencil && stencilRef == m_StencilRef)
        return;
    m_CurrentStencil = state;
    m_StencilRef = stencilRef;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    const StencilDescription& desc = state->m_Description;
    // Function, operations and masks are sent even with the test off. The write mask also limits
    // stencil clears, so it matters without the test.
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
    if (flip == m_FrontFaceFlip)
        return;
    m_FrontFaceFlip = flip;
    // Two flips cancel: clockwise is front when both flags agree, counter-clockwise when exactly
    // one is set.
    GetGLES().FrontFace(m_FrontFaceFlip == m_NormalFlip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetNormalizeAndFlip(int normalizeMode, bool flip)
{
    GLESEntryPoints& gl = GetGLES();
    // Mode 0 leaves normals alone, 2 rescales them by one factor taken from the model-view matrix,
    // which is right only for uniform scale, and other modes normalize each one in full.
    if (normalizeMode != m_NormalizeMode)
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
        m_NormalizeMode = normalizeMode;
    }
    if (flip != m_NormalFlip)
    {
        m_NormalFlip = flip;
        gl.FrontFace(m_FrontFaceFlip == m_NormalFlip ? GL_CW : GL_CCW);
    }
}

void GfxDeviceGLES::LoadModelView()
{
    // A vertex goes through world first, then view. The load goes to the current matrix mode,
    // which must be GL_MODELVIEW; SetProjectionMatrix and PrepareDraw switch back to it for this
    // reason.
    Matrix4x4f modelView;
    MultiplyMatrices4x4(&modelView, m_View, m_World);
    GetGLES().LoadMatrixf(modelView.GetPtr());
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // Batched geometry belongs to the old matrix, so it is drawn before the change.
    FlushPendingDraws();
    m_World = matrix;
    LoadModelView();
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    FlushPendingDraws();
    m_View = matrix;
    // Setting the view discards the world matrix, so callers set the view first and the world
    // after it.
    m_World.SetIdentity();
    GetGLES().LoadMatrixf(m_View.GetPtr());
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    FlushPendingDraws();
    GLESEntryPoints& gl = GetGLES();
    m_Projection = matrix;
    gl.MatrixMode(GL_PROJECTION);
    // Rendering into textures is never turned; the screen is, to its orientation.
    float angle = 0.0f;
    // The choice is made when the matrix is set, so it has to be set again after switching between
    // the screen and a texture.
    if (!GetActiveRenderColorSurfaceGLES())
        angle = GetScreenRotationAngle();
    if (angle == 0.0f)
        gl.LoadMatrixf(matrix.GetPtr());
    else
    {
        // The rotation is multiplied on the left and thus turns the projected image; m_Projection
        // keeps the unturned matrix.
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
    // An unsupported mode is reported but still enabled below, and GL then tracks ambient and
    // diffuse.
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
    // Only diffuse carries a variable alpha: GL takes a lit vertex's alpha from the diffuse
    // material.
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
    // Clamped before the comparison, so 1.5 and 2 both count as 1. GL's exponent runs to 128: 0.5
    // is sent as 64.
    const float shine = std::min(std::max(shininess, 0.0f), 1.0f);
    if (shine != c.m_MatShininess)
    {
        gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, shine * 128.0f);
        c.m_MatShininess = shine;
    }
    // Colour material overwrites the tracked values with vertex colours.
    if (c.m_ColorMaterial == 2)
    {
        // Must follow the sends above, or the copies there would mark the values as known again.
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
    // Runs even when GL's colour is unchanged, because ImmediateColor may have changed the
    // immediate vertex on its own.
    ImmediateColor(color.r, color.g, color.b, color.a);
}

void GfxDeviceGLES::SetTexture(int unit, unsigned textureID, int dimension)
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    // Activated before the cache check because callers such as SetTextureSampling go on to work on
    // the active unit even when the bind is skipped.
    ActivateTextureUnit(unit);
    TextureUnitStateGLES& state = m_Units[unit];
    if (state.m_Bound && state.m_TextureID == static_cast<int>(textureID))
    {
        ++m_Stats.GetSkipped().m_TextureBinds;
        return;
    }
    // Only 2D textures exist here.
    GLESEntryPoints& gl = GetGLES();
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, textureID);
    ++m_Stats.GetChanges().m_TextureBinds;
    state.m_Bound = true;
    state.m_TextureID = static_cast<int>(textureID);
    UpdateUnitMasks();
}

void GfxDeviceGLES::DisableTextureUnit(int unit)
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    TextureUnitStateGLES& state = m_Units[unit];
    if (!state.m_Bound)
    {
        ++m_Stats.GetSkipped().m_TextureBinds;
        return;
    }
    ActivateTextureUnit(unit);
    GetGLES().Disable(GL_TEXTURE_2D);
    // The texture ID stays, but with m_Bound false a later SetTexture of the same ID enables and
    // binds again.
    state.m_Bound = false;
    m_PositionTexGenMask &= ~(1u << unit);
    m_NormalTexGenMask &= ~(1u << unit);
}

void GfxDeviceGLES::SetTextureSampling(unsigned textureID, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipmaps)
{
    SetTexture(0, textureID, dimension);
    ApplyTextureSampling(GL_TEXTURE_2D, filter, wrap, anisoLevel, hasMipmaps);
}
void GfxDeviceGLES::SetTextureLodBias(int unit, float bias)
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits || m_Units[unit].m_Bias == bias)
        return;
    m_Units[unit].m_Bias = bias;
    // Callers bound the unit: the bias goes to the active one.
    if (GetDeviceCaps().m_HasMipLevelBias)
        GetGLES().TexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
}

void GfxDeviceGLES::SetTextureTransform(int unit, int dimension, int texGen, bool isIdentity, const float matrix[16])
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    // Nothing goes to GL here: PrepareDraw loads the matrix at draw time, when view and world are
    // settled. A null matrix counts as identity.
    TextureUnitStateGLES& state = m_Units[unit];
    state.m_TexGen = texGen;
    state.m_MatrixIsIdentity = isIdentity || !matrix;
    if (state.m_MatrixIsIdentity)
        state.m_Matrix.SetIdentity();
    else
        std::memcpy(state.m_Matrix.GetPtr(), matrix, sizeof(float) * 16);
    // Object and eye-linear modes take positions as coordinates and sphere mapping takes normals;
    // GLESVBO avoids its cached array objects while any unit does either.
    state.m_UsesPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.m_UsesNormals = texGen == kTexGenSphereMap;
    UpdateUnitMasks();
}

bool GfxDeviceGLES::UnitUsesPositionTexGen(int unit) const
{
    return unit >= 0 && unit < kMaxSupportedTextureUnits && (m_PositionTexGenMask & (1u << unit)) != 0;
}

bool GfxDeviceGLES::UnitUsesNormalTexGen(int unit) const
{
    return unit >= 0 && unit < kMaxSupportedTextureUnits && (m_NormalTexGenMask & (1u << unit)) != 0;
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
    const int count = std::min(GetDeviceCaps().m_MaxLights, kMaxSupportedVertexLights);
    for (int light = std::max(firstLight, 0); light < count; ++light)
    {
        // Only lights the cache knows to be on are touched, so with lights 0 to 3 on,
        // DisableLights(2) changes just 2 and 3.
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
        // GL expects a directional light's vector to point towards the light, so the stored
        // direction is negated; w 0 marks it as directional.
        const float direction[4] = {-light.m_Position[0], -light.m_Position[1], -light.m_Position[2], 0.0f};
        gl.Lightfv(name, GL_POSITION, direction);
    }
    // GL transforms the spot direction by the current model-view matrix too, so the matrix must be
    // right before SetLight is called.
    if (light.m_Type == kLightSpot)
        gl.Lightfv(name, GL_SPOT_DIRECTION, light.m_SpotDirection);
    gl.Lightfv(name, GL_DIFFUSE, &light.m_Color.r);
    gl.Lightfv(name, GL_SPECULAR, &light.m_Color.r);
    const float black[4] = {0, 0, 0, 0};
    gl.Lightfv(name, GL_AMBIENT, black);
    // With GL's default linear term of 0, intensity falls as 1 / (1 + q x d x d): q 0.25 at
    // distance 2 halves it.
    if (light.m_QuadAtten != state.m_QuadAtten)
    {
        gl.Lightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
        gl.Lightf(name, GL_QUADRATIC_ATTENUATION, light.m_QuadAtten);
        state.m_QuadAtten = light.m_QuadAtten;
    }
    // m_SpotAngle is the full cone while GL wants half: 60 degrees gives cutoff 30 and exponent
    // 12, 30 degrees gives 15 and 15, so narrower cones fall off faster. Cutoff 180 makes the
    // light shine in all directions.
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
        // GL takes the mode as a float here; the clamp keeps an out-of-range mode inside the
        // table.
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
    // Matches the 0 just sent, so the next EnableFog sends its density again if it is not 0.
    m_FogDensity = 0.0f;
}

VBO* GfxDeviceGLES::CreateVBO()
{
    // The caller owns the buffer; its base constructor enters it in the VBO registry, so
    // ReloadResources can rebuild it.
    return new GLESVBO();
}

DynamicVBO& GfxDeviceGLES::GetDynamicVBO()
{
    // Made on first use, and again after InvalidateState deleted it.
    if (!m_DynamicVBO)
        m_DynamicVBO = new DynamicGLESVBO();
    return *m_DynamicVBO;
}

// Runs right before a draw to bring each bound unit's texture matrix in line with its texgen mode.
// ES 1.1 has no general texgen, so positions or normals are fed as coordinates and the matrix does
// the mapping. Modes that depend on view or world are reloaded each time because those matrices
// may have changed.
void GfxDeviceGLES::PrepareDraw()
{
    GLESEntryPoints& gl = GetGLES();
    const int units = TextureUnitsGLES();
    bool textureMode = false;
    for (int unit = 0; unit < units; ++unit)
    {
        TextureUnitStateGLES& state = m_Units[unit];
        if (!state.m_Bound)
            continue;
        const int mode = state.m_TexGen < 0 ? kTexGenNone : state.m_TexGen;
        // Only a plain unit that already holds identity is skipped; non-identity matrices are
        // loaded again on each draw.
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
            // Normals arrive as coordinates with w 1, so translation would shift them.
            modelView[12] = modelView[13] = modelView[14] = 0.0f;
            const float* c = modelView.GetPtr();
            // The length of the first column stands for the whole scale, which holds for uniform
            // scaling. With scale 2, s is 0.25: a normal component of 1 becomes 2, then 0.5 and,
            // with the bias, 1.
            const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            const float s = length > 0.0f ? 0.5f / length : 0.5f;
            Matrix4x4f bias;
            bias.SetIdentity();
            bias[0] = s, bias[5] = s, bias[10] = 0.0f;
            bias[12] = 0.5f, bias[13] = 0.5f;
            Matrix4x4f unitBias, result;
            // Applied right to left: model-view, then scale and bias, then the unit's own matrix,
            // so its tiling acts on finished coordinates.
            MultiplyMatrices4x4(&unitBias, state.m_Matrix, bias);
            MultiplyMatrices4x4(&result, unitBias, modelView);
            gl.LoadMatrixf(result.GetPtr());
            state.m_IdentityLoaded = false;
            break;
        }
        case kTexGenEyeLinear:
        {
            // Object position to world, to view space, then the unit's matrix; multiplication
            // order is the reverse of application.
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
            // Recording identity lets the next draw skip this unit; after a real matrix the flag
            // is false and identity must be loaded once.
            state.m_IdentityLoaded = state.m_MatrixIsIdentity;
            break;
        }
    }
    // Other matrix loads assume GL_MODELVIEW; the switch is skipped when no unit needed a matrix.
    if (textureMode)
        gl.MatrixMode(GL_MODELVIEW);
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    // Clamps, scales and truncates: 0.5 becomes 127, and 1.5 becomes 255.
    for (int i = 0; i < 4; ++i)
        m_ImmediateCurrent.m_Color[i] = static_cast<uint8_t>(std::min(std::max(values[i], 0.0f), 1.0f) * 255.0f);
}

void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float z)
{
    for (float* coords : m_ImmediateCurrent.m_TexCoords)
        coords[0] = x, coords[1] = y;
}

void GfxDeviceGLES::DrawImmediateBatch()
{
    GLESEntryPoints& gl = GetGLES();
    const int count = static_cast<int>(m_ImmediateVertices.size());
    // The fixed offsets mirror ImmediateVertexGLES: position at 0, normal at 12, colour bytes at
    // 24, then 8 bytes per coordinate set from 28, so unit 1 reads at 36. Changing the struct
    // means changing them.
    const uint8_t* base = reinterpret_cast<const uint8_t*>(m_ImmediateVertices.data());
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    // A bound array object would record these pointers, and client memory needs buffer 0 bound as
    // well.
    if (GetDeviceCaps().m_HasVertexArrayObject && gl.BindVertexArrayOES)
        gl.BindVertexArrayOES(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.VertexPointer(3, GL_FLOAT, stride, base);
    gl.EnableClientState(GL_NORMAL_ARRAY);
    gl.NormalPointer(GL_FLOAT, stride, base + 12);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, stride, base + 24);
    const int units = TextureUnitsGLES();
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
        // Each vertex after the first two adds a triangle: 5 vertices give 3.
        triangles = count - 2;
        break;
    case kPrimitiveQuads:
        // Each quad of 4 vertices becomes 6 indices and 2 triangles; 8 vertices give 12 indices
        // and 4 triangles.
        gl.DrawElements(GL_TRIANGLES, count / 2 * 3, GL_UNSIGNED_SHORT, m_QuadIndices);
        triangles = count / 2;
        break;
    default:
        gl.DrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    }
    m_Stats.AddDrawCall(triangles, count, 0);
    // The calls above bypass the client-array tracking that GLESVBO uses, so the arrays are reset
    // before another draw relies on it.
    ResetClientArraysGLES();
}

void GfxDeviceGLES::ReloadResources()
{
    // Mesh buffers come back first, from their memory copies; textures and shaders are left to the
    // reload hooks, which run after the state reset.
    RecreateAllVBOs();
    // A new context: the old framebuffer name is gone with it.
    ForgetRenderTextureFramebuffer();
    InvalidateState();
    RunGfxReloadHook(kGfxReloadHookTextures);
    RunGfxReloadHook(kGfxReloadHookShaders);
}

TextureCombinersHandle* GfxDeviceGLES::CreateTextureCombiners(int count, const ShaderLang::TextureStage* stages,
                                                              const ShaderLang::PropertySheet* properties,
                                                              bool hasPrimaryColor, bool separateSpecular)
{
    return CreateTextureCombinersGLES(count, stages, properties);
}

void GfxDeviceGLES::SetTextureCombiners(TextureCombinersHandle* combiners, const ShaderLang::PropertySheet* properties)
{
    SetTextureCombinersGLES(*this, combiners, properties);
}

// The surfaces are made in RenderTextureGLES; the rest of textures and render targets is shared.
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

// log2 of the largest size plus one: 1024 gives 10 + 1 = 11 levels, from 1024 down to 1. A size of
// 0 is raised to 1, giving 1 level.
int GfxDeviceGLES::GetMaxUploadedLevels() const
{
    // No more levels than a chain from the largest size has.
    return static_cast<int>(std::log(static_cast<double>(std::max(GetDeviceCaps().m_MaxTextureSize, 1))) /
                            std::log(2.0)) +
           1;
}

void GfxDeviceGLES::UploadTextureCube(unsigned textureID, const uint8_t* data, int faceDataSize, int size, int mipCount,
                                      int format)
{
    FlushPendingDraws();
    // The data is not used; the probe reports a cube size of 0, which also makes
    // CreateTextureCombinersGLES refuse cube stages.
    ErrorString("Cube textures are not supported by OpenGLES!");
}

void GfxDeviceGLES::DeleteTexture(unsigned textureID)
{
    FlushPendingDraws();
    GetGLES().DeleteTextures(1, &textureID);
    // GL may hand the same name out again; a unit still remembering it would make SetTexture skip
    // the bind of the new texture.
    for (TextureUnitStateGLES& unit : m_Units)
        if (unit.m_TextureID == static_cast<int>(textureID))
            unit.Reset();
    UpdateUnitMasks();
}

void ProbeCapabilitiesGLES()
{
    const std::string extensionString = GfxDeviceGLESBase::ProbeSharedCapabilities();
    const char* extensions = extensionString.c_str();
    ResetRenderTargetsGLES(-1);
    GLESEntryPoints& gl = GetGLES();
    DeviceCapabilities& caps = GetDeviceCaps();
    caps.m_ShaderLevel = 6;
    caps.m_MaxTexCoords = 2;
    // CreateTextureCombinersGLES refuses passes with more stages than this, and the clamp keeps
    // unit loops in range.
    caps.m_MaxTexUnits = std::min(std::max(GfxDeviceGLESBase::GetGLInteger(GL_MAX_TEXTURE_UNITS, 1), 1), kMaxSupportedTextureUnits);
    caps.m_MaxTexImageUnits = 0;
    caps.m_MaxTextureSize = GfxDeviceGLESBase::GetGLInteger(GL_MAX_TEXTURE_SIZE, 1024);
    caps.m_MaxCubeMapSize = 0;
    caps.m_MaxRenderTextureSize = GfxDeviceGLESBase::GetGLInteger(GL_MAX_RENDERBUFFER_SIZE_OES, 1024);
    caps.m_HasMultiSampleRenderBuffers = false;
    caps.m_HasDepthTexture = IsExtensionInList(extensions, "GL_OES_depth_texture");
    // Depth surfaces with a texture need the depth-texture extension (Mesa's ES 1.1 lacks it).
    caps.m_SupportsRenderTextureFormat[kRTFormatDepth] = caps.m_HasDepthTexture;
    caps.m_HasRenderToCubemap = false;
    caps.m_HasGLSL = false;
    // Stays false unless the trial below succeeds; GLESVBO then sets its arrays up for each draw.
    caps.m_HasVertexArrayObject = false;
    if (IsExtensionInList(extensions, "GL_OES_vertex_array_object") && gl.BindVertexArrayOES && gl.GenVertexArraysOES &&
        gl.DeleteVertexArraysOES)
    {
        // Mesa lists the extension on ES 1.1 but its entry points only raise
        // GL_INVALID_OPERATION there: believe a name that was really made.
        while (gl.GetError() != GL_NO_ERROR)
        {
        }
        // Old errors were drained first, so an error here comes from this call. The zero start
        // shows whether a name was written.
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
