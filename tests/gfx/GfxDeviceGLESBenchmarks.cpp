// ES 1.1 device overhead: 1,000 draws a frame of a 12-triangle mesh with a new world matrix each,
// through the ES 1.1 device (vertex buffer, client arrays, model-view loads) and as the same
// ES 1.1 calls made by hand (same buffer layout, client-side indices), on the player's headless
// context with the player's heap trim setting. Compare the draws per second of the two, and with
// the ES 2.0 device's benchmark.
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "tests/gfx/GfxBenchmarkScene.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

namespace
{
BenchmarkScene* s_Scene = nullptr;

void DeviceDraws(benchmark::State& state)
{
    RunDeviceDraws(state, *s_Scene, false, nullptr);
}

// The same work in plain ES 1.1: a static buffer of the same layout, client arrays once a frame,
// then per draw the model-view product, one matrix load and one draw.
void HandDraws(benchmark::State& state)
{
    GLESEntryPoints& gl = GetGLES();
    BenchmarkScene& scene = *s_Scene;
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    uint8_t vertices[8 * 16];
    InterleaveBenchmarkCube(scene.cube, vertices);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    int frame = 0;
    for (auto _ : state)
    {
        Matrix4x4f view, projection;
        view.SetIdentity();
        projection.SetIdentity();
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadMatrixf(projection.GetPtr());
        gl.MatrixMode(GL_MODELVIEW);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_COLOR_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, 16, nullptr);
        gl.ColorPointer(4, GL_UNSIGNED_BYTE, 16, reinterpret_cast<void*>(12));
        for (int draw = 0; draw < kBenchmarkDrawsPerFrame; ++draw)
        {
            Matrix4x4f modelView;
            MultiplyMatrices4x4(&modelView, view, BenchmarkWorldMatrix(draw, frame));
            gl.LoadMatrixf(modelView.GetPtr());
            gl.DrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, scene.cube.indices);
        }
        gl.Finish();
        ++frame;
    }
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.DeleteBuffers(1, &buffer);
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(state.iterations() * kBenchmarkDrawsPerFrame);
}

BENCHMARK(DeviceDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(HandDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    if (!CreateBenchmarkDevice(1))
        return 1;
    BenchmarkScene scene;
    scene.cube = MakeBenchmarkCube();
    s_Scene = &scene;
    scene.channels.Bind(kChannelVertex, kBindVertex);
    scene.channels.Bind(kChannelColor, kBindColor);
    UploadBenchmarkCube(scene);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    GetGfxDevice().DeleteVBO(scene.vbo);
    DestroyGfxDevice();
    return 0;
}
