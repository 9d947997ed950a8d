// GfxDevice: the abstract graphics device through which the whole engine draws. One global
// device is made at start-up (InitializeGfxDevice) and lives for the run. The base class keeps
// what every device shares: the built-in shader parameter store, the texture scale-offset
// bindings that programs register, the fog cache, frame statistics, the renderer kind and the
// texture-ID counter. Render state goes through immutable state objects made once per distinct
// description (equal descriptions give the same pointer), so set operations compare pointers
// first and cached GL values second.
//
// Threads: main thread only, except NewTextureID (any thread: the loading thread makes textures).
#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DeviceFrameStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ScreenOrientation.h"
#include "Runtime/Math/Matrix4x4.h"

#include <atomic>
#include <cstdint>

class ChannelAssigns;
class DynamicVBO;
class GpuProgram;
class Image;
class VBO;
struct RenderSurface;
struct TextureCombinersHandle;
namespace ShaderLang
{
class PropertySheet;
struct TextureStage;
} // namespace ShaderLang

// A program's texture scale-offset vector: the program (by key) reads the scale and offset of
// a texture property from a uniform (by value index, the uniform location on GLSL).
struct TextureScaleOffsetBinding
{
    int m_ProgramKey;
    int m_ValueIndex;
    int m_TexturePropertyID;
    float m_Value[4];
};
const int kMaxTextureScaleOffsetBindings = 8;

// Uniform locations of the built-in GLSL matrices in the current program (-1: not used).
struct BuiltinMatrixBinding
{
    int16_t m_Location;
    bool m_Flag0;
    bool m_Flag1;
};
struct BuiltinMatrixBindings
{
    BuiltinMatrixBinding m_Matrices[kBuiltinGLSLMatrixCount];
    BuiltinMatrixBindings() { Reset(); }
    void Reset()
    {
        for (BuiltinMatrixBinding& binding : m_Matrices)
            binding = BuiltinMatrixBinding{-1, false, false};
    }
};

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();

    // Forgets every cached GL state (the next set of each reaches GL) and re-establishes the
    // device's default state.
    virtual void InvalidateState() = 0;
    virtual void SetMaterialProperties(const ShaderLang::PropertySheet& properties) = 0;
    // flags: ClearFlags. Colour clears force all channels writable, depth clears force depth
    // writes on; colour is not cleared while a depth-format colour surface is active.
    virtual void Clear(unsigned flags, const float color[4], float depth, int stencil) = 0;
    virtual void SetRenderTargetFlipped(bool flipped) = 0;
    virtual bool IsFramebufferFlippedY() const = 0;

    // Never null; equal descriptions give the same object, owned by the device.
    virtual const BlendState* CreateBlendState(const BlendDescription& description) = 0;
    virtual const DepthState* CreateDepthState(const DepthDescription& description) = 0;
    virtual const StencilState* CreateStencilState(const StencilDescription& description) = 0;
    virtual const RasterState* CreateRasterState(const RasterDescription& description) = 0;

    // A null state only forgets the current one. alphaRef: 0..1.
    virtual void SetBlendState(const BlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const RasterState* state) = 0;
    virtual void SetDepthState(const DepthState* state) = 0;
    virtual void SetStencilState(const StencilState* state, int stencilRef) = 0;
    // The front face is clockwise while this flag and the flip of SetNormalizeAndFlip agree.
    virtual void SetFrontFaceFlip(bool flip) = 0;

    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    // Also resets the world matrix to identity.
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    // Stored as given; what reaches the GPU is turned for the screen orientation unless a render
    // texture is active.
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetModelViewMatrix(Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;

    // normalizeMode: 0 none, 1 normalize, 2 rescale (uniform scale).
    virtual void SetNormalizeAndFlip(int normalizeMode, bool flip) = 0;
    // colorMaterialMode: 0 none, 1 emission, 2 ambient and diffuse.
    virtual void SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterialMode) = 0;
    // shininess 0..1.
    virtual void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                             const ColorRGBAf& emission, float shininess) = 0;
    // The constant vertex colour, also immediate mode's current colour.
    virtual void SetColor(const ColorRGBAf& color) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int rect[4]) const = 0;
    virtual void SetScissorEnabled(bool enabled) = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void GetScissorRect(int rect[4]) const = 0;

    // Null when the device cannot express the stages.
    virtual TextureCombinersHandle* CreateTextureCombiners(int count, const ShaderLang::TextureStage* stages,
                                                           const ShaderLang::PropertySheet* properties,
                                                           bool hasPrimaryColor, bool separateSpecular) = 0;
    // Deletes and nulls.
    virtual void DeleteTextureCombiners(TextureCombinersHandle*& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle* combiners,
                                     const ShaderLang::PropertySheet* properties) = 0;
    // Forgets which combiners were set last: the next pass sets them again even when its sheet is
    // the same one, whose values a renderer's own properties changed in place.
    virtual void InvalidateTextureCombiners() {}

    // dimension: a TextureDimension.
    virtual void SetTexture(int unit, unsigned textureID, int dimension) = 0;
    virtual void DisableTextureUnit(int unit) = 0;
    // filter: TextureFilterMode; wrap: TextureWrapMode.
    virtual void SetTextureSampling(unsigned textureID, int dimension, int filter, int wrap, int anisoLevel,
                                    bool hasMipmaps) = 0;
    virtual void SetTextureLodBias(int unit, float bias) = 0;
    // texGen: a TexGenMode; isIdentity tells that the matrix is identity.
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool isIdentity, const float matrix[16]) = 0;

    // GPU programs (programmable devices only). properties: the sheet the program reads.
    virtual void SetGpuPrograms(GpuProgram* program, const ShaderLang::PropertySheet* properties) = 0;
    virtual bool IsGpuProgramActive() const = 0;
    // Called by a program's destructor.
    virtual void ReleaseGpuProgram(GpuProgram* program) = 0;
    // A new program (reference count 1) from an "!!GLES" text without its prefix; null on devices
    // that run no GLSL.
    virtual GpuProgram* CreateGLSLProgram(const std::string& source) { return nullptr; }

    virtual void DisableLights(int firstLight) = 0;
    virtual void SetLight(int index, const VertexLightParams& light) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void EnableFog(const FogParams& fog) = 0;
    virtual void DisableFog() = 0;

    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0; // null allowed
    virtual DynamicVBO& GetDynamicVBO() = 0;

    // Render surfaces. bytes: the GPU memory the surface takes (added to the statistics).
    // colorFormat: a RenderTextureFormat; depthFormat: a DepthBufferFormat.
    virtual RenderSurface* CreateRenderColorSurface(unsigned textureID, int width, int height, int colorFormat,
                                                    bool isPowerOfTwo, bool isCube, bool mipmaps, int64_t& bytes) = 0;
    virtual RenderSurface* CreateRenderDepthSurface(unsigned textureID, int width, int height, int depthFormat,
                                                    bool isPowerOfTwo, bool isShadowMap, int64_t& bytes) = 0;
    // Destroys, nulls, lowers the render-texture memory by bytes, then InvalidateState.
    virtual void DestroyRenderSurface(RenderSurface*& surface, int64_t bytes) = 0;
    // Both null: the back buffer. False when nothing changed.
    virtual bool SetRenderTargets(RenderSurface* color, RenderSurface* depth, int face) = 0;
    virtual RenderSurface* GetActiveRenderColorSurface() const = 0;
    virtual RenderSurface* GetActiveRenderDepthSurface() const = 0;
    // Both sides at most the capabilities' render-texture size.
    virtual bool IsRenderTextureSizeSupported(int width, int height, int colorFormat, int depthFormat) const;
    virtual void ReservedHook() {}

    // A fresh texture name; atomic, from any thread. The first is 1.
    virtual unsigned NewTextureID();
    // format: a TextureFormat code. Levels below skipMipLevels are left out.
    virtual void UploadTexture2D(unsigned textureID, int dimension, const uint8_t* data, int width, int height,
                                 int format, int mipCount, unsigned uploadFlags, int skipMipLevels, int usage) = 0;
    virtual void UploadTextureSubData2D(unsigned textureID, const uint8_t* data, int mipLevel, int x, int y, int width,
                                        int height, int format) = 0;
    // Faces +X, -X, +Y, -Y, +Z, -Z at data + face x faceDataSize.
    virtual void UploadTextureCube(unsigned textureID, const uint8_t* data, int faceDataSize, int size, int mipCount,
                                   int format) = 0;
    virtual void UploadTexture3D(unsigned textureID, const uint8_t* data, int width, int height, int depth, int format,
                                 int mipCount, unsigned uploadFlags) = 0;
    virtual bool IsTexture(unsigned textureID) const = 0;
    // Deletes the texture and forgets it in every unit that had it bound.
    virtual void DeleteTexture(unsigned textureID) = 0;

    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual bool IsProgrammablePipeline() const = 0;
    virtual void PresentFrame() = 0;
    virtual bool IsDeviceUsable() const = 0;
    virtual void FinishRendering() = 0;

    // Immediate mode: vertices collected between ImmediateBegin (a GfxPrimitiveType) and
    // ImmediateEnd, which draws them.
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(int primitive) = 0;
    virtual void ImmediateEnd() = 0;

    // RGBA8 rows, bottom first.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
    // Copies a screen rectangle into the image at (destX, destY).
    virtual bool ReadbackImage(Image& image, int x, int y, int width, int height, int destX, int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                                       int height) = 0;

    // Right before every GL draw: the programmable device binds (or generates) the program for
    // the current state and uploads the built-in matrices.
    virtual void PrepareDraw() = 0;
    // After the context lost its resources: rebuilds buffers, textures, programs; invalidates.
    virtual void ReloadResources() = 0;
    virtual bool UnitUsesPositionTexGen(int unit) const = 0;
    virtual bool UnitUsesNormalTexGen(int unit) const = 0;
    virtual bool AnyUnitUsesPositionTexGen() const = 0;
    virtual bool AnyUnitUsesNormalTexGen() const = 0;
    // A RenderTextureFormat.
    virtual int GetDefaultRenderTextureFormat() const = 0;

    // Shared state.
    BuiltinShaderParams& GetBuiltinParams() { return m_BuiltinParams; }
    const BuiltinShaderParams& GetBuiltinParams() const { return m_BuiltinParams; }
    DeviceFrameStats& GetFrameStats() { return m_Stats; }
    const DeviceFrameStats& GetFrameStats() const { return m_Stats; }
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }

    // Texture scale-offset bindings registered by programs; at most 8, extra ones dropped.
    void ClearTextureScaleOffsets() { m_TextureScaleOffsetCount = 0; }
    bool AddTextureScaleOffset(int programKey, int valueIndex, int texturePropertyID);
    int GetTextureScaleOffsetCount() const { return m_TextureScaleOffsetCount; }
    TextureScaleOffsetBinding& GetTextureScaleOffset(int index) { return m_TextureScaleOffsets[index]; }
    // Records the scale and offset of a texture property in every binding that reads it.
    void UpdateTextureScaleOffsetEntries(int texturePropertyID, const float scaleOffset[4]);

    // The built-in matrix uniform table in use (the default one until a program supplies its own).
    BuiltinMatrixBindings& GetDefaultMatrixBindings() { return m_DefaultMatrixBindings; }
    const BuiltinMatrixBindings* GetCurrentMatrixBindings() const { return m_CurrentMatrixBindings; }
    void SetCurrentMatrixBindings(const BuiltinMatrixBindings* bindings)
    {
        m_CurrentMatrixBindings = bindings ? bindings : &m_DefaultMatrixBindings;
    }

    // The fog last applied (mode -1: unset).
    int GetFogMode() const { return m_FogMode; }
    void GetFogParams(FogParams& fog) const;

protected:
    // Forgets the fog cache (InvalidateState of every device).
    void ResetFogCache();

    BuiltinShaderParams m_BuiltinParams;
    TextureScaleOffsetBinding m_TextureScaleOffsets[kMaxTextureScaleOffsetBindings];
    int m_TextureScaleOffsetCount;
    // Fog cache: -1 (mode) and -1.0 (values) are unset.
    int m_FogMode;
    float m_FogColor[4];
    float m_FogStart;
    float m_FogEnd;
    float m_FogDensity;
    DeviceFrameStats m_Stats;
    int m_Renderer;
    BuiltinMatrixBindings m_DefaultMatrixBindings;
    const BuiltinMatrixBindings* m_CurrentMatrixBindings;
    bool m_UsesOpenGLTextureCoords;
    bool m_UsesHalfTexelOffset;

private:
    std::atomic<unsigned> m_TextureIDCounter;
};

// The global device. The shell makes it with the GL context and installs it; tests install their
// own. SetGfxDevice(null) deletes the current one.
GfxDevice& GetGfxDevice();
bool IsGfxDevice();
void SetGfxDevice(GfxDevice* device);

// Draws that a layer above holds back to make in fewer calls (the immediate-mode GUI's quads): the
// holder installs its flusher while it holds any, and the devices call FlushPendingDraws before
// whatever could see or change where and how those draws land: every pass set-up (Shader::SetPass),
// dynamic-geometry chunk, matrix, viewport, scissor or render-target change, clear, read-back,
// texture upload or deletion and present. The flusher is uninstalled before it runs, so the draws
// it makes do not call it again.
typedef void (*PendingDrawsFlusher)();
extern PendingDrawsFlusher g_PendingDrawsFlusher;
inline void SetPendingDrawsFlusher(PendingDrawsFlusher flusher)
{
    g_PendingDrawsFlusher = flusher;
}
inline void FlushPendingDraws()
{
    if (PendingDrawsFlusher flusher = g_PendingDrawsFlusher)
    {
        g_PendingDrawsFlusher = nullptr;
        flusher();
    }
}

// The screen orientation (a ScreenOrientation) by which the devices turn what they draw to the
// screen. The device sits below the screen manager, which hands the
// orientation over by installing its getter; upright while none is installed.
typedef int (*ScreenOrientationSource)();
void SetScreenOrientationSource(ScreenOrientationSource source); // null uninstalls
int GetScreenOrientationForDevice();

// What the layers above the device bring back after the context lost its objects. The device
// sits below textures and shaders, so each kind installs its own reload when its first object is
// made. Installing again is harmless and may happen on any thread (the loading thread makes
// textures too).
enum GfxReloadHook
{
    kGfxReloadHookTextures,       // every texture is uploaded again
    kGfxReloadHookShaders,        // every shader is built again
    kGfxReloadHookRenderTextures, // every render texture lets its surfaces go (made again on use)
    kGfxReloadHookCount
};
typedef void (*GfxReloadFunction)();
void SetGfxReloadHook(GfxReloadHook hook, GfxReloadFunction function);
// Runs the installed function; nothing while none is installed (no object of that kind yet).
void RunGfxReloadHook(GfxReloadHook hook);
// What ReloadGfxResources brings back after the context lost its objects.
enum GfxReloadFlags
{
    kGfxReleaseRenderTextures = 1, // kGfxReloadHookRenderTextures
    kGfxReloadShaders = 2,         // kGfxReloadHookShaders
    kGfxReloadTextures = 4,        // kGfxReloadHookTextures
};
// Textures, then shaders, then render textures, each when its flag is set.
void ReloadGfxResources(int flags);

// Render-texture depth format of a depth-buffer bit count: <= 0 none, 1..16 16-bit, more 24-bit.
int DepthBitsToDepthFormat(int bits);
// The projection made ready for the device; unchanged on devices with OpenGL texture coordinates.
Matrix4x4f GetGPUProjectionMatrix(const Matrix4x4f& matrix, bool invertY);
