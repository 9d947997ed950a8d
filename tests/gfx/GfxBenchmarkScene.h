// GfxBenchmarkScene: what the ES 2.0 and ES 1.1 device benchmarks share: the player's headless
// context made as the player makes it, a 12-triangle cube in a device vertex buffer, the world
// matrices of 1,000 draws a frame, and the timed loop of those draws through the device.
//
// Threads: main thread.
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ChannelAssigns.h"

#include <benchmark/benchmark.h>

#include <cstdint>

class GpuProgram;
class VBO;

const int kBenchmarkDrawsPerFrame = 1000;
// The ES 2.0 benchmarks' "!!GLES" program: position through the model-view-projection matrix,
// the vertex colour out.
extern const char* const kBenchmarkProgramText;

struct BenchmarkCube
{
    float positions[8][3];
    ColorRGBA32 colors[8];
    uint16_t indices[36];
};

struct BenchmarkScene
{
    GpuProgram* program = nullptr; // ES 2.0 only
    VBO* vbo = nullptr;
    ChannelAssigns channels;
    BenchmarkCube cube;
};

// The player's heap setting and its headless context of api (2 or 1) with the device; false, with
// a line on stderr, without one.
bool CreateBenchmarkDevice(int api);
BenchmarkCube MakeBenchmarkCube();
// Uploads scene.cube into a new device vertex buffer (scene.vbo).
void UploadBenchmarkCube(BenchmarkScene& scene);
// The cube's vertices interleaved as the devices store them: position then colour, 16 bytes.
void InterleaveBenchmarkCube(const BenchmarkCube& cube, uint8_t vertices[8 * 16]);
Matrix4x4f BenchmarkWorldMatrix(int draw, int frame);
// Frames of kBenchmarkDrawsPerFrame draws of the cube, each with its own world matrix. With
// setProgram, program (null: the fixed-function path) is set at the start of each frame.
void RunDeviceDraws(benchmark::State& state, BenchmarkScene& scene, bool setProgram, GpuProgram* program);

// The mesh renderer benchmarks' scene (MeshRendererBenchmarks.cpp): made once the device exists,
// released before it goes. False, with a line on stderr, when it cannot be made.
bool SetUpMeshRendererBenchmarks();
void TearDownMeshRendererBenchmarks();
// The batching, skinning and particle benchmarks' scene (BatchingBenchmarks.cpp), the same way.
bool SetUpBatchingBenchmarks();
void TearDownBatchingBenchmarks();
// The image filter chain beside a hand-made blit (ImageFiltersBenchmarks.cpp), the same way.
bool SetUpImageFilterBenchmarks();
void TearDownImageFilterBenchmarks();
// 3,120 halos and 20 lens flares with build/Data's built-in shaders (HalosFlaresBenchmarks.cpp):
// the set-up checks that build/Data is there; the first of those benchmarks releases the image
// filter scene (the scenes share the process-wide manager slots) and makes its own.
bool SetUpHaloFlareBenchmarks();
void TearDownHaloFlareBenchmarks();
// 100 GUI style renders a frame beside the same draws made directly (GUIStyleBenchmarks.cpp),
// registered in alternating rounds; the scene is made by the first of them after releasing the
// halo and flare scene, the set-up checks that build/Data is there.
void RegisterGUIStyleBenchmarks();
bool SetUpGUIStyleBenchmarks();
void TearDownGUIStyleBenchmarks();
