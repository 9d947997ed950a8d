// RenderTexture: a texture that cameras and blits draw into. It keeps the requested size and
// formats (serialized, so render textures can be assets) and makes its colour and depth surfaces
// on the device lazily, when it first becomes the render target. The class also holds the
// process-wide render-to-texture state: whether render textures may be used, which one is
// active (null: the back buffer) and the list of all of them, so that their surfaces can be
// released together. Failures log one line (source "Runtime/Graphics/RenderTexture").
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <cstdint>

struct RenderSurface;

class RenderTexture : public Texture
{
    ORVIK_DECLARE_OBJECT(RenderTexture, Texture)

    int m_Width;         // 256 at construction
    int m_Height;        // 256 at construction
    int m_DepthFormat;   // a DepthBufferFormat; 24-bit at construction
    int m_ColorFormat;   // a RenderTextureFormat
    bool m_IsPowerOfTwo; // sizes are forced to powers of two
    bool m_IsCubemap;
    bool m_MipMap; // then aligned; then m_TextureSettings
    ORVIK_DECLARE_TRANSFER(RenderTexture)

public:
    RenderTexture(BaseAllocator* allocator, ObjectCreationMode mode);

    // Normalises the size (below 2 becomes 1; to the nearer power of two, ties up, with the
    // power-of-two flag; cube maps square), then joins the class-wide list.
    void AfterLoad(AfterLoadMode mode) override;
    int GetMemoryFootprint() const override { return static_cast<int>(sizeof(RenderTexture)); }

    int GetDimension() const override { return m_IsCubemap ? kTexDimCube : kTexDim2D; }
    bool ExtractImage(const ImageReference& destination, int imageIndex) override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    void ReuploadToDevice() override {}
    void ApplySettings() override;

    // Makes both surfaces; false (with its line) when the size, format or device refuse. A
    // power-of-two texture larger than the device allows is halved until it fits.
    bool Create();
    // Destroys the surfaces; the active texture is first set back to the back buffer.
    void Release();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }

    // Size, formats, mip and cube flags change only while not created (else logged, ignored).
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format); // kRTFormatDefault becomes the device's default
    void SetUseMipMap(bool mipMap);
    void SetIsCubemap(bool cube);
    // A created texture is made again with the new flag.
    void SetIsPowerOfTwo(bool powerOfTwo);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    bool GetIsPowerOfTwo() const { return m_IsPowerOfTwo; }
    bool GetIsCubemap() const { return m_IsCubemap; }

    // Copies a rectangle of the current render target into this texture (created first when
    // needed); the rectangle is cut to the texture's size.
    void GrabPixels(int x, int y, int width, int height);
    // Texture-coordinate scale (1, 1) to every user; texel size 1 / size.
    void UpdateTexelSize();

    RenderSurface* GetColorSurface() const { return m_ColorSurface; }
    RenderSurface* GetDepthSurface() const { return m_DepthSurface; }
    uint32_t GetDepthTextureID() const { return m_DepthTextureID; }
    bool IsDepthTextureInUse() const { return m_DepthTextureInUse; }

    // The device can render to textures and they are not switched off.
    static bool IsEnabled();
    // Switching off releases every surface first.
    static void SetEnabled(bool enabled);
    static RenderTexture* GetActive();
    // Makes the texture (null: the back buffer) the render target, creating its surfaces when it
    // has none; a texture that cannot be made counts as the back buffer. cubeFace: -1 unless a
    // cube face is rendered. False when the surfaces were already the active ones (the active
    // texture is then left as it was).
    static bool SetActive(RenderTexture* texture, int cubeFace = -1);
    // Back to the back buffer, then every render texture releases its surfaces (device loss).
    static void ReleaseAllSurfaces();
    // Binds texture to a global shader texture property (scripts' SetGlobalShaderProperty).
    static void SetGlobalTextureProperty(Texture* texture, ShaderPropertyName name);

    // The viewport the back buffer gets when it becomes the target again, in device pixels: the
    // render manager's current viewport made ready for the device. Installed by the camera layer;
    // without it the viewport is left alone.
    typedef void (*BackBufferViewportSource)(int rect[4]);
    static void SetBackBufferViewportSource(BackBufferViewportSource source);

protected:
    ~RenderTexture() override;

private:
    void DestroySurfaces();

    uint32_t m_DepthTextureID;
    RenderSurface* m_ColorSurface;
    RenderSurface* m_DepthSurface;
    int64_t m_ColorSurfaceBytes;
    int64_t m_DepthSurfaceBytes;
    bool m_DepthTextureInUse;
    ListNode<RenderTexture> m_ListNode;
};
