// Mesh renderers on both GLES devices: each built-in primitive, made by the data build's own
// generators with the built-in sizes, drawn through its MeshRenderer with back faces culled,
// covers the screen's centre and leaves its corners at the clear colour. Also the immediate draw
// (DrawMeshNow) and the device state it restores.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tools/databuild/MeshGenerators.h"

#include <GLES2/gl2.h>

#include <functional>
#include <string>

namespace
{
struct BuiltinPrimitive
{
    const char* name;
    std::function<void(Mesh&)> build;
    Quaternionf rotation; // turns the primitive's front towards the viewer
    float scale;
    bool seen = true; // false: only back faces face the viewer
};

// The sizes of the built-in resources: cube edge 1, sphere diameter 1, capsule and cylinder
// 2 high and 1 wide, plane 10 x 10 facing +y (turned to face the viewer and shrunk to fit).
// Closed shapes show at the centre whichever faces are culled; the plane shows only when its
// front faces the viewer.
std::vector<BuiltinPrimitive> BuiltinPrimitives()
{
    const Quaternionf upright(0, 0, 0, 1);
    return {
        {"Cube", [](Mesh& mesh) { BuildBoxMesh(mesh, 1.0f); }, upright, 1.0f},
        {"Sphere", [](Mesh& mesh) { BuildSphereMesh(mesh, 0.5f, 16, 24); }, upright, 1.0f},
        {"Capsule", [](Mesh& mesh) { BuildCapsuleMesh(mesh, 0.5f, 2.0f, 16, 24); }, upright, 1.0f},
        {"Cylinder", [](Mesh& mesh) { BuildCylinderMesh(mesh, 0.5f, 2.0f, 24); }, upright, 1.0f},
        {"Plane", [](Mesh& mesh) { BuildPlaneMesh(mesh, 10.0f, 10); },
         Quaternion::FromToRotation(Vector3f(0, 1, 0), Vector3f(0, 0, -1)), 0.2f},
        {"Plane turned away", [](Mesh& mesh) { BuildPlaneMesh(mesh, 10.0f, 10); },
         Quaternion::FromToRotation(Vector3f(0, 1, 0), Vector3f(0, 0, 1)), 0.2f, false},
    };
}

using PixelReader = std::function<void(int x, int y, unsigned char rgba[4])>;

// Stands in for the render loop: the renderer's matrix on the device, then its one subset.
class MeshRendererScene
{
public:
    MeshRendererScene()
    {
        RegisterEngineClassesForTests();
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        GameObject::InitializeMessageHandlers();
    }
    ~MeshRendererScene() { GetMessageHandler() = m_SavedHandler; }

    // Draws the primitive 5 units in front of an orthographic viewer (4 x 6 units on the 320 x 480
    // surface) and checks the centre against the corners. The viewer looks along +z as cameras
    // do: its view matrix mirrors z, which is what makes clockwise faces the front ones.
    void DrawAndCheck(GfxDevice& device, const BuiltinPrimitive& primitive, const PixelReader& read)
    {
        Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        primitive.build(*mesh);
        GameObject* gameObject = CreateGameObject(primitive.name, {"Transform", "MeshRenderer"});
        Transform* transform = GetTransformOf(*gameObject);
        transform->SetPosition(Vector3f(0, 0, 5));
        transform->SetRotation(primitive.rotation);
        transform->SetLocalScale(Vector3f(primitive.scale, primitive.scale, primitive.scale));
        MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(kClassIDMeshRenderer));
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));

        const float clear[4] = {0, 0, 1, 1};
        device.SetViewport(0, 0, 320, 480);
        device.Clear(kClearColor | kClearDepth, clear, 1.0f, 0);
        Matrix4x4f projection;
        projection.SetOrtho(-2, 2, -3, 3, 0.1f, 100.0f);
        device.SetProjectionMatrix(projection);
        Matrix4x4f view;
        view.SetScale(Vector3f(1, 1, -1));
        device.SetViewMatrix(view);
        RasterDescription cullBack;
        cullBack.m_CullMode = kCullBack;
        device.SetRasterState(device.CreateRasterState(cullBack));
        device.SetColor(ColorRGBAf(1, 0, 0, 1));
        ChannelAssigns channels;
        channels.Bind(kChannelVertex, kBindVertex);
        SetTransformOnDevice(renderer->GetRenderTransform());
        renderer->Render(renderer->GetSubsetIndex(0), channels);

        unsigned char rgba[4] = {};
        read(160, 240, rgba);
        EXPECT_EQ(primitive.seen, rgba[0] > 200 && rgba[2] < 50) << primitive.name << " at the centre";
        const int corners[4][2] = {{2, 2}, {317, 2}, {2, 477}, {317, 477}};
        for (const auto& corner : corners)
        {
            read(corner[0], corner[1], rgba);
            EXPECT_LT(rgba[0], 50) << primitive.name << " at " << corner[0] << ", " << corner[1];
            EXPECT_GT(rgba[2], 200) << primitive.name << " at " << corner[0] << ", " << corner[1];
        }
        DestroyGameObjectHierarchy(*gameObject);
        DestroyEngineObject(mesh);
    }

private:
    MessageHandler m_SavedHandler;
};

void ReadBackPixel(int x, int y, unsigned char rgba[4])
{
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

using MeshRendererGLES20Test = GfxDeviceTest;
using MeshRendererGLES11Test = GLESDeviceTest;
} // namespace

TEST_F(MeshRendererGLES20Test, BuiltinPrimitivesReachTheScreenThroughTheirRenderers)
{
    MeshRendererScene scene;
    for (const BuiltinPrimitive& primitive : BuiltinPrimitives())
        scene.DrawAndCheck(Device(), primitive, &ReadBackPixel);
}

TEST_F(MeshRendererGLES11Test, BuiltinPrimitivesReachTheScreenThroughTheirRenderers)
{
    MeshRendererScene scene;
    for (const BuiltinPrimitive& primitive : BuiltinPrimitives())
        scene.DrawAndCheck(Device(), primitive, &ReadBackPixel);
}

TEST_F(MeshRendererGLES20Test, SubmeshesPastTheLastDrawTheLastAndDrawMeshNowRestoresTheMatrices)
{
    RegisterEngineClassesForTests();
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    const Vector3f vertices[] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)};
    mesh->SetVertices(vertices, 4);
    mesh->SetSubMeshCount(3);
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3, 0, 1, 3};
    for (int subMesh = 0; subMesh < 3; ++subMesh)
        mesh->SetTriangles(indices, 3 * (subMesh + 1), subMesh, false);
    ChannelAssigns channels;
    channels.Bind(kChannelVertex, kBindVertex);
    auto drawnCounts = [](const GLCallRecorder& recorder)
    {
        std::vector<double> counts;
        for (const RecordedGLCall& call : recorder.CallsTo("DrawElements"))
            counts.push_back(call.m_Args[1]);
        return counts;
    };
    {
        GLCallRecorder recorder;
        MeshDrawing::DrawMesh(channels, *mesh, 7);
        MeshDrawing::DrawMesh(channels, *mesh, -2); // unsigned: past the last too
        MeshDrawing::DrawMesh(channels, *mesh, 1);
        EXPECT_EQ((std::vector<double>{9, 9, 6}), drawnCounts(recorder));
    }

    GfxDeviceGLES20& device = Device();
    Matrix4x4f view, world, placed;
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetTranslate(Vector3f(4, 5, 6));
    placed.SetTranslate(Vector3f(7, 8, 9));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    {
        GLCallRecorder recorder;
        DrawMeshNow(channels, *mesh, placed, -1);
        EXPECT_EQ((std::vector<double>{3, 6, 9}), drawnCounts(recorder)); // every submesh in order
        recorder.Reset();
        DrawMeshNow(channels, *mesh, Vector3f(0, 0, 0), Quaternionf::identity(), 0);
        EXPECT_EQ(std::vector<double>{3}, drawnCounts(recorder));
    }
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(view.m_Data[i], device.GetViewMatrix().m_Data[i]);
        EXPECT_EQ(world.m_Data[i], device.GetWorldMatrix().m_Data[i]);
    }
    DestroyEngineObject(mesh);
}
