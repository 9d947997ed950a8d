// PNG decoding: a 1024 x 1024 RGBA file decoded by the engine into a texture-sized ARGB32 image
// beside libpng's own simplified reader producing the same ARGB pixels. Compare the two times
// (run pinned with --benchmark_filter=DecodePNG --benchmark_enable_random_interleaving=true
// --benchmark_repetitions=N).
#include "Runtime/Graphics/ImageFiles.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Both benchmarks time the decoding of one in-memory PNG, which BenchmarkPNG builds on first use
// and which they fetch before their timed loops, so encoding is not measured. The engine side
// decodes through an ImageBenchmarkTarget that owns its image; the libpng side fills a plain
// vector. Both outputs are allocated before the loop and asked for in ARGB order.
const int kDecodeSize = 1024;

class ImageBenchmarkTarget : public ImageDecodeTarget
{
public:
    ImageReference GetImageReference() override { return m_Image ? ImageReference(*m_Image) : ImageReference(); }
    bool HasMipMap() const override { return false; }
    bool CanHoldImage(int, int, TextureFormat) const override { return true; }
    bool AllocateImage(int width, int height, TextureFormat format, bool, int) override
    {
        // The old image is freed here, so a pointer from an earlier GetData would dangle; the
        // timed loop fetches it anew after each decode.
        m_Image.reset(new Image(width, height, format));
        return true;
    }
    void ApplyAndRebuildMipMaps() override {}

    std::unique_ptr<Image> m_Image;
};

// A picture with smooth areas and edges, as textures have, encoded by the engine.
const std::vector<uint8_t>& BenchmarkPNG()
{
    static std::vector<uint8_t> s_File;
    if (s_File.empty())
    {
        Image image(kDecodeSize, kDecodeSize, kTexFormatRGBA32);
        for (int y = 0; y < kDecodeSize; ++y)
        {
            uint8_t* row = image.GetRowPtr(y);
            for (int x = 0; x < kDecodeSize; ++x)
            {
                row[x * 4 + 0] = static_cast<uint8_t>(x / 4);
                row[x * 4 + 1] = static_cast<uint8_t>(y / 4);
                row[x * 4 + 2] = static_cast<uint8_t>(((x / 32) ^ (y / 32)) & 1 ? 200 : 40);
                // The largest product, 1023 * 1023 = 1046529, shifted right by 12 gives 255, so
                // alpha just fits a byte.
                row[x * 4 + 3] = static_cast<uint8_t>((x * y) >> 12);
            }
        }
        EncodeImageToPNG(image, s_File);
    }
    return s_File;
}

void BM_DecodePNGEngine(benchmark::State& state)
{
    const std::vector<uint8_t>& file = BenchmarkPNG();
    ImageBenchmarkTarget target;
    target.AllocateImage(kDecodeSize, kDecodeSize, kTexFormatARGB32, false, 1);
    for (auto _ : state)
    {
        if (!DecodePNG(target, file.data(), file.size()))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(target.m_Image->GetData());
    }
}
BENCHMARK(BM_DecodePNGEngine)->Unit(benchmark::kMillisecond);

void BM_DecodePNGLibpngAlone(benchmark::State& state)
{
    const std::vector<uint8_t>& file = BenchmarkPNG();
    std::vector<uint8_t> pixels(static_cast<size_t>(kDecodeSize) * kDecodeSize * 4 + 4);
    for (auto _ : state)
    {
        png_image image;
        // The simplified API needs a zeroed struct with its version set before the read begins.
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
            state.SkipWithError("begin failed");
        // Beginning the read sets format from the file, so the wanted layout must be written after
        // it and before the finishing call converts the pixels.
        image.format = PNG_FORMAT_ARGB;
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DecodePNGLibpngAlone)->Unit(benchmark::kMillisecond);
} // namespace
