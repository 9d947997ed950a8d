// Image: a width x height block of pixels in one of the formats the engine reads back from the
// screen, rows bottom first as GL gives them; and its PNG encoding over libpng.
//
// Threads: any (an Image is a plain value).
#pragma once

#include <string>
#include <vector>

enum ImageFormat
{
    kImageFormatRGB24 = 3,
    kImageFormatRGBA32 = 4,
};

class Image
{
public:
    Image(int width, int height, ImageFormat format);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    ImageFormat GetFormat() const { return m_Format; }
    int GetBytesPerPixel() const { return m_Format == kImageFormatRGBA32 ? 4 : 3; }
    unsigned char* GetData() { return m_Pixels.data(); }
    const unsigned char* GetData() const { return m_Pixels.data(); }

    // Converts in place; RGBA to RGB drops alpha, RGB to RGBA makes it opaque.
    void ConvertFormat(ImageFormat format);

private:
    int m_Width;
    int m_Height;
    ImageFormat m_Format;
    std::vector<unsigned char> m_Pixels;
};

// Writes an RGB24 or RGBA32 image as an 8-bit PNG, top row first: into a temporary file beside
// `path`, renamed over it once complete. False when it cannot be written or `path` is something
// other than a regular file; the target is then as it was and no temporary file is left.
bool EncodeImageToPNGFile(const Image& image, const std::string& path);
