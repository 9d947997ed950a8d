// GfxDeviceGLES20: the graphics device on an OpenGL ES 2.0 context. ES 2.0 has no fixed-function
// pipeline, so the device keeps that state itself (matrices, lights, material, fog, texture units,
// alpha test, constant colour) and turns it into program inputs right before every draw
// (PrepareDraw). Shaders that bring GLSL programs get the same built-in matrices. Every GL state
// change is compared with a cache first.
//
// Threads: main thread only, except NewTextureID.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombinersHandle.h"

#include <map>
#include <vector>

class DynamicGLES2VBO;
class GlslGpuProgramGLES20;

// The device's record of one texture unit.
struct TextureUnitStateGLES20
{
    int m_TextureID; // -1 none
    int m_Dimension;
    uint32_t m_ColorCombiner;
    uint32_t m_AlphaCombiner;
    float m_EnvColor[4];
    int m_TexGen; // -1 unset
    Matrix4x4f m_Matrix;
    bool m_MatrixIsIdentity;
    float m_Bias;
    bool m_Bound;
    bool m_UsesPositions;
    bool m_UsesNormals;

    void Reset();
};

// One immediate-mode vertex (92 bytes).
struct ImmediateVertexGLES20
{
    float m_Position[3];
    float m_Normal[3];
    uint8_t m_Color[4];
    float m_TexCoords[8][2];
};
static_assert(sizeof(ImmediateVertexGLES20) == 92, "immediate vertices are drawn with a 92-byte stride");

class GfxDeviceGLES20 : public GfxDevice
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void SetMaterialProperties(const ShaderLang::PropertySheet& properties) override {}
    void Clear(unsigned flags, const float color[4], float depth, int stencil) override;
    void SetRenderTargetFlipped(bool flipped) override {}
    bool IsFramebufferFlippedY() const override { return false; }

    const BlendState* CreateBlendState(const BlendDescription& description) override;
    const DepthState* CreateDepthState(const DepthDescription& description) override;
    const StencilState* CreateStencilState(const StencilDescription& description) override;
    const RasterState* CreateRasterState(const RasterDescription& description) override;
    void SetBlendState(const BlendState* state, float alphaRef) override;
    void SetRasterState(const RasterState* state) override;
    void SetDepthState(const DepthState* state) override;
    void SetStencilState(const StencilState* state, int stencilRef) override;
    void SetFrontFaceFlip(bool flip) override;

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetModelViewMatrix(Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }

    void SetNormalizeAndFlip(int normalizeMode, bool flip) override;
    void SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterialMode) override;
    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                     const ColorRGBAf& emission, float shininess) override;
    void SetColor(const ColorRGBAf& color) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int rect[4]) const override;
    void SetScissorEnabled(bool enabled) override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled == 1; }
    void SetScissorRect(int x, int y, int width, int height) override;
    void GetScissorRect(int rect[4]) const override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const ShaderLang::TextureStage* stages,
                                                   const ShaderLang::PropertySheet* properties, bool hasPrimaryColor,
                                                   bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const ShaderLang::PropertySheet* properties) override;

    void SetTexture(int unit, unsigned textureID, int dimension) override;
    void DisableTextureUnit(int unit) override;
    void SetTextureSampling(unsigned textureID, int dimension, int filter, int wrap, int anisoLevel,
                            bool hasMipmaps) override;
    void SetTextureLodBias(int unit, float bias) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool isIdentity, const float matrix[16]) override;

    void SetGpuPrograms(GpuProgram* program, const ShaderLang::PropertySheet* properties) override;
    bool IsGpuProgramActive() const override { return m_Program != nullptr; }
    void ReleaseGpuProgram(GpuProgram* program) override;

    void DisableLights(int firstLight) override;
    void SetLight(int index, const VertexLightParams& light) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const FogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;

    RenderSurface* CreateRenderColorSurface(unsigned textureID, int width, int height, int colorFormat,
                                            bool isPowerOfTwo, bool isCube, bool mipmaps, int64_t& bytes) override;
    RenderSurface* CreateRenderDepthSurface(unsigned textureID, int width, int height, int depthFormat,
                                            bool isPowerOfTwo, bool isShadowMap, int64_t& bytes) override;
    void DestroyRenderSurface(RenderSurface*& surface, int64_t bytes) override;
    bool SetRenderTargets(RenderSurface* color, RenderSurface* depth, int face) override;
    RenderSurface* GetActiveRenderColorSurface() const override;
    RenderSurface* GetActiveRenderDepthSurface() const override;

    void UploadTexture2D(unsigned textureID, int dimension, const uint8_t* data, int width, int height, int format,
                         int mipCount, unsigned uploadFlags, int skipMipLevels, int usage) override;
    void UploadTextureSubData2D(unsigned textureID, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format) override;
    void UploadTextureCube(unsigned textureID, const uint8_t* data, int faceDataSize, int size, int mipCount,
                           int format) override;
    void UploadTexture3D(unsigned textureID, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, unsigned uploadFlags) override;
    bool IsTexture(unsigned textureID) const override;
    void DeleteTexture(unsigned textureID) override;

    void BeginFrame() override {}
    void EndFrame() override {}
    bool IsProgrammablePipeline() const override { return true; }
    void PresentFrame() override;
    bool IsDeviceUsable() const override { return true; }
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitive) override;
    void ImmediateEnd() override;

    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(Image& image, int x, int y, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                               int height) override;

    void PrepareDraw() override;
    void ReloadResources() override;
    bool UnitUsesPositionTexGen(int unit) const override;
    bool UnitUsesNormalTexGen(int unit) const override;
    bool AnyUnitUsesPositionTexGen() const override;
    bool AnyUnitUsesNormalTexGen() const override;
    int GetDefaultRenderTextureFormat() const override;

    // The combiner words and constant colour of a unit's fixed-function stage.
    void SetTextureUnitCombiners(int unit, uint32_t colorCombiner, uint32_t alphaCombiner, const float envColor[4]);
    // Vertex buffers tell whether their stream carries colours before each draw.
    void SetVertexColorsEnabled(bool enabled) { m_VertexColors = enabled; }
    bool GetVertexColorsEnabled() const { return m_VertexColors; }
    // The projection as sent to the GPU (turned for the screen orientation).
    const Matrix4x4f& GetSentProjectionMatrix() const { return m_SentProjection; }
    const TextureUnitStateGLES20& GetUnitState(int unit) const { return m_Units[unit]; }
    int GetAlphaTestFunction() const { return m_AlphaFunc; }
    float GetAlphaTestReference() const { return m_AlphaRef; }
    // The shell's present, null for none (headless tests).
    typedef void (*PresentCallback)();
    void SetPresentCallback(PresentCallback present) { m_Present = present; }
    // The framebuffer that rendering returns to (the shell's surface); read from GL at the first
    // render-target switch.
    int GetBackBufferFramebuffer() const { return m_BackBufferFramebuffer; }

private:
    void UpdateModelView();
    void UpdateUnitMasks();
    void ComputeTextureMatrix(int unit, Matrix4x4f& matrix) const;
    void UploadBuiltinMatrices(const BuiltinMatrixBindings& bindings);
    void ApplyRasterState(const RasterState* state);
    void ActivateTextureUnit(int unit);
    void DrawImmediateBatch();
    void RememberBackBuffer();
    bool IsActiveColorSurfaceDepthFormat() const;

    typedef std::map<BlendDescription, BlendState, DescriptionLess<BlendDescription>> BlendCache;
    typedef std::map<DepthDescription, DepthState, DescriptionLess<DepthDescription>> DepthCache;
    typedef std::map<StencilDescription, StencilState, DescriptionLess<StencilDescription>> StencilCache;
    typedef std::map<RasterDescription, RasterState, DescriptionLess<RasterDescription>> RasterCache;

    // Cached GL state; -1 (or -1000 for the offsets) is unset.
    int m_DepthFunc; // GL enum, 0 when the test is off
    int m_DepthWrite;
    int m_Blending;
    int m_BlendFactors[4];
    int m_AlphaFunc;
    float m_AlphaRef;
    int m_CullMode;
    float m_OffsetFactor;
    float m_OffsetUnits;
    int m_ColorWriteMask;
    int m_ScissorEnabled;
    int m_NormalizeMode;
    bool m_FrontFaceFlip;
    bool m_NormalFlip;
    int m_FrontFace; // GL enum sent, -1 unset
    bool m_LightingOn;
    bool m_SeparateSpecular;
    int m_ColorMaterial;
    float m_MatAmbient[4];
    float m_MatDiffuse[4];
    float m_MatSpecular[4];
    float m_MatEmission[4];
    float m_MatShininess; // x 128
    float m_Ambient[4];
    float m_FFColor[4];
    int m_LightCount;
    int m_LightTypes[8];
    TextureUnitStateGLES20 m_Units[8];
    int m_ActiveTextureUnit;
    uint32_t m_PositionTexGenMask;
    uint32_t m_NormalTexGenMask;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    Matrix4x4f m_SentProjection;
    Matrix4x4f m_ModelView;
    int m_MatrixDirty; // 1 world, 2 view, 4 projection
    int m_Viewport[4];
    int m_ScissorRect[4];
    GlslGpuProgramGLES20* m_Program;
    const ShaderLang::PropertySheet* m_ProgramProperties;
    const BlendState* m_CurrentBlend;
    const DepthState* m_CurrentDepth;
    const StencilState* m_CurrentStencil;
    const RasterState* m_CurrentRaster;
    int m_StencilRef;
    BlendCache m_BlendStates;
    DepthCache m_DepthStates;
    StencilCache m_StencilStates;
    RasterCache m_RasterStates;
    DynamicGLES2VBO* m_DynamicVBO;
    bool m_VertexColors;
    std::vector<ImmediateVertexGLES20> m_ImmediateVertices;
    ImmediateVertexGLES20 m_ImmediateCurrent;
    int m_ImmediatePrimitive;
    uint16_t m_QuadIndices[1536];
    unsigned m_Framebuffer;      // shared by render textures, made on first need
    int m_BackBufferFramebuffer; // -1 until the first switch
    RenderSurface* m_ActiveColorSurface;
    RenderSurface* m_ActiveDepthSurface;
    PresentCallback m_Present;
};

// The global device as the ES 2.0 device (it must be one).
GfxDeviceGLES20& GetGfxDeviceGLES20();
// Fills the capabilities from the current ES 2.0 context.
void ProbeDeviceCapabilitiesGLES20();
// Probes, makes the device and prints "Creating OpenGLES2.0 graphics device".
GfxDeviceGLES20* CreateGfxDeviceGLES20();
