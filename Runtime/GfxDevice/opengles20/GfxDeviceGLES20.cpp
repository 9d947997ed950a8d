// GfxDeviceGLES20: state caching, matrices, lights, immediate mode and the draw preparation.
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TextureStage.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/RenderTargetsGLES.h"
#include "Runtime/GfxDevice/TextureUploadGLES.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/GLESExtensions.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TextureStage.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Collects render state between draws and turns it into GL calls, uniforms and a program. Blend,
// stencil, winding and texture setters reach GL at once and compare with cached values to skip
// repeats; matrices, material, fog and combiners are only recorded. Each draw path sets its vertex
// attributes, then calls PrepareDraw, which fills m_BuiltinParams, applies the GLSL program or a
// generated one, and uploads the matrices. The view has to be set before the world matrix and the
// lights, and the render target before the projection. InvalidateState brings the caches back to a
// known start for a new context.
const unsigned kBlendFactors[kBlendCount] = {GL_ZERO,
                                             GL_ONE,
                                             GL_DST_COLOR,
                                             GL_SRC_COLOR,
                                             GL_ONE_MINUS_DST_COLOR,
                                             GL_SRC_ALPHA,
                                             GL_ONE_MINUS_SRC_COLOR,
                                             GL_DST_ALPHA,
                                             GL_ONE_MINUS_DST_ALPHA,
                                             GL_SRC_ALPHA_SATURATE,
                                             GL_ONE_MINUS_SRC_ALPHA,
                                             GL_CONSTANT_COLOR,
                                             GL_ONE_MINUS_CONSTANT_COLOR,
                                             GL_CONSTANT_ALPHA,
                                             GL_ONE_MINUS_CONSTANT_ALPHA};
// Indexed by operation number, so the order of the entries matters as much as their values.
const unsigned kStencilOperations[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

// Factors out of range fall back to opaque (one, zero).
const GfxDeviceGLESBase::StateTables kStateTables = {kBlendFactors, kBlendFactors, GL_ONE, GL_ZERO, kStencilOperations};

void SetVector(float* out, const float* value)
{
    std::memcpy(out, value, sizeof(float) * 4);
}

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Transpose of the upper 3 x 3 part; the rest identity.
void ClearTranslation(Matrix4x4f& m)
{
    // Matrices are stored by column: 12 to 14 hold the translation, and 3, 7 and 11 the bottom
    // row. The upper 3 x 3 entries stay exactly where they are, with any scale they carry.
    m[12] = m[13] = m[14] = 0.0f;
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
}

// Gives the scale along one axis: a matrix that scales uniformly by 2 returns 2 for columns 0 to
// 2. The fourth entry of the column is left out.
float ColumnLength(const Matrix4x4f& m, int column)
{
    const float* c = m.GetPtr() + column * 4;
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Rotation about z by the screen orientation's angle: +90 degrees landscape right, -90 landscape
// left, 180 upside down; false upright.
bool GetOrientationRotation(int orientation, Matrix4x4f& rotation)
{
    // Cosine and sine of the angle are written as exact values, so no rounding creeps into the
    // projection.
    float c, s;
    switch (orientation)
    {
    case kLandscapeRight:
        c = 0.0f, s = 1.0f;
        break;
    case kLandscapeLeft:
        c = 0.0f, s = -1.0f;
        break;
    case kPortraitUpsideDown:
        c = -1.0f, s = 0.0f;
        break;
    default:
        return false;
    }
    // Column order puts the sine at 1 and its negative at 4. Landscape right (c = 0, s = 1)
    // therefore turns (1, 0) into (0, 1). When the function returns false, rotation has not been
    // written.
    rotation.SetIdentity();
    rotation[0] = c;
    rotation[1] = s;
    rotation[4] = -s;
    rotation[5] = c;
    return true;
}

// The device constructed last. GetGfxDeviceGLES20 dereferences it without a test, so it may be
// called only while a device exists.
GfxDeviceGLES20* s_DeviceGLES20 = nullptr;
} // namespace

// Needs a current GL context, since InvalidateState issues GL calls. m_DynamicVBO has to be null
// before that call, because InvalidateState deletes whatever it points to.
GfxDeviceGLES20::GfxDeviceGLES20()
    : GfxDeviceGLESBase(kStateTables), m_Program(nullptr), m_ProgramProperties(nullptr), m_DynamicVBO(nullptr),
      m_VertexColors(true)
{
    s_DeviceGLES20 = this;
    ForgetVertexAttribsGLES20();
    ConsolePrintf("Creating OpenGLES2.0 graphics device\n");
    InvalidateState();
    m_Stats.ResetCounters();
    m_Renderer = kRendererOpenGLES20;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // The generated programs belong to this device's context.
    DeleteFixedFunctionPrograms();
    delete m_DynamicVBO;
    // A newer device may have taken the pointer over; it must not be cleared then.
    if (s_DeviceGLES20 == this)
        s_DeviceGLES20 = nullptr;
}

GfxDeviceGLES20& GetGfxDeviceGLES20()
{
    return *s_DeviceGLES20;
}

// Puts the caches, the shader parameters and part of GL's own state at known starting values. It
// runs at construction and again from ReloadResources, where the cached values describe a context
// that no longer exists.
void GfxDeviceGLES20::InvalidateState()
{
    GLESEntryPoints& gl = GetGLES();
    ResetFogCache();
    ForgetSharedState();
    m_AlphaFunc = kFuncDisabled;
    m_AlphaRef = 0.0f;
    m_NormalizeMode = 0;
    // Sent without comparing, because after a context change m_FrontFace need not match what GL
    // holds.
    gl.FrontFace(GL_CW);
    m_FrontFace = GL_CW;
    m_LightingOn = false;
    m_SeparateSpecular = false;
    m_ColorMaterial = 0;
    for (int i = 0; i < 4; ++i)
    {
        m_MatAmbient[i] = m_MatDiffuse[i] = m_MatSpecular[i] = m_MatEmission[i] = 1.0f;
        m_Ambient[i] = 0.0f;
        m_FFColor[i] = 1.0f;
    }
    m_MatShininess = 0.0f;
    m_LightCount = 0;
    for (int& type : m_LightTypes)
        type = kLightDirectional;
    // The dynamic VBO is dropped here and made again by the next GetDynamicVBO, so references from
    // earlier calls die at this point.
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    m_VertexColors = true;
    m_Program = nullptr;
    m_ProgramProperties = nullptr;
    SetCurrentGLProgramGLES20(-1);
    ResetVertexAttribsGLES20();
    m_SentProjection.SetIdentity();
    m_ModelView.SetIdentity();
    // Makes the next UpdateModelView compute its product again.
    m_MatrixDirty = kAllMatricesDirty;

    BuiltinShaderParams& params = m_BuiltinParams;
    // This loop and the next walk ranges of parameter numbers, so they rely on the material and
    // fog parameters being numbered without foreign entries between them.
    for (int i = kShaderVecFFMatEmission; i <= kShaderVecFFMatShininess; ++i)
        params.SetVector(i, 1, 1, 1, 1);
    for (int i = kShaderVecFFFogColor; i <= kShaderVecFFFogEnd; ++i)
        params.SetVector(i, 0, 0, 0, 0);
    params.SetVector(kShaderVecFFFogScale, 1, 1, 1, 1);
    params.SetVector(kShaderVecFFAlphaTestRef, 0, 0, 0, 0);
    params.SetVector(kShaderVecFFColor, 1, 1, 1, 1);
    for (int i = 0; i < 8; ++i)
        params.SetVector(kShaderVecFFTextureEnvColor0 + i, 0, 0, 0, 0);
}

// Sends colour mask, blend factors and blend enable, and records the alpha test for the program
// key. States are compared by address, so an object edited after it was set would not be noticed.
// A null state is remembered but leaves GL and the alpha test as they were.
void GfxDeviceGLES20::SetBlendState(const BlendState* state, float alphaRef)
{
    if (state == m_CurrentBlend && alphaRef == m_AlphaRef)
        return;
    m_CurrentBlend = state;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    const BlendDescription& desc = state->m_Description;
    ApplyColorWriteMask(desc);
    const int factors[4] = {static_cast<int>(state->m_GLSrc), static_cast<int>(state->m_GLDst),
                            static_cast<int>(state->m_GLSrcAlpha), static_cast<int>(state->m_GLDstAlpha)};
    // Factors one and zero for both colour and alpha just replace the destination, so blending can
    // be switched off. Source alpha with one minus source alpha, for example, keeps it on.
    const bool blend =
        !(factors[0] == GL_ONE && factors[1] == GL_ZERO && factors[2] == GL_ONE && factors[3] == GL_ZERO);
    // With blending off the factors have no effect and are not sent; m_BlendFactors then still
    // names what GL holds, and the comparison stays right when blending returns.
    if (blend && std::memcmp(factors, m_BlendFactors, sizeof(factors)) != 0)
    {
        gl.BlendFuncSeparate(factors[0], factors[1], factors[2], factors[3]);
        std::memcpy(m_BlendFactors, factors, sizeof(factors));
    }
    SetBlendingEnabled(blend);
    // Alpha testing is a program input on ES 2.0; Greater with a reference near 0 tests nothing.
    int alphaFunc = desc.m_AlphaTest;
    // Dropping the test also changes the program key, so such draws use a generated program
    // without an alpha test. A reference of 0.01 is dropped, 0.02 is kept.
    if (alphaFunc == kFuncGreater && alphaRef <= 0.01f)
        alphaFunc = kFuncDisabled;
    m_AlphaFunc = alphaFunc;
    // The reference is stored as given, even when the test was dropped, because the early return
    // above compares it with the next caller's value.
    m_AlphaRef = alphaRef;
}

// The reference value is part of the comparison, since GL takes it together with the function: the
// same state with a new reference has to be sent again. A null state leaves GL unchanged.
void GfxDeviceGLES20::SetStencilState(const StencilState* state, int stencilRef)
{
    if (state == m_CurrentStencil && stencilRef == m_StencilRef)
        return;
    m_CurrentStencil = state;
    m_StencilRef = stencilRef;
    if (!state)
        return;
    GLESEntryPoints& gl = GetGLES();
    const StencilDescription& desc = state->m_Description;
    if (!desc.m_StencilEnable)
    {
        gl.Disable(GL_STENCIL_TEST);
        return;
    }
    gl.Enable(GL_STENCIL_TEST);
    // Without packed depth and stencil, the front face's functions and operations are used for
    // both sides.
    if (GetDeviceCaps().m_HasPackedDepthStencil)
    {
        gl.StencilFuncSeparate(GL_FRONT, state->m_GLFuncFront, stencilRef, desc.m_ReadMask);
        gl.StencilOpSeparate(GL_FRONT, state->m_GLFailFront, state->m_GLZFailFront, state->m_GLPassFront);
        gl.StencilFuncSeparate(GL_BACK, state->m_GLFuncBack, stencilRef, desc.m_ReadMask);
        gl.StencilOpSeparate(GL_BACK, state->m_GLFailBack, state->m_GLZFailBack, state->m_GLPassBack);
    }
    else
    {
        gl.StencilFunc(state->m_GLFuncFront, stencilRef, desc.m_ReadMask);
        gl.StencilOp(state->m_GLFailFront, state->m_GLZFailFront, state->m_GLPassFront);
    }
    gl.StencilMask(desc.m_WriteMask);
}

// Winding depends on two independent flips, and two flips cancel out: equal flags give clockwise,
// different flags counter-clockwise. With both true the result is GL_CW, the same as with both
// false.
void GfxDeviceGLES20::SetFrontFaceFlip(bool flip)
{
    m_FrontFaceFlip = flip;
    const int face = m_FrontFaceFlip == m_NormalFlip ? GL_CW : GL_CCW;
    if (face != m_FrontFace)
    {
        GetGLES().FrontFace(face);
        m_FrontFace = face;
    }
}

void GfxDeviceGLES20::SetNormalizeAndFlip(int normalizeMode, bool flip)
{
    m_NormalizeMode = normalizeMode;
    m_NormalFlip = flip;
    // Passing the stored flag back in recomputes the winding with the new m_NormalFlip.
    SetFrontFaceFlip(m_FrontFaceFlip);
}

// Draws still pending were issued under the old matrix, so they are flushed before it changes. The
// model-view product waits until something needs it.
void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix)
{
    FlushPendingDraws();
    m_World = matrix;
    m_MatrixDirty |= kWorldMatrixDirty;
}

void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix)
{
    FlushPendingDraws();
    m_View = matrix;
    m_MatrixDirty |= kViewMatrixDirty;
    // A new view resets the world matrix to identity, so a world matrix set before the view is
    // lost.
    SetWorldMatrix(IdentityMatrix());
}

// Keeps the caller's matrix in m_Projection and the one shaders receive in m_SentProjection. The
// choice to rotate is made here from the colour surface active now; switching between screen and
// texture later needs another call.
void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    FlushPendingDraws();
    m_Projection = matrix;
    Matrix4x4f rotation;
    // Rendering into textures is never turned; the screen is, to its orientation.
    if (!GetActiveRenderColorSurfaceGLES() &&
        GetOrientationRotation(GetScreenOrientationForDevice(), rotation))
        MultiplyMatrices4x4(&m_SentProjection, rotation, matrix);
    else
        m_SentProjection = matrix;
    m_MatrixDirty |= kProjectionMatrixDirty;
}

// Computes view times world only when one of them has changed. ComputeTextureMatrix and
// UploadBuiltinMatrices read m_ModelView directly, which is why PrepareDraw calls this first.
void GfxDeviceGLES20::UpdateModelView()
{
    if (m_MatrixDirty & kModelViewMatrixDirty)
    {
        MultiplyMatrices4x4(&m_ModelView, m_View, m_World);
        m_MatrixDirty &= ~kModelViewMatrixDirty;
    }
}

void GfxDeviceGLES20::GetModelViewMatrix(Matrix4x4f& matrix)
{
    UpdateModelView();
    matrix = m_ModelView;
}

void GfxDeviceGLES20::SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterialMode)
{
    m_LightingOn = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterial = colorMaterialMode;
}

// Only diffuse keeps its alpha; the other three colours get 1.
void GfxDeviceGLES20::SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                                  const ColorRGBAf& emission, float shininess)
{
    const float a[4] = {ambient.r, ambient.g, ambient.b, 1.0f};
    const float d[4] = {diffuse.r, diffuse.g, diffuse.b, diffuse.a};
    const float s[4] = {specular.r, specular.g, specular.b, 1.0f};
    const float e[4] = {emission.r, emission.g, emission.b, 1.0f};
    SetVector(m_MatAmbient, a);
    SetVector(m_MatDiffuse, d);
    SetVector(m_MatSpecular, s);
    SetVector(m_MatEmission, e);
    // Shininess is clamped to 0..1 and then scaled to 0..128: 0.5 becomes 64, and 3 becomes 128.
    m_MatShininess = std::min(std::max(shininess, 0.0f), 1.0f) * 128.0f;
}

// Feeds both places a constant colour can come from: the fixed-function uniform, unclamped, and
// the current immediate-mode vertex colour, stored as bytes.
void GfxDeviceGLES20::SetColor(const ColorRGBAf& color)
{
    m_FFColor[0] = color.r, m_FFColor[1] = color.g, m_FFColor[2] = color.b, m_FFColor[3] = color.a;
    ImmediateColor(color.r, color.g, color.b, color.a);
}

// Returns null when the stages need more vertex attributes than there are. With 8 attributes, 4
// stages pass (4 + 3 = 7) and 5 are refused (5 + 3 = 8).
TextureCombinersHandle* GfxDeviceGLES20::CreateTextureCombiners(int count, const ShaderLang::TextureStage* stages,
                                                                const ShaderLang::PropertySheet* properties,
                                                                bool hasPrimaryColor, bool separateSpecular)
{
    // Unit n reads its coordinates from attribute 3 + n.
    if (count < 0 || count + 3 >= GetDeviceCaps().m_MaxVertexAttributes)
        return nullptr;
    return new TextureCombinersHandle{count, stages};
}

// Null combiners count as zero stages and leave every usable unit unbound. Stages beyond the
// number of usable units are ignored.
void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle* combiners,
                                          const ShaderLang::PropertySheet* properties)
{
    // Each stage's environment is resolved from the sheet now, so later texture changes of the
    // material are seen; the generated program follows the units' combiners.
    const int units = std::min(GetDeviceCaps().m_MaxTexUnits, kMaxSupportedTextureUnits);
    const int count = combiners ? std::min(combiners->m_Count, units) : 0;
    for (int unit = 0; unit < count; ++unit)
    {
        const ShaderLang::TextureStage& stage = combiners->m_Stages[unit];
        ShaderLang::TexEnvUnitData data;
        stage.m_Texture.GetTexEnv(properties)->ResolveForUnit(unit, properties, data);
        ShaderLang::ApplyTexEnvToDevice(data, stage.m_Texture.m_TextureName);
        // A stage without a constant colour gets zeros, so no colour from the previous material
        // stays in the unit.
        float color[4] = {0, 0, 0, 0};
        if (stage.m_HasConstantColor)
            stage.m_ConstantColor.Resolve(properties, color);
        SetTextureUnitCombiners(unit, stage.m_ColorCombiner, stage.m_AlphaCombiner, color);
    }
    // Clearing the flag is enough: SetTexture skips a bind only for a bound unit, so the next
    // texture here is bound again even if its name is the same.
    for (int unit = count; unit < units; ++unit)
        m_Units[unit].m_Bound = false;
    UpdateUnitMasks();
    // With no GLSL program set, PrepareDraw takes the generated path, which is what reads the
    // combiners stored above.
    m_Program = nullptr;
    m_ProgramProperties = nullptr;
    ActivateTextureUnit(0);
}

void GfxDeviceGLES20::SetTextureUnitCombiners(int unit, uint32_t colorCombiner, uint32_t alphaCombiner,
                                              const float envColor[4])
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    TextureUnitStateGLES& state = m_Units[unit];
    state.m_ColorCombiner = colorCombiner;
    state.m_AlphaCombiner = alphaCombiner;
    for (int i = 0; i < 4; ++i)
        state.m_EnvColor[i] = envColor[i];
}

void GfxDeviceGLES20::SetTexture(int unit, unsigned textureID, int dimension)
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    // Only 2D and cube targets exist here: a texture of no known dimension (a property's default
    // texture) binds as 2D. Recording a texture as bound without binding it would leave the unit's
    // cache naming one GL never saw, and the next real bind of it would be skipped.
    if (dimension != kTexDimCube)
        dimension = kTexDim2D;
    // The unit is activated even if the bind is then skipped, because SetTextureSampling goes on
    // to set parameters on the texture of the active unit.
    ActivateTextureUnit(unit);
    TextureUnitStateGLES& state = m_Units[unit];
    if (state.m_Bound && state.m_TextureID == static_cast<int>(textureID) && state.m_Dimension == dimension)
    {
        ++m_Stats.GetSkipped().m_TextureBinds;
        return;
    }
    GetGLES().BindTexture(dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, textureID);
    ++m_Stats.GetChanges().m_TextureBinds;
    state.m_Bound = true;
    state.m_TextureID = static_cast<int>(textureID);
    state.m_Dimension = dimension;
    // A unit whose generation mode is still -1 gets none; ComputeTextureMatrix would report -1 as
    // unknown.
    if (state.m_TexGen == -1)
        state.m_TexGen = kTexGenNone;
    UpdateUnitMasks();
}

// GL keeps its texture; only the records change, and the generated program leaves the unit out.
// The mask bits are cleared directly, bit 2 (value 4) for unit 2, so that draws no longer count
// the unit's generated coordinates.
void GfxDeviceGLES20::DisableTextureUnit(int unit)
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
    ++m_Stats.GetChanges().m_TextureBinds;
    state.m_Bound = false;
    m_PositionTexGenMask &= ~(1u << unit);
    m_NormalTexGenMask &= ~(1u << unit);
}

// GL sets sampling on a bound texture, so this one is bound to unit 0 first and displaces what was
// there. The cache records that, and a later SetTexture restores the other texture.
void GfxDeviceGLES20::SetTextureSampling(unsigned textureID, int dimension, int filter, int wrap, int anisoLevel,
                                         bool hasMipmaps)
{
    SetTexture(0, textureID, dimension);
    ApplyTextureSampling(dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, filter, wrap, anisoLevel,
                         hasMipmaps);
}
void GfxDeviceGLES20::SetTextureLodBias(int unit, float bias)
{
    if (unit >= 0 && unit < kMaxSupportedTextureUnits)
        m_Units[unit].m_Bias = bias; // ES 2.0 has no per-unit bias
}

// Records how a unit's coordinates are made and transformed. A null matrix is stored as identity
// even if isIdentity is false, so ComputeTextureMatrix gets a usable matrix either way.
void GfxDeviceGLES20::SetTextureTransform(int unit, int dimension, int texGen, bool isIdentity, const float matrix[16])
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    TextureUnitStateGLES& state = m_Units[unit];
    state.m_TexGen = texGen;
    state.m_MatrixIsIdentity = isIdentity;
    if (isIdentity || !matrix)
        state.m_Matrix.SetIdentity();
    else
        std::memcpy(state.m_Matrix.GetPtr(), matrix, sizeof(float) * 16);
    // These flags say which vertex data the generated coordinates need. UpdateUnitMasks gathers
    // them into the masks that GLES2VBO::Draw asks about before it uses a vertex array.
    state.m_UsesPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.m_UsesNormals = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    UpdateUnitMasks();
}

// Anything but a GLSL program, null included, selects the generated fixed-function path. The
// property sheet is kept by pointer and read in PrepareDraw, so it has to live until the draws
// that use it are done.
void GfxDeviceGLES20::SetGpuPrograms(GpuProgram* program, const ShaderLang::PropertySheet* properties)
{
    if (program && program->GetType() == kGpuProgramGLSL)
    {
        m_Program = static_cast<GlslGpuProgramGLES20*>(program);
        m_ProgramProperties = properties;
    }
    else
    {
        m_Program = nullptr;
        m_ProgramProperties = nullptr;
    }
}

GpuProgram* GfxDeviceGLES20::CreateGLSLProgram(const std::string& source)
{
    return new GlslGpuProgramGLES20(source);
}

// Only forgets the program and does not delete it. Draws that follow use the generated path until
// another program is set.
void GfxDeviceGLES20::ReleaseGpuProgram(GpuProgram* program)
{
    // A program going away must not stay current.
    if (program == m_Program)
    {
        m_Program = nullptr;
        m_ProgramProperties = nullptr;
    }
}

// Turns off every light from firstLight on, which makes firstLight the number of lights in use.
// With at least 3 lights supported, 3 keeps lights 0 to 2; a negative value keeps none.
void GfxDeviceGLES20::DisableLights(int firstLight)
{
    m_LightCount = std::max(0, std::min(std::min(firstLight, GetDeviceCaps().m_MaxLights), kMaxSupportedVertexLights));
    for (int light = m_LightCount; light < kMaxShaderLights; ++light)
    {
        // Unused slots get a harmless direction and black, so a shader that sums over all slots
        // adds nothing for them.
        m_BuiltinParams.SetVector(kShaderVecLight0Position + light, 0, 0, 1, 0);
        m_BuiltinParams.SetVector(kShaderVecLight0Diffuse + light, 0, 0, 0, 0);
    }
}

// Converts a light to view space with the m_View of this moment, so a later view change needs the
// lights set again. It leaves m_LightCount alone; DisableLights sets that and overwrites the slots
// it turns off.
void GfxDeviceGLES20::SetLight(int index, const VertexLightParams& light)
{
    if (index < 0 || index >= kMaxShaderLights)
        return;
    m_LightTypes[index] = light.m_Type;
    const Vector3f spotDirection(light.m_SpotDirection[0], light.m_SpotDirection[1], light.m_SpotDirection[2]);
    const Vector3f position(light.m_Position[0], light.m_Position[1], light.m_Position[2]);
    if (light.m_SpotAngle <= 0.0f)
        m_BuiltinParams.SetVector(kShaderVecLight0SpotDirection + index, 0, 0, 1, 0);
    else
    {
        // The direction is negated, so the shader receives the vector from the lit point back
        // towards the light.
        const Vector3f d = m_View.MultiplyVector3(spotDirection);
        m_BuiltinParams.SetVector(kShaderVecLight0SpotDirection + index, -d.x, -d.y, -d.z, 0);
    }
    if (light.m_Type == kLightDirectional)
    {
        // For a directional light m_Position holds the direction it shines in. Negated and with w
        // = 0 it becomes the direction towards the light; the other types pass a point with w = 1.
        const Vector3f d = m_View.MultiplyVector3(position);
        m_BuiltinParams.SetVector(kShaderVecLight0Position + index, -d.x, -d.y, -d.z, 0);
    }
    else
    {
        const Vector3f p = m_View.MultiplyPoint3(position);
        m_BuiltinParams.SetVector(kShaderVecLight0Position + index, p.x, p.y, p.z, 1);
    }
    m_BuiltinParams.SetVector(kShaderVecLight0Diffuse + index, &light.m_Color.r);
    if (light.m_SpotAngle > 0.0f)
    {
        // Full strength ends at a quarter of the cone's angle from its axis and light ends at
        // half. For 60 degrees: cos 30 is 0.866, cos 15 is 0.966, and the inverse difference about
        // 10.01. (c - 0.866) * 10.01 then runs from 0 at the edge to 1 at 15 degrees.
        const float radians = light.m_SpotAngle * 3.14159265358979f / 180.0f;
        const float cosHalf = std::cos(radians * 0.5f);
        const float difference = std::cos(radians * 0.25f) - cosHalf;
        // For very narrow cones both cosines can round to the same float; 1 then replaces the
        // division by zero.
        m_BuiltinParams.SetVector(kShaderVecLight0Atten + index, cosHalf, difference != 0.0f ? 1.0f / difference : 1.0f,
                                  light.m_QuadAtten, 0);
    }
    else
        m_BuiltinParams.SetVector(kShaderVecLight0Atten + index, -1, 1, light.m_QuadAtten, 0);
}

void GfxDeviceGLES20::SetAmbient(const float ambient[4])
{
    SetVector(m_Ambient, ambient);
    m_BuiltinParams.SetVector(kShaderVecLightModelAmbient, ambient);
}

void GfxDeviceGLES20::EnableFog(const FogParams& fog)
{
    m_FogMode = fog.m_Mode;
    m_FogColor[0] = fog.m_Color.r, m_FogColor[1] = fog.m_Color.g, m_FogColor[2] = fog.m_Color.b,
    m_FogColor[3] = fog.m_Color.a;
    m_FogStart = fog.m_Start;
    m_FogEnd = fog.m_End;
    m_FogDensity = fog.m_Density;
}

// Colour, start and end keep their last values; the mode alone stops PrepareDraw from sending
// them.
void GfxDeviceGLES20::DisableFog()
{
    if (m_FogMode != kFogDisabled)
    {
        m_FogMode = kFogDisabled;
        m_FogDensity = 0.0f;
    }
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    return new GLES2VBO();
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = new DynamicGLES2VBO();
    return *m_DynamicVBO;
}

// Pending draws may still use the texture, so they are flushed before it is deleted.
void GfxDeviceGLES20::DeleteTexture(unsigned textureID)
{
    FlushPendingDraws();
    GetGLES().DeleteTextures(1, &textureID);
    const int units = std::min(GetDeviceCaps().m_MaxTexUnits, kMaxSupportedTextureUnits);
    // GL may hand the same name out again. A unit still recording it would make SetTexture skip
    // the bind of the new texture.
    for (int unit = 0; unit < units; ++unit)
        if (m_Units[unit].m_TextureID == static_cast<int>(textureID))
            m_Units[unit].Reset();
    UpdateUnitMasks();
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    // Values are clamped, then rounded to the nearest byte: 0.5 gives 127.5 and so 128, while 2.0
    // gives 255 and -1 gives 0.
    for (int i = 0; i < 4; ++i)
        m_ImmediateCurrent.m_Color[i] =
            static_cast<uint8_t>(std::lround(std::min(std::max(rgba[i], 0.0f), 1.0f) * 255.0f));
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    const int sets = std::min(GetDeviceCaps().m_MaxTexCoords, kMaxSupportedTextureUnits);
    for (int unit = 0; unit < sets; ++unit)
        m_ImmediateCurrent.m_TexCoords[unit][0] = x, m_ImmediateCurrent.m_TexCoords[unit][1] = y;
}

// Draws the collected immediate vertices straight from client memory: it sets the attribute
// pointers, enables what is missing, prepares the program and issues one call for the primitive
// type.
void GfxDeviceGLES20::DrawImmediateBatch()
{
    GLESEntryPoints& gl = GetGLES();
    // Client-memory pointers: no buffers, and vertex array object 0.
    BindVertexArrayGLES20(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(m_ImmediateVertices.data());
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    const int maxAttributes = GetDeviceCaps().m_MaxVertexAttributes;
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImmediateVertexGLES, m_Position));
    gl.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImmediateVertexGLES, m_Normal));
    // Bytes are normalised, so 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ImmediateVertexGLES, m_Color));
    uint32_t enabled = (1u << kBindVertex) | (1u << kBindColor) | (1u << kBindNormal);
    const int units = std::min(GetDeviceCaps().m_MaxTexUnits, kMaxSupportedTextureUnits);
    // Both limits count: with 8 attributes only units 0 to 4 fit, at locations 3 to 7.
    for (int unit = 0; unit < units && 3 + unit < maxAttributes; ++unit)
    {
        // Each unit holds two floats, so unit 2 starts 16 bytes into m_TexCoords.
        gl.VertexAttribPointer(3 + unit, 2, GL_FLOAT, GL_FALSE, stride,
                               base + offsetof(ImmediateVertexGLES, m_TexCoords) + unit * 2 * sizeof(float));
        enabled |= 1u << (kBindTexCoord0 + unit);
    }
    const uint32_t wasEnabled = GetEnabledVertexAttribsGLES20();
    for (int target = kBindVertex; target <= kBindTexCoord7; ++target)
    {
        const uint32_t bit = 1u << target;
        if ((enabled & bit) && !(wasEnabled & bit))
            gl.EnableVertexAttribArray(GetAttributeLocationForTarget(target));
    }
    // Attributes that were on before stay on, so the tracked mask has to be the union of both
    // sets.
    SetEnabledVertexAttribsGLES20(wasEnabled | enabled);
    // Immediate vertices carry a colour each, and the generated program has to be chosen for that
    // before PrepareDraw runs.
    m_VertexColors = true;

    PrepareDraw();
    // Timing starts after PrepareDraw, so the statistics cover the draw call and not the program
    // setup.
    const int64_t start = static_cast<int64_t>(GetMonotonicNanoseconds());
    const GLsizei count = static_cast<GLsizei>(m_ImmediateVertices.size());
    int triangles = 0;
    switch (m_ImmediatePrimitive)
    {
    case kPrimitiveTriangles:
        gl.DrawArrays(GL_TRIANGLES, 0, count);
        triangles = count / 3;
        break;
    case kPrimitiveTriangleStrip:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        // A strip of n vertices has n - 2 triangles; the maximum keeps 0 or 1 vertices from
        // counting as negative.
        triangles = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
        // Four vertices make two triangles, so 8 vertices give 8 / 2 * 3 = 12 indices and 4
        // triangles. The indices come from client memory, which needs the element buffer unbound
        // above.
        gl.DrawElements(GL_TRIANGLES, count / 2 * 3, GL_UNSIGNED_SHORT, m_QuadIndices);
        triangles = count / 2;
        break;
    case kPrimitiveLines:
        gl.DrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    default:
        break;
    }
    m_Stats.AddDrawCall(triangles, count, static_cast<int64_t>(GetMonotonicNanoseconds()) - start);
    // Until now the attributes point into m_ImmediateVertices, whose storage may move when the
    // next batch grows it.
    ResetVertexAttribsGLES20();
}

// Builds the matrix that turns a unit's source (coordinates, position or normal) into texture
// coordinates. It reads m_ModelView, so UpdateModelView has to run first. The unit number is not
// checked.
void GfxDeviceGLES20::ComputeTextureMatrix(int unit, Matrix4x4f& matrix) const
{
    const TextureUnitStateGLES& state = m_Units[unit];
    if (!state.m_Bound)
    {
        matrix.SetIdentity();
        return;
    }
    Matrix4x4f rotation = m_ModelView;
    ClearTranslation(rotation);
    switch (state.m_TexGen)
    {
    case kTexGenNone:
    case kTexGenObject:
        if (state.m_MatrixIsIdentity)
            matrix.SetIdentity();
        else
            matrix = state.m_Matrix;
        break;
    case kTexGenEyeLinear:
        // Object positions go to eye space first, then through the unit's own matrix.
        MultiplyMatrices4x4(&matrix, state.m_Matrix, m_ModelView);
        break;
    case kTexGenSphereMap:
    {
        // Halves the rotated normal and moves it by 0.5, so -1..1 becomes 0..1. The model's scale
        // is divided out: with scale 2, s is 0.25, and a component of 1 becomes 2, then 0.5, then
        // 1. One column is measured, which assumes equal scale on all axes.
        const float length = ColumnLength(m_ModelView, 0);
        const float s = length > 0.0f ? 0.5f / length : 0.5f;
        Matrix4x4f scaleOffset;
        scaleOffset.SetIdentity();
        scaleOffset[0] = s;
        scaleOffset[5] = s;
        scaleOffset[10] = 0.0f;
        scaleOffset[12] = 0.5f;
        scaleOffset[13] = 0.5f;
        Matrix4x4f sphere;
        MultiplyMatrices4x4(&sphere, scaleOffset, rotation);
        MultiplyMatrices4x4(&matrix, state.m_Matrix, sphere);
        break;
    }
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
    {
        // The scale is taken from the world matrix and divided out of the rotation, so a scale of
        // 4 gives a factor of 0.25. The unit's own matrix takes no part here.
        const float length = ColumnLength(m_World, 0);
        const float inverse = length > 0.0f ? 1.0f / length : 1.0f;
        matrix = rotation;
        // The first 12 entries are the three axis columns. The last column has to keep its 1.
        for (int i = 0; i < 12; ++i)
            matrix[i] *= inverse;
        break;
    }
    default:
        ErrorString(std::string("Unknown TexGen mode ") + std::to_string(state.m_TexGen));
        matrix.SetIdentity();
        break;
    }
}

// Computes and sends only the matrices the program has a location for. glUniform calls act on the
// program in use, so the program has to be applied before this runs.
void GfxDeviceGLES20::UploadBuiltinMatrices(const BuiltinMatrixBindings& bindings)
{
    GLESEntryPoints& gl = GetGLES();
    const BuiltinMatrixBinding* entries = bindings.m_Matrices;
    Matrix4x4f m;
    const float scaleW = m_BuiltinParams.GetVector(kShaderVecScale)[3];
    for (int index = 0; index < kBuiltinGLSLMatrixCount; ++index)
    {
        const int location = entries[index].m_Location;
        if (location < 0)
            continue;
        switch (index)
        {
        case kGLSLMatrixMVP:
            // Uses the projection with the screen rotation in it, so shaders need not know the
            // orientation.
            MultiplyMatrices4x4(&m, m_SentProjection, m_ModelView);
            break;
        case kGLSLMatrixModelView:
            m = m_ModelView;
            break;
        case kGLSLMatrixObject2World:
            m = m_World;
            break;
        case kGLSLMatrixProjection:
            m = m_SentProjection;
            break;
        case kGLSLMatrixWorld2Object:
            // In normalise mode 2 the upper 3 x 3 part is also multiplied by the w of the scale
            // parameter; the translation is left as it is.
            InvertAffineMatrix4x4(m_World, &m);
            if (m_NormalizeMode == 2)
                for (int column = 0; column < 3; ++column)
                    for (int row = 0; row < 3; ++row)
                        m.Get(row, column) *= scaleW;
            break;
        case kGLSLMatrixTransposeModelView:
            m = m_ModelView;
            m.Transpose();
            break;
        case kGLSLMatrixInvTransModelView:
            InvertAffineMatrix4x4(m_ModelView, &m);
            m.Transpose();
            break;
        case kGLSLMatrixNormal:
        {
            const float scale = m_NormalizeMode == 2 ? scaleW : 1.0f;
            // Takes the upper 3 x 3 part column by column, skipping entries 3, 7 and 11. The
            // model-view matrix is used directly, which keeps normals perpendicular only under
            // rotation and equal scale.
            const float normal[9] = {m_ModelView[0] * scale, m_ModelView[1] * scale, m_ModelView[2] * scale,
                                     m_ModelView[4] * scale, m_ModelView[5] * scale, m_ModelView[6] * scale,
                                     m_ModelView[8] * scale, m_ModelView[9] * scale, m_ModelView[10] * scale};
            gl.UniformMatrix3fv(location, 1, GL_FALSE, normal);
            // The 3 x 3 matrix has been sent with its own call and must not reach the 4 x 4 upload
            // below.
            continue;
        }
        default:
            // Every index without its own case is taken for a texture matrix, so a new matrix kind
            // needs a case above. Index kGLSLMatrixTexture0 + 2 belongs to unit 2.
            ComputeTextureMatrix(index - kGLSLMatrixTexture0, m);
            break;
        }
        // ES 2.0 accepts only GL_FALSE for transpose, which fits the column order used here.
        gl.UniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
    }
}

// The last step before a draw call. It brings the model-view matrix up to date, fills the shader
// parameters, applies a program and uploads matrices for that program. The parameters come first
// because applying a program may read them.
void GfxDeviceGLES20::PrepareDraw()
{
    UpdateModelView();
    BuiltinShaderParams& params = m_BuiltinParams;
    // With lighting off the material parameters keep their earlier values; fog below is handled
    // the same way.
    if (m_LightingOn)
    {
        params.SetVector(kShaderVecFFMatEmission, m_MatEmission);
        params.SetVector(kShaderVecFFMatAmbient, m_MatAmbient);
        params.SetVector(kShaderVecFFMatDiffuse, m_MatDiffuse);
        params.SetVector(kShaderVecFFMatSpecular, m_MatSpecular);
        params.SetVector(kShaderVecFFMatShininess, m_MatShininess, m_MatShininess, m_MatShininess, m_MatShininess);
    }
    if (m_FogMode >= kFogLinear)
    {
        params.SetVector(kShaderVecFFFogColor, m_FogColor);
        params.SetVector(kShaderVecFFFogDensity, m_FogDensity, m_FogDensity, m_FogDensity, m_FogDensity);
        params.SetVector(kShaderVecFFFogStart, m_FogStart, m_FogStart, m_FogStart, m_FogStart);
        params.SetVector(kShaderVecFFFogEnd, m_FogEnd, m_FogEnd, m_FogEnd, m_FogEnd);
        params.SetVector(kShaderVecFFFogScale, 1, 1, 1, 1);
    }
    params.SetVector(kShaderVecFFAlphaTestRef, m_AlphaRef, m_AlphaRef, m_AlphaRef, m_AlphaRef);

    const BuiltinMatrixBindings* bindings = nullptr;
    if (m_Program)
        m_Program->ApplyGLES20(m_ProgramProperties, bindings);
    else
    {
        // Only the generated path gets this colour from m_FFColor; a GLSL program sees the value
        // last stored.
        params.SetVector(kShaderVecFFColor, m_FFColor);
        FixedFunctionDeviceStateGLES20 state;
        state.m_Lighting = m_LightingOn;
        state.m_SeparateSpecular = m_SeparateSpecular;
        state.m_ColorMaterialMode = m_ColorMaterial;
        state.m_LightCount = m_LightCount;
        // Points at the device's own array, so the description is good only while the device
        // exists; here it is used within this call.
        state.m_LightTypes = m_LightTypes;
        state.m_VertexColors = m_VertexColors;
        state.m_AlphaFunc = m_AlphaFunc;
        for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
        {
            const TextureUnitStateGLES& source = m_Units[unit];
            FixedFunctionDeviceStateGLES20::Unit& target = state.m_Units[unit];
            target.m_Bound = source.m_Bound;
            target.m_Dimension = source.m_Dimension;
            target.m_ColorCombiner = source.m_ColorCombiner;
            target.m_AlphaCombiner = source.m_AlphaCombiner;
            target.m_TexGen = source.m_TexGen;
            if (source.m_Bound)
                params.SetVector(kShaderVecFFTextureEnvColor0 + unit, source.m_EnvColor);
        }
        // The key is built anew for each draw, and equal keys lead to the same cached program.
        const FixedFunctionProgramGLES20& program = GetFixedFunctionProgram(BuildFixedFunctionState(state, m_FogMode));
        // m_ProgramProperties is null on this path, since each place that clears m_Program clears
        // it too.
        program.ApplyFFGpuProgram(m_ProgramProperties);
        bindings = &program.GetMatrixBindings();
    }
    SetCurrentMatrixBindings(bindings);
    UploadBuiltinMatrices(*GetCurrentMatrixBindings());
}

// Rebuilds everything GL held after a context loss. InvalidateState comes before the hooks, so
// textures and shaders are loaded against caches that describe the new context.
void GfxDeviceGLES20::ReloadResources()
{
    DeleteFixedFunctionPrograms();
    RecreateAllVBOs();
    // A new context: the old framebuffer name is gone with it.
    ForgetRenderTextureFramebuffer();
    InvalidateState();
    RunGfxReloadHook(kGfxReloadHookTextures);
    RunGfxReloadHook(kGfxReloadHookShaders);
}

bool GfxDeviceGLES20::UnitUsesPositionTexGen(int unit) const
{
    // A GLSL program makes its own use of coordinates, so generation counts only on the
    // fixed-function path. The range test keeps an invalid unit number from reading outside
    // m_Units.
    return !m_Program && unit >= 0 && unit < kMaxSupportedTextureUnits && m_Units[unit].m_Bound && m_Units[unit].m_UsesPositions;
}

bool GfxDeviceGLES20::UnitUsesNormalTexGen(int unit) const
{
    return !m_Program && unit >= 0 && unit < kMaxSupportedTextureUnits && m_Units[unit].m_Bound && m_Units[unit].m_UsesNormals;
}

// Answers from the mask without a loop over the units. The mask is only as current as the last
// UpdateUnitMasks, so code that changes m_Bound or the generation mode has to refresh it.
bool GfxDeviceGLES20::AnyUnitUsesPositionTexGen() const
{
    return !m_Program && m_PositionTexGenMask != 0;
}

bool GfxDeviceGLES20::AnyUnitUsesNormalTexGen() const
{
    return !m_Program && m_NormalTexGenMask != 0;
}

RenderSurface* GfxDeviceGLES20::CreateRenderColorSurface(unsigned textureID, int width, int height, int colorFormat,
                                                         bool isPowerOfTwo, bool isCube, bool mipmaps, int64_t& bytes)
{
    // The arguments are ordered differently from this method's own: isPowerOfTwo before
    // colorFormat, and mipmaps before isCube. Integers and bools convert silently, so a mix-up
    // would still compile.
    RenderSurface* surface = CreateRenderColorSurfaceGLES20(*this, textureID, width, height, isPowerOfTwo, colorFormat,
                                                            mipmaps, isCube, bytes);
    // The creation call fills in bytes, so the statistics can be updated only after it.
    m_Stats.ChangeRenderTextureBytes(bytes);
    return surface;
}

RenderSurface* GfxDeviceGLES20::CreateRenderDepthSurface(unsigned textureID, int width, int height, int depthFormat,
                                                         bool isPowerOfTwo, bool isShadowMap, int64_t& bytes)
{
    RenderSurface* surface =
        CreateRenderDepthSurfaceGLES20(*this, textureID, width, height, depthFormat, isShadowMap, bytes);
    m_Stats.ChangeRenderTextureBytes(bytes);
    return surface;
}

void GfxDeviceGLES20::UploadTextureCube(unsigned textureID, const uint8_t* data, int faceDataSize, int size,
                                        int mipCount, int format)
{
    // Pending draws have to see the old contents of the texture.
    FlushPendingDraws();
    UploadTextureCubeGLES(*this, textureID, data, faceDataSize, size, mipCount, format);
}

// Fills the capability table from the current context, which has to exist. The shared probe runs
// first and also returns the extension string that the tests below search.
void ProbeDeviceCapabilitiesGLES20()
{
    const std::string extensionString = GfxDeviceGLESBase::ProbeSharedCapabilities();
    const char* extensions = extensionString.c_str();
    ResetRenderTargetsGLES(0);
    DeviceCapabilities& caps = GetDeviceCaps();
    caps.m_ShaderLevel = 30;
    // Clamped to at least 1, even if the query yields 0, and at most the size of the unit arrays.
    // The same number then limits coordinates and units.
    caps.m_MaxTexImageUnits =
        std::min(std::max(GfxDeviceGLESBase::GetGLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 0), 1), kMaxSupportedTextureUnits);
    caps.m_MaxTexCoords = caps.m_MaxTexImageUnits;
    caps.m_MaxTexUnits = caps.m_MaxTexImageUnits;
    caps.m_MaxTextureSize = GfxDeviceGLESBase::GetGLInteger(GL_MAX_TEXTURE_SIZE, 0);
    caps.m_MaxCubeMapSize = GfxDeviceGLESBase::GetGLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 0);
    caps.m_MaxRenderTextureSize = GfxDeviceGLESBase::GetGLInteger(GL_MAX_RENDERBUFFER_SIZE, 0);
    caps.m_HasMultiSampleRenderBuffers = IsExtensionInList(extensions, "GL_APPLE_framebuffer_multisample");
    caps.m_SupportsTextureFormat[kTexFormatARGB32] = false;
    caps.m_SupportsTextureFormat[kTexFormatRGB24Alt] = false;
    caps.m_SupportsTextureFormat[kTexFormatAlpha16] = false;
    caps.m_HasRenderToCubemap = true;
    caps.m_HasCubeMap = true;
    caps.m_HasPackedDepthStencil = IsExtensionInList(extensions, "GL_OES_packed_depth_stencil");
    caps.m_HasDepthTexture = IsExtensionInList(extensions, "GL_OES_depth_texture") ||
                             IsExtensionInList(extensions, "GL_GOOGLE_depth_texture");
    caps.m_HasDepth24 = IsExtensionInList(extensions, "GL_OES_depth24");
    // Both the extension and its function pointer are required, because GLES2VBO calls
    // MapBufferOES on the strength of this flag alone. The vertex array flag below follows the
    // same rule.
    caps.m_HasMapBuffer = IsExtensionInList(extensions, "GL_OES_mapbuffer") && GetGLES().MapBufferOES;
    caps.m_MaxVertexAttributes = GfxDeviceGLESBase::GetGLInteger(GL_MAX_VERTEX_ATTRIBS, 0);
    caps.m_HasVertexArrayObject =
        IsExtensionInList(extensions, "GL_OES_vertex_array_object") && GetGLES().BindVertexArrayOES;
    caps.m_HasGLSL = true;
    caps.m_SupportsRenderTextureFormat[kRTFormatDepth] = caps.m_HasDepthTexture;
    caps.m_HasSeparateAlphaBlend = true;
    caps.m_HasBlendSquare = true;
    caps.m_HasBlendConstant = true;
    caps.m_HasStencil = true;
    caps.m_HasTwoSidedStencil = true;
    caps.m_HasNativeDepthTexture = true;
    ProbeRenderTextureFormatsGLES();
}

GfxDeviceGLES20* CreateGfxDeviceGLES20()
{
    // Probing comes first because the device's methods read their limits from the table it fills.
    ProbeDeviceCapabilitiesGLES20();
    return new GfxDeviceGLES20();
}
