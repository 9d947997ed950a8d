// TextureUploadGLES: the format table, upload-format choice and upload paths of both GL devices.
#include "Runtime/GfxDevice/TextureUploadGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ETC1Decompression.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace
{
// Extension enums, spelled out so no header version decides which exist.
const GLenum kGLCompressedRGB_DXT1 = 0x83F0;
const GLenum kGLCompressedRGBA_DXT3 = 0x83F2;
const GLenum kGLCompressedRGBA_DXT5 = 0x83F3;
const GLenum kGLCompressedRGB_PVRTC_4BPP = 0x8C00;
const GLenum kGLCompressedRGB_PVRTC_2BPP = 0x8C01;
const GLenum kGLCompressedRGBA_PVRTC_4BPP = 0x8C02;
const GLenum kGLCompressedRGBA_PVRTC_2BPP = 0x8C03;
const GLenum kGLTextureMaxLevel = 0x813D; // GL_TEXTURE_MAX_LEVEL_APPLE

// One row of the format table. Compressed rows leave m_Format and m_Type at 0, because the
// compressed upload call takes only the internal format.
struct FormatGLES
{
    GLenum m_InternalFormat; // 0: GL cannot take the format as it is
    GLenum m_Format;
    GLenum m_Type;
    int m_Replacement; // the format to upload instead (0: none needed)
};

// Tells how GL names a format, not whether this device takes it; ChooseUploadFormatGLES combines
// the row with the capabilities. Uncompressed rows repeat the format as internal format, since ES
// 2.0 requires the two to match.
FormatGLES GetFormatGLES(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
    case kTexFormatARGB4444:
        return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case kTexFormatRGB24:
        return {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0};
    case kTexFormatRGBA32:
        return {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0};
    case kTexFormatRGB565:
        return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
    case kTexFormatRGB24Alt:
        return {0, 0, 0, kTexFormatRGB24};
    case kTexFormatAlpha16:
        return {0, 0, 0, kTexFormatAlpha8};
    case kTexFormatDXT1:
        return {kGLCompressedRGB_DXT1, 0, 0, kTexFormatRGBA32};
    case kTexFormatDXT3:
        return {kGLCompressedRGBA_DXT3, 0, 0, kTexFormatRGBA32};
    case kTexFormatDXT5:
        return {kGLCompressedRGBA_DXT5, 0, 0, kTexFormatRGBA32};
    case kTexFormatPVRTC_RGB2:
        return {kGLCompressedRGB_PVRTC_2BPP, 0, 0, kTexFormatRGBA32};
    case kTexFormatPVRTC_RGBA2:
        return {kGLCompressedRGBA_PVRTC_2BPP, 0, 0, kTexFormatRGBA32};
    case kTexFormatPVRTC_RGB4:
        return {kGLCompressedRGB_PVRTC_4BPP, 0, 0, kTexFormatRGBA32};
    case kTexFormatPVRTC_RGBA4:
        return {kGLCompressedRGBA_PVRTC_4BPP, 0, 0, kTexFormatRGBA32};
    // With internal format 0, ETC1 is decoded on every device, whatever the capabilities say.
    default: // ARGB32, RGBAFloat, ETC1 and unknown codes
        return {0, 0, 0, kTexFormatRGBA32};
    }
}

// The state of one upload: the formats and the one temporary buffer all levels share.
struct LevelUploader
{
    // Describes the incoming data and so sets the step from level to level in UploadChain;
    // m_UploadFormat describes what GL receives.
    int m_SourceFormat;
    int m_UploadFormat;
    // True only when the blocks go to GL as they are. It and m_Decompress are never both true:
    // ChooseUploadFormatGLES clears one as it sets the other.
    bool m_Compressed;
    bool m_Decompress;
    // Each level overwrites it, so a pointer into it holds only until the next level. That is
    // enough, as GL copies the pixels during the upload call.
    std::vector<uint8_t> m_Buffer;

    // False when the format cannot be sent at all (logged).
    bool Upload(GLenum target, int glLevel, const uint8_t* source, int width, int height)
    {
        GLESEntryPoints& gl = GetGLES();
        const FormatGLES upload = GetFormatGLES(m_UploadFormat);
        if (upload.m_InternalFormat == 0)
        {
            ErrorString(FormatString("Format not supported: %d!", m_UploadFormat));
            return false;
        }
        const uint8_t* pixels = source;
        // Tested first because a decoded level also has differing source and upload formats, and
        // would otherwise reach ConvertPixels as raw blocks.
        if (m_Decompress)
            pixels = Decompress(source, width, height);
        else if (m_UploadFormat == m_SourceFormat)
        {
            if (m_SourceFormat == kTexFormatARGB4444)
                pixels = RotateARGB4444(source, width, height);
        }
        else
        {
            // Later levels are smaller, so resizing for them reuses the memory the first level
            // took.
            m_Buffer.resize(static_cast<size_t>(ComputeImageByteSize(width, height, m_UploadFormat)));
            ConvertPixels(source, m_SourceFormat, 0, m_Buffer.data(), m_UploadFormat, 0, width, height);
            pixels = m_Buffer.data();
        }
        if (m_Compressed)
            gl.CompressedTexImage2D(target, glLevel, upload.m_InternalFormat, width, height, 0,
                                    ComputeImageByteSize(width, height, m_UploadFormat), pixels);
        else
            gl.TexImage2D(target, glLevel, upload.m_InternalFormat, width, height, 0, upload.m_Format, upload.m_Type,
                          pixels);
        return true;
    }

    // GL's RGBA4444 keeps alpha in the lowest nibble; ours in the highest.
    const uint8_t* RotateARGB4444(const uint8_t* source, int width, int height)
    {
        const size_t count = static_cast<size_t>(width) * height;
        m_Buffer.resize(count * 2);
        for (size_t i = 0; i < count; ++i)
        {
            const unsigned texel = source[i * 2] | (source[i * 2 + 1] << 8);
            // 0xF123 (alpha F, red 1, green 2, blue 3) becomes 0x123F. The mask drops the alpha
            // bits that the left shift pushed above bit 15.
            const unsigned rotated = ((texel << 4) | (texel >> 12)) & 0xFFFF;
            m_Buffer[i * 2] = static_cast<uint8_t>(rotated);
            m_Buffer[i * 2 + 1] = static_cast<uint8_t>(rotated >> 8);
        }
        return m_Buffer.data();
    }

    // Decodes whole 4 x 4 blocks into RGBA32, then packs the rows to the level's width.
    const uint8_t* Decompress(const uint8_t* source, int width, int height)
    {
        // Whole blocks: a 6-pixel-wide level decodes 8 columns.
        const int blockWidth = (width + 3) / 4 * 4, blockHeight = (height + 3) / 4 * 4;
        // Only ETC1 has a decoder: other formats upload zeroed (black, transparent) pixels instead
        // of whatever memory held.
        m_Buffer.assign(static_cast<size_t>(blockWidth) * blockHeight * 4, 0);
        // Clearing again makes the zeroed result hold whatever a failing decoder had already
        // written.
        if (!DecompressETC1Image(m_SourceFormat, width, height, source, blockWidth, blockHeight, m_Buffer.data()))
            std::fill(m_Buffer.begin(), m_Buffer.end(), 0);
        if (m_SourceFormat == kTexFormatDXT3 || m_SourceFormat == kTexFormatDXT5)
        {
            ConsolePrintf("swapping DXT channels\n");
            for (size_t i = 0; i + 3 < m_Buffer.size(); i += 4)
            {
                std::swap(m_Buffer[i], m_Buffer[i + 3]);
                std::swap(m_Buffer[i + 1], m_Buffer[i + 2]);
            }
        }
        // GL is told the level's real width and expects rows without gaps. At width 6 the decoded
        // rows are 32 bytes apart and have to be 24 apart, so row 1 moves from byte 32 to byte 24.
        // Surplus rows at the bottom need no work, as GL reads only height rows.
        if (blockWidth != width)
        {
            // Row 0 is already in place. Going upwards never overwrites a row still to be moved,
            // but a row can overlap its own destination, hence memmove.
            for (int row = 1; row < height; ++row)
                std::memmove(&m_Buffer[static_cast<size_t>(row) * width * 4],
                             &m_Buffer[static_cast<size_t>(row) * blockWidth * 4], static_cast<size_t>(width) * 4);
        }
        return m_Buffer.data();
    }
};

LevelUploader MakeUploader(int format)
{
    // Made once per texture, so the format choice and its console warning happen once and not for
    // each level or face.
    LevelUploader uploader;
    uploader.m_SourceFormat = format;
    uploader.m_UploadFormat = ChooseUploadFormatGLES(format, uploader.m_Compressed, uploader.m_Decompress);
    return uploader;
}

// Uploads a chain: levels below skip, levels larger than maxSize and levels past maxLevelCount
// sent are left out; the first one sent is GL level 0, so the texture stays complete. Answers the
// levels sent.
int UploadChain(LevelUploader& uploader, GLenum target, const uint8_t* data, int width, int height, int mipCount,
                int skipMipLevels, int maxSize, int maxLevelCount)
{
    // At least the last level survives: 5 levels to skip out of 3 become 2, and a negative count
    // becomes 0.
    const int skip = std::max(0, std::min(skipMipLevels, mipCount - 1));
    int uploaded = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        // With maxSize 2048, a 4096 x 4096 chain drops its first level and the 2048 level becomes
        // GL level 0. Levels only shrink, so once one fits the later ones do too and GL's levels
        // have no holes.
        if (level >= skip && width <= maxSize && height <= maxSize && uploaded < maxLevelCount)
        {
            // A refusal depends on the format, which all levels share, so the rest of the chain
            // would fail the same way.
            if (!uploader.Upload(target, uploaded, data, width, height))
                break;
            ++uploaded;
        }
        // Advances past left-out levels as well, and by the source format's size: the data holds
        // the whole chain as stored, not as uploaded.
        data += ComputeImageByteSize(width, height, uploader.m_SourceFormat);
        // Each side stops at 1 on its own: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return uploaded;
}

} // namespace

// Answers the source format itself when GL and the device both take it, else a replacement. Both
// flags are written on every path, so callers need not set them beforehand.
int ChooseUploadFormatGLES(int format, bool& compressed, bool& decompress)
{
    compressed = IsCompressedTextureFormat(format);
    decompress = false;
    const FormatGLES info = GetFormatGLES(format);
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The range test has to come before the array access, since format may be an unknown code.
    const bool usable = format >= 0 && format < kTexFormatCount && caps.m_SupportsTextureFormat[format];
    if (info.m_InternalFormat != 0 && usable)
        return format;
    if (compressed)
    {
        compressed = false;
        decompress = true;
        // These range tests rely on the PVRTC codes, and likewise the DXT codes, standing together
        // in the enum with the named ones at the ends.
        if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
            ConsolePrintf("WARNING: PVRTC texture format is not supported, decompressing texture\n");
        else if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
            ConsolePrintf("WARNING: DXT texture format is not supported, decompressing texture\n");
        else
            ConsolePrintf("WARNING: ETC texture format is not supported, decompressing texture\n");
    }
    // Formats GL knows but the device lacks can have no replacement in the table; ARGB4444 is one,
    // and goes up as RGBA32.
    return info.m_Replacement != 0 ? info.m_Replacement : kTexFormatRGBA32;
}

void UploadTexture2DGLES(GfxDevice& device, unsigned textureID, int dimension, const uint8_t* data, int width,
                         int height, int format, int mipCount, int skipMipLevels, int maxLevelCount)
{
    if (dimension != kTexDim2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension));
        return;
    }
    // Empty input is ignored without a message, unlike a wrong dimension.
    if (data == nullptr || width <= 0 || height <= 0 || mipCount <= 0)
        return;
    GLESEntryPoints& gl = GetGLES();
    device.SetTexture(0, textureID, kTexDim2D);
    // Rows are packed tightly. An RGB24 row of 3 pixels has 9 bytes, and GL's default alignment of
    // 4 would look for the next row at byte 12.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelUploader uploader = MakeUploader(format);
    const int uploaded = UploadChain(uploader, GL_TEXTURE_2D, data, width, height, mipCount, skipMipLevels,
                                     GetDeviceCaps().m_MaxTextureSize, maxLevelCount);
    // A chain cut short, by maxLevelCount for instance, lacks its smallest levels, and GL would
    // treat the texture as incomplete under mipmapped filtering. Three levels sent give a highest
    // level of 2; with none sent the value would be -1.
    if (GetDeviceCaps().m_HasMipMaxLevel && uploaded > 0)
        gl.TexParameteri(GL_TEXTURE_2D, kGLTextureMaxLevel, uploaded - 1);
}

// mipLevel is GL's level number. If the full upload left out one leading level, the stored level 3
// is level 2 here.
void UploadTextureSubData2DGLES(GfxDevice& device, unsigned textureID, const uint8_t* data, int mipLevel, int x, int y,
                                int width, int height, int format)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    LevelUploader uploader = MakeUploader(format);
    // The choice depends only on the format and the capabilities, so the same source format gives
    // the GL format and type that the full upload used.
    const FormatGLES upload = GetFormatGLES(uploader.m_UploadFormat);
    // Sub-rectangles of compressed data are not decoded or re-encoded.
    if (uploader.m_Compressed || uploader.m_Decompress || upload.m_InternalFormat == 0)
    {
        ErrorString(FormatString("Format not supported: %d!", format));
        return;
    }
    GLESEntryPoints& gl = GetGLES();
    device.SetTexture(0, textureID, kTexDim2D);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* pixels = data;
    // The same conversion steps as in Upload, without decoding. Width and height are the
    // rectangle's, and its rows must follow each other without gaps in data.
    if (uploader.m_UploadFormat == format)
    {
        if (format == kTexFormatARGB4444)
            pixels = uploader.RotateARGB4444(data, width, height);
    }
    else
    {
        uploader.m_Buffer.resize(static_cast<size_t>(ComputeImageByteSize(width, height, uploader.m_UploadFormat)));
        ConvertPixels(data, format, 0, uploader.m_Buffer.data(), uploader.m_UploadFormat, 0, width, height);
        pixels = uploader.m_Buffer.data();
    }
    // Replaces pixels of a level that must already exist; unlike TexImage2D, it allocates no
    // storage.
    gl.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, upload.m_Format, upload.m_Type, pixels);
}

void UploadTextureCubeGLES(GfxDevice& device, unsigned textureID, const uint8_t* data, int faceDataSize, int size,
                           int mipCount, int format)
{
    // Faces are square, so one size serves as both width and height.
    if (data == nullptr || size <= 0 || mipCount <= 0)
        return;
    GLESEntryPoints& gl = GetGLES();
    device.SetTexture(0, textureID, kTexDimCube);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelUploader uploader = MakeUploader(format);
    // GL numbers the face targets consecutively as +X, -X, +Y, -Y, +Z, -Z, and data must hold the
    // faces in that order. faceDataSize is the distance between faces and so covers a face's whole
    // mip chain: face 2 starts at twice that many bytes. No levels are skipped on request, but
    // those above the cube map size limit are left out, equally on each face.
    for (int face = 0; face < 6; ++face)
        UploadChain(uploader, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, data + static_cast<size_t>(face) * faceDataSize,
                    size, size, mipCount, 0, GetDeviceCaps().m_MaxCubeMapSize, INT_MAX);
}
