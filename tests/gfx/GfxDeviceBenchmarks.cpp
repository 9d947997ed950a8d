// Device overhead: 1,000 draws a frame of a 12-triangle mesh with a new world matrix each,
// through the ES 2.0 device (vertex buffer, program, built-in matrices) and as the same GL calls
// made by hand (same program, same buffers), on the player's headless context with the player's
// heap trim setting. Compare the draws per second of the two.
//
// Materials: the same draws with Material::SetPass before each, two materials of one shader (the
// same program, their own colour) alternating, drawn with the channels the pass returns; compare
// with DeviceDraws.
//
// Fixed-function programs: per state change, the hit path (key building and cache lookup),
// generating the texts of a new key, and compiling and linking them (Mesa's shader cache off);
// and the same 1,000 draws a frame through the fixed-function path.
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/gfx/GfxBenchmarkScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
BenchmarkScene* s_Scene = nullptr;

void DeviceDraws(benchmark::State& state)
{
    RunDeviceDraws(state, *s_Scene, true, s_Scene->program);
}

Shader* s_MaterialShader = nullptr;
Material* s_Materials[2] = {nullptr, nullptr};

// The benchmark program as a pass with a colour property; two materials of it.
bool SetUpMaterialBenchmark()
{
    RegisterEngineClassesForTests();
    const std::string text = std::string("Shader \"Bench/Tinted\" { Properties { _Tint (\"Tint\", Color) = (1,1,1,1) } "
                                         "SubShader { Pass { Program \"vp\" { SubProgram \"gles\" { \"") +
                             kBenchmarkProgramText + "\" } } } } }";
    s_MaterialShader = static_cast<Shader*>(CreateObjectFromClassId(kClassIDShader, 0, nullptr, kCreateObjectDefault));
    if (!s_MaterialShader || !s_MaterialShader->SetScriptAndParse(text))
        return false;
    for (int i = 0; i < 2; ++i)
    {
        s_Materials[i] = Material::CreateFromShader(s_MaterialShader, 0);
        s_Materials[i]->SetColor(ShaderPropertyName("_Tint"), ColorRGBAf(i, 1.0f - i, 0.0f, 1.0f));
    }
    return s_Materials[0]->SetPass(0) != nullptr;
}

void TearDownMaterialBenchmark()
{
    for (Material*& material : s_Materials)
    {
        DestroyEngineObject(material);
        material = nullptr;
    }
    DestroyEngineObject(s_MaterialShader);
    s_MaterialShader = nullptr;
    if (Material* fallback = Material::GetDefaultMaterial())
        DestroyEngineObject(fallback);
    if (Shader* fallback = Shader::GetDefault())
        DestroyEngineObject(fallback);
    ShutdownShaders();
}

void MaterialSetPassDraws(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    BenchmarkScene& scene = *s_Scene;
    int frame = 0;
    for (auto _ : state)
    {
        device.SetViewMatrix(Matrix4x4f().SetIdentity());
        device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
        for (int draw = 0; draw < kBenchmarkDrawsPerFrame; ++draw)
        {
            const ChannelAssigns* channels = s_Materials[draw & 1]->SetPass(0);
            device.SetWorldMatrix(BenchmarkWorldMatrix(draw, frame));
            scene.vbo->DrawVBO(*channels, 0, 36, 0, 12, 0, 8, 0);
        }
        GetGLES().Finish();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kBenchmarkDrawsPerFrame);
}

// The same work in plain GL: the device's program, buffers of the same layout, attribute pointers once a
// frame, then per draw the product of the matrices, one uniform and one draw.
void HandDraws(benchmark::State& state)
{
    // From the device's default state: its vertex array object may still be bound, and the
    // buffers below would be recorded into it (the next device draw then read deleted buffers).
    GetGfxDevice().InvalidateState();
    GLESEntryPoints& gl = GetGLES();
    BenchmarkScene& scene = *s_Scene;
    GlslGpuProgramGLES20* program = static_cast<GlslGpuProgramGLES20*>(scene.program);
    const GLuint glProgram = program->GetGLProgram(0);
    const GLint mvpLocation = gl.GetUniformLocation(glProgram, "glstate_matrix_mvp");
    GLuint buffers[2];
    gl.GenBuffers(2, buffers);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Interleaved as the device stores it: position then colour, 16 bytes.
    uint8_t vertices[8 * 16];
    InterleaveBenchmarkCube(scene.cube, vertices);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(scene.cube.indices), scene.cube.indices, GL_STATIC_DRAW);
    int frame = 0;
    for (auto _ : state)
    {
        Matrix4x4f view, projection, viewProjection;
        view.SetIdentity();
        projection.SetIdentity();
        MultiplyMatrices4x4(&viewProjection, projection, view);
        gl.UseProgram(glProgram);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        gl.EnableVertexAttribArray(0);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 16, nullptr);
        gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(12));
        for (int draw = 0; draw < kBenchmarkDrawsPerFrame; ++draw)
        {
            const Matrix4x4f world = BenchmarkWorldMatrix(draw, frame);
            Matrix4x4f mvp;
            MultiplyMatrices4x4(&mvp, viewProjection, world);
            gl.UniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.GetPtr());
            gl.DrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        gl.Finish();
        ++frame;
    }
    gl.DisableVertexAttribArray(0);
    gl.DisableVertexAttribArray(1);
    gl.DeleteBuffers(2, buffers);
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(state.iterations() * kBenchmarkDrawsPerFrame);
}

// Two point lights, two modulating texture units, linear fog, alpha test: a typical lit pass.
FixedFunctionDeviceStateGLES20 TypicalFixedFunctionState()
{
    static const int kTypes[2] = {kLightPoint, kLightDirectional};
    FixedFunctionDeviceStateGLES20 state{};
    state.m_Lighting = true;
    state.m_SeparateSpecular = true;
    state.m_LightCount = 2;
    state.m_LightTypes = kTypes;
    state.m_VertexColors = true;
    state.m_AlphaFunc = kFuncGreater;
    state.m_Units[0] = {true, kTexDim2D, 0x01010103u, 0x01010103u, kTexGenNone};
    state.m_Units[1] = {true, kTexDim2D, 0x01010100u, 0x01010100u, kTexGenSphereMap};
    return state;
}

void FixedFunctionHitPath(benchmark::State& state)
{
    const FixedFunctionDeviceStateGLES20 device = TypicalFixedFunctionState();
    GetFixedFunctionProgram(BuildFixedFunctionState(device, kFogLinear));
    for (auto _ : state)
    {
        const FixedFunctionStateGLES20 key = BuildFixedFunctionState(device, kFogLinear);
        benchmark::DoNotOptimize(&GetFixedFunctionProgram(key));
    }
}

void FixedFunctionGenerateTexts(benchmark::State& state)
{
    const FixedFunctionStateGLES20 key = BuildFixedFunctionState(TypicalFixedFunctionState(), kFogLinear);
    for (auto _ : state)
    {
        std::string vertex = GenerateVertexShader(key);
        std::string fragment = GenerateFragmentShader(key);
        benchmark::DoNotOptimize(vertex.data());
        benchmark::DoNotOptimize(fragment.data());
    }
}

void FixedFunctionCompileAndLink(benchmark::State& state)
{
    const FixedFunctionStateGLES20 key = BuildFixedFunctionState(TypicalFixedFunctionState(), kFogLinear);
    for (auto _ : state)
    {
        DeleteFixedFunctionPrograms();
        benchmark::DoNotOptimize(GetFixedFunctionProgram(key).GetGLProgram());
        GetGLES().Finish();
    }
    DeleteFixedFunctionPrograms();
}

// DeviceDraws without a program of the pass's own: every draw builds its key and finds the
// generated program.
void FixedFunctionDeviceDraws(benchmark::State& state)
{
    RunDeviceDraws(state, *s_Scene, true, nullptr);
}

BENCHMARK(DeviceDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(HandDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MaterialSetPassDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FixedFunctionDeviceDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FixedFunctionHitPath)->Unit(benchmark::kNanosecond);
BENCHMARK(FixedFunctionGenerateTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedFunctionCompileAndLink)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Compile timings must be the driver's work, not its disk cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    if (!CreateBenchmarkDevice(2))
        return 1;
    BenchmarkScene scene;
    scene.cube = MakeBenchmarkCube();
    s_Scene = &scene;
    scene.program = CreateGpuProgram(kBenchmarkProgramText, nullptr);
    if (!IsGpuProgramSupported(scene.program))
    {
        std::fprintf(stderr, "the benchmark program did not build\n");
        return 1;
    }
    scene.channels = *scene.program->GetChannels();
    UploadBenchmarkCube(scene);
    if (!SetUpMaterialBenchmark())
    {
        std::fprintf(stderr, "the material benchmark's shader did not build\n");
        return 1;
    }
    if (!SetUpMeshRendererBenchmarks())
    {
        std::fprintf(stderr, "the mesh renderer scene could not be made\n");
        return 1;
    }
    if (!SetUpBatchingBenchmarks())
    {
        std::fprintf(stderr, "the batching scene could not be made\n");
        return 1;
    }

    if (!SetUpImageFilterBenchmarks())
    {
        std::fprintf(stderr, "the image filter scene could not be made\n");
        return 1;
    }
    if (!SetUpHaloFlareBenchmarks())
    {
        std::fprintf(stderr, "the halo and flare scene could not be made\n");
        return 1;
    }
    if (!SetUpGUIStyleBenchmarks())
    {
        std::fprintf(stderr, "the GUI style scene could not be made\n");
        return 1;
    }
    RegisterGUIStyleBenchmarks();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    TearDownGUIStyleBenchmarks();
    TearDownHaloFlareBenchmarks();
    TearDownImageFilterBenchmarks();
    TearDownBatchingBenchmarks();
    TearDownMeshRendererBenchmarks();
    TearDownMaterialBenchmark();

    GetGfxDevice().DeleteVBO(scene.vbo);
    GetGfxDevice().SetGpuPrograms(nullptr, nullptr);
    ReleaseGpuProgramReference(scene.program);
    DestroyGfxDevice();
    return 0;
}
