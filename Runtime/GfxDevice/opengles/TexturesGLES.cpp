// TexturesGLES: read-back on ES 1.1.
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <vector>

// Copies a framebuffer rectangle into part of an image held in client memory. The destination
// rectangle and the image format are checked before GL is touched, so a false result leaves the
// image unchanged. Pixels then go straight into the image when GL can deliver its layout and the
// rows line up, and otherwise through a temporary RGBA buffer that is converted.
bool ReadbackImageGLES(Image& image, int x, int y, int width, int height, int destX, int destY)
{
    if (width <= 0 || height <= 0 || destX < 0 || destY < 0 || destX + width > image.GetWidth() ||
        destY + height > image.GetHeight())
        return false;
    GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE;
    const int imageFormat = static_cast<int>(image.GetFormat());
    switch (imageFormat)
    {
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
        format = GL_RGBA;
        break;
    case kTexFormatRGB24:
        format = GL_RGB;
        break;
    case kTexFormatAlpha8:
        format = GL_ALPHA;
        break;
    default:
        return false;
    }
    GLESEntryPoints& gl = GetGLES();
    // Rows must be packed without padding: a 5-pixel RGB24 row is 15 bytes, which GL's default
    // alignment of 4 would stretch to 16.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int bpp = image.GetBytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(image.GetWidth()) * bpp;
    uint8_t* destination = image.GetData() + destY * rowBytes + static_cast<size_t>(destX) * bpp;
    // RGBA bytes are a pair that ReadPixels has to accept. ARGB32 has another byte order, so it
    // goes through the conversion.
    bool direct = imageFormat == kTexFormatRGBA32;
    if (!direct && imageFormat != kTexFormatARGB32)
    {
        // Besides RGBA, GL accepts one format and type pair of the implementation's choosing, so
        // RGB and alpha reads are direct only if they match it.
        GLint readFormat = 0, readType = 0;
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &readFormat);
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &readType);
        direct = static_cast<GLenum>(readFormat) == format && static_cast<GLenum>(readType) == type;
    }
    // Straight reads need the rectangle to span the image's rows.
    if (direct && width == image.GetWidth())
    {
        gl.ReadPixels(x, y, width, height, format, type, destination);
        return true;
    }
    // A narrower rectangle also lands here, since ReadPixels would write its rows back to back
    // instead of one image row apart.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    ConvertPixels(rgba.data(), kTexFormatRGBA32, width * 4, destination, imageFormat, static_cast<int>(rowBytes), width,
                  height);
    return true;
}
