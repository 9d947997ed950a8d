// The image filter chain beside the same work by hand, on the ES 2.0 device with a 1024 × 768
// target: a camera with one copy filter (the chain borrows the scene texture, runs the filter and
// returns it) against the same camera drawing into a scene texture of its own followed by one
// copy blit by hand. Both copy with the built-in copy shader's text.
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "tests/gfx/GfxBenchmarkScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{
const char* kCopyShader = "Shader \"Hidden/BenchCopy\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } "
                          "SubShader { Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off } "
                          "SetTexture [_MainTex] { combine texture } } } }";

struct FilterBenchScene
{
    std::unique_ptr<CameraTestScope> scope;
    Camera* camera = nullptr;
    Material* copy = nullptr;
    RenderTexture* target = nullptr; // 1024 × 768, the camera's
    RenderTexture* scene = nullptr;  // the hand-made side's scene texture
};
FilterBenchScene* s_Filter = nullptr;

// ARGB32, as the chain borrows its scene texture.
RenderTexture* MakeTexture(int depth)
{
    RenderTexture* texture =
        static_cast<RenderTexture*>(CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
    texture->SetWidth(1024);
    texture->SetHeight(768);
    texture->SetIsPowerOfTwo(false);
    texture->SetDepthFormat(depth);
    texture->SetColorFormat(0);
    texture->AfterLoad(kAfterLoadMadeByCode);
    texture->Create();
    return texture;
}

void CopyFilter(Object*, RenderTexture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination, s_Filter->copy, -1);
}

int OrderZero(Object*)
{
    return 0;
}

void NoDraw(Camera&, VisibleSlotList&, Shader*, const std::string&) {}

void FilterChainFrames(benchmark::State& state)
{
    // Released once the halo and flare benchmarks made their scene (their order is fixed).
    if (!s_Filter)
    {
        state.SkipWithError("the image filter scene was released for the halo and flare scene");
        return;
    }
    FilterBenchScene& scene = *s_Filter;
    const ImageFilter filter{scene.camera, &CopyFilter, &OrderZero};
    scene.camera->GetImageFilters().AddImageFilter(filter);
    scene.camera->SetTargetTexture(scene.target);
    for (auto _ : state)
    {
        scene.scope->m_RenderManager->RenderOffscreenCameras();
        GetGLES().Finish();
    }
    scene.camera->GetImageFilters().RemoveImageFilter(filter);
    GetRenderBufferManager().ReleaseAll();
}

void HandBlitFrames(benchmark::State& state)
{
    // Released once the halo and flare benchmarks made their scene (their order is fixed).
    if (!s_Filter)
    {
        state.SkipWithError("the image filter scene was released for the halo and flare scene");
        return;
    }
    FilterBenchScene& scene = *s_Filter;
    scene.camera->SetTargetTexture(scene.scene);
    for (auto _ : state)
    {
        scene.scope->m_RenderManager->RenderOffscreenCameras();
        Graphics::Blit(scene.scene, scene.target, scene.copy, -1);
        GetGLES().Finish();
    }
}

const int kFilterBenchmarkFrames = 300;
BENCHMARK(FilterChainFrames)->Unit(benchmark::kMillisecond)->Iterations(kFilterBenchmarkFrames);
BENCHMARK(HandBlitFrames)->Unit(benchmark::kMillisecond)->Iterations(kFilterBenchmarkFrames);
} // namespace

bool SetUpImageFilterBenchmarks()
{
    s_Filter = new FilterBenchScene();
    FilterBenchScene& scene = *s_Filter;
    InitializeRenderBufferManager();
    Camera::SetDefaultDrawFunction(&NoDraw);
    scene.scope.reset(new CameraTestScope());
    scene.camera = scene.scope->MakeCamera("Main");
    scene.camera->SetClearFlags(kClearSolidColor);
    scene.copy = Material::CreateFromShaderText(kCopyShader, 0);
    scene.target = MakeTexture(0);
    scene.scene = MakeTexture(2);
    return scene.copy != nullptr && scene.target->IsCreated() && scene.scene->IsCreated();
}

void TearDownImageFilterBenchmarks()
{
    if (!s_Filter)
        return;
    RenderTexture::SetActive(nullptr);
    s_Filter->scope.reset();
    GetRenderBufferManager().ReleaseAll();
    DestroyEngineObject(s_Filter->target);
    DestroyEngineObject(s_Filter->scene);
    DestroyEngineObject(s_Filter->copy);
    Camera::SetDefaultDrawFunction(nullptr);
    delete s_Filter;
    s_Filter = nullptr;
}
