// TextureContent: decoding, conversion, mip maps and the picture generators.
#include "tools/databuild/TextureContent.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <cmath>
#include <cstring>

using json = nlohmann::ordered_json;

namespace
{
// Decoders write into one owned picture.
class PictureTarget : public ImageDecodeTarget
{
public:
    // Until AllocateImage has run there is no picture, so a caller gets an empty reference.
    ImageReference GetImageReference() override
    {
        return m_Picture ? static_cast<ImageReference>(*m_Picture) : ImageReference();
    }
    bool HasMipMap() const override { return false; }
    // The casts turn a negative side into a huge unsigned number, so the single upper bound
    // refuses negative sizes as well. A side of 0 passes.
    bool CanHoldImage(int width, int height, TextureFormat) const override
    {
        return static_cast<unsigned>(width) <= Texture2D::kMaxSize &&
               static_cast<unsigned>(height) <= Texture2D::kMaxSize;
    }
    // Makes the picture the decoder will write into. A repeated call replaces the earlier picture,
    // which the unique_ptr frees, so a reference taken before it must not be used afterwards.
    bool AllocateImage(int width, int height, TextureFormat format, bool, int imageCount) override
    {
        // A target holds one picture, so a request for several images, such as the six faces of a
        // cube map, is refused.
        if (!CanHoldImage(width, height, format) || imageCount != 1)
            return false;
        m_Picture = std::make_unique<Image>(width, height, format);
        // Null pixel data means failure only when the picture has an area; an empty picture may
        // have none.
        return m_Picture->GetData() != nullptr || width == 0 || height == 0;
    }
    void ApplyAndRebuildMipMaps() override {}

    // Null until AllocateImage succeeds in making one. DecodeTexturePicture moves it out to its
    // caller.
    std::unique_ptr<Image> m_Picture;
};

// The format names MakeTextureFields accepts, matched exactly and with case. Its error message
// spells out the same list, so a new row has to be added there too.
const struct
{
    const char* m_Name;
    TextureFormat m_Format;
} kFormatNames[] = {
    {"Alpha8", kTexFormatAlpha8}, {"ARGB4444", kTexFormatARGB4444}, {"RGB24", kTexFormatRGB24},
    {"RGBA32", kTexFormatRGBA32}, {"ARGB32", kTexFormatARGB32},     {"RGB565", kTexFormatRGB565},
};

// Reads one required side or width into `out`, which stays untouched on failure. The generators
// rely on the lower bound of 1: it rules out empty pictures and a checker cell of 0.
bool ReadSide(const json& arguments, const char* key, int& out, std::string& error)
{
    // A missing key becomes a null value, which fails the integer test below, so missing and
    // malformed entries give the same message.
    const json& value = arguments.contains(key) ? arguments[key] : json();
    // The range is tested at 64 bits before narrowing to int; 4294967297 is refused here instead
    // of turning into 1.
    if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > Texture2D::kMaxSize)
    {
        error = std::string("\"") + key + "\" must be a whole number from 1 to " + std::to_string(Texture2D::kMaxSize);
        return false;
    }
    out = value.get<int>();
    return true;
}

// Alpha is required: three channels are an error. `out` is assigned after all four channels have
// passed, so a failure leaves it as it was.
bool ReadColor(const json& value, ColorRGBA32& out, std::string& error)
{
    if (!value.is_array() || value.size() != 4)
    {
        error = "a colour is [r, g, b, a] with channels 0..255";
        return false;
    }
    uint8_t channels[4];
    for (size_t i = 0; i < 4; ++i)
    {
        if (!value[i].is_number_integer() || value[i].get<int64_t>() < 0 || value[i].get<int64_t>() > 255)
        {
            error = "a colour is [r, g, b, a] with channels 0..255";
            return false;
        }
        channels[i] = static_cast<uint8_t>(value[i].get<int>());
    }
    out = ColorRGBA32(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Every generator: an RGBA32 picture whose pixel (x, y) is colorAt(x, y), through the shared path
// (in `format`, empty for RGBA32).
template <class ColorAt>
bool GeneratePicture(int width, int height, ColorAt colorAt, json& fields, std::string& error,
                     const char* format = "", bool mipMap = false)
{
    // RGBA32 is the working format whatever the final one is; MakeTextureFields converts from it
    // when `format` names another.
    Image picture(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const ColorRGBA32 color = colorAt(x, y);
            // Copies the colour's four bytes as they lie in memory, so ColorRGBA32 must keep the
            // layout of an RGBA32 pixel. Pixel x = 3 starts at byte 12 of its row.
            std::memcpy(picture.GetRowPtr(y) + x * 4, &color, 4);
        }
    return MakeTextureFields(kClassIDTexture2D, {&picture}, format, mipMap, fields, error);
}
} // namespace

// Ownership of the decoded picture passes to the caller; on failure `picture` keeps what it held.
bool DecodeTexturePicture(const std::string& bytes, std::unique_ptr<Image>& picture, std::string& error)
{
    PictureTarget target;
    // JPEG is tried first, and PNG only if that fails. Both share one target: if the first attempt
    // had already allocated a picture, the second one's AllocateImage replaces it.
    if (!DecodeJPEG(target, bytes.data(), bytes.size()) && !DecodePNG(target, bytes.data(), bytes.size()))
    {
        error = "cannot be decoded as PNG or JPEG";
        return false;
    }
    picture = std::move(target.m_Picture);
    return true;
}

// Builds a temporary engine texture, lets it convert and lay out the pixels, then copies its sizes
// and bytes into `fields`. The pictures are borrowed for the call. `fields` is written only once
// nothing can fail any more.
bool MakeTextureFields(int classID, const std::vector<const Image*>& pictures, const std::string& format, bool mipMap,
                       json& fields, std::string& error)
{
    if (pictures.empty())
    {
        error = "no pictures";
        return false;
    }
    // With an empty name the first picture's format is used without a look at the table; later
    // pictures are converted to it.
    TextureFormat wanted = pictures[0]->GetFormat();
    if (!format.empty())
    {
        // kTexFormatNone marks "no match" during the search, which is how an unknown name is told
        // from a found one.
        wanted = kTexFormatNone;
        for (const auto& name : kFormatNames)
            if (format == name.m_Name)
                wanted = name.m_Format;
        if (wanted == kTexFormatNone)
        {
            error = "\"format\": \"" + format +
                    "\" is not one the build makes (Alpha8, ARGB4444, RGB24, RGBA32, ARGB32, RGB565)";
            return false;
        }
    }
    const int width = pictures[0]->GetWidth(), height = pictures[0]->GetHeight();
    for (const Image* picture : pictures)
        if (picture->GetWidth() != width || picture->GetHeight() != height)
        {
            error = "the pictures differ in size";
            return false;
        }
    // The cast is unchecked, so classID must name Texture2D or a class derived from it. From here
    // on each way out has to destroy the object.
    Texture2D* texture = static_cast<Texture2D*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
    if (texture == nullptr)
    {
        error = "the class cannot be made";
        return false;
    }
    const int count = static_cast<int>(pictures.size());
    // The class itself decides whether the shape suits it. The image count is compared as well, so
    // a class that settled on another number of images is refused here, before the loop below
    // indexes them.
    if (!texture->AllocateImage(width, height, wanted, mipMap, count) || texture->GetImageCount() != count)
    {
        DestroyEngineObject(texture);
        error = "the pictures (" + std::to_string(count) + " of " + std::to_string(width) + " x " +
                std::to_string(height) + ") do not make a " + ClassIdToName(classID);
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        ImageReference image;
        // Writes level 0 of image i, converting from the picture's format to the texture's.
        if (texture->GetImageReference(image, i, 0))
            ImageReference::BlitImage(image, *pictures[i], kImageBlitConvert);
    }
    // Has to follow the loop: the blits fill level 0 alone, and the smaller levels are made from
    // it.
    texture->RebuildMipMaps();
    fields["m_Width"] = width;
    fields["m_Height"] = height;
    fields["m_CompleteImageSize"] = texture->GetCompleteImageSize();
    fields["m_TextureFormat"] = static_cast<int>(wanted);
    fields["m_MipMap"] = mipMap;
    fields["m_ImageCount"] = count;
    fields["m_TextureDimension"] = 2;
    // The complete size covers one image, so it is multiplied by the count. With 64 bytes per
    // image and six images, 384 bytes become 768 hex digits.
    fields["image data"] = BytesToHex(texture->GetRawImageData(),
                                 static_cast<size_t>(texture->GetCompleteImageSize()) * texture->GetImageCount());
    DestroyEngineObject(texture);
    return true;
}

// Reverses the hex step of MakeTextureFields for the first image's top level, which lies at the
// start of the data.
bool PictureFromTextureFields(const json& fields, std::unique_ptr<Image>& picture, std::string& error)
{
    const int width = fields.value("m_Width", 0), height = fields.value("m_Height", 0);
    const int format = fields.value("m_TextureFormat", 0);
    const std::string hex = fields.value("image data", std::string());
    const int64_t size = ComputeImageByteSize(width, height, format);
    // Absent fields read as 0 or an empty string and end here. The text may be longer than needed,
    // since mip levels and further images follow the part that is read; it may not be shorter.
    if (IsCompressedTextureFormat(format) || size <= 0 || static_cast<int64_t>(hex.size()) < size * 2)
    {
        error = "the generated picture cannot be read back";
        return false;
    }
    picture = std::make_unique<Image>(width, height, static_cast<TextureFormat>(format));
    // Two digits make one byte: byte 3 comes from digits 6 and 7.
    for (int64_t i = 0; i < size; ++i)
        picture->GetData()[i] = static_cast<uint8_t>(std::stoi(hex.substr(static_cast<size_t>(i) * 2, 2), nullptr, 16));
    return true;
}

// The size test and the required keys together demand exactly these three keys, so an extra or
// misspelt one is an error.
bool GenerateSolidTexture(const json& arguments, json& fields, std::string& error)
{
    int width = 0, height = 0;
    ColorRGBA32 color;
    if (!arguments.is_object() || arguments.size() != 3 || !ReadSide(arguments, "width", width, error) ||
        !ReadSide(arguments, "height", height, error) ||
        !ReadColor(arguments.contains("color") ? arguments["color"] : json(), color, error))
    {
        // The readers leave their own message; this one covers a wrong shape or key count. It
        // depends on `error` being empty on entry.
        if (error.empty())
            error = "expected the arguments {\"width\", \"height\", \"color\"}";
        return false;
    }
    return GeneratePicture(width, height, [&](int, int) { return color; }, fields, error);
}

// Checks its five keys the way GenerateSolidTexture does, then picks one of two colours per pixel.
bool GenerateBorderedTileTexture(const json& arguments, json& fields, std::string& error)
{
    int width = 0, height = 0, border = 0;
    ColorRGBA32 fill, edge;
    if (!arguments.is_object() || arguments.size() != 5 || !ReadSide(arguments, "width", width, error) ||
        !ReadSide(arguments, "height", height, error) || !ReadSide(arguments, "border", border, error) ||
        !ReadColor(arguments.contains("fill") ? arguments["fill"] : json(), fill, error) ||
        !ReadColor(arguments.contains("edge") ? arguments["edge"] : json(), edge, error))
    {
        if (error.empty())
            error = "expected the arguments {\"width\", \"height\", \"border\", \"fill\", \"edge\"}";
        return false;
    }
    // With a width of 16, a border of 7 leaves two columns inside, while 8 would leave none and is
    // refused.
    if (2 * border >= width || 2 * border >= height)
    {
        error = "\"border\" must leave an inside: less than half of each side";
        return false;
    }
    return GeneratePicture(
        width, height,
        [&](int x, int y)
        {
            // For width 16 and border 3, columns 0 to 2 and 13 to 15 are edge, and 3 to 12 are
            // fill unless the row is an edge row.
            const bool onEdge = x < border || y < border || x >= width - border || y >= height - border;
            return onEdge ? edge : fill;
        },
        fields, error);
}

// The first colour takes the cell at pixel (0, 0), and cells that share a side differ.
bool GenerateCheckerTexture(const json& arguments, json& fields, std::string& error)
{
    int width = 0, height = 0, cell = 0;
    ColorRGBA32 colors[2];
    const json& list = arguments.is_object() && arguments.contains("colors") ? arguments["colors"] : json();
    if (!arguments.is_object() || arguments.size() != 4 || !ReadSide(arguments, "width", width, error) ||
        !ReadSide(arguments, "height", height, error) || !ReadSide(arguments, "cell", cell, error) ||
        !list.is_array() || list.size() != 2 || !ReadColor(list[0], colors[0], error) ||
        !ReadColor(list[1], colors[1], error))
    {
        if (error.empty())
            error = "expected the arguments {\"width\", \"height\", \"cell\", \"colors\": [two colours]}";
        return false;
    }
    // Integer division gives the cell's column and row, and the parity of their sum picks the
    // colour. With cell 8, pixel (9, 3) gives 1 + 0, the second colour; (9, 9) gives 1 + 1, the
    // first. Cells at the far edges are cut when the side is no multiple of the cell.
    return GeneratePicture(width, height, [&](int x, int y) { return colors[(x / cell + y / cell) % 2]; }, fields,
                           error);
}

bool GenerateSoftSpotTexture(const json& arguments, json& fields, std::string& error)
{
    int size = 0;
    // The minimum of 4 keeps the radius at 1 or more, so the division by it below is sound.
    if (!arguments.is_object() || arguments.size() != 1 || !ReadSide(arguments, "size", size, error) || size < 4)
    {
        if (error.empty())
            error = "expected the arguments {\"size\"} (at least 4)";
        return false;
    }
    // Alpha eases from 1 at the centre to 0 at the circle one texel inside the edge: the border
    // stays 0, so a clamped cookie leaves everything outside the cone dark.
    const float half = 0.5f * static_cast<float>(size);
    const float radius = half - 1.0f;
    return GeneratePicture(
        size, size,
        [&](int x, int y)
        {
            // Distances are measured from texel centres, hence the 0.5. A border texel is at least
            // half - 0.5 from the middle, beyond the radius of half - 1, so its alpha is 0.
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            float t = 1.0f - std::sqrt(dx * dx + dy * dy) / radius;
            // Beyond the radius t is negative; without the clamp its square would make the alpha
            // rise again.
            t = t < 0.0f ? 0.0f : t;
            // Smoothstep: flat at both ends, so neither the centre nor the rim shows a crease. At
            // size 4, texel (1, 1) has t of about 0.293, giving alpha 0.207 and a stored 53.
            const float alpha = t * t * (3.0f - 2.0f * t);
            return ColorRGBA32(255, 255, 255, static_cast<uint8_t>(alpha * 255.0f + 0.5f));
        },
        fields, error, "Alpha8", true);
}
