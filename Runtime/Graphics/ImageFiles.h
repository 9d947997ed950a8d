// ImageFiles: PNG and JPEG files to and from images. Decoding writes straight into the first
// image of a texture (through ImageDecodeTarget): JPEG pictures become RGB24, PNG pictures
// ARGB32, rows bottom first (the file's top row lands in the highest image row). Decoding
// failures log nothing of ours; the libraries may print theirs.
//
// Threads: any (no shared state); a target belongs to its caller.
#pragma once

#include "Runtime/Graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct jpeg_decompress_struct;

// What a decoder writes into: image 0, mip 0 of a texture.
class ImageDecodeTarget
{
public:
    virtual ~ImageDecodeTarget() = default;
    // The first image as it is now (an empty view when it has no pixels).
    virtual ImageReference GetImageReference() = 0;
    virtual bool HasMipMap() const = 0;
    // Whether AllocateImage would take a picture of this size: the decoders ask it of the file's
    // header before decoding anything, so a few bytes naming a huge picture cost nothing.
    virtual bool CanHoldImage(int width, int height, TextureFormat format) const = 0;
    // Replaces the pixels with a new (zeroed) buffer; false when refused.
    virtual bool AllocateImage(int width, int height, TextureFormat format, bool mipMaps, int imageCount) = 0;
    // Rebuilds the mip chain when there is one and uploads.
    virtual void ApplyAndRebuildMipMaps() = 0;
};

// JPEG first, then PNG. When neither decodes, the target holds the 8 x 8 RGB24 question mark and
// the answer is false. Either way the target is applied. A picture the target cannot hold is
// refused from its header, before decoding; libjpeg works within a memory limit proportional to
// the picture (kJPEGMemoryBytesPerPixel), so a progressive file never costs more than its size
// allows.
bool LoadImageIntoTexture(ImageDecodeTarget& target, const void* bytes, size_t length);
// libjpeg's memory limit: a base for tables, buffers and small pictures, plus bytes per pixel of
// the picture (a progressive 4:4:4 file keeps 6 bytes of coefficients per pixel).
constexpr long kJPEGMemoryBaseBytes = 32l << 20;
constexpr long kJPEGMemoryBytesPerPixel = 8;
bool DecodeJPEG(ImageDecodeTarget& target, const void* bytes, size_t length);
bool DecodePNG(ImageDecodeTarget& target, const void* bytes, size_t length);

// The placeholder shown for undecodable data: 8 x 8 RGB24, white with a red question mark.
extern const uint8_t kQuestionMarkPixels[8 * 8 * 3];

// 8-bit PNG: RGB24 and RGB565 images as colour type RGB, every other format as RGBA; zlib level 1.
// False when nothing was written.
bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out);

// Installs a source manager over (bytes, length) on the decompressor; a read past the end
// supplies an end-of-image marker with the library's premature-end warning.
void SetJPEGMemorySource(jpeg_decompress_struct* decompressor, const void* bytes, size_t length);

// Writes an RGB24 or RGBA32 image as an 8-bit PNG, top row first: into a temporary file beside
// `path`, renamed over it once complete. False when it cannot be written or `path` is something
// other than a regular file; the target is then as it was and no temporary file is left.
bool EncodeImageToPNGFile(const Image& image, const std::string& path);
