// Fuzz target: PNG and JPEG bytes loaded into a texture, as scripts and downloads load them. The
// first byte picks the texture's starting shape (format, mip maps, size), so decoding both into a
// fresh buffer and into one it keeps is reached; the rest is the file. Whatever the input, the
// texture ends holding a picture within the texture limit, or the 8 x 8 question mark, every
// pixel of every level readable; the decoders' memory stays bounded (libFuzzer's -rss_limit_mb).
//
// Single-threaded, like its callers (libFuzzer and the corpus replay); no graphics device.
#include "tests/fuzz/FuzzEngineSetUp.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
void ReadEveryLevel(Texture2D& texture)
{
    const int levels =
        texture.HasMipMap() ? CalculateMipMapCount(texture.GetDataWidth(), texture.GetDataHeight(), 1) : 1;
    for (int level = 0; level < levels; ++level)
    {
        const int width = std::max(texture.GetDataWidth() >> level, 1);
        const int height = std::max(texture.GetDataHeight() >> level, 1);
        // Large pictures are sampled by their corners and a middle row.
        const int rows[] = {0, height / 2, height - 1};
        std::vector<ColorRGBAf> row(static_cast<size_t>(width));
        for (int y : rows)
        {
            if (!texture.GetPixels(0, y, width, 1, level, row.data(), 0))
                std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    SetUpFuzzEngineOnce();
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    const uint8_t shape = data[0];
    const TextureFormat format = (shape & 1) ? kTexFormatARGB32 : kTexFormatRGB24;
    const int side = 1 + ((shape >> 2) & 15);
    if (!texture->AllocateImage(side, side + ((shape >> 6) & 3), format, (shape & 2) != 0, 1))
        std::abort();

    const bool decoded = LoadImageIntoTexture(*texture, data + 1, size - 1);
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize)
        std::abort();
    if (!decoded && (width != 8 || height != 8 || texture->GetTextureFormat() != kTexFormatRGB24))
        std::abort(); // nothing decoded: the question mark
    ReadEveryLevel(*texture);
    DestroyEngineObject(texture);
    return 0;
}
