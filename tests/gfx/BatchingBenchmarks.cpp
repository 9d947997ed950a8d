// Geometry made on the processor, per frame on the ES 2.0 device:
// - SmallMeshesBatched against SmallMeshesOneByOne: 200 small boxes (24 vertices, 36 indices)
//   with one pass, handed to a DynamicBatcher and flushed, or each drawn with its own matrix.
//   The batched frames should take at most half the time.
// - SkinTubesVector against SkinTubesGeneric: two 3,000-vertex tubes on 30 bones, four bones a
//   vertex, position, normal, uv and tangent (48 bytes): the packed vector routine or the generic
//   loop, skin matrices included.
// - ParticlesBillboard and ParticlesSorted: 10,000 particles updated (emitter and animator) and
//   drawn as billboards, unsorted (mode 0) or back to front (mode 2).
// Each runs a fixed number of frames, so whole processes running one of a pair can be compared.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Filters/Deformation/Skinning.h"
#include "Runtime/Filters/Mesh/DynamicBatcher.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tests/gfx/GfxBenchmarkScene.h"
#include "tools/databuild/MeshGenerators.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// SetUpBatchingBenchmarks builds one scene, which every benchmark then reads through
// s_BatchingScene, so it must have succeeded before any of them runs; TearDownBatchingBenchmarks
// takes the scene apart afterwards. The box and particle frames start with BeginFrame, which sets
// the view, projection and program, while the tube benchmarks work only on buffers in memory. Both
// benchmarks of a pair get the same input, so their times differ only by the path under test.
// Setup also checks what the loops rely on: a supported program, a vector routine for the tube
// layout and a full particle count.
const int kSmallMeshCount = 200;
// Rings times sides must equal the vertex count BuildSkinnedTubeMesh makes: the skinning uses the
// mesh's own count, but the reported item rate is worked out from these two constants.
const int kTubeVertexRings = 100;
const int kTubeSides = 30;
// Shared by the mesh builder, both matrix arrays and the skinning input, so the bind poses, bone
// matrices and skin matrices keep the same length.
const int kTubeBones = 30;
const int kParticleCount = 10000;

// TubeSkinInfo hands out raw pointers into these vectors, so none of them may be resized while a
// SkinMeshInfo made from the tube is in use.
struct SkinTube
{
    Mesh* mesh = nullptr;
    std::vector<uint8_t> source; // 48-byte vertices: position, normal, uv, tangent
    // Kept apart from the source, so each iteration skins the same unskinned input rather than the
    // previous result.
    std::vector<uint8_t> destination;
    std::vector<Matrix4x4f> boneWorld;
    // Written again in each iteration from the root matrix, boneWorld and the bind poses.
    std::vector<Matrix4x4f> skin;
};

struct BatchingScene
{
    GpuProgram* program = nullptr;
    ChannelAssigns channels;
    Mesh* box = nullptr;
    std::vector<GameObject*> objects;
    std::vector<MeshRenderer*> renderers;
    // Indexed directly by the benchmark argument, 0 or 1; entry i of either list belongs to
    // renderer i.
    std::vector<Matrix4x4f> matrices[2]; // in view; behind the viewer
    // One list serves both matrix sets, since the mirrored matrices differ only in their
    // translation.
    std::vector<int> transformTypes;
    Matrix4x4f projection;
    SkinTube tubes[2];
    std::unique_ptr<CameraTestScope> cameraScope;
    GameObject* particles = nullptr;
};

// Benchmark functions receive nothing but their State, so the scene reaches them through this
// pointer.
BatchingScene* s_BatchingScene = nullptr;

// The view is the identity, so a box's world matrix already places it relative to the viewer: z =
// -30 is in front, z = 30 behind.
void BeginFrame(BatchingScene& scene)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(Matrix4x4f().SetIdentity());
    device.SetProjectionMatrix(scene.projection);
    device.SetGpuPrograms(scene.program, nullptr);
}

// The rasteriser's share of the frame is the same either way and, on a software rasteriser, large:
// the frames are timed up to the last draw submitted, and the rasteriser finishes between them.
void FinishUntimed(benchmark::State& state)
{
    // The timer has to stop before Finish, which blocks until the submitted GL commands are
    // complete, and start again so that the next iteration is timed.
    state.PauseTiming();
    GetGLES().Finish();
    state.ResumeTiming();
}

// Draw calls a frame, and the microseconds spent combining, from the device's statistics.
struct FrameCounts
{
    int calls;
    // CountDraws counts 1,000 of these to the microsecond.
    int64_t combineTicks;
};
// A snapshot of running totals. The difference of two snapshots is one loop's share only as long
// as nothing resets the statistics in between.
FrameCounts ReadFrameCounts()
{
    const DeviceFrameStats& stats = GetGfxDevice().GetFrameStats();
    return FrameCounts{stats.GetDraws().m_Calls, stats.GetBatches().m_Ticks};
}
// Call this after the loop, when iterations() is the number of frames run. A difference of 60,000
// calls over 300 frames is reported as 200 draws, and 3,000,000 ticks as 10 microseconds a frame.
void CountDraws(benchmark::State& state, const FrameCounts& before)
{
    const FrameCounts after = ReadFrameCounts();
    const double frames = static_cast<double>(state.iterations());
    state.counters["draws"] = (after.calls - before.calls) / frames;
    state.counters["combine_us"] = static_cast<double>(after.combineTicks - before.combineTicks) / 1000.0 / frames;
}

void SmallMeshesBatched(benchmark::State& state)
{
    BatchingScene& scene = *s_BatchingScene;
    const std::vector<Matrix4x4f>& matrices = scene.matrices[state.range(0)];
    // Lives across all frames, so constructing it is not part of the measured time.
    DynamicBatcher batcher;
    const FrameCounts before = ReadFrameCounts();
    for (auto _ : state)
    {
        BeginFrame(scene);
        for (size_t i = 0; i < scene.renderers.size(); ++i)
            batcher.Add(*scene.renderers[i], 0, scene.channels, matrices[i], scene.transformTypes[i]);
        // Has to come before FinishUntimed, or draws still pending in the batcher would slip out
        // of the frame they belong to.
        batcher.Flush();
        FinishUntimed(state);
    }
    CountDraws(state, before);
    state.SetItemsProcessed(state.iterations() * kSmallMeshCount);
}

// Render is given no matrix, so each box's transform has to be on the device before its draw.
// Everything else matches SmallMeshesBatched, down to the untimed finish.
void SmallMeshesOneByOne(benchmark::State& state)
{
    BatchingScene& scene = *s_BatchingScene;
    const std::vector<Matrix4x4f>& matrices = scene.matrices[state.range(0)];
    const FrameCounts before = ReadFrameCounts();
    for (auto _ : state)
    {
        BeginFrame(scene);
        for (size_t i = 0; i < scene.renderers.size(); ++i)
        {
            SetObjectTransformOnDevice(matrices[i], scene.transformTypes[i]);
            scene.renderers[i]->Render(0, scene.channels);
        }
        FinishUntimed(state);
    }
    CountDraws(state, before);
    state.SetItemsProcessed(state.iterations() * kSmallMeshCount);
}

// Describes the 48-byte vertex: position at 0, normal at 12, uv at 24 and tangent at 32. The
// offsets must agree with the copies in BuildSkinTubes. The result owns nothing; it only points
// into the tube and its mesh.
SkinMeshInfo TubeSkinInfo(SkinTube& tube)
{
    SkinMeshInfo info = {};
    info.rootMatrix.SetIdentity();
    info.boneWorldMatrices = tube.boneWorld.data();
    info.bindPoses = tube.mesh->m_BindPose.data();
    info.bonesPerVertex = 4;
    info.influences = tube.mesh->m_Skin.data();
    info.boneCount = kTubeBones;
    info.inVertices = tube.source.data();
    info.outVertices = tube.destination.data();
    info.inStride = info.outStride = 48;
    info.normalOffset = 12;
    // The uv is the one attribute that bones do not affect, so its eight bytes are passed on as
    // they are.
    info.copyOffset = 24;
    info.copySize = 8;
    info.tangentOffset = 32;
    info.hasNormals = info.hasTangents = true;
    info.vertexCount = tube.mesh->GetVertexCount();
    info.skinMatrices = tube.skin.data();
    return info;
}

// The routine is chosen at compile time, and building the skin matrices is timed in both variants.
template <bool Vector> void SkinTubes(benchmark::State& state)
{
    BatchingScene& scene = *s_BatchingScene;
    for (auto _ : state)
    {
        for (SkinTube& tube : scene.tubes)
        {
            SkinMeshInfo info = TubeSkinInfo(tube);
            MultiplyMatrixArrayWithBase4x4_NEON(&info.rootMatrix, tube.boneWorld.data(), info.bindPoses,
                                                tube.skin.data(), kTubeBones);
            // The result can be ignored because BuildSkinTubes has already made this call on the
            // same layout and fails the setup if it is refused.
            if (Vector)
                TrySkinVerticesVector(info, 2);
            else
            {
                MinMaxAABB box;
                SkinVerticesGeneric(info, box);
            }
            // Makes the output visible to the optimiser, so the skinning cannot be dropped as
            // unused work.
            benchmark::DoNotOptimize(tube.destination.data());
        }
    }
    // 2 x 100 x 30 = 6,000 vertices an iteration.
    state.SetItemsProcessed(state.iterations() * 2 * kTubeVertexRings * kTubeSides);
}
void SkinTubesVector(benchmark::State& state)
{
    SkinTubes<true>(state);
}
void SkinTubesGeneric(benchmark::State& state)
{
    SkinTubes<false>(state);
}

// Both modes share one emitter, so the second benchmark in a process carries on from the particle
// positions the first one left.
template <int Mode> void Particles(benchmark::State& state)
{
    BatchingScene& scene = *s_BatchingScene;
    ParticleEmitter& emitter =
        *static_cast<ParticleEmitter*>(scene.particles->FindComponentDerivedFrom(kClassIDParticleEmitter));
    ParticleRenderer& renderer =
        *static_cast<ParticleRenderer*>(scene.particles->FindComponentDerivedFrom(kClassIDParticleRenderer));
    // Set on the shared renderer by each benchmark itself, so the result does not depend on which
    // ran before.
    renderer.m_StretchParticles = Mode;
    for (auto _ : state)
    {
        BeginFrame(scene);
        // A fixed step keeps the simulated time independent of the machine's speed: 300 frames are
        // 5 seconds.
        emitter.UpdateParticleSystem(1.0f / 60.0f);
        renderer.Render(0, scene.channels);
        // The timer is running here, so unlike the box benchmarks these times include the GL
        // completing the draws.
        GetGLES().Finish();
    }
    state.counters["particles"] = emitter.GetParticleCount();
    state.SetItemsProcessed(state.iterations() * emitter.GetParticleCount());
}
void ParticlesBillboard(benchmark::State& state)
{
    Particles<kParticleBillboard>(state);
}
void ParticlesSorted(benchmark::State& state)
{
    Particles<kParticleSortedBillboard>(state);
}

// The tube benchmarks run three times as many iterations, 900.
const int kBatchingBenchmarkFrames = 300;
// Argument 0: the boxes in view. 1: the same boxes behind the viewer, so that the rasteriser rejects
// every triangle and what remains is the work of getting them to it.
BENCHMARK(SmallMeshesBatched)->Unit(benchmark::kMillisecond)->Iterations(kBatchingBenchmarkFrames)->Arg(0)->Arg(1);
BENCHMARK(SmallMeshesOneByOne)->Unit(benchmark::kMillisecond)->Iterations(kBatchingBenchmarkFrames)->Arg(0)->Arg(1);
BENCHMARK(SkinTubesVector)->Unit(benchmark::kMicrosecond)->Iterations(kBatchingBenchmarkFrames * 3);
BENCHMARK(SkinTubesGeneric)->Unit(benchmark::kMicrosecond)->Iterations(kBatchingBenchmarkFrames * 3);
BENCHMARK(ParticlesBillboard)->Unit(benchmark::kMillisecond)->Iterations(kBatchingBenchmarkFrames);
BENCHMARK(ParticlesSorted)->Unit(benchmark::kMillisecond)->Iterations(kBatchingBenchmarkFrames);

bool BuildSmallMeshes(BatchingScene& scene)
{
    scene.box = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    BuildBoxMesh(*scene.box, 1.0f);
    // 20 x 10 boxes filling the view.
    for (int i = 0; i < kSmallMeshCount; ++i)
    {
        GameObject* object = CreateGameObject("Box", {"Transform", "MeshRenderer"});
        Transform& transform = *GetTransformOf(*object);
        // Box 0 is at (-9.5, -4.5) and box 199, with column 19 and row 9, at (9.5, 4.5), so the
        // grid is centred on the view axis.
        transform.SetPosition(Vector3f(-9.5f + (i % 20), -4.5f + (i / 20), -30.0f));
        transform.SetLocalScale(Vector3f(0.4f, 0.4f, 0.4f));
        MeshRenderer* renderer = static_cast<MeshRenderer*>(object->FindComponentDerivedFrom(kClassIDMeshRenderer));
        renderer->SetSharedMesh(PPtr<Mesh>(scene.box));
        Matrix4x4f matrix;
        // The call fills the matrix and returns the transform type that has to go with it to the
        // batcher or the device.
        scene.transformTypes.push_back(transform.GetLocalToWorldMatrix(matrix));
        scene.matrices[0].push_back(matrix);
        // Element 14 is the z translation, so -30 becomes 30. Only this copy changes; the
        // Transform stays in view.
        matrix.m_Data[14] = -matrix.m_Data[14];
        scene.matrices[1].push_back(matrix);
        scene.objects.push_back(object);
        scene.renderers.push_back(renderer);
    }
    return true;
}

bool BuildSkinTubes(BatchingScene& scene)
{
    for (int t = 0; t < 2; ++t)
    {
        SkinTube& tube = scene.tubes[t];
        tube.mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        BuildSkinnedTubeMesh(*tube.mesh, 0.2f, 6.0f, kTubeVertexRings, kTubeSides, kTubeBones);
        const int count = tube.mesh->GetVertexCount();
        tube.source.resize(static_cast<size_t>(count) * 48);
        tube.destination.resize(tube.source.size());
        for (int v = 0; v < count; ++v)
        {
            // Interleaves the mesh's separate arrays into the layout TubeSkinInfo describes; 12 +
            // 12 + 8 + 16 bytes fill the 48 exactly.
            uint8_t* out = &tube.source[static_cast<size_t>(v) * 48];
            std::memcpy(out, &tube.mesh->m_Vertices[v], 12);
            std::memcpy(out + 12, &tube.mesh->m_Normals[v], 12);
            std::memcpy(out + 24, &tube.mesh->m_UV[v], 8);
            std::memcpy(out + 32, &tube.mesh->m_Tangents[v], 16);
        }
        // The bones bent along a quarter circle.
        tube.boneWorld.resize(kTubeBones);
        tube.skin.resize(kTubeBones);
        Matrix4x4f world;
        world.SetIdentity();
        for (int b = 0; b < kTubeBones; ++b)
        {
            // Stored before the step is applied, so bone 0 keeps the identity and bone b carries b
            // steps.
            tube.boneWorld[b] = world;
            Matrix4x4f step;
            // Bones lie 6 / 29 apart, and 29 turns of 0.054 add up to 1.566 radians, just under 90
            // degrees. The two tubes bend opposite ways.
            step.SetTR(Vector3f(0, 6.0f / (kTubeBones - 1), 0),
                       AxisAngleToQuaternion(Vector3f(0, 0, 1), (t == 0 ? -1.0f : 1.0f) * 0.054f));
            world *= step;
        }
        SkinMeshInfo info = TubeSkinInfo(tube);
        MultiplyMatrixArrayWithBase4x4_NEON(&info.rootMatrix, tube.boneWorld.data(), info.bindPoses, tube.skin.data(),
                                            kTubeBones);
        // A trial run with the benchmark's own arguments, so a refused layout stops the setup
        // instead of timing a routine that does nothing.
        if (!TrySkinVerticesVector(info, 2))
        {
            std::fprintf(stderr, "the tube's layout has no vector skin routine\n");
            return false;
        }
    }
    return true;
}

bool BuildParticles(BatchingScene& scene)
{
    scene.cameraScope.reset(new CameraTestScope());
    Camera* camera = scene.cameraScope->MakeCamera("Particle camera", Vector3f(0, 0, -30));
    scene.cameraScope->m_RenderManager->SetCurrentCamera(camera);
    scene.particles = CreateGameObject(
        "Particles", {"Transform", "EllipsoidParticleEmitter", "ParticleAnimator", "ParticleRenderer"});
    ParticleEmitter& emitter =
        *static_cast<ParticleEmitter*>(scene.particles->FindComponentDerivedFrom(kClassIDParticleEmitter));
    // Equal limits give every particle the same energy, far above the 5 seconds that one run
    // simulates.
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 1000.0f;
    emitter.m_RndVelocity = Vector3f(2, 2, 2);
    emitter.m_Emit = false;
    emitter.EmitCount(kParticleCount);
    // A smaller count would make the benchmark measure a lighter load than its description
    // promises.
    if (emitter.GetParticleCount() != kParticleCount)
    {
        std::fprintf(stderr, "the emitter holds %d particles, not %d\n", emitter.GetParticleCount(), kParticleCount);
        return false;
    }
    return true;
}
} // namespace

// The scene pointer is set before anything can fail, so teardown can follow a failed setup. The &&
// chain stops at the first builder that fails and leaves the later parts null.
bool SetUpBatchingBenchmarks()
{
    static BatchingScene scene;
    s_BatchingScene = &scene;
    scene.program = CreateGpuProgram(kBenchmarkProgramText, nullptr);
    if (!IsGpuProgramSupported(scene.program))
        return false;
    scene.channels = *scene.program->GetChannels();
    // At distance 30 a 60 degree view reaches 17.3 up and, at this aspect, 11.5 sideways, so box
    // centres out to 9.5 and 4.5 are in view.
    scene.projection.SetPerspective(60.0f, 320.0f / 480.0f, 1.0f, 200.0f);
    return BuildSmallMeshes(scene) && BuildSkinTubes(scene) && BuildParticles(scene);
}

// Boxes go before the mesh they share. The null checks cover a setup that stopped early.
void TearDownBatchingBenchmarks()
{
    BatchingScene& scene = *s_BatchingScene;
    if (scene.particles)
        DestroyGameObjectHierarchy(*scene.particles);
    scene.cameraScope.reset();
    for (GameObject* object : scene.objects)
        DestroyGameObjectHierarchy(*object);
    if (scene.box)
        DestroyEngineObject(scene.box);
    for (SkinTube& tube : scene.tubes)
        if (tube.mesh)
            DestroyEngineObject(tube.mesh);
    ReleaseGpuProgramReference(scene.program);
}
