// GUI style drawing on the ES 2.0 device: frames of one repaint pass with 100 style renders (a
// nine-sliced background with 4-pixel borders and a cached 10-character label of the built-in
// font each) beside frames of the same DrawGUITexture calls and text-mesh draws made directly,
// from rects, layouts and text offsets worked out before the timing. The difference is what the
// style adds round the drawing: the content layout, the cached-layout lookup and the state it
// sets per call. The player's 320 x 480 surface; build/Data's built-in GUI shaders and font. The
// two run in alternating rounds; compare the frame times of each pair.
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/TestPaths.h"
#include "tests/gfx/DataFolderReader.h"
#include "tests/gfx/GfxBenchmarkScene.h"

#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const int kStyleRenders = 100;
const int kSurfaceWidth = 320, kSurfaceHeight = 480;
const int kRounds = 5;

// One control: its rect and label, and what the direct draws need of it.
struct GUIBenchControl
{
    Rectf rect;
    std::vector<uint16_t> label;
    TextMeshGenerator2* layout = nullptr;
    Vector2f textOffset;
};

struct GUIBenchScene
{
    DataFolderReader data;
    Texture2D* background = nullptr; // 16 x 16, a 4-texel frame
    GUIStyle style;
    std::vector<GUIBenchControl> controls;
    Font* font = nullptr;
    Material* blend = nullptr;
    Material* text = nullptr;
};
GUIBenchScene* s_GUI = nullptr;

UTF16String Label(GUIBenchControl& control)
{
    return UTF16String(control.label.data(), static_cast<int>(control.label.size()));
}

bool MakeGUIScene()
{
    s_GUI = new GUIBenchScene();
    GUIBenchScene& scene = *s_GUI;
    scene.data.Open(ORVIK_DATA_DIR);
    scene.data.UseBuiltinResources();
    InitShaderGlobals();
    InitializeBuiltinTextures();
    ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
    if (!screen)
        return false;
    screen->SetScreenSizeFromSurface(kSurfaceWidth, kSurfaceHeight);
    GfxDevice& device = GetGfxDevice();
    device.SetRenderTargets(nullptr, nullptr, 0);
    device.SetViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
    InitGUIState();

    scene.font = GetGUIDefaultFont();
    scene.blend = GUI::GetBlendMaterial();
    scene.text = GUI::GetClipTextMaterial();
    if (!scene.font || !scene.font->GetTexture() || !scene.blend || !scene.text)
        return false;

    scene.background =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    scene.background->AllocateImage(16, 16, kTexFormatRGBA32, false, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool frame = x < 4 || x > 11 || y < 4 || y > 11;
            scene.background->SetPixel(0, x, y,
                                       frame ? ColorRGBAf(0.8f, 0.8f, 0.8f, 1) : ColorRGBAf(0.2f, 0.2f, 0.3f, 1));
        }
    scene.background->Apply(false, false);

    GUIStyle& style = scene.style;
    style.appearances[GUIStyle::kNormal].background = scene.background->GetInstanceID();
    style.appearances[GUIStyle::kNormal].textColor = ColorRGBAf(1, 1, 1, 1);
    style.border = {4, 4, 4, 4};
    style.padding = {4, 4, 3, 3};

    // Four columns of 25 buttons, "Button 001" to "Button 100".
    scene.controls.resize(kStyleRenders);
    for (int i = 0; i < kStyleRenders; ++i)
    {
        GUIBenchControl& control = scene.controls[i];
        control.rect = Rectf(static_cast<float>(4 + (i % 4) * 79), static_cast<float>(4 + (i / 4) * 19), 76, 18);
        char text[16];
        std::snprintf(text, sizeof(text), "Button %03d", i + 1);
        control.label.assign(text, text + 10);
        const GUIContentLayout content = style.CalculateContentLayout(control.rect, Label(control), nullptr);
        control.layout = &TextMeshGenerator2::Get(Label(control), nullptr, style.alignment, 0.0f, GUIStyle::kTabSize,
                                                  style.fontSize, style.fontStyle);
        control.textOffset = control.layout->GetTextOffset(content.textRect);
    }
    return true;
}

std::vector<uint8_t> ReadSurface()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight * 4);
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// One repaint pass over a cleared surface, finished before it returns.
void StyleFrame(GUIBenchScene& scene)
{
    InputEvent event;
    event.m_Type = InputEvent::kRepaint;
    const float black[4] = {0, 0, 0, 1};
    GetGfxDevice().Clear(kClearColor | kClearDepth, black, 1.0f, 0);
    GUIClip::Begin(event, InputEvent::kRepaint);
    for (GUIBenchControl& control : scene.controls)
        scene.style.Render(control.rect, Label(control), nullptr, false, false, false, false);
    GUIClip::End(InputEvent::kRepaint);
    GetGLES().Finish();
}

// The anchor: what the styles draw, as a caller that knows its rects and layouts draws it.
void DirectFrame(GUIBenchScene& scene)
{
    InputEvent event;
    event.m_Type = InputEvent::kRepaint;
    GfxDevice& device = GetGfxDevice();
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kClearColor | kClearDepth, black, 1.0f, 0);
    GUIClip::Begin(event, InputEvent::kRepaint);
    const ColorRGBA32 white(255, 255, 255, 255);
    const GUIEdgeInsets& border = scene.style.border;
    const Matrix4x4f savedView = device.GetViewMatrix(), savedWorld = device.GetWorldMatrix();
    scene.text->SetColor(ShaderPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    scene.text->SetTexture(ShaderPropertyName("_MainTex"), scene.font->GetTexture());
    const float g = 1.0f / scene.font->GetGridCellScale();
    Matrix4x4f identity;
    identity.SetIdentity();
    for (GUIBenchControl& control : scene.controls)
    {
        DrawGUITexture(control.rect, scene.background, Rectf(0, 0, 1, 1), border.left, border.right, border.top,
                       border.bottom, white, scene.blend);
        Matrix4x4f view;
        view.SetTranslate(Vector3f(control.textOffset.x, control.textOffset.y, 0.0f));
        view.Scale(Vector3f(g, g, 1.0f));
        device.SetViewMatrix(view);
        device.SetWorldMatrix(identity);
        if (const ChannelAssigns* channels = scene.text->SetPass(0))
            control.layout->Render(*channels);
        // The background quads draw in the GUI's own view.
        device.SetViewMatrix(savedView);
        device.SetWorldMatrix(savedWorld);
    }
    GUIClip::End(InputEvent::kRepaint);
    GetGLES().Finish();
}

// The two kinds of frame must light the same pixels, or the anchor compares nothing.
bool FramesMatch(GUIBenchScene& scene)
{
    StyleFrame(scene);
    const std::vector<uint8_t> styled = ReadSurface();
    DirectFrame(scene);
    const std::vector<uint8_t> direct = ReadSurface();
    int differing = 0, lit = 0;
    for (size_t i = 0; i < styled.size(); i += 4)
    {
        lit += styled[i] > 16;
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(styled[i + c] - direct[i + c]) > 2)
            {
                ++differing;
                break;
            }
    }
    if (differing > 0 || lit < kSurfaceWidth * kSurfaceHeight / 4)
    {
        std::fprintf(stderr, "the direct GUI frame differs from the styled one in %d pixels (%d lit)\n", differing,
                     lit);
        return false;
    }
    return true;
}

bool EnsureGUIScene(benchmark::State& state)
{
    // Made at the first of these, after the halo and flare benchmarks: the scenes share the
    // process-wide slots of the persistent manager and the built-in resource table.
    static bool s_Made = false, s_Failed = false;
    if (!s_Made)
    {
        s_Made = true;
        TearDownImageFilterBenchmarks();
        TearDownHaloFlareBenchmarks();
        s_Failed = !MakeGUIScene() || !FramesMatch(*s_GUI);
    }
    if (s_Failed)
        state.SkipWithError("the GUI scene could not be made");
    return !s_Failed;
}

void GUIStyleRenders(benchmark::State& state)
{
    if (!EnsureGUIScene(state))
        return;
    for (auto _ : state)
        StyleFrame(*s_GUI);
}

void GUIDirectDraws(benchmark::State& state)
{
    if (!EnsureGUIScene(state))
        return;
    for (auto _ : state)
        DirectFrame(*s_GUI);
}
} // namespace

void RegisterGUIStyleBenchmarks()
{
    const int frames = 300;
    for (int round = 0; round < kRounds; ++round)
    {
        benchmark::RegisterBenchmark("GUIStyleRenders", &GUIStyleRenders)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(frames);
        benchmark::RegisterBenchmark("GUIDirectDraws", &GUIDirectDraws)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(frames);
    }
}

bool SetUpGUIStyleBenchmarks()
{
    // The scene is made by the first GUI benchmark; here only what it reads is checked.
    const std::string resources = JoinPath(ORVIK_DATA_DIR, "orvik default resources");
    if (!IsFilePresent(resources))
    {
        std::fprintf(stderr, "%s is missing: build orvik-data\n", resources.c_str());
        return false;
    }
    return true;
}

void TearDownGUIStyleBenchmarks()
{
    if (!s_GUI)
        return;
    GUIBenchScene& scene = *s_GUI;
    for (GUIBenchControl& control : scene.controls)
        control.layout = nullptr;
    DestroyEngineObject(scene.blend);
    DestroyEngineObject(scene.text);
    CleanupGUIState();
    GUITexture::CleanupClass();
    DestroyEngineObject(scene.background);
    scene.data.Close();
    CleanupBuiltinTextures();
    delete s_GUI;
    s_GUI = nullptr;
}
