// Texture2D: a texture with its pixels in memory. Loaded from files, uploaded to the device on
// the main thread, uploaded again when the device lost its resources or the master texture limit
// changes. A size that is not a power of two goes up twice: a bilinearly scaled copy on the
// texture ID and an edge-padded copy on the unscaled ID. Image decoders write into it through
// ImageDecodeTarget. Failures log one line (source "Runtime/Graphics/Texture2D").
//
// Buffer layout: m_ImageCount images back to back, each m_CompleteImageSize bytes with its mip
// levels from the largest, rows bottom first; uncompressed buffers end with one spare pixel.
//
// Threads: main thread, except construction and the binary read (the loading thread).
#pragma once

#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <cstdint>
#include <vector>

class Mutex;

class Texture2D : public Texture, public ImageDecodeTarget
{
    ORVIK_DECLARE_OBJECT(Texture2D, Texture)
    ORVIK_DECLARE_TRANSFER(Texture2D)

public:
    // Sides above this are refused by allocation and by the read.
    static constexpr int kMaxSize = 10000;

    Texture2D(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;
    // Loading thread: queues the texture for UploadPendingTextures, then waits (1 ms at most) for
    // the main thread to take the queue.
    void AfterLoadOnLoaderThread() override;
    int GetMemoryFootprint() const override { return static_cast<int>(sizeof(Texture2D)); }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(const ImageReference& destination, int imageIndex) override
    {
        return ExtractImage(destination, imageIndex, true);
    }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    uint32_t GetUnscaledTextureID() const override { return m_UnscaledUploaded ? m_UnscaledTextureID : GetTextureID(); }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    void ApplySettings() override;
    bool HasMipMap() const override { return m_MipMap; }
    void ReuploadToDevice() override;

    // Sends the pixels to the device; reupload asks the device to make the texture anew.
    virtual void UploadToDevice(bool reupload);
    virtual TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_TextureFormat); }
    // New pixels (zeroed) of the given shape; the old ones and the device copies go. False, with
    // one line and the texture as it was, for sides outside 0..10000, an invalid format, an image
    // count below 1 or a size that does not fit 32 bits.
    bool AllocateImage(int width, int height, TextureFormat format, bool hasMipMap, int imageCount) override;
    // One image of that shape, with the texture's mip-map setting, would be allocated.
    bool CanHoldImage(int width, int height, TextureFormat format) const override;
    void ApplyAndRebuildMipMaps() override;
    virtual void ApplyKeepMipMaps() { UploadToDevice(false); }

    // A view of level mipLevel of image imageIndex; false without pixels or for compressed data.
    bool GetImageReference(ImageReference& out, int imageIndex, int mipLevel);
    ImageReference GetImageReference() override;
    // Refills levels 1.. of every image from level 0 (uncompressed formats).
    void RebuildMipMaps();
    // Frees the pixels and deletes the device copies.
    void DestroyTexture();
    // With scale, a bilinear copy of the best-fitting level; without, a converted copy padded
    // past the level's size.
    bool ExtractImage(const ImageReference& destination, int imageIndex, bool scale);

    uint8_t* GetRawImageData() { return m_ImageData; }
    const uint8_t* GetRawImageData() const { return m_ImageData; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    bool IsPowerOfTwo() const { return m_IsPowerOfTwo; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    uint32_t GetUnscaledTextureIDRaw() const { return m_UnscaledTextureID; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool value) { m_IsUnreloadable = value; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    void SetLightmapFormat(int format) { m_LightmapFormat = format; }
    // Levels in memory and levels sent to the device.
    int CountMipmaps() const;
    int CountGLMipmaps() const;
    void Compress(bool highQuality) {}

    // Pixel operations for scripts and engine code. Colours are floats 0..1; (0, 0) is the bottom
    // left; coordinates outside fold by the wrap mode. Failures log one line and change nothing.
    // True when the pixels are in memory; otherwise logs why not, with the texture's name.
    bool HasPixelsOrLog() const;
    // White when there are no pixels or imageIndex is not an image.
    ColorRGBAf GetPixel(int imageIndex, int x, int y) const;
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v) const;
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
    // A 0-sized block answers true and touches nothing.
    bool GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAf* out, int imageIndex) const;
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const ColorRGBAf* colors, int colorCount,
                   int mipLevel, int imageIndex);
    // Copies a rectangle of the current render target to (destX, destY) of an ARGB32 or RGB24
    // image; the rectangle is clipped on every side to the screen's origin and the image. On the
    // back buffer, x and y count from the window rectangle's origin.
    void ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flipped,
                    bool recalculateMipMaps);
    // The origin of the render manager's window rectangle. Installed by the camera layer; without
    // it screen reads start at (0, 0).
    typedef void (*WindowOriginSource)(float& x, float& y);
    static void SetWindowOriginSource(WindowOriginSource source);
    bool Resize(int width, int height, TextureFormat format, bool hasMipMap);
    // Uploads; makeNoLongerReadable drops the pixels for good (the texture is never reloaded).
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool EncodeToPNG(std::vector<uint8_t>& out);

    // Main thread (the preload manager's integration step): uploads the textures the loading
    // thread queued. Through a pass of more than kPendingUploadUnlockBytes the queue's lock stays
    // held, which holds the loading thread back while large uploads run.
    static void UploadPendingTextures();
    static Mutex& GetPendingTexturesMutex();
    static constexpr int kPendingUploadUnlockBytes = 524288;

protected:
    ~Texture2D() override;

    // Bytes of one uncompressed pixel after the images, none for compressed formats.
    int GetSparePixelBytes() const;
    // GL size, texel size and power-of-two flag from m_Width and m_Height.
    void UpdateSizeDerivedState();
    void SetUploaded(bool uploaded) { m_Uploaded = uploaded; }

private:
    // The "image data" field: read checked against the other fields before anything is allocated.
    template <class TransferFunction> void TransferImageData(TransferFunction& transfer);
    bool IsImageDataShapeValid(int32_t byteCount, std::string& problem) const;
    // Level mipLevel of image imageIndex with its size; null, with one line, for a level or image
    // that is not stored.
    const uint8_t* GetLevelPixels(int mipLevel, int imageIndex, int& width, int& height) const;
    // The padded device copy of a non-power-of-two image: the best-fitting level copied into a
    // power-of-two level, its edges repeated (whole blocks for a compressed format).
    void FillPaddedLevel(const ImageReference& destination, int imageIndex);
    void FillPaddedCompressedLevel(uint8_t* destination, int destinationWidth, int destinationHeight, int imageIndex);

    uint8_t* m_ImageData = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    uint32_t m_UnscaledTextureID;
    int m_ImageCount = 1;
    int m_TextureDimension = kTexDim2D;
    int m_LightmapFormat = 0;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    bool m_MipMap = false;
    bool m_IsPowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
};
