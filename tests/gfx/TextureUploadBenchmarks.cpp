// Texture upload: a 1024 x 1024 RGBA32 Texture2D sent to the ES 2.0 device (made anew each time,
// with its sampling settings) beside the same pixels sent by one plain glTexImage2D. Both wait for
// the driver (glFinish) so the copy is counted. Compare the two times (run pinned with
// --benchmark_filter=Upload --benchmark_enable_random_interleaving=true --benchmark_repetitions=N).
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"

#include <benchmark/benchmark.h>

namespace
{
const int kUploadSize = 1024;

Texture2D* NewUploadTexture()
{
    RegisterEngineClassesForTests();
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    texture->AllocateImage(kUploadSize, kUploadSize, kTexFormatRGBA32, false, 1);
    uint8_t* pixels = texture->GetRawImageData();
    for (int i = 0; i < kUploadSize * kUploadSize * 4; ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    return texture;
}

void BM_UploadTexture2D(benchmark::State& state)
{
    Texture2D* texture = NewUploadTexture();
    texture->UploadToDevice(false);
    for (auto _ : state)
    {
        texture->UploadToDevice(true);
        GetGLES().Finish();
    }
    DestroyEngineObject(texture);
}
BENCHMARK(BM_UploadTexture2D)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_UploadGLTexImage2D(benchmark::State& state)
{
    Texture2D* texture = NewUploadTexture();
    GLESEntryPoints& gl = GetGLES();
    GLuint name = 0;
    gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kUploadSize, kUploadSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      texture->GetRawImageData());
        gl.Finish();
    }
    gl.DeleteTextures(1, &name);
    GetGfxDevice().InvalidateState();
    DestroyEngineObject(texture);
}
BENCHMARK(BM_UploadGLTexImage2D)->Unit(benchmark::kMillisecond)->MinTime(1.0);
} // namespace
