// ES 1.1 device overhead: 1,000 draws a frame of a 12-triangle mesh with a new world matrix each,
// through the ES 1.1 device (vertex buffer, client arrays, model-view loads) and as the same
// ES 1.1 calls made by hand (same buffer layout, client-side indices), on the player's headless
// context with the player's heap trim setting. Compare the draws per second of the two, and with
// the ES 2.0 device's benchmark.
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Threads/Thread.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace
{
const int kDrawsPerFrame = 1000;

struct Cube
{
    float positions[8][3];
    ColorRGBA32 colors[8];
    uint16_t indices[36];
};

Cube MakeCube()
{
    Cube cube;
    for (int i = 0; i < 8; ++i)
    {
        cube.positions[i][0] = (i & 1) ? 0.02f : -0.02f;
        cube.positions[i][1] = (i & 2) ? 0.02f : -0.02f;
        cube.positions[i][2] = (i & 4) ? 0.02f : -0.02f;
        cube.colors[i] = ColorRGBA32(static_cast<uint8_t>(i * 30), 200, 100, 255);
    }
    const uint16_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int f = 0; f < 6; ++f)
    {
        const uint16_t* q = faces[f];
        const uint16_t tri[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        for (int k = 0; k < 6; ++k)
            cube.indices[f * 6 + k] = tri[k];
    }
    return cube;
}

struct Scene
{
    VBO* vbo = nullptr;
    ChannelAssigns channels;
    Cube cube = MakeCube();
};
Scene* s_Scene = nullptr;

Matrix4x4f WorldMatrix(int draw, int frame)
{
    Matrix4x4f world;
    world.SetTranslate(Vector3f(-0.9f + 0.057f * (draw % 32), -0.9f + 0.057f * (draw / 32), 0.001f * frame));
    return world;
}

void DeviceDraws(benchmark::State& state)
{
    GfxDeviceGLES& device = GetGfxDeviceGLES();
    Scene& scene = *s_Scene;
    int frame = 0;
    for (auto _ : state)
    {
        device.SetViewMatrix(Matrix4x4f().SetIdentity());
        device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
        {
            device.SetWorldMatrix(WorldMatrix(draw, frame));
            scene.vbo->DrawVBO(scene.channels, 0, 36, 0, 12, 0, 8, 0);
        }
        GetGLES().Finish();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}

// The same work in plain ES 1.1: a static buffer of the same layout, client arrays once a frame,
// then per draw the model-view product, one matrix load and one draw.
void HandDraws(benchmark::State& state)
{
    GLESEntryPoints& gl = GetGLES();
    Scene& scene = *s_Scene;
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    uint8_t vertices[8 * 16];
    for (int i = 0; i < 8; ++i)
    {
        std::memcpy(vertices + i * 16, scene.cube.positions[i], 12);
        std::memcpy(vertices + i * 16 + 12, &scene.cube.colors[i], 4);
    }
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
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
        {
            Matrix4x4f modelView;
            MultiplyMatrices4x4(&modelView, view, WorldMatrix(draw, frame));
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
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}

BENCHMARK(DeviceDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(HandDraws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    // The player's setting: llvmpipe's many small allocations must not return heap every frame.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    GetScreenManager().SetScreenOrientation(1);
    GLViewOptions options;
    options.m_Api = 1;
    SetGLViewOptions(options);
    if (!CreateGfxDevice() || GetGLContextAPI() != 1)
    {
        std::fprintf(stderr, "no ES 1.1 context\n");
        return 1;
    }
    Scene scene;
    s_Scene = &scene;
    scene.channels.Bind(kChannelVertex, kBindVertex);
    scene.channels.Bind(kChannelColor, kBindColor);
    scene.vbo = GetGfxDevice().CreateVBO();
    VertexBufferData data;
    data.m_Channels[kChannelVertex] = scene.cube.positions;
    data.m_Channels[kChannelColor] = scene.cube.colors;
    data.m_VertexCount = 8;
    scene.vbo->UpdateVertexData(data);
    data.m_IndexData = scene.cube.indices;
    data.m_IndexElementSize = 2;
    data.m_IndexCount = 36;
    scene.vbo->UpdateIndexData(data);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    GetGfxDevice().DeleteVBO(scene.vbo);
    DestroyGfxDevice();
    return 0;
}
