// GfxDeviceGLES: the graphics device on an OpenGL ES 1.1 context (the fixed-function pipeline).
// Everything programmable is refused (programs, cube and 3D textures, constant-colour blending,
// cube texgen). It keeps a complete cache of the GL state it set so that each device call sends
// as few GL calls as possible, emulates texture-coordinate generation with texture matrices and
// immediate mode with a client-side vertex array. Combiners, vertex buffers and the texture code
// call GL themselves and keep this cache true through the accessors below. What it shares with
// the ES 2.0 device is GfxDeviceGLESBase.
//
// Threads: main thread only, except NewTextureID.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceGLESBase.h"
#include "Runtime/GfxDevice/TextureCombinersHandle.h"

#include <cstdint>
#include <map>
#include <vector>

class DynamicGLESVBO;

struct LightStateGLES
{
    int m_Enabled; // -1 unset
    float m_QuadAtten;
    float m_SpotAngle;
};

// The ES 1.1 state the device last sent to GL beyond what GfxDeviceGLESBase caches; -1 (and
// -1.0) is unset.
struct GLESStateCache
{
    int m_Lighting;
    float m_MatDiffuse[4];
    float m_MatAmbient[4];
    float m_MatSpecular[4];
    float m_MatEmission[4];
    float m_MatShininess;
    float m_Ambient[4];
    int m_ColorMaterial;
    float m_Color[4];
    LightStateGLES m_Lights[kMaxSupportedVertexLights];
    const TextureCombinersHandle* m_LastCombiners;
    const ShaderLang::PropertySheet* m_LastCombinerProperties;
};

class GfxDeviceGLES : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    // Per-renderer texture overrides must reach GL: the combiners are applied again.
    void SetMaterialProperties(const ShaderLang::PropertySheet& properties) override;

    void SetBlendState(const BlendState* state, float alphaRef) override;
    void SetStencilState(const StencilState* state, int stencilRef) override;
    void SetFrontFaceFlip(bool flip) override;

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetModelViewMatrix(Matrix4x4f& matrix) override;

    void SetNormalizeAndFlip(int normalizeMode, bool flip) override;
    void SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterialMode) override;
    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                     const ColorRGBAf& emission, float shininess) override;
    void SetColor(const ColorRGBAf& color) override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const ShaderLang::TextureStage* stages,
                                                   const ShaderLang::PropertySheet* properties, bool hasPrimaryColor,
                                                   bool separateSpecular) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const ShaderLang::PropertySheet* properties) override;
    void InvalidateTextureCombiners() override { m_Cache.m_LastCombiners = nullptr; }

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
    DynamicVBO& GetDynamicVBO() override;

    RenderSurface* CreateRenderColorSurface(unsigned textureID, int width, int height, int colorFormat,
                                            bool isPowerOfTwo, bool isCube, bool mipmaps, int64_t& bytes) override;
    RenderSurface* CreateRenderDepthSurface(unsigned textureID, int width, int height, int depthFormat,
                                            bool isPowerOfTwo, bool isShadowMap, int64_t& bytes) override;

    void UploadTextureCube(unsigned textureID, const uint8_t* data, int faceDataSize, int size, int mipCount,
                           int format) override;
    void DeleteTexture(unsigned textureID) override;

    bool IsProgrammablePipeline() const override { return false; }

    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;

    // Loads the texture matrices that emulate texture-coordinate generation; right before every
    // draw.
    void PrepareDraw() override;
    void ReloadResources() override;
    bool UnitUsesPositionTexGen(int unit) const override;
    bool UnitUsesNormalTexGen(int unit) const override;
    bool AnyUnitUsesPositionTexGen() const override { return m_PositionTexGenMask != 0; }
    bool AnyUnitUsesNormalTexGen() const override { return m_NormalTexGenMask != 0; }

    // For the combiners, buffers and texture code, which call GL themselves.
    GLESStateCache& GetStateCache() { return m_Cache; }
    const GLESStateCache& GetStateCache() const { return m_Cache; }

protected:
    int GetMaxUploadedLevels() const override;
    void DrawImmediateBatch() override;

private:
    void LoadModelView();
    void ResetClientArrays();

    GLESStateCache m_Cache;
    DynamicGLESVBO* m_DynamicVBO;
};

// The global device as the ES 1.1 device (it must be one).
GfxDeviceGLES& GetGfxDeviceGLES();
// The texture units the fixed-function pipeline drives: the context's, 1 to 8.
int TextureUnitsGLES();
// Fills the capabilities from the current ES 1.1 context.
void ProbeCapabilitiesGLES();
// Probes, makes the device and prints "Creating OpenGLES1.x graphics device".
GfxDeviceGLES* CreateGfxDeviceGLES();
