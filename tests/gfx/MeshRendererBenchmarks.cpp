// Mesh renderers against the same GL calls by hand, on one ES 2.0 context: a frame is 100
// built-in primitives (20 each of cube, sphere, capsule, cylinder and plane, kinds interleaved so
// every draw changes meshes) and a generated stadium (running surface, infield and stand, one draw
// per sub-mesh), drawn with one program. MeshRendererFrames goes through each renderer (its
// transform onto the device, then Render per material slot); MeshHandFrames uploads the same
// vertices and indices into its own buffers and per draw binds them, sets the attribute pointers
// and the model-view-projection uniform and draws the same index ranges. Compare the two.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GpuPrograms.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tests/gfx/GfxBenchmarkScene.h"
#include "tools/databuild/MeshGenerators.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
const int kPrimitiveCount = 100;

struct HandMesh
{
    GLuint buffers[2] = {0, 0};
    std::vector<SubMesh> subMeshes;
};

struct MeshScene
{
    GpuProgram* program = nullptr;
    ChannelAssigns channels;
    std::vector<Mesh*> meshes; // five primitives, then the stadium
    std::vector<GameObject*> objects;
    std::vector<MeshRenderer*> renderers;
    std::vector<HandMesh> handMeshes; // per mesh
    std::vector<int> meshOfRenderer;
    Matrix4x4f projection;
};

MeshScene* s_MeshScene = nullptr;

Mesh* NewMesh()
{
    return static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
}

bool BuildMeshScene(MeshScene& scene)
{
    RegisterEngineClassesForTests();
    GameObject::InitializeMessageIdentifiers();
    Renderer::InitializeClass();
    MeshRenderer::InitializeClass();
    GameObject::InitializeMessageHandlers();

    scene.program = CreateGpuProgram(kBenchmarkProgramText, nullptr);
    if (!IsGpuProgramSupported(scene.program))
        return false;
    scene.channels = *scene.program->GetChannels();

    for (int kind = 0; kind < 6; ++kind)
        scene.meshes.push_back(NewMesh());
    BuildBoxMesh(*scene.meshes[0], 1.0f);
    BuildSphereMesh(*scene.meshes[1], 0.5f, 16, 24);
    BuildCapsuleMesh(*scene.meshes[2], 0.5f, 2.0f, 16, 24);
    BuildCylinderMesh(*scene.meshes[3], 0.5f, 2.0f, 24);
    BuildPlaneMesh(*scene.meshes[4], 10.0f, 10);
    TrackShape stadium;
    stadium.stand = true;
    std::string error;
    if (!BuildTrackMesh(*scene.meshes[5], stadium, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }

    // 100 primitives in a 10 x 10 grid, then the stadium shrunk to the view.
    for (int i = 0; i <= kPrimitiveCount; ++i)
    {
        const bool isStadium = i == kPrimitiveCount;
        const int mesh = isStadium ? 5 : i % 5;
        GameObject* object = CreateGameObject("Shape", {"Transform", "MeshRenderer"});
        Transform& transform = *GetTransformOf(*object);
        if (isStadium)
        {
            transform.SetPosition(Vector3f(0, 0, -60));
            transform.SetLocalScale(Vector3f(0.3f, 0.3f, 0.3f));
        }
        else
        {
            transform.SetPosition(Vector3f(-9.0f + 2.0f * (i % 10), -9.0f + 2.0f * (i / 10), -30.0f));
            const float scale = mesh == 4 ? 0.1f : 0.5f;
            transform.SetLocalScale(Vector3f(scale, scale, scale));
        }
        MeshRenderer* renderer = static_cast<MeshRenderer*>(object->FindComponentDerivedFrom(kClassIDMeshRenderer));
        renderer->SetMaterialCount(scene.meshes[mesh]->GetSubMeshCount());
        renderer->SetSharedMesh(PPtr<Mesh>(scene.meshes[mesh]));
        scene.objects.push_back(object);
        scene.renderers.push_back(renderer);
        scene.meshOfRenderer.push_back(mesh);
    }
    scene.projection.SetPerspective(60.0f, 320.0f / 480.0f, 1.0f, 200.0f);
    return true;
}

// The meshes' vertices as the device stores them for this program: position then colour.
void UploadHandMeshes(MeshScene& scene)
{
    GLESEntryPoints& gl = GetGLES();
    for (Mesh* mesh : scene.meshes)
    {
        HandMesh hand;
        const int count = mesh->GetVertexCount();
        std::vector<uint8_t> vertices(static_cast<size_t>(count) * 16);
        const ColorRGBA32 white(255, 255, 255, 255);
        for (int v = 0; v < count; ++v)
        {
            std::memcpy(&vertices[v * 16], &mesh->m_Vertices[v], 12);
            std::memcpy(&vertices[v * 16 + 12], &white, 4);
        }
        gl.GenBuffers(2, hand.buffers);
        gl.BindBuffer(GL_ARRAY_BUFFER, hand.buffers[0]);
        gl.BufferData(GL_ARRAY_BUFFER, vertices.size(), vertices.data(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, hand.buffers[1]);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->m_IndexBuffer.size(), mesh->m_IndexBuffer.data(), GL_STATIC_DRAW);
        hand.subMeshes = mesh->m_SubMeshes;
        scene.handMeshes.push_back(hand);
    }
}

void MeshRendererFrames(benchmark::State& state)
{
    MeshScene& scene = *s_MeshScene;
    GfxDevice& device = GetGfxDevice();
    int draws = 0;
    for (auto _ : state)
    {
        device.SetViewMatrix(Matrix4x4f().SetIdentity());
        device.SetProjectionMatrix(scene.projection);
        device.SetGpuPrograms(scene.program, nullptr);
        for (MeshRenderer* renderer : scene.renderers)
        {
            SetTransformOnDevice(renderer->GetRenderTransform());
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            {
                renderer->Render(renderer->GetSubsetIndex(slot), scene.channels);
                ++draws;
            }
        }
        GetGLES().Finish();
    }
    state.SetItemsProcessed(draws);
}

void MeshHandFrames(benchmark::State& state)
{
    MeshScene& scene = *s_MeshScene;
    // From the device's default state: its vertex array object may still be bound.
    GetGfxDevice().InvalidateState();
    GLESEntryPoints& gl = GetGLES();
    if (scene.handMeshes.empty())
        UploadHandMeshes(scene);
    GlslGpuProgramGLES20* program = static_cast<GlslGpuProgramGLES20*>(scene.program);
    const GLuint glProgram = program->GetGLProgram(0);
    const GLint mvpLocation = gl.GetUniformLocation(glProgram, "glstate_matrix_mvp");
    const GLint vertexLocation = gl.GetAttribLocation(glProgram, "_glesVertex");
    const GLint colorLocation = gl.GetAttribLocation(glProgram, "_glesColor");
    int draws = 0;
    for (auto _ : state)
    {
        gl.UseProgram(glProgram);
        gl.EnableVertexAttribArray(vertexLocation);
        gl.EnableVertexAttribArray(colorLocation);
        for (size_t i = 0; i < scene.renderers.size(); ++i)
        {
            const HandMesh& hand = scene.handMeshes[scene.meshOfRenderer[i]];
            Matrix4x4f world, mvp;
            GetTransformOf(*scene.objects[i])->GetLocalToWorldMatrix(world);
            MultiplyMatrices4x4(&mvp, scene.projection, world);
            gl.BindBuffer(GL_ARRAY_BUFFER, hand.buffers[0]);
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, hand.buffers[1]);
            gl.VertexAttribPointer(vertexLocation, 3, GL_FLOAT, GL_FALSE, 16, nullptr);
            gl.VertexAttribPointer(colorLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(12));
            gl.UniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.GetPtr());
            for (const SubMesh& subMesh : hand.subMeshes)
            {
                gl.DrawElements(subMesh.isTriStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, subMesh.indexCount,
                                GL_UNSIGNED_SHORT, reinterpret_cast<void*>(static_cast<uintptr_t>(subMesh.firstByte)));
                ++draws;
            }
        }
        gl.Finish();
    }
    gl.DisableVertexAttribArray(vertexLocation);
    gl.DisableVertexAttribArray(colorLocation);
    GetGfxDevice().InvalidateState();
    state.SetItemsProcessed(draws);
}

// A fixed number of frames, so that a whole process running one of the two (by filter) can also
// be timed against a process running the other.
const int kMeshBenchmarkFrames = 300;
BENCHMARK(MeshRendererFrames)->Unit(benchmark::kMillisecond)->Iterations(kMeshBenchmarkFrames);
BENCHMARK(MeshHandFrames)->Unit(benchmark::kMillisecond)->Iterations(kMeshBenchmarkFrames);
} // namespace

bool SetUpMeshRendererBenchmarks()
{
    static MeshScene scene;
    s_MeshScene = &scene;
    return BuildMeshScene(scene);
}

void TearDownMeshRendererBenchmarks()
{
    MeshScene& scene = *s_MeshScene;
    for (HandMesh& hand : scene.handMeshes)
        GetGLES().DeleteBuffers(2, hand.buffers);
    for (GameObject* object : scene.objects)
        DestroyGameObjectHierarchy(*object);
    for (Mesh* mesh : scene.meshes)
        DestroyEngineObject(mesh);
    ReleaseGpuProgramReference(scene.program);
}
