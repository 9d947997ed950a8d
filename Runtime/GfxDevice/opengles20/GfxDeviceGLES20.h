// GfxDeviceGLES20: the graphics device on an OpenGL ES 2.0 context. ES 2.0 has no fixed-function
// pipeline, so the device keeps that state itself (matrices, lights, material, fog, texture units,
// alpha test, constant colour) and turns it into program inputs right before every draw
// (PrepareDraw). Shaders that bring GLSL programs get the same built-in matrices. Every GL state
// change is compared with a cache first. What it shares with the ES 1.1 device is
// GfxDeviceGLESBase.
//
// Threads: main thread only, except NewTextureID.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceGLESBase.h"
#include "Runtime/GfxDevice/TextureCombinersHandle.h"

#include <map>
#include <vector>

class DynamicGLES2VBO;
class GlslGpuProgramGLES20;

class GfxDeviceGLES20 : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void SetMaterialProperties(const ShaderLang::PropertySheet& properties) override {}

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

    void SetTexture(int unit, unsigned textureID, int dimension) override;
    void DisableTextureUnit(int unit) override;
    void SetTextureSampling(unsigned textureID, int dimension, int filter, int wrap, int anisoLevel,
                            bool hasMipmaps) override;
    void SetTextureLodBias(int unit, float bias) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool isIdentity, const float matrix[16]) override;

    void SetGpuPrograms(GpuProgram* program, const ShaderLang::PropertySheet* properties) override;
    bool IsGpuProgramActive() const override { return m_Program != nullptr; }
    void ReleaseGpuProgram(GpuProgram* program) override;
    GpuProgram* CreateGLSLProgram(const std::string& source) override;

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

    bool IsProgrammablePipeline() const override { return true; }

    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;

    void PrepareDraw() override;
    void ReloadResources() override;
    bool UnitUsesPositionTexGen(int unit) const override;
    bool UnitUsesNormalTexGen(int unit) const override;
    bool AnyUnitUsesPositionTexGen() const override;
    bool AnyUnitUsesNormalTexGen() const override;

    // The combiner words and constant colour of a unit's fixed-function stage.
    void SetTextureUnitCombiners(int unit, uint32_t colorCombiner, uint32_t alphaCombiner, const float envColor[4]);
    // Vertex buffers tell whether their stream carries colours before each draw.
    void SetVertexColorsEnabled(bool enabled) { m_VertexColors = enabled; }
    bool GetVertexColorsEnabled() const { return m_VertexColors; }
    // The projection as sent to the GPU (turned for the screen orientation).
    const Matrix4x4f& GetSentProjectionMatrix() const { return m_SentProjection; }
    int GetAlphaTestFunction() const { return m_AlphaFunc; }
    float GetAlphaTestReference() const { return m_AlphaRef; }

protected:
    void DrawImmediateBatch() override;

private:
    void UpdateModelView();
    void ComputeTextureMatrix(int unit, Matrix4x4f& matrix) const;
    void UploadBuiltinMatrices(const BuiltinMatrixBindings& bindings);

    // Fixed-function state, turned into program inputs by PrepareDraw.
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
    int m_LightTypes[kMaxSupportedVertexLights];
    Matrix4x4f m_SentProjection;
    Matrix4x4f m_ModelView;
    // The matrices set since they were last combined and sent.
    enum MatrixDirtyBit
    {
        kWorldMatrixDirty = 1,
        kViewMatrixDirty = 2,
        kProjectionMatrixDirty = 4,
        kModelViewMatrixDirty = kWorldMatrixDirty | kViewMatrixDirty,
        kAllMatricesDirty = kModelViewMatrixDirty | kProjectionMatrixDirty,
    };
    int m_MatrixDirty; // MatrixDirtyBit
    GlslGpuProgramGLES20* m_Program;
    const ShaderLang::PropertySheet* m_ProgramProperties;
    DynamicGLES2VBO* m_DynamicVBO;
    bool m_VertexColors;
};

// The global device as the ES 2.0 device (it must be one).
GfxDeviceGLES20& GetGfxDeviceGLES20();
// Fills the capabilities from the current ES 2.0 context.
void ProbeDeviceCapabilitiesGLES20();
// Probes, makes the device and prints "Creating OpenGLES2.0 graphics device".
GfxDeviceGLES20* CreateGfxDeviceGLES20();
