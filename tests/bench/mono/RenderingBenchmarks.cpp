// Cost of the rendering bindings on the headless ES 2.0 device, each C# loop beside the same work
// in native code: rewriting every vertex of a 1,000-vertex mesh as a script that edits it every
// frame does (its kept copy moved and assigned back), and setting a material colour by property
// name; the goal is a ratio of at most 1.5 between each pair. The rewrite that reads the
// positions anew every time is timed too: each read is a new 12 KB managed array, and the
// collections they cause dominate it. Each rewrite's floor, its loop without the mesh calls on
// both sides, is timed beside them. Main thread.
#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mono/ScriptManagerBenchSupport.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Shaders/Material.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
const int kVertexCount = 1000;
const int kColorsPerLoop = 1000;

MonoMethod* RenderingLoop(const char* name)
{
    MonoAssemblyName* assemblyName = mono_assembly_name_new("OrvikMathBench");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(assemblyName, nullptr, &status);
    mono_assembly_name_free(assemblyName);
    MonoClass* klass = assembly != nullptr
                           ? mono_class_from_name(mono_assembly_get_image(assembly), "OrvikBench", "RenderingLoops")
                           : nullptr;
    return klass != nullptr ? mono_class_get_method_from_name(klass, name, -1) : nullptr;
}

// The mesh and material the loops work on, made by managed code on the ES 2.0 device, kept alive
// by handles.
struct RenderingBenchObjects
{
    MonoObject* m_Mesh = nullptr;
    MonoObject* m_Material = nullptr;
    bool m_Ready = false;
};

RenderingBenchObjects& GetRenderingBenchObjects()
{
    static RenderingBenchObjects s_Objects;
    if (s_Objects.m_Ready)
        return s_Objects;
    GetBenchScriptManager();
    if (!HasGfxDevice())
    {
        GLViewOptions options;
        options.m_Api = 2;
        SetGLViewOptions(options);
        if (!CreateGfxDevice())
            return s_Objects;
    }
    MonoMethod* makeMesh = RenderingLoop("MakeMesh");
    MonoMethod* makeMaterial = RenderingLoop("MakeMaterial");
    if (makeMesh == nullptr || makeMaterial == nullptr)
        return s_Objects;
    int count = kVertexCount;
    void* meshArguments[] = {&count};
    s_Objects.m_Mesh = mono_runtime_invoke(makeMesh, nullptr, meshArguments, nullptr);
    s_Objects.m_Material = mono_runtime_invoke(makeMaterial, nullptr, nullptr, nullptr);
    mono_gchandle_new(s_Objects.m_Mesh, true);
    mono_gchandle_new(s_Objects.m_Material, true);
    s_Objects.m_Ready = s_Objects.m_Mesh != nullptr && s_Objects.m_Material != nullptr;
    return s_Objects;
}

template <class T> T* EngineObjectOf(MonoObject* wrapper)
{
    return static_cast<T*>(GetScriptingObjectCachedPtr(reinterpret_cast<ScriptingObject*>(wrapper)));
}

typedef float (*ObjectLoop)(MonoObject* object, int count, MonoException** exception);

void RunManagedLoop(benchmark::State& state, const char* loopName, MonoObject* object, int count)
{
    MonoMethod* method = RenderingLoop(loopName);
    if (object == nullptr || method == nullptr)
    {
        state.SkipWithError("no ES 2.0 device, bench object or OrvikMathBench.dll loop");
        return;
    }
    ObjectLoop loop = reinterpret_cast<ObjectLoop>(mono_method_get_unmanaged_thunk(method));
    MonoException* exception = nullptr;
    loop(object, count, &exception); // compiles the loop and resolves its calls
    for (auto _ : state)
        benchmark::DoNotOptimize(loop(object, count, &exception));
    if (exception != nullptr)
        state.SkipWithError("the managed loop threw");
}

void RenderingBindings_MeshRewriteManaged(benchmark::State& state)
{
    RunManagedLoop(state, "RewriteMesh", GetRenderingBenchObjects().m_Mesh, 1);
}
BENCHMARK(RenderingBindings_MeshRewriteManaged);

void RenderingBindings_MeshRewriteNative(benchmark::State& state)
{
    Mesh* mesh = EngineObjectOf<Mesh>(GetRenderingBenchObjects().m_Mesh);
    if (mesh == nullptr)
    {
        state.SkipWithError("no ES 2.0 device or bench mesh");
        return;
    }
    std::vector<Vector3f> kept(mesh->m_Vertices);
    for (auto _ : state)
    {
        for (Vector3f& vertex : kept)
            vertex.y += 1.0f;
        mesh->SetVertices(kept.data(), static_cast<int>(kept.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RenderingBindings_MeshRewriteNative);

void RenderingBindings_MeshReadAndRewriteManaged(benchmark::State& state)
{
    RunManagedLoop(state, "ReadAndRewriteMesh", GetRenderingBenchObjects().m_Mesh, 1);
}
BENCHMARK(RenderingBindings_MeshReadAndRewriteManaged);

void RenderingBindings_MeshReadAndRewriteNative(benchmark::State& state)
{
    Mesh* mesh = EngineObjectOf<Mesh>(GetRenderingBenchObjects().m_Mesh);
    if (mesh == nullptr)
    {
        state.SkipWithError("no ES 2.0 device or bench mesh");
        return;
    }
    for (auto _ : state)
    {
        std::vector<Vector3f> vertices(mesh->m_Vertices);
        for (Vector3f& vertex : vertices)
            vertex.y += 1.0f;
        mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RenderingBindings_MeshReadAndRewriteNative);

// The floors: each rewrite's loop without the mesh's calls, on both sides. What the script's
// language costs beyond native code; the bindings add the rest.
void RenderingBindings_VertexLoopFloorManaged(benchmark::State& state)
{
    RunManagedLoop(state, "MoveKeptVertices", GetRenderingBenchObjects().m_Mesh, 1);
}
BENCHMARK(RenderingBindings_VertexLoopFloorManaged);

void RenderingBindings_VertexLoopFloorNative(benchmark::State& state)
{
    std::vector<Vector3f> kept(kVertexCount);
    for (auto _ : state)
    {
        for (Vector3f& vertex : kept)
            vertex.y += 1.0f;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RenderingBindings_VertexLoopFloorNative);

void RenderingBindings_NewVerticesFloorManaged(benchmark::State& state)
{
    RunManagedLoop(state, "MoveNewVertices", GetRenderingBenchObjects().m_Mesh, 1);
}
BENCHMARK(RenderingBindings_NewVerticesFloorManaged);

void RenderingBindings_NewVerticesFloorNative(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<Vector3f> vertices(kVertexCount);
        for (Vector3f& vertex : vertices)
            vertex.y += 1.0f;
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RenderingBindings_NewVerticesFloorNative);

void RenderingBindings_SetColorManaged(benchmark::State& state)
{
    RunManagedLoop(state, "SetColors", GetRenderingBenchObjects().m_Material, kColorsPerLoop);
}
BENCHMARK(RenderingBindings_SetColorManaged);

void RenderingBindings_SetColorNative(benchmark::State& state)
{
    Material* material = EngineObjectOf<Material>(GetRenderingBenchObjects().m_Material);
    if (material == nullptr)
    {
        state.SkipWithError("no ES 2.0 device or bench material");
        return;
    }
    ColorRGBAf colour(0.25f, 0.5f, 0.75f, 1.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < kColorsPerLoop; ++i)
        {
            colour.r = i * 0.001f;
            // By name, as the script passes it.
            material->SetColor(ShaderPropertyName("_Color"), colour);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RenderingBindings_SetColorNative);
} // namespace

// 1,000 immediate-mode quads from C# (GL.Begin, 4,000 GL.Vertex3, GL.End) beside the same device
// calls made natively; both draw with the bench material's pass.
void RenderingBindings_GLQuadsManaged(benchmark::State& state)
{
    RunManagedLoop(state, "DrawQuads", GetRenderingBenchObjects().m_Material, 1);
}
BENCHMARK(RenderingBindings_GLQuadsManaged);

void RenderingBindings_GLQuadsNative(benchmark::State& state)
{
    Material* material = EngineObjectOf<Material>(GetRenderingBenchObjects().m_Material);
    if (material == nullptr)
    {
        state.SkipWithError("no ES 2.0 device or bench material");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        material->SetPass(0);
        device.ImmediateBegin(kPrimitiveQuads);
        for (int q = 0; q < 1000; q++)
        {
            const float x = static_cast<float>(q % 40);
            const float y = static_cast<float>(q / 40);
            device.ImmediateVertex(x, y, 0.0f);
            device.ImmediateVertex(x, y + 1.0f, 0.0f);
            device.ImmediateVertex(x + 1.0f, y + 1.0f, 0.0f);
            device.ImmediateVertex(x + 1.0f, y, 0.0f);
        }
        device.ImmediateEnd();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RenderingBindings_GLQuadsNative);
