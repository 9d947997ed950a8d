// GfxDeviceGLES: the graphics device on an OpenGL ES 1.1 context (the fixed-function pipeline).
// Everything programmable is refused (programs, cube and 3D textures, constant-colour blending,
// cube texgen). It keeps a complete cache of the GL state it set so that each device call sends
// as few GL calls as possible, emulates texture-coordinate generation with texture matrices and
// immediate mode with a client-side vertex array. Combiners, vertex buffers and the texture code
// call GL themselves and keep this cache true through the accessors below.
//
// Threads: main thread only, except NewTextureID.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombinersHandle.h"

#include <cstdint>
#include <map>
#include <vector>

class DynamicGLESVBO;

// The device's record of one texture unit.
struct TextureUnitStateGLES
{
    int m_TextureID;          // -1 unset
    uint32_t m_ColorCombiner; // last words sent; 0xFFFFFFFF unset
    uint32_t m_AlphaCombiner;
    int m_TexGen; // -1 unset
    Matrix4x4f m_Matrix;
    float m_Bias; // 1e6 unset
    bool m_MatrixIsIdentity;
    bool m_IdentityLoaded;
    bool m_Enabled;
    bool m_UsesPositions; // object or eye linear
    bool m_UsesNormals;   // sphere map (and the refused cube modes)

    void Reset();
};

struct LightStateGLES
{
    int m_Enabled; // -1 unset
    float m_QuadAtten;
    float m_SpotAngle;
};

// Everything the device last sent to GL; -1 (and -1.0, -1000.0 for the offsets) is unset.
struct GLESStateCache
{
    unsigned m_AuxFramebuffer; // 0 until first needed
    int m_DepthFunc;           // GL enum, 0 when the test is off
    int m_DepthWrite;
    int m_Blending;
    int m_BlendFactors[4];
    int m_AlphaFunc; // a CompareFunction
    float m_AlphaRef;
    int m_CullMode;
    bool m_FrontFaceFlip;
    bool m_NormalFlip;
    int m_NormalizeMode;
    int m_ScissorEnabled;
    int m_Lighting;
    float m_MatDiffuse[4];
    float m_MatAmbient[4];
    float m_MatSpecular[4];
    float m_MatEmission[4];
    float m_MatShininess;
    float m_Ambient[4];
    int m_ColorMaterial;
    float m_OffsetFactor;
    float m_OffsetUnits;
    int m_ColorWriteMask;
    float m_Color[4];
    TextureUnitStateGLES m_Units[8];
    int m_ActiveUnit;
    uint32_t m_PositionTexGenMask;
    uint32_t m_NormalTexGenMask;
    LightStateGLES m_Lights[8];
    const TextureCombinersHandle* m_LastCombiners;
    const ShaderLang::PropertySheet* m_LastCombinerProperties;
    const BlendState* m_CurrentBlend;
    const DepthState* m_CurrentDepth;
    const StencilState* m_CurrentStencil;
    const RasterState* m_CurrentRaster;
    int m_StencilRef;
};

// One immediate-mode vertex (92 bytes).
struct ImmediateVertexGLES
{
    float m_Position[3];
    float m_Normal[3];
    uint8_t m_Color[4];
    float m_TexCoords[8][2];
};
static_assert(sizeof(ImmediateVertexGLES) == 92, "immediate vertices are drawn with a 92-byte stride");

class GfxDeviceGLES : public GfxDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    // Per-renderer texture overrides must reach GL: the combiners are applied again.
    void SetMaterialProperties(const ShaderLang::PropertySheet& properties) override;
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
    bool IsScissorEnabled() const override { return m_Cache.m_ScissorEnabled == 1; }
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
    bool IsGpuProgramActive() const override { return false; }
    void ReleaseGpuProgram(GpuProgram* program) override {}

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
    bool IsProgrammablePipeline() const override { return false; }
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

    // Loads the texture matrices that emulate texture-coordinate generation; right before every
    // draw.
    void PrepareDraw() override;
    void ReloadResources() override;
    bool UnitUsesPositionTexGen(int unit) const override;
    bool UnitUsesNormalTexGen(int unit) const override;
    bool AnyUnitUsesPositionTexGen() const override { return m_Cache.m_PositionTexGenMask != 0; }
    bool AnyUnitUsesNormalTexGen() const override { return m_Cache.m_NormalTexGenMask != 0; }
    int GetDefaultRenderTextureFormat() const override;

    // For the combiners, buffers and texture code, which call GL themselves.
    GLESStateCache& GetStateCache() { return m_Cache; }
    const GLESStateCache& GetStateCache() const { return m_Cache; }
    void ActivateTextureUnit(int unit);
    // The shell's present, null for none (headless tests).
    typedef void (*PresentCallback)();
    void SetPresentCallback(PresentCallback present) { m_Present = present; }

private:
    void UpdateUnitMasks();
    void ApplyRasterState(const RasterState* state);
    void LoadModelView();
    void ResetClientArrays();
    void DrawImmediateBatch();
    bool IsActiveColorSurfaceDepthFormat() const;

    typedef std::map<BlendDescription, BlendState, DescriptionLess<BlendDescription>> BlendCache;
    typedef std::map<DepthDescription, DepthState, DescriptionLess<DepthDescription>> DepthCache;
    typedef std::map<StencilDescription, StencilState, DescriptionLess<StencilDescription>> StencilCache;
    typedef std::map<RasterDescription, RasterState, DescriptionLess<RasterDescription>> RasterCache;

    GLESStateCache m_Cache;
    BlendCache m_BlendStates;
    DepthCache m_DepthStates;
    StencilCache m_StencilStates;
    RasterCache m_RasterStates;
    DynamicGLESVBO* m_DynamicVBO;
    int m_Viewport[4];
    int m_ScissorRect[4];
    std::vector<ImmediateVertexGLES> m_ImmediateVertices;
    ImmediateVertexGLES m_ImmediateCurrent;
    int m_ImmediatePrimitive;
    uint16_t m_QuadIndices[1536];
    Matrix4x4f m_View;
    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
    PresentCallback m_Present;
};

// The global device as the ES 1.1 device (it must be one).
GfxDeviceGLES& GetGfxDeviceGLES();
// Fills the capabilities from the current ES 1.1 context.
void ProbeCapabilitiesGLES();
// Probes, makes the device and prints "Creating OpenGLES1.x graphics device".
GfxDeviceGLES* CreateGfxDeviceGLES();
