// ImageFiles: PNG and JPEG files to and from images; the only user of libpng and libjpeg.
#include "Runtime/Graphics/ImageFiles.h"

#include <png.h>

#include <cstdio>

namespace
{
// libpng reports errors by longjmp; its error handler must not throw through our frames.
bool WritePNG(FILE* file, const Image& image)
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
    png_init_io(png, file);
    const int colorType = image.GetFormat() == kTexFormatRGBA32 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, image.GetWidth(), image.GetHeight(), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(image.GetWidth()) * image.GetBytesPerPixel();
    for (int row = image.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, const_cast<png_bytep>(image.GetData() + stride * row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool EncodeImageToPNGFile(const Image& image, const std::string& path)
{
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = WritePNG(file, image);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        std::remove(path.c_str());
        return false;
    }
    return true;
}
