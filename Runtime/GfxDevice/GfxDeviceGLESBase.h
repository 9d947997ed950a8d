// GfxDeviceGLESBase: what the ES 1.1 and ES 2.0 devices share. The state objects and their
// caches (each device brings its own translation tables), the GL state both APIs cache the same
// way (depth, colour mask, blending switch, culling, polygon offset, scissor, viewport), the
// texture units' record, the matrices the engine set, immediate-mode recording, the device's one
// framebuffer object for render textures, and the calls whose GL is the same on both APIs. What
// differs (fixed function and combiners against programs, client arrays against attributes) stays
// in the devices.
//
// Threads: main thread only, except NewTextureID.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The device's record of one texture unit; -1 (and a bias of 1e6) is unset.
struct TextureUnitStateGLES
{
    int m_TextureID;
    int m_Dimension;          // what the unit was bound as (ES 2.0)
    uint32_t m_ColorCombiner; // last words applied; 0xFFFFFFFF unset
    uint32_t m_AlphaCombiner;
    float m_EnvColor[4]; // the stage's constant colour (ES 2.0)
    int m_TexGen;
    Matrix4x4f m_Matrix;
    float m_Bias;
    bool m_MatrixIsIdentity;
    bool m_IdentityLoaded; // GL's texture matrix is identity (ES 1.1)
    bool m_Bound;
    bool m_UsesPositions; // object or eye linear
    bool m_UsesNormals;   // sphere map (and on ES 2.0 the cube modes)

    void Reset();
};

// One immediate-mode vertex (92 bytes).
struct ImmediateVertexGLES
{
    float m_Position[3];
    float m_Normal[3];
    uint8_t m_Color[4];
    float m_TexCoords[kMaxSupportedTextureUnits][2];
};
static_assert(sizeof(ImmediateVertexGLES) == 92, "immediate vertices are drawn with a 92-byte stride");

class GfxDeviceGLESBase : public GfxDevice
{
public:
    // The API's translations of the engine's blend factors and stencil operations. A factor
    // outside the tables becomes the side's fallback.
    struct StateTables
    {
        const unsigned* m_SourceFactors;
        const unsigned* m_DestinationFactors;
        unsigned m_SourceFallback;
        unsigned m_DestinationFallback;
        const unsigned* m_StencilOperations;
    };

    ~GfxDeviceGLESBase() override;

    void Clear(unsigned flags, const float color[4], float depth, int stencil) override;
    void SetRenderTargetFlipped(bool flipped) override {}
    bool IsFramebufferFlippedY() const override { return false; }

    const BlendState* CreateBlendState(const BlendDescription& description) override;
    const DepthState* CreateDepthState(const DepthDescription& description) override;
    const StencilState* CreateStencilState(const StencilDescription& description) override;
    const RasterState* CreateRasterState(const RasterDescription& description) override;
    void SetRasterState(const RasterState* state) override;
    void SetDepthState(const DepthState* state) override;

    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int rect[4]) const override;
    void SetScissorEnabled(bool enabled) override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled == 1; }
    void SetScissorRect(int x, int y, int width, int height) override;
    void GetScissorRect(int rect[4]) const override;

    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void DeleteVBO(VBO* vbo) override;

    void UploadTexture2D(unsigned textureID, int dimension, const uint8_t* data, int width, int height, int format,
                         int mipCount, unsigned uploadFlags, int skipMipLevels, int usage) override;
    void UploadTextureSubData2D(unsigned textureID, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format) override;
    void UploadTexture3D(unsigned textureID, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, unsigned uploadFlags) override;
    bool IsTexture(unsigned textureID) const override;

    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override;
    bool IsDeviceUsable() const override { return true; }
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitive) override;
    void ImmediateEnd() override;

    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(Image& image, int x, int y, int width, int height, int destX, int destY) override;

    // Render textures: the surfaces are the devices'; switching, copies and destruction shared.
    void DestroyRenderSurface(RenderSurface*& surface, int64_t bytes) override;
    bool SetRenderTargets(RenderSurface* color, RenderSurface* depth, int face) override;
    RenderSurface* GetActiveRenderColorSurface() const override;
    RenderSurface* GetActiveRenderDepthSurface() const override;
    void GrabIntoRenderTexture(RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                               int height) override;
    int GetDefaultRenderTextureFormat() const override;

    // For the code that calls GL itself (combiners, buffers, textures) and keeps these true.
    void ActivateTextureUnit(int unit);
    TextureUnitStateGLES& GetTextureUnit(int unit) { return m_Units[unit]; }
    uint32_t GetPositionTexGenMask() const { return m_PositionTexGenMask; }
    uint32_t GetNormalTexGenMask() const { return m_NormalTexGenMask; }
    // The framebuffer object render textures are attached to; 0 until first needed.
    unsigned GetRenderTextureFramebuffer() const { return m_Framebuffer; }

    // Resets the capabilities and fills what both APIs probe alike from the current context: the
    // driver's strings, anisotropy, the LOD-bias and maximum-level extensions, the compressed
    // formats and the render-texture facts the two share. Prints and answers the extension string.
    static std::string ProbeSharedCapabilities();
    // Six indices a quad (two triangles, vertices 4n .. 4n + 3) for quadCount quads.
    static void FillQuadIndices(uint16_t* indices, int quadCount);
    // GL's integer for name; fallback when GL leaves it.
    static int GetGLInteger(unsigned name, int fallback);

    // The shell's present, null for none (headless tests).
    typedef void (*PresentCallback)();
    void SetPresentCallback(PresentCallback present) { m_Present = present; }

protected:
    explicit GfxDeviceGLESBase(const StateTables& tables);

    // Forgets the cached values both devices keep (no GL call); the devices add their own. GL
    // objects the device owns are kept.
    void ForgetSharedState();
    // Sends the description's colour mask (none into a depth-format colour surface).
    void ApplyColorWriteMask(const BlendDescription& description);
    void SetBlendingEnabled(bool enabled);
    // Wrap, filter and anisotropy of the texture bound to target on the active unit.
    void ApplyTextureSampling(unsigned target, int filter, int wrap, int anisoLevel, bool hasMipmaps);
    void UpdateUnitMasks();
    // The context's objects are gone (ReloadResources): the framebuffer name is forgotten.
    void ForgetRenderTextureFramebuffer() { m_Framebuffer = 0; }
    bool IsActiveColorSurfaceDepthFormat() const;
    // The GL compare function, or `disabled` for the disabled code (and codes out of range).
    static unsigned TranslateCompare(int function, unsigned disabled);
    // The most levels of a 2D chain UploadTexture2D sends.
    virtual int GetMaxUploadedLevels() const { return INT_MAX; }
    // Draws m_ImmediateVertices as m_ImmediatePrimitive; ImmediateEnd clears them afterwards.
    virtual void DrawImmediateBatch() = 0;

    // Cached GL state; -1 (or -1000 for the offsets) is unset.
    int m_DepthFunc; // GL enum, 0 when the test is off
    int m_DepthWrite;
    int m_Blending;
    int m_BlendFactors[4];
    int m_AlphaFunc; // a CompareFunction
    float m_AlphaRef;
    int m_CullMode;
    float m_OffsetFactor;
    float m_OffsetUnits;
    int m_ColorWriteMask;
    int m_ScissorEnabled;
    int m_NormalizeMode;
    bool m_FrontFaceFlip;
    bool m_NormalFlip;
    const BlendState* m_CurrentBlend;
    const DepthState* m_CurrentDepth;
    const StencilState* m_CurrentStencil;
    const RasterState* m_CurrentRaster;
    int m_StencilRef;
    TextureUnitStateGLES m_Units[kMaxSupportedTextureUnits];
    int m_ActiveTextureUnit;
    uint32_t m_PositionTexGenMask;
    uint32_t m_NormalTexGenMask;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    int m_Viewport[4];
    int m_ScissorRect[4];
    std::vector<ImmediateVertexGLES> m_ImmediateVertices;
    ImmediateVertexGLES m_ImmediateCurrent;
    int m_ImmediatePrimitive;
    uint16_t m_QuadIndices[1536]; // 256 quads as triangles
    unsigned m_Framebuffer;
    PresentCallback m_Present;

private:
    void ApplyRasterState(const RasterState* state);
    unsigned TranslateStencilOp(int operation) const;

    typedef std::map<BlendDescription, BlendState, DescriptionLess<BlendDescription>> BlendCache;
    typedef std::map<DepthDescription, DepthState, DescriptionLess<DepthDescription>> DepthCache;
    typedef std::map<StencilDescription, StencilState, DescriptionLess<StencilDescription>> StencilCache;
    typedef std::map<RasterDescription, RasterState, DescriptionLess<RasterDescription>> RasterCache;

    StateTables m_Tables;
    BlendCache m_BlendStates;
    DepthCache m_DepthStates;
    StencilCache m_StencilStates;
    RasterCache m_RasterStates;
};
