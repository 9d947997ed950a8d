// GfxBenchmarkScene: the shared context, cube and draw loop of the device benchmarks.
#include "tests/gfx/GfxBenchmarkScene.h"

#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Threads/Thread.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

// One text serves both stages, divided by the VERTEX and FRAGMENT defines. The hand-written draw
// loop looks up glstate_matrix_mvp by name, so renaming the uniform must be done there too.
const char* const kBenchmarkProgramText =
    "!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesColor;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "varying lowp vec4 color;\n"
    "void main() { color = _glesColor; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 color;\n"
    "void main() { gl_FragColor = color; }\n"
    "#endif\n";

bool CreateBenchmarkDevice(int api)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    // The player's setting: llvmpipe's many small allocations must not return heap every frame.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    GetScreenManager().SetScreenOrientation(1);
    GLViewOptions options;
    options.m_Api = api;
    // The options have to be in place before CreateGfxDevice, which makes the context.
    SetGLViewOptions(options);
    // For ES 1.1 the context's actual API is checked as well, so a context of another version
    // counts as a failure.
    if (!CreateGfxDevice() || (api == 1 && GetGLContextAPI() != 1))
    {
        std::fprintf(stderr, api == 1 ? "no ES 1.1 context\n" : "no ES 2.0 context\n");
        return false;
    }
    return true;
}

BenchmarkCube MakeBenchmarkCube()
{
    BenchmarkCube cube;
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 (binary 101) is (0.02, -0.02,
    // 0.02). The red value reaches 210 at most and fits its byte.
    for (int i = 0; i < 8; ++i)
    {
        cube.positions[i][0] = (i & 1) ? 0.02f : -0.02f;
        cube.positions[i][1] = (i & 2) ? 0.02f : -0.02f;
        cube.positions[i][2] = (i & 4) ? 0.02f : -0.02f;
        cube.colors[i] = ColorRGBA32(static_cast<uint8_t>(i * 30), 200, 100, 255);
    }
    // Corners go round each face's edge, so the split along q[0] to q[2] covers it: {0, 1, 3, 2}
    // becomes triangles 0, 1, 3 and 0, 3, 2.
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

// Overwrites scene.vbo without releasing an earlier buffer, so call it once per scene; the caller
// deletes the buffer before the device goes.
void UploadBenchmarkCube(BenchmarkScene& scene)
{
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
}

void InterleaveBenchmarkCube(const BenchmarkCube& cube, uint8_t vertices[8 * 16])
{
    for (int i = 0; i < 8; ++i)
    {
        // Vertex 3, for example, has its position at byte 48 and its colour at byte 60. The
        // hand-written loop's stride of 16 and colour offset of 12 depend on this.
        std::memcpy(vertices + i * 16, cube.positions[i], 12);
        std::memcpy(vertices + i * 16 + 12, &cube.colors[i], 4);
    }
}

Matrix4x4f BenchmarkWorldMatrix(int draw, int frame)
{
    Matrix4x4f world;
    // A grid of 32 columns: draw 999 is column 7, row 31, at about (-0.501, 0.867). The 0.057 step
    // exceeds the cube's 0.04 width, so neighbours do not overlap, and the frame moves z so
    // matrices change between frames.
    world.SetTranslate(Vector3f(-0.9f + 0.057f * (draw % 32), -0.9f + 0.057f * (draw / 32), 0.001f * frame));
    return world;
}

void RunDeviceDraws(benchmark::State& state, BenchmarkScene& scene, bool setProgram, GpuProgram* program)
{
    GfxDevice& device = GetGfxDevice();
    int frame = 0;
    for (auto _ : state)
    {
        device.SetViewMatrix(Matrix4x4f().SetIdentity());
        device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
        // When setProgram is false, the program the caller left set stays in use.
        if (setProgram)
            device.SetGpuPrograms(program, nullptr);
        for (int draw = 0; draw < kBenchmarkDrawsPerFrame; ++draw)
        {
            device.SetWorldMatrix(BenchmarkWorldMatrix(draw, frame));
            scene.vbo->DrawVBO(scene.channels, 0, 36, 0, 12, 0, 8, 0);
        }
        // Waits for the rendering, so each iteration's time includes its own drawing and none is
        // left over for the next.
        GetGLES().Finish();
        ++frame;
    }
    // Items are draws, which makes the reported rate draws per second.
    state.SetItemsProcessed(state.iterations() * kBenchmarkDrawsPerFrame);
}
