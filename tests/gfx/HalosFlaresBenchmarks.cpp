// Halos and lens flares on the ES 2.0 device with a 1024 × 768 target: a camera frame with 3,120
// halos in view (the most the halo manager draws, in one draw) and one with 20 lens flares through
// the camera's flare layer, each beside the same camera's frame with nothing to draw. The halo and
// flare shaders are the built-in ones of build/Data's default resources, read as the player reads
// them.
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/RenderLayers/FlareLayer.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/TestPaths.h"
#include "tests/gfx/DataFolderReader.h"
#include "tests/gfx/GfxBenchmarkScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace
{
const int kFlareCount = 20;

// What the benchmarks share, made once and kept until TearDownHaloFlareBenchmarks. The flare and
// the layer are put in the scope's object list, while the halo manager and the target are
// destroyed by hand.
struct HaloFlareBenchScene
{
    DataFolderReader data;
    std::unique_ptr<CameraTestScope> scope;
    Camera* camera = nullptr;
    RenderTexture* target = nullptr; // 1024 × 768, the camera's
    HaloManager* halos = nullptr;
    Flare* flare = nullptr;
    FlareLayer* layer = nullptr;
};
HaloFlareBenchScene* s_HaloFlare = nullptr;
bool s_DrawHalos = false;
bool s_FlareLayerOn = false;

// The camera's draw callback for all of the benchmarks. The flag decides whether it draws, so the
// empty frames take the same path and differ only in the drawing.
void DrawHalos(Camera&, VisibleSlotList&, Shader*, const std::string&)
{
    if (s_DrawHalos)
        s_HaloFlare->halos->RenderRenderable();
}

bool MakeHaloFlareScene();

void Frames(benchmark::State& state)
{
    // Made at the first of these, after the image filter benchmarks: the scenes' manager slots
    // are process-wide, so the image filter scene goes first.
    static bool s_Made = false, s_Failed = false;
    // The flag is set before the attempt, so a failed scene is not built again: each later
    // benchmark is skipped with the same error.
    if (!s_Made)
    {
        s_Made = true;
        TearDownImageFilterBenchmarks();
        s_Failed = !MakeHaloFlareScene();
    }
    if (s_Failed)
    {
        state.SkipWithError("the halo and flare scene could not be made");
        return;
    }
    HaloFlareBenchScene& scene = *s_HaloFlare;
    scene.layer->UpdateEnabledState(s_FlareLayerOn);
    Camera::SetDefaultDrawFunction(&DrawHalos);
    for (auto _ : state)
    {
        scene.scope->NextFrame();
        scene.scope->m_Time->Update();
        scene.scope->m_RenderManager->RenderOffscreenCameras();
        // GL may queue commands and return early. Waiting for them here puts the drawing itself
        // inside the timed iteration.
        GetGLES().Finish();
    }
    // The callback and the layer are switched off again, so the next benchmark starts from the
    // same state whichever one ran before.
    Camera::SetDefaultDrawFunction(nullptr);
    scene.layer->UpdateEnabledState(false);
}

// The anchor of both: the same camera clearing the same target, nothing drawn.
void EmptyCameraFrames(benchmark::State& state)
{
    s_DrawHalos = false;
    s_FlareLayerOn = false;
    Frames(state);
}

void HaloFrames(benchmark::State& state)
{
    s_DrawHalos = true;
    s_FlareLayerOn = false;
    Frames(state);
    s_DrawHalos = false;
}

void FlareFrames(benchmark::State& state)
{
    s_DrawHalos = false;
    s_FlareLayerOn = true;
    Frames(state);
    s_FlareLayerOn = false;
}

// A fixed count makes each benchmark time the same number of frames, so their results can be set
// side by side.
const int kHaloFlareBenchmarkFrames = 300;
BENCHMARK(EmptyCameraFrames)->Unit(benchmark::kMillisecond)->Iterations(kHaloFlareBenchmarkFrames);
BENCHMARK(HaloFrames)->Unit(benchmark::kMillisecond)->Iterations(kHaloFlareBenchmarkFrames);
BENCHMARK(FlareFrames)->Unit(benchmark::kMillisecond)->Iterations(kHaloFlareBenchmarkFrames);

// Succeeds only if both shaders are found. Missing ones are caught here and not as empty frames
// that would look fast.
bool LoadBuiltinResources(HaloFlareBenchScene& scene, const std::string& folder)
{
    scene.data.Open(folder);
    scene.data.UseBuiltinResources();
    return GetBuiltinResourceManager().GetResource(kClassIDShader, "Internal-Halo.shader") != nullptr &&
           GetBuiltinResourceManager().GetResource(kClassIDShader, "Internal-Flare.shader") != nullptr;
}
bool MakeHaloFlareScene()
{
    // The shared pointer is set first because the warm-up frames below call DrawHalos, which reads
    // it.
    s_HaloFlare = new HaloFlareBenchScene();
    HaloFlareBenchScene& scene = *s_HaloFlare;
    RegisterEngineClassesForTests();
    if (!LoadBuiltinResources(scene, ORVIK_DATA_DIR))
    {
        std::fprintf(stderr, "the built-in halo and flare shaders were not found in %s\n", ORVIK_DATA_DIR);
        return false;
    }
    InitializeBuiltinTextures();
    if (Texture2D* falloff = GetHaloTexture())
        SetBuiltinTexture("_HaloFalloff", *falloff);
    InitializeRenderBufferManager();
    scene.scope.reset(new CameraTestScope());
    scene.scope->m_Time->SetCaptureFramerate(10);
    scene.camera = scene.scope->MakeCamera("Main");
    scene.camera->SetClearFlags(kClearSolidColor);
    scene.target =
        static_cast<RenderTexture*>(CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
    scene.target->SetWidth(1024);
    scene.target->SetHeight(768);
    // 768 is not a power of two. The size and formats are all set before Create makes the target.
    scene.target->SetIsPowerOfTwo(false);
    scene.target->SetDepthFormat(2);
    scene.target->SetColorFormat(0);
    scene.target->AfterLoad(kAfterLoadMadeByCode);
    scene.target->Create();
    scene.camera->SetTargetTexture(scene.target);

    // 3,120 halos of size 0.2 on a 60 × 52 grid at depth 20, all in view.
    scene.halos =
        static_cast<HaloManager*>(CreateObjectFromClassId(kClassIDHaloManager, 0, nullptr, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kHaloManager, scene.halos);
    scene.halos->AfterLoad(kAfterLoadMadeByCode);
    // The columns are i % 60 and the rows i / 60, both 0.4 apart: halo 61 is in column 1 and row
    // 1, at (-11.6, -9.6, 20). The grid spans x -12 to 11.6 and y -10 to 10.4.
    for (int i = 0; i < HaloManager::kMaxHalos; ++i)
    {
        const Vector3f position(-12.0f + 0.4f * static_cast<float>(i % 60), -10.0f + 0.4f * static_cast<float>(i / 60),
                                20.0f);
        scene.halos->UpdateHalo(scene.halos->AddHalo(), position, ColorRGBA32(200, 100, 50, 255), 0.2f, 1u);
    }

    // 20 lens flares of one white flare in a 5 × 4 grid at depth 10, faded in before the timing.
    FlareManager& flares = GetFlareManager();
    // Flares that are already registered go first, so the frames draw only the 20 added below.
    for (size_t i = 0; i < flares.GetEntries().size(); ++i)
        flares.DeleteFlare(static_cast<int>(i));
    scene.flare = static_cast<Flare*>(CreateObjectFromClassId(kClassIDFlare, 0, nullptr, kCreateObjectDefault));
    scene.flare->Reset();
    scene.flare->AfterLoad(kAfterLoadMadeByCode);
    scene.flare->SetTexture(GetWhiteTexture());
    // Relies on Reset having left the flare at least one element.
    scene.flare->GetElements()[0].m_Size = 5.0f;
    scene.scope->m_Objects.push_back(scene.flare);
    scene.layer =
        static_cast<FlareLayer*>(CreateObjectFromClassId(kClassIDFlareLayer, 0, nullptr, kCreateObjectDefault));
    scene.camera->GetGameObjectPtr()->AttachComponent(*scene.layer);
    scene.scope->m_Objects.push_back(scene.layer);
    // Five columns and four rows, 2 apart: flare 7 is in column 2 and row 1, at (0, -1, 10).
    for (int i = 0; i < kFlareCount; ++i)
    {
        GameObject* owner =
            scene.scope->MakeGameObject("Flare", Vector3f(-4.0f + 2.0f * static_cast<float>(i % 5),
                                                          -3.0f + 2.0f * static_cast<float>(i / 5), 10.0f));
        LensFlare* lensFlare =
            static_cast<LensFlare*>(CreateObjectFromClassId(kClassIDLensFlare, 0, nullptr, kCreateObjectDefault));
        lensFlare->Reset();
        lensFlare->SetColor(ColorRGBAf(1, 1, 1, 1));
        lensFlare->SetFlare(scene.flare);
        owner->AttachComponent(*lensFlare);
        scene.scope->m_Objects.push_back(lensFlare);
        // Activated last, when the component is attached and has its colour and flare.
        owner->Activate();
    }
    scene.layer->UpdateEnabledState(true);
    Camera::SetDefaultDrawFunction(&DrawHalos);
    // Five frames at the capture rate of 10 make half a second of game time. The layer has to be
    // on meanwhile, as the fading is done while it renders.
    for (int frame = 0; frame < 5; ++frame)
    {
        scene.scope->NextFrame();
        scene.scope->m_Time->Update();
        scene.scope->m_RenderManager->RenderOffscreenCameras();
    }
    Camera::SetDefaultDrawFunction(nullptr);
    scene.layer->UpdateEnabledState(false);
    // Also checks that the camera still draws into the target, since otherwise the timings would
    // be of another surface.
    return scene.target->IsCreated() && scene.camera->GetTargetTexture() == scene.target;
}
} // namespace

bool SetUpHaloFlareBenchmarks()
{
    // The scene is made by the first halo or flare benchmark; here only what it reads is checked.
    const std::string resources = JoinPath(ORVIK_DATA_DIR, "orvik default resources");
    if (!IsFilePresent(resources))
    {
        std::fprintf(stderr, "%s is missing: build orvik-data\n", resources.c_str());
        return false;
    }
    return true;
}

// The order matters: the active texture and the manager slot are cleared before what they refer to
// is destroyed, and the scope with its camera goes before the target it renders into. If no
// benchmark made the scene, nothing is done.
void TearDownHaloFlareBenchmarks()
{
    if (!s_HaloFlare)
        return;
    HaloFlareBenchScene& scene = *s_HaloFlare;
    RenderTexture::SetActive(nullptr);
    GetManagerContext().SetManager(ManagerContext::kHaloManager, nullptr);
    DestroyEngineObject(scene.halos);
    scene.scope.reset();
    GetRenderBufferManager().ReleaseAll();
    DestroyEngineObject(scene.target);
    scene.data.Close();
    CleanupBuiltinTextures();
    delete s_HaloFlare;
    s_HaloFlare = nullptr;
}
