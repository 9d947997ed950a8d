// Texture2D: allocation, the transfer with its checked pixel read, extraction, mip building and
// the uploads to the device.
#include "Runtime/Graphics/Texture2D.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DXTDecompression.h"
#include "Runtime/Graphics/ETC1Decompression.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ThreadEvent.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// Keeps the pixels of a texture in one block of memory, image after image, each with its own mip
// chain, and copies them to the graphics device. Pixels arrive by a serialized read or by
// AllocateImage; both check the shape before sizing a buffer by it. Textures read on a loading
// thread pass through a mutex-guarded queue that the main thread empties. A size that is not a
// power of two goes up as two device textures, one stretched and one padded. Pixel edits change
// memory only and need an upload to show; that upload frees the pixels of a texture that is not
// readable.
ORVIK_IMPLEMENT_CLASS(Texture2D);

namespace
{
// Textures read on the loading thread, waiting for their upload on the main thread.
struct PendingTextureUploads
{
    // Guards m_Textures. A large upload pass also holds it while it uploads, so queuing a texture
    // or destroying one can wait here for that long.
    Mutex m_Mutex;
    // Raw pointers that own nothing: the destructor of a texture takes its pointer out again.
    std::vector<Texture2D*> m_Textures;
    ThreadEvent m_Taken; // signalled when the main thread takes the list
};

// One source shared by all textures. While it is null, ReadPixels takes its coordinates as they
// are given.
Texture2D::WindowOriginSource s_WindowOriginSource = nullptr;

PendingTextureUploads& GetPendingUploads()
{
    // Made on first use and not deleted, so a texture destroyed late in program exit still finds a
    // live mutex and list in its destructor.
    static PendingTextureUploads* s_Pending = new PendingTextureUploads();
    return *s_Pending;
}

bool IsPowerOfTwoSize(int value)
{
    // Clearing the lowest set bit leaves nothing if it was the only one: 8 & 7 is 0, while 6 & 5
    // is 4.
    return (value & (value - 1)) == 0; // 0 counts as one
}

// Bytes of one image of the shape, with or without its mip chain.
int64_t ComputeCompleteImageSize(int width, int height, int format, bool mipMap)
{
    return mipMap ? CalculateImageMipMapSize(width, height, format) : ComputeImageByteSize(width, height, format);
}

// The images of a shape, and for a size that is not a power of two the scaled and padded copies
// its upload makes at the next powers of two (an 8193-pixel side becomes 16384), each with its
// spare pixel, fit an int: what allocation, the read and the upload size buffers with.
bool DoAllImageSizesFit(int width, int height, int format, bool mipMap, int imageCount)
{
    // Dividing the limit instead of multiplying the size avoids an overflow in the check itself.
    // With 6 images and a spare of 4 bytes, one image may take (2147483647 - 4) / 6 = 357913940
    // bytes.
    const auto fits = [imageCount](int64_t imageSize, int spare)
    { return imageSize >= 0 && imageSize <= (std::numeric_limits<int32_t>::max() - spare) / imageCount; };
    const bool compressed = IsCompressedTextureFormat(format);
    // The scaled copy of a compressed texture is made of decoded texels, so it is measured as
    // RGBA32, which takes more room than the blocks it came from.
    const int scaledFormat = compressed ? kTexFormatRGBA32 : format;
    const int spare = compressed ? 0 : GetBytesPerPixel(format);
    const int glWidth = NextPowerOfTwo(width), glHeight = NextPowerOfTwo(height);
    // The count is tested first because fits divides by it; the short circuit keeps a count of 0
    // from reaching that division.
    return imageCount >= 1 && fits(ComputeCompleteImageSize(width, height, format, mipMap), spare) &&
           fits(ComputeCompleteImageSize(glWidth, glHeight, format, mipMap), spare) &&
           fits(ComputeCompleteImageSize(glWidth, glHeight, scaledFormat, mipMap), GetBytesPerPixel(scaledFormat));
}

std::string TooLargeMessage(int width, int height, int imageCount)
{
    return "Texture of " + std::to_string(width) + " x " + std::to_string(height) + " x " + std::to_string(imageCount) +
           " images is too large";
}

// Staging for the copies a texture whose size is not a power of two goes up as. Never zeroed:
// every byte sent is written first. While passes of pending uploads find work (a level loading)
// it stays between textures and passes, so its pages are faulted in once rather than once per
// texture; the first pass that finds nothing lets it go.
struct UploadStaging
{
    std::unique_ptr<uint8_t[]> m_Data;
    size_t m_Size = 0;
    // Set by each pass of UploadPendingTextures on its own thread. It stays false on other
    // threads, where the buffer goes at the end of each upload that used it.
    bool m_Kept = false;

    // Returns at least size bytes and only ever grows the buffer. Growing does not carry the old
    // contents over, and it ends the life of pointers handed out before, so an upload asks once
    // for the larger of its two copies.
    uint8_t* Get(size_t size)
    {
        if (size > m_Size)
        {
            m_Data.reset();                  // the old pages go before the new ones are asked for
            m_Data.reset(new uint8_t[size]); // default-initialised: not zeroed
            m_Size = size;
        }
        return m_Data.get();
    }
    void ReleaseUnlessKept()
    {
        if (!m_Kept)
        {
            m_Data.reset();
            m_Size = 0;
        }
    }
};
// One per thread, so uploads on different threads cannot write into each other's staging and no
// lock is needed.
thread_local UploadStaging t_Staging;

// The level of a width x height chain whose size best fits a destination.
int ChooseSourceMipLevel(int width, int height, int destinationWidth, int destinationHeight, int mipCount)
{
    // The difference of the two exponents is the number of halvings between the sizes. From 1024 x
    // 512 to 256 x 256 it is 10 - 8 = 2 by width and 9 - 8 = 1 by height.
    const int byWidth = HighestBit(NextPowerOfTwo(width)) - HighestBit(NextPowerOfTwo(destinationWidth));
    const int byHeight = HighestBit(NextPowerOfTwo(height)) - HighestBit(NextPowerOfTwo(destinationHeight));
    // The larger count wins, so neither side stays too big: 2 in the case above, which gives a
    // level of 256 x 128. The clamp covers destinations larger than the texture (level 0) and
    // chains that end early (the last level stored).
    return std::min(std::max(0, std::max(byWidth, byHeight)), std::max(0, mipCount - 1));
}
} // namespace

// The id of the padded copy is taken here, before anything is uploaded; m_UnscaledUploaded tells
// whether the device has a texture under it.
Texture2D::Texture2D(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_UnscaledTextureID(NewTextureID())
{
}

Texture2D::~Texture2D()
{
    // A texture destroyed before its upload leaves the queue.
    PendingTextureUploads& pending = GetPendingUploads();
    {
        Mutex::AutoLock lock(pending.m_Mutex);
        pending.m_Textures.erase(std::remove(pending.m_Textures.begin(), pending.m_Textures.end(), this),
                                 pending.m_Textures.end());
    }
    // Comes after the removal from the queue, so a later pass cannot pick up a pointer to a
    // texture whose pixels are gone.
    DestroyTexture();
}

// Gives code outside this class the lock of the upload queue. While a caller holds it, other
// threads can neither queue a texture nor start an upload pass.
Mutex& Texture2D::GetPendingTexturesMutex()
{
    return GetPendingUploads().m_Mutex;
}

// Queues the texture for the main thread instead of uploading it here. The lock is dropped before
// the wait, since UploadPendingTextures needs it to take the list and signal. The wait has a short
// timeout, so loading goes on even if no pass runs.
void Texture2D::AfterLoadOnLoaderThread()
{
    PendingTextureUploads& pending = GetPendingUploads();
    {
        Mutex::AutoLock lock(pending.m_Mutex);
        pending.m_Textures.push_back(this);
    }
    pending.m_Taken.WaitForSignal(0.001);
}

// Takes the whole queue in one swap, then uploads what it took. Textures queued after the swap
// wait for the next pass.
void Texture2D::UploadPendingTextures()
{
    PendingTextureUploads& pending = GetPendingUploads();
    pending.m_Mutex.Lock();
    std::vector<Texture2D*> taken;
    taken.swap(pending.m_Textures);
    pending.m_Taken.Signal();
    int64_t bytes = 0;
    for (Texture2D* texture : taken)
        bytes += texture->m_CompleteImageSize;
    // Decides whether the lock is held during the uploads. Above the threshold it is, which keeps
    // loading threads from queuing more until this pass is done; below it the lock goes at once.
    // The sum counts one image per texture, whatever its image count.
    const bool holdLock = bytes > kPendingUploadUnlockBytes;
    if (!holdLock)
        pending.m_Mutex.Unlock();
    // Has to be set before the uploads, as each of them ends with ReleaseUnlessKept. An empty pass
    // sets it to false, and the next line then frees the buffer.
    t_Staging.m_Kept = !taken.empty();
    t_Staging.ReleaseUnlessKept();
    for (Texture2D* texture : taken)
    {
        // A texture may be queued without pixels, for instance when it was read as empty;
        // UploadToDevice would log an error for it.
        if (texture->m_ImageData != nullptr)
            texture->UploadToDevice(false);
    }
    if (holdLock)
        pending.m_Mutex.Unlock();
}

// Restores the sampling settings and the lightmap format only. Size, format and pixels stay as
// they are.
void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
    m_LightmapFormat = 0;
}

// One body serves each kind of transfer, so the order of the calls is the order of the stored
// fields. The shape fields must come before TransferImageData, which on a read checks the data
// against them.
template <class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAsInt(transfer, m_Width, "m_Width", kMetaFlagReadOnly);
    TransferAsInt(transfer, m_Height, "m_Height", kMetaFlagReadOnly);
    TransferAsInt(transfer, m_CompleteImageSize, "m_CompleteImageSize", kMetaFlagReadOnly);
    TransferAsInt(transfer, m_TextureFormat, "m_TextureFormat", kMetaFlagHidden);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaFlagReadOnly);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaFlagReadOnly);
    // The flags above are narrower than the integers that follow, so the stream is brought back to
    // its alignment here. Moving a flag past this call changes the stored layout.
    transfer.Align();
    TransferAsInt(transfer, m_ImageCount, "m_ImageCount", kMetaFlagReadOnly);
    TransferAsInt(transfer, m_TextureDimension, "m_TextureDimension", kMetaFlagHidden);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    TransferAsInt(transfer, m_LightmapFormat, "m_LightmapFormat");
    TransferImageData(transfer);
}
// Cube maps and 3D textures add no fields and store under this type name: tools go by class ID.
void Texture2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Texture2D", this, kNoTransferFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}
void Texture2D::TransferBinaryWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}
void Texture2D::TransferBinaryRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}
void Texture2D::TransferPPtrRemap(PPtrRemapTransfer& transfer)
{
    Transfer(transfer);
}
// The template body is visible in this source file alone, so each transfer type that other code
// uses has to be instantiated here or it will not link.
template void Texture2D::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
template void Texture2D::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void Texture2D::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void Texture2D::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);

template <class TransferFunction> void Texture2D::TransferImageData(TransferFunction& transfer)
{
    if constexpr (!TransferFunction::IsReading())
    {
        // The product fits an int because allocation and the read refuse shapes where it would
        // not. The spare pixel is left out of the stored size, and a texture without pixels stores
        // 0.
        int32_t size = m_ImageData != nullptr ? m_CompleteImageSize * m_ImageCount : 0;
        transfer.TransferTypelessDataHeader(size, "image data", kMetaFlagHidden);
        transfer.TransferTypelessData(size, m_ImageData, "image data", kMetaFlagHidden);
    }
    else
    {
        int32_t size = 0;
        transfer.TransferTypelessDataHeader(size, "image data", kMetaFlagHidden);
        // Drops the pixels and device textures of an object that is read a second time. The shape
        // fields just read are not touched by it.
        DestroyTexture();
        if (m_TextureDimension == kTexDim1D)
            m_TextureDimension = kTexDim2D;
        // The shape is checked whatever the data size: a texture without pixels still answers its
        // width and height, and sizes its upload copies by them.
        std::string problem;
        if (!IsImageDataShapeValid(size, problem))
        {
            // Nothing sized from untrusted fields is kept: the texture reads as empty.
            ErrorStringObject(problem, GetInstanceID());
            m_Width = m_Height = m_CompleteImageSize = 0;
            // One image and not zero: DoAllImageSizesFit refuses a count below 1, so a zero here
            // would make the empty shape itself invalid.
            m_ImageCount = 1;
            m_TextureFormat = kTexFormatARGB32;
            m_MipMap = false;
            size = 0;
            transfer.TransferTypelessData(0, nullptr, "image data", kMetaFlagHidden);
        }
        // Runs before the early return below, because a texture stored without pixels still needs
        // its power-of-two sizes and texel size.
        UpdateSizeDerivedState();
        if (size <= 0)
            return;
        const int spare = GetSparePixelBytes();
        // The spare pixel is added to the stored size: 5 x 5 RGBA32 without mips stores 100 bytes
        // and allocates 104. The block comes from malloc because DestroyTexture and UploadToDevice
        // release it with free.
        m_ImageData = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + spare));
        if (m_ImageData == nullptr)
        {
            ErrorStringObject("Texture image data could not be allocated", GetInstanceID());
            transfer.TransferTypelessData(size, nullptr, "image data", kMetaFlagHidden);
            return;
        }
        // The stored data covers size bytes only and malloc does not clear, so the spare pixel
        // gets its value here.
        std::memset(m_ImageData + size, 0, static_cast<size_t>(spare));
        transfer.TransferTypelessData(size, m_ImageData, "image data", kMetaFlagHidden);
    }
}

// Checks the fields in an order where each test makes the next one possible: range and format
// before any size is computed, the image count before it is divided by, the fit before sizes are
// multiplied. The first failure is the one reported.
bool Texture2D::IsImageDataShapeValid(int32_t byteCount, std::string& problem) const
{
    // The cast turns a negative width into a huge unsigned value, so one comparison covers both
    // ends; -1 becomes 4294967295.
    if (static_cast<unsigned>(m_Width) > kMaxSize || m_Height < 0 || m_Height > kMaxSize)
        problem = "Texture has out of range widht / height";
    else if (!IsValidTextureFormat(m_TextureFormat))
        problem = "TextureFormat is invalid!";
    else if (m_ImageCount < 1)
        problem = "Texture image count " + std::to_string(m_ImageCount) + " is below 1";
    else if (!DoAllImageSizesFit(m_Width, m_Height, m_TextureFormat, m_MipMap, m_ImageCount))
        problem = TooLargeMessage(m_Width, m_Height, m_ImageCount);
    else
    {
        // Without pixels (a texture written after its upload dropped them) the image size may be 0.
        const int64_t imageSize = ComputeCompleteImageSize(m_Width, m_Height, m_TextureFormat, m_MipMap);
        // For 4 x 4 ARGB32 without mips the image size is 64. A stored 64 passes, a stored 0
        // passes only when there are no bytes, and a stored 60 is refused in either case. With 6
        // images the data must then be 384 bytes.
        if (imageSize != m_CompleteImageSize && (byteCount != 0 || m_CompleteImageSize != 0))
            problem = "Texture image size " + std::to_string(m_CompleteImageSize) + " is not the " +
                      std::to_string(imageSize) + " bytes of its size and format";
        else if (byteCount != 0 && imageSize * m_ImageCount != byteCount)
            problem = "Texture image data has " + std::to_string(byteCount) + " bytes where its size and format give " +
                      std::to_string(imageSize * m_ImageCount);
    }
    return problem.empty();
}

// Size of the one extra pixel kept behind the last image, which the device reads during an upload.
// Compressed formats have none, so their buffers end with the last block.
int Texture2D::GetSparePixelBytes() const
{
    return IsCompressedTextureFormat(m_TextureFormat) ? 0 : GetBytesPerPixel(m_TextureFormat);
}

// Must run after each change of m_Width or m_Height, since the upload takes its path and its sizes
// from these values. A 300 x 200 texture gets 512 x 256 and texel sizes of 1/512 and 1/256.
void Texture2D::UpdateSizeDerivedState()
{
    m_GLWidth = NextPowerOfTwo(m_Width);
    m_GLHeight = NextPowerOfTwo(m_Height);
    m_IsPowerOfTwo = IsPowerOfTwoSize(m_Width) && IsPowerOfTwoSize(m_Height);
    // The lower bound of 1 keeps an empty texture from dividing by zero.
    SetTexelSize(1.0f / std::max(m_GLWidth, 1), 1.0f / std::max(m_GLHeight, 1));
}

// Checks and allocates first and changes the object last, so each false return leaves pixels,
// shape and device textures as they were. On success the pixels are zero and nothing is on the
// device until the next upload.
bool Texture2D::AllocateImage(int width, int height, TextureFormat format, bool hasMipMap, int imageCount)
{
    if (static_cast<unsigned>(width) > kMaxSize || height < 0 || height > kMaxSize)
    {
        ErrorStringObject("Texture has out of range widht / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (imageCount < 1)
    {
        ErrorStringObject("Texture image count " + std::to_string(imageCount) + " is below 1", GetInstanceID());
        return false;
    }
    // Checked before the old pixels go, so a refusal leaves the texture as it was.
    if (!DoAllImageSizesFit(width, height, format, hasMipMap, imageCount))
    {
        ErrorStringObject(TooLargeMessage(width, height, imageCount), GetInstanceID());
        return false;
    }
    const int64_t imageSize = ComputeCompleteImageSize(width, height, format, hasMipMap);
    const int spare = IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format);
    const int64_t total = imageSize * imageCount + spare;
    // Clears the images and the spare pixel behind them in one step. Taken before DestroyTexture,
    // so for a moment the old and the new pixels exist together.
    uint8_t* data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(total), 1));
    if (data == nullptr)
    {
        ErrorStringObject("Texture image data could not be allocated", GetInstanceID());
        return false;
    }
    DestroyTexture();
    m_ImageData = data;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    // Set to 2D whatever it was before, so a caller that needs another dimension has to set it
    // after this call.
    m_TextureDimension = kTexDim2D;
    m_MipMap = hasMipMap;
    m_ImageCount = imageCount;
    // The cast loses nothing, as DoAllImageSizesFit has bounded the size by the int range.
    m_CompleteImageSize = static_cast<int>(imageSize);
    UpdateSizeDerivedState();
    return true;
}

// Tells whether a single image of this shape would pass the limits, with the mip setting the
// texture has now. It logs nothing and changes nothing.
bool Texture2D::CanHoldImage(int width, int height, TextureFormat format) const
{
    return width >= 0 && width <= kMaxSize && height >= 0 && height <= kMaxSize && IsValidTextureFormat(format) &&
           DoAllImageSizesFit(width, height, format, m_MipMap, 1);
}

// Frees the pixels and both device textures but leaves the shape fields alone; callers set those
// themselves. Calling it twice does no harm, since the pointer and both flags are cleared.
void Texture2D::DestroyTexture()
{
    std::free(m_ImageData);
    m_ImageData = nullptr;
    const bool device = IsGfxDevice();
    if (m_Uploaded && device)
        GetGfxDevice().DeleteTexture(GetTextureID());
    if (m_UnscaledUploaded && device)
        GetGfxDevice().DeleteTexture(m_UnscaledTextureID);
    m_Uploaded = false;
    m_UnscaledUploaded = false;
}

// Counts the levels stored in m_ImageData, so this is the bound for anything that indexes memory.
int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1;
}

// Counts the levels sent to the device, which follow the power-of-two size. For 5 x 5 in memory
// the levels are 5, 2, 1, while 8 x 8 on the device has 8, 4, 2, 1.
int Texture2D::CountGLMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1;
}

// Gives a view into m_ImageData, not a copy, so it dies with the next reallocation or with an
// upload that drops the pixels. Compressed formats are refused because their blocks cannot be
// addressed as rows of pixels. On false, out is not written.
bool Texture2D::GetImageReference(ImageReference& out, int imageIndex, int mipLevel)
{
    if (m_ImageData == nullptr || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 ||
        imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= CountMipmaps())
        return false;
    // A narrow side reaches 1 before the other and stays there: 8 x 2 at level 2 is 2 x 1, though
    // 2 >> 2 is 0.
    const int width = std::max(m_Width >> mipLevel, 1);
    const int height = std::max(m_Height >> mipLevel, 1);
    // Skips whole images first, then the larger levels. In 8 x 8 RGBA32 with mips an image takes
    // 256 + 64 + 16 + 4 = 340 bytes, so image 2, level 1 starts at 680 + 256 = 936.
    uint8_t* data = m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
                    ComputeMipChainOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    out = ImageReference(width, height, GetRowBytes(width, m_TextureFormat), GetTextureFormat(), data);
    return true;
}

// The first image at full size. A failure is not reported: the caller gets a default-constructed
// reference.
ImageReference Texture2D::GetImageReference()
{
    ImageReference image;
    GetImageReference(image, 0, 0);
    return image;
}

// Recomputes the smaller levels of each image in memory from its level 0. The device keeps its old
// levels until an upload.
void Texture2D::RebuildMipMaps()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    for (int i = 0; i < m_ImageCount; ++i)
        CreateMipMaps(m_ImageData + static_cast<size_t>(i) * m_CompleteImageSize, m_Width, m_Height, 1,
                      GetBytesPerPixel(m_TextureFormat), GetTextureFormat());
}

void Texture2D::ApplyAndRebuildMipMaps()
{
    // The levels have to be built first, because the upload may free the pixels.
    RebuildMipMaps();
    UploadToDevice(false);
}

// Draws the best fitting stored level into destination, converting the format on the way. With
// scale the level is stretched over the whole destination; without it the level keeps its size and
// PadImage fills the rest. imageIndex has to lie within 0 to m_ImageCount - 1, as the upload loops
// keep it.
bool Texture2D::ExtractImage(const ImageReference& destination, int imageIndex, bool scale)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    const int level =
        ChooseSourceMipLevel(m_Width, m_Height, destination.GetWidth(), destination.GetHeight(), CountMipmaps());
    const int width = std::max(m_Width >> level, 1);
    const int height = std::max(m_Height >> level, 1);
    uint8_t* data = m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
                    ComputeMipChainOffset(m_Width, m_Height, m_TextureFormat, level);

    ImageReference source;
    // Declared outside the branch because source points into it for compressed formats; it has to
    // live until the blits below are done.
    Image decoded;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        // Whole blocks decoded; the level is their lower-left part. PVRTC reads as zeros.
        const int blockWidth = (width + 3) / 4 * 4;
        const int blockHeight = (height + 3) / 4 * 4;
        decoded.Reformat(blockWidth, blockHeight, kTexFormatRGBA32);
        if (IsDXTFormat(m_TextureFormat))
            DecompressDXTImage(m_TextureFormat, width, height, data, blockWidth, decoded.GetData());
        else
            DecompressETC1Image(m_TextureFormat, width, height, data, blockWidth, blockHeight, decoded.GetData());
        source = ClipImage(decoded, 0, 0, width, height);
    }
    else
        source = ImageReference(width, height, GetRowBytes(width, m_TextureFormat), GetTextureFormat(), data);

    if (scale)
        ImageReference::BlitImage(destination, source, kImageBlitBilinear);
    else
    {
        ImageReference::BlitImage(destination, source, kImageBlitConvert);
        PadImage(destination, width, height);
    }
    return true;
}

// Row-copying counterpart of ExtractImage without scaling. It copies raw bytes, so destination
// must have the texture's own format, as UploadToDevice passes it.
void Texture2D::FillPaddedLevel(const ImageReference& destination, int imageIndex)
{
    const int level =
        ChooseSourceMipLevel(m_Width, m_Height, destination.GetWidth(), destination.GetHeight(), CountMipmaps());
    const int width = std::max(m_Width >> level, 1);
    const int height = std::max(m_Height >> level, 1);
    // A level larger than the destination would be copied past its rows, so that case goes to the
    // clipping blit. Without pixels ExtractImage logs the error.
    if (m_ImageData == nullptr || width > destination.GetWidth() || height > destination.GetHeight())
    {
        ExtractImage(destination, imageIndex, false);
        return;
    }
    // The level's rows as they are, then its edges repeated: what a converting blit and
    // PadImage make, without the blitter's decode and encode of every texel.
    const uint8_t* source = m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
                            ComputeMipChainOffset(m_Width, m_Height, m_TextureFormat, level);
    const size_t rowBytes = static_cast<size_t>(GetRowBytes(width, m_TextureFormat));
    // Copied row by row because the rows differ in length: 300 RGBA32 pixels are 1200 bytes, while
    // a row of the 512-pixel destination is 2048.
    for (int y = 0; y < height; ++y)
        std::memcpy(destination.GetRowPtr(y), source + rowBytes * y, rowBytes);
    PadImage(destination, width, height);
}

// Pads a compressed level by moving whole blocks, without decoding, so the padded copy keeps the
// compressed format. The scaled copy has to be decoded instead, which is why the two can differ in
// format.
void Texture2D::FillPaddedCompressedLevel(uint8_t* destination, int destinationWidth, int destinationHeight,
                                          int imageIndex)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("Texture data can not be accessed", GetInstanceID());
        return;
    }
    const int level = ChooseSourceMipLevel(m_Width, m_Height, destinationWidth, destinationHeight, CountMipmaps());
    const uint8_t* source = m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
                            ComputeMipChainOffset(m_Width, m_Height, m_TextureFormat, level);
    CopyCompressedBlocks(GetTextureFormat(), source, std::max(m_Width >> level, 1), std::max(m_Height >> level, 1),
                         destination, destinationWidth, destinationHeight, true);
}

// Sends the pixels to the device. A power-of-two texture goes straight from m_ImageData under one
// id. Another size goes up twice: stretched under GetTextureID and padded at its own pixel size
// under m_UnscaledTextureID. Both copies are built level by level in the staging. With reupload
// set, the textures are treated as new even if the flags say they were uploaded.
void Texture2D::UploadToDevice(bool reupload)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_TextureDimension == kTexDim1D)
        m_TextureDimension = kTexDim2D;
    // Leaves before the pixels can be dropped at the end, so without a device they stay in memory.
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const int limit = GetMasterTextureLimit();
    const int mipCount = CountGLMipmaps();

    if (m_IsPowerOfTwo)
    {
        SetTexelSize(1.0f / std::max(m_Width, 1), 1.0f / std::max(m_Height, 1));
        device.UploadTexture2D(GetTextureID(), GetDimension(), m_ImageData, m_Width, m_Height, m_TextureFormat,
                               mipCount, reupload || !m_Uploaded ? 1u : 0u, limit, m_LightmapFormat);
        m_TextureSettings.Apply(GetTextureID(), GetDimension(), m_MipMap);
        m_Uploaded = true;
    }
    else
    {
        // Allocation and the read refuse shapes whose copies do not fit; a texture filled some
        // other way is checked here again before anything is sized by its shape.
        if (!DoAllImageSizesFit(m_Width, m_Height, m_TextureFormat, m_MipMap, m_ImageCount))
        {
            ErrorStringObject(TooLargeMessage(m_Width, m_Height, m_ImageCount), GetInstanceID());
            return;
        }
        // The scaled copy goes up first, then the padded one is written over it in the same
        // staging.
        const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
        const int scaledFormat = compressed ? kTexFormatRGBA32 : m_TextureFormat;
        const int64_t scaledImageSize = ComputeCompleteImageSize(m_GLWidth, m_GLHeight, scaledFormat, m_MipMap);
        const int64_t paddedImageSize = ComputeCompleteImageSize(m_GLWidth, m_GLHeight, m_TextureFormat, m_MipMap);
        // For a 300 x 200 RGBA32 texture without mips the copy is 512 x 256, so 524288 bytes per
        // image plus 4 for the spare pixel. The padded size is worked out apart, as a compressed
        // format makes it smaller.
        const size_t scaledBytes = static_cast<size_t>(scaledImageSize) * m_ImageCount + GetBytesPerPixel(scaledFormat);
        const size_t paddedBytes = static_cast<size_t>(paddedImageSize) * m_ImageCount + GetSparePixelBytes();
        uint8_t* staging = t_Staging.Get(std::max(scaledBytes, paddedBytes));
        for (int image = 0; image < m_ImageCount; ++image)
        {
            for (int level = 0; level < mipCount; ++level)
            {
                const int width = std::max(m_GLWidth >> level, 1);
                const int height = std::max(m_GLHeight >> level, 1);
                uint8_t* scaledLevel = staging + static_cast<size_t>(image) * scaledImageSize +
                                       ComputeMipChainOffset(m_GLWidth, m_GLHeight, scaledFormat, level);
                // Each level is drawn from the stored level nearest to it in size, not from the
                // staging level before it, so mip levels edited by hand carry over.
                ExtractImage(ImageReference(width, height, GetRowBytes(width, scaledFormat),
                                            static_cast<TextureFormat>(scaledFormat), scaledLevel),
                             image, true);
            }
        }
        // The device reads the spare pixel past the last level; it is never shown.
        std::memset(staging + scaledBytes - GetBytesPerPixel(scaledFormat), 0, GetBytesPerPixel(scaledFormat));
        SetTexelSize(1.0f / m_GLWidth, 1.0f / m_GLHeight);
        device.UploadTexture2D(GetTextureID(), GetDimension(), staging, m_GLWidth, m_GLHeight, scaledFormat, mipCount,
                               reupload || !m_Uploaded ? 1u : 0u, limit, m_LightmapFormat);
        m_TextureSettings.Apply(GetTextureID(), GetDimension(), m_MipMap);
        m_Uploaded = true;

        // Overwrites the bytes just uploaded, which relies on UploadTexture2D being done with them
        // when it returns.
        for (int image = 0; image < m_ImageCount; ++image)
        {
            for (int level = 0; level < mipCount; ++level)
            {
                const int width = std::max(m_GLWidth >> level, 1);
                const int height = std::max(m_GLHeight >> level, 1);
                uint8_t* paddedLevel = staging + static_cast<size_t>(image) * paddedImageSize +
                                       ComputeMipChainOffset(m_GLWidth, m_GLHeight, m_TextureFormat, level);
                if (compressed)
                    FillPaddedCompressedLevel(paddedLevel, width, height, image);
                else
                    FillPaddedLevel(ImageReference(width, height, GetRowBytes(width, m_TextureFormat),
                                                   GetTextureFormat(), paddedLevel),
                                    image);
            }
        }
        if (GetSparePixelBytes() > 0)
            std::memset(staging + paddedBytes - GetSparePixelBytes(), 0, GetSparePixelBytes());
        device.UploadTexture2D(m_UnscaledTextureID, GetDimension(), staging, m_GLWidth, m_GLHeight, m_TextureFormat,
                               mipCount, reupload || !m_UnscaledUploaded ? 1u : 0u, limit, m_LightmapFormat);
        // Comes after the second upload, the last reader of the staging. During a pending pass
        // that found work this keeps the buffer for the next texture.
        t_Staging.ReleaseUnlessKept();
        m_UnscaledUploaded = true;
        m_TextureSettings.Apply(m_UnscaledTextureID, GetDimension(), m_MipMap);
    }

    // From here on the device holds the only loaded copy, and ReuploadToDevice has to go back to
    // the file. The image size goes to 0 with the pixels, a pair that IsImageDataShapeValid
    // accepts when such a texture is written and read again. Width and height stay.
    if (!m_IsReadable)
    {
        std::free(m_ImageData);
        m_ImageData = nullptr;
        m_CompleteImageSize = 0;
    }
}

void Texture2D::ApplySettings()
{
    Super::ApplySettings();
    // The padded copy is a device texture of its own and needs the settings separately. It exists
    // only after an upload of a size that is not a power of two.
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(m_UnscaledTextureID, GetDimension(), m_MipMap);
}

void Texture2D::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // In these two modes a texture without pixels is a normal case and is passed over silently; in
    // other modes UploadToDevice logs it.
    if ((mode == kAfterLoadDefault || mode == kAfterLoadMadeByCode) && m_ImageData == nullptr)
        return;
    // UploadPendingTextures got there first. If it has not, the upload is made here.
    if ((mode & kAfterLoadOnLoadingThread) && m_Uploaded)
        return;
    UploadToDevice(false);
}

void Texture2D::ReuploadToDevice()
{
    // Set by Apply when it gives up the pixels: a reload from the file would replace what the
    // program had drawn.
    if (m_IsUnreloadable)
        return;
    // A readable texture that lost its pixels also comes this way and gets the error from
    // UploadToDevice instead of a reload.
    if (m_ImageData != nullptr || m_IsReadable)
    {
        // The device makes both textures anew.
        if (IsGfxDevice())
        {
            if (m_Uploaded)
                GetGfxDevice().DeleteTexture(GetTextureID());
            if (m_UnscaledUploaded)
                GetGfxDevice().DeleteTexture(GetUnscaledTextureID());
        }
        UploadToDevice(true);
        return;
    }
    // The pixels were dropped after upload: read them again from the file, which uploads them.
    const TextureSettings settings = m_TextureSettings;
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager != nullptr)
        manager->ReloadFromDisk(this);
    m_TextureSettings = settings;
    ApplySettings();
}

// Gate for the pixel methods below. The message separates a readable texture that has no data from
// one whose pixels are not kept for scripts.
bool Texture2D::HasPixelsOrLog() const
{
    if (m_ImageData != nullptr)
        return true;
    if (m_IsReadable)
        ErrorStringObject(std::string("Texture '") + GetName() + "' has no data", GetInstanceID());
    else
        ErrorStringObject(std::string("Texture '") + GetName() +
                              "' is not readable, the texture memory can not be accessed from scripts. You can make "
                              "the texture readable in its import settings.",
                          GetInstanceID());
    return false;
}

namespace
{
// Opaque white, returned when a pixel cannot be read. The caller cannot tell it from a real white
// pixel; only the log shows the failure.
const ColorRGBAf kUndefinedPixel(1.0f, 1.0f, 1.0f, 1.0f);

ColorRGBAf ToFloatColor(const ColorRGBA32& color)
{
    return ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

std::string UndefinedImageMessage(const char* operation, int imageCount)
{
    return std::string(operation) + " called on an undefined image (valid values are 0 - " +
           std::to_string(imageCount - 1);
}
} // namespace

// Reads the full-size level from memory, so changes made on the device alone are not seen. The
// wrap mode goes along to settle coordinates outside the image.
ColorRGBAf Texture2D::GetPixel(int imageIndex, int x, int y) const
{
    if (!HasPixelsOrLog())
        return kUndefinedPixel;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject(UndefinedImageMessage("GetPixel", m_ImageCount), GetInstanceID());
        return kUndefinedPixel;
    }
    return ToFloatColor(GetImagePixel(m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize, m_Width,
                                      m_Height, GetTextureFormat(), m_TextureSettings.m_WrapMode, x, y));
}

ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
    if (!HasPixelsOrLog())
        return kUndefinedPixel;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject(UndefinedImageMessage("GetPixelBilinear", m_ImageCount), GetInstanceID());
        return kUndefinedPixel;
    }
    return GetImagePixelBilinear(m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize, m_Width, m_Height,
                                 GetTextureFormat(), m_TextureSettings.m_WrapMode, u, v);
}

// Changes one pixel of level 0 in memory. The smaller levels and the device keep the old color
// until Apply.
void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
    if (!HasPixelsOrLog())
        return;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject(UndefinedImageMessage("SetPixel", m_ImageCount), GetInstanceID());
        return;
    }
    ImageReference image;
    if (!GetImageReference(image, imageIndex, 0))
    {
        if (IsCompressedTextureFormat(m_TextureFormat))
            ErrorStringObject("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8",
                              GetInstanceID());
        else
            ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    SetImagePixel(image, x, y, m_TextureSettings.m_WrapMode, color);
}

// Only levels stored in memory are admitted: the chain of the data size, not the longer one of a
// non-power-of-two GL size (whose extra level would be the spare pixel).
const uint8_t* Texture2D::GetLevelPixels(int mipLevel, int imageIndex, int& width, int& height) const
{
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return nullptr;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("Invalid image index " + std::to_string(imageIndex), GetInstanceID());
        return nullptr;
    }
    // Written only once both indices have passed, so on a null return the caller's width and
    // height are unchanged. The pixels themselves are not tested here: callers run HasPixelsOrLog
    // first.
    width = std::max(m_Width >> mipLevel, 1);
    height = std::max(m_Height >> mipLevel, 1);
    return m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
           ComputeMipChainOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
}

bool Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAf* out,
                          int imageIndex) const
{
    // An empty block succeeds before any other test, so it logs nothing even on a texture without
    // pixels or with a bad level.
    if (blockWidth == 0 || blockHeight == 0)
        return true;
    if (!HasPixelsOrLog())
        return false;
    int width = 0, height = 0;
    const uint8_t* level = GetLevelPixels(mipLevel, imageIndex, width, height);
    if (level == nullptr)
        return false;
    return GetImagePixels(level, width, height, GetTextureFormat(), x, y, blockWidth, blockHeight, out);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const ColorRGBAf* colors, int colorCount,
                          int mipLevel, int imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0)
        return;
    if (!HasPixelsOrLog())
        return;
    int width = 0, height = 0;
    // GetLevelPixels is const so that GetPixels can share it. The buffer belongs to this non-const
    // object and was allocated writable, so writing through the cast is allowed.
    uint8_t* level = const_cast<uint8_t*>(GetLevelPixels(mipLevel, imageIndex, width, height));
    if (level == nullptr)
        return;
    SetImagePixels(level, width, height, GetTextureFormat(), x, y, blockWidth, blockHeight, colorCount, colors);
}

// Copies a rectangle of what the device has drawn into level 0 of an image in memory. It does not
// upload: Apply is needed before the texture shows the result.
void Texture2D::ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flipped,
                           bool recalculateMipMaps)
{
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("ReadPixels called on undefined image " + std::to_string(imageIndex) +
                              " (valid values are 0 - " + std::to_string(m_ImageCount - 1),
                          GetInstanceID());
        return;
    }
    if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24)
    {
        ErrorStringObject("Unsupported image format - the texture needs to be ARGB32 or RGB24", GetInstanceID());
        return;
    }
    ImageReference image;
    if (!GetImageReference(image, imageIndex, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // The window offset applies only when drawing goes to the window; with an active render
    // texture, x and y already count from that texture's corner.
    if (s_WindowOriginSource != nullptr && RenderTexture::GetActive() == nullptr)
    {
        float originX = 0.0f, originY = 0.0f;
        s_WindowOriginSource(originX, originY);
        x = static_cast<int>(x + originX);
        y = static_cast<int>(y + originY);
    }
    // Clipped on every side: the screen starts at 0, the image at 0 and ends at its size.
    if (x < 0)
        width += x, x = 0;
    if (y < 0)
        height += y, y = 0;
    // Columns that would land left of the image are skipped in the source too: destX -8, x 20 and
    // width 100 become destX 0, x 28 and width 92.
    if (destX < 0)
        width += destX, x -= destX, destX = 0;
    if (destY < 0)
        height += destY, y -= destY, destY = 0;
    // Cuts the far side: at destX 200 in a 256-pixel image at most 56 columns remain. A destX
    // beyond the image gives a negative width, caught by the next test.
    width = std::min(width, m_Width - destX);
    height = std::min(height, m_Height - destY);
    if (width <= 0 || height <= 0 || !IsGfxDevice())
        return;
    // Read as RGBA32 and converted, so ARGB32 images get their channels in their own order.
    Image screen(width, height, kTexFormatRGBA32);
    // The readback goes to a separate image, so a failure leaves the texture's pixels unchanged.
    if (!GetGfxDevice().ReadbackImage(screen, x, y, width, height, 0, 0))
        return;
    // A view of the rectangle inside the texture's own memory: the blit writes straight into it,
    // and the flip below turns only these rows, not the whole image.
    const ImageReference target = ClipImage(image, destX, destY, width, height);
    ImageReference::BlitImage(target, screen, kImageBlitConvert);
    if (flipped)
        FlipImageY(target);
    if (recalculateMipMaps && m_MipMap)
        RebuildMipMaps();
}

void Texture2D::SetWindowOriginSource(WindowOriginSource source)
{
    s_WindowOriginSource = source;
}

// Replaces the pixels with a single zeroed image of the new shape; old contents are not carried
// over. Compressed formats are refused here, although AllocateImage itself takes them.
bool Texture2D::Resize(int width, int height, TextureFormat format, bool hasMipMap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return AllocateImage(width, height, format, hasMipMap, 1);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Must be cleared before the upload below, which looks at this flag to decide whether to
        // free the pixels.
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Compressed textures take the other branch even when new mipmaps are asked for, since
    // RebuildMipMaps would only log an error for them.
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        ApplyAndRebuildMipMaps();
    else
        ApplyKeepMipMaps();
}

// Encodes level 0 of the first image from memory. A texture whose pixels were dropped after its
// upload fails at GetImageReference.
bool Texture2D::EncodeToPNG(std::vector<uint8_t>& out)
{
    if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24)
    {
        ErrorStringObject("Unsupported image format - the texture needs to be ARGB32 or RGB24", GetInstanceID());
        return false;
    }
    ImageReference image;
    if (!GetImageReference(image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!EncodeImageToPNG(image, out))
    {
        ErrorStringObject("Failed to encode to PNG", GetInstanceID());
        return false;
    }
    return true;
}
