// Image: format conversion and PNG encoding.
#include "Runtime/Graphics/Image.h"

#include <png.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

Image::Image(int width, int height, ImageFormat format)
    : m_Width(width > 0 ? width : 0), m_Height(height > 0 ? height : 0), m_Format(format),
      m_Pixels(static_cast<size_t>(m_Width) * m_Height * GetBytesPerPixel())
{
}

void Image::ConvertFormat(ImageFormat format)
{
    if (format == m_Format)
        return;
    const size_t count = static_cast<size_t>(m_Width) * m_Height;
    const int from = GetBytesPerPixel();
    const int to = format == kImageFormatRGBA32 ? 4 : 3;
    std::vector<unsigned char> converted(count * to);
    for (size_t i = 0; i < count; ++i)
    {
        for (int c = 0; c < 3; ++c)
            converted[i * to + c] = m_Pixels[i * from + c];
        if (to == 4)
            converted[i * to + 3] = 255;
    }
    m_Pixels.swap(converted);
    m_Format = format;
}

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
    const int colorType = image.GetFormat() == kImageFormatRGBA32 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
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
