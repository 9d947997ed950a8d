// ImageFiles: PNG and JPEG files to and from images; the only user of libpng and libjpeg.
#include "Runtime/Graphics/ImageFiles.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// libjpeg's headers need stdio's declarations first.
#include <jpeglib.h>
#include <jerror.h>

namespace
{
// Writes the rows of an image already in the PNG's layout (RGB24 or RGBA32). libpng reports errors
// by longjmp back here: nothing between setjmp and the library has a destructor. A null write
// routine writes to the FILE given as io.
bool WritePNGRows(const ImageReference& image, bool rgb, void* io, png_rw_ptr write, png_flush_ptr flush)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (write != nullptr)
        png_set_write_fn(png, io, write, flush);
    else
        png_init_io(png, static_cast<FILE*>(io));
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, image.GetWidth(), image.GetHeight(), 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Images are bottom row first, PNG files top row first.
    for (int row = image.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, image.GetRowPtr(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Converts into RGB24 (from RGB24 and RGB565) or RGBA32 (everything else), then writes.
bool EncodePNG(const ImageReference& image, void* io, png_rw_ptr write, png_flush_ptr flush)
{
    if (image.GetData() == nullptr)
        return false;
    const bool rgb = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB565;
    Image converted(image.GetWidth(), image.GetHeight(), rgb ? kTexFormatRGB24 : kTexFormatRGBA32);
    if (converted.GetData() == nullptr)
        return false;
    ImageReference::BlitImage(converted, image, kImageBlitConvert);
    return WritePNGRows(converted, rgb, io, write, flush);
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

bool WritePNG(FILE* file, const Image& image)
{
    return EncodePNG(image, file, nullptr, nullptr);
}

// Makes the target's first image width x height of format, reallocating only when it differs;
// true only when the target then holds exactly that picture size (an image larger than a texture
// may hold is refused there).
bool PrepareTarget(ImageDecodeTarget& target, unsigned width, unsigned height, TextureFormat format)
{
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return false;
    const ImageReference current = target.GetImageReference();
    if (current.GetData() == nullptr || !IsSameFormatAndSize(current, width, height, format))
        target.AllocateImage(width, height, format, target.HasMipMap(), 1);
    const ImageReference image = target.GetImageReference();
    return image.GetData() != nullptr && IsSameFormatAndSize(image, width, height, format);
}

struct PNGMemoryReader
{
    const uint8_t* data;
    size_t remaining;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    PNGMemoryReader* reader = static_cast<PNGMemoryReader*>(png_get_io_ptr(png));
    const size_t copied = std::min<size_t>(count, reader->remaining);
    std::memcpy(out, reader->data, copied);
    reader->data += copied;
    reader->remaining -= copied;
    // A cut file must not leave libpng reading the rest of its buffer uninitialised.
    if (copied < count)
        png_error(png, "Read past the end of the PNG data");
}

void IgnorePNGWarning(png_structp, png_const_charp) {}

struct JPEGErrorManager
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void ExitOnJPEGError(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1);
}

struct JPEGMemorySource
{
    jpeg_source_mgr manager;
    JOCTET endOfImage[2];
};

void InitJPEGSource(j_decompress_ptr) {}

void TermJPEGSource(j_decompress_ptr) {}

// Called only when the data has run out: a cut file ends here, decoded as far as it goes.
boolean FillJPEGInput(j_decompress_ptr info)
{
    JPEGMemorySource* source = reinterpret_cast<JPEGMemorySource*>(info->src);
    WARNMS(info, JWRN_JPEG_EOF);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    source->manager.next_input_byte = source->endOfImage;
    source->manager.bytes_in_buffer = 2;
    return TRUE;
}

void SkipJPEGInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (count > static_cast<long>(source->bytes_in_buffer))
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillJPEGInput(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= count;
}

} // namespace

// White with a red question mark, stored bottom row first.
const uint8_t kQuestionMarkPixels[8 * 8 * 3] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0,   0,
    255, 0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 255, // WWWRRWWW (bottom)
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0,   0,
    255, 0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 255, // WWWRRWWW
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, // WWWWWWWW
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0,   0,
    255, 0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 255, // WWWRRWWW
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 0,   0,   255, 0,   0,   255, 255, 255, 255, 255, 255, // WWWWRRWW
    255, 255, 255, 255, 0,   0,   255, 0,   0,   255, 255, 255,
    255, 255, 255, 255, 0,   0,   255, 0,   0,   255, 255, 255, // WRRWWRRW
    255, 255, 255, 255, 0,   0,   255, 0,   0,   255, 255, 255,
    255, 255, 255, 255, 0,   0,   255, 0,   0,   255, 255, 255, // WRRWWRRW
    255, 255, 255, 255, 255, 255, 255, 0,   0,   255, 0,   0,
    255, 0,   0,   255, 0,   0,   255, 255, 255, 255, 255, 255, // WWRRRRWW (top)
};

void SetJPEGMemorySource(jpeg_decompress_struct* decompressor, const void* bytes, size_t length)
{
    if (decompressor->src == nullptr)
    {
        decompressor->src = static_cast<jpeg_source_mgr*>((*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(JPEGMemorySource)));
    }
    jpeg_source_mgr* source = decompressor->src;
    source->init_source = InitJPEGSource;
    source->fill_input_buffer = FillJPEGInput;
    source->skip_input_data = SkipJPEGInput;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermJPEGSource;
    source->next_input_byte = static_cast<const JOCTET*>(bytes);
    source->bytes_in_buffer = length;
}

bool DecodeJPEG(ImageDecodeTarget& target, const void* bytes, size_t length)
{
    if (bytes == nullptr || length == 0)
        return false;
    // Errors longjmp back here: only trivially destructible locals from here on.
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    JPEGErrorManager error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = ExitOnJPEGError;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    SetJPEGMemorySource(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    // The header names the size: a picture the texture cannot hold is refused before libjpeg
    // allocates for it (a progressive file keeps every coefficient of the picture).
    if (info.image_width > INT_MAX || info.image_height > INT_MAX ||
        !target.CanHoldImage(static_cast<int>(info.image_width), static_cast<int>(info.image_height), kTexFormatRGB24))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Past the limit libjpeg would need a backing store, which it has none of: the decoding then
    // fails instead of growing.
    const uint64_t paddedPixels = (static_cast<uint64_t>(info.image_width) + 15) / 16 * 16 *
                                  ((static_cast<uint64_t>(info.image_height) + 15) / 16 * 16);
    info.mem->max_memory_to_use = static_cast<long>(kJPEGMemoryBaseBytes + kJPEGMemoryBytesPerPixel * paddedPixels);
    if (info.jpeg_color_space != JCS_GRAYSCALE)
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const uint64_t stride = static_cast<uint64_t>(info.output_width) * info.output_components;
    const unsigned width = info.output_width, height = info.output_height;
    const int components = info.output_components;
    if (stride > INT32_MAX || (components != 3 && components != 1) || height == 0 ||
        !PrepareTarget(target, width, height, kTexFormatRGB24))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const ImageReference image = target.GetImageReference();
    JSAMPARRAY scanline = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                    static_cast<JDIMENSION>(stride), 1);
    while (info.output_scanline < height)
    {
        const unsigned n = info.output_scanline;
        if (jpeg_read_scanlines(&info, scanline, 1) != 1)
            break;
        uint8_t* row = image.GetRowPtr(static_cast<int>(height - 1 - n));
        if (components == 3)
        {
            std::memcpy(row, scanline[0], static_cast<size_t>(width) * 3);
        }
        else
        {
            for (unsigned x = 0; x < width; ++x)
                row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = scanline[0][x];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodePNG(ImageDecodeTarget& target, const void* bytes, size_t length)
{
    if (bytes == nullptr || length <= 7 || png_sig_cmp(static_cast<png_const_bytep>(bytes), 0, 8) != 0)
        return false;
    PNGMemoryReader reader = {static_cast<const uint8_t*>(bytes), length};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePNGWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Errors longjmp back here: only trivially destructible locals; the row table comes from
    // libpng's allocator so the error path can free it.
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png)))
    {
        png_free(png, rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    // Ancillary chunks (text, profiles) are held to a few megabytes whatever their length says.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // The header names the size: refused before any row is read.
    if (width > INT_MAX || height > INT_MAX ||
        !target.CanHoldImage(static_cast<int>(width), static_cast<int>(height), kTexFormatARGB32))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    // Into 8-bit ARGB: the order matters to libpng.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (height > 0x3FFFFFFF || png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 ||
        !PrepareTarget(target, width, height, kTexFormatARGB32))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const ImageReference image = target.GetImageReference();
    rows = static_cast<png_bytepp>(png_malloc(png, sizeof(png_bytep) * height));
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = image.GetRowPtr(static_cast<int>(height - 1 - i));
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, height);
    png_read_end(png, nullptr);
    png_free(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool LoadImageIntoTexture(ImageDecodeTarget& target, const void* bytes, size_t length)
{
    const bool decoded = DecodeJPEG(target, bytes, length) || DecodePNG(target, bytes, length);
    if (!decoded)
    {
        target.AllocateImage(8, 8, kTexFormatRGB24, false, 1);
        const ImageReference image = target.GetImageReference();
        if (image.GetData() != nullptr && IsSameFormatAndSize(image, 8, 8, kTexFormatRGB24))
        {
            for (int y = 0; y < 8; ++y)
                std::memcpy(image.GetRowPtr(y), kQuestionMarkPixels + y * 24, 24);
        }
    }
    target.ApplyAndRebuildMipMaps();
    return decoded;
}

bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out)
{
    out.clear();
    out.reserve(4096);
    return EncodePNG(image, &out, AppendToVector, FlushNothing) && !out.empty();
}

bool EncodeImageToPNGFile(const Image& image, const std::string& path)
{
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    // Only a regular file (or nothing) is replaced: never a device, a folder or a pipe.
    struct stat target;
    if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return false;

    // Written beside the target under a short name of its own, then renamed over it: a write that
    // fails leaves whatever was there untouched.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    static std::atomic<unsigned> s_Counter{0};
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt)
    {
        temporary = folder + ".png-" + std::to_string(getpid()) + "-" + std::to_string(s_Counter++) + ".tmp";
        descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return false;
    }
    if (descriptor < 0)
        return false;
    FILE* file = fdopen(descriptor, "wb");
    if (!file)
    {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    const bool written = WritePNG(file, image) && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
