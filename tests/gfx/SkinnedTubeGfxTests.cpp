// A generated skinned tube bent by a chain of bones and drawn through its SkinnedMeshRenderer on
// both GLES devices: the tube's end shows where the bones took it, and its unbent place is empty.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tools/databuild/MeshGenerators.h"

#include <GLES2/gl2.h>

#include <vector>

namespace
{
constexpr int kTubeBones = 5;
constexpr int kTubeRings = 17;
constexpr int kTubeSides = 12;

// The view: x -1.5..4.5, y -1..8 on the 320 x 480 surface.
void TubePixel(const Vector3f& point, int& x, int& y)
{
    x = static_cast<int>((point.x + 1.5f) / 6.0f * 320.0f);
    y = static_cast<int>((point.y + 1.0f) / 9.0f * 480.0f);
}

bool IsTubeColour(const unsigned char rgba[4])
{
    return rgba[0] > 200 && rgba[2] < 50;
}

// The tube (4 long, bones at y 0..4) with its bones chained and each turned 20 degrees towards +x.
void DrawBentTube(GfxDevice& device)
{
    RegisterEngineClassesForTests();
    const MessageHandler savedHandler = GetMessageHandler();
    GameObject::InitializeMessageIdentifiers();
    Renderer::InitializeClass();
    SkinnedMeshRenderer::InitializeClass();
    GameObject::InitializeMessageHandlers();

    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    BuildSkinnedTubeMesh(*mesh, 0.25f, 4.0f, kTubeRings, kTubeSides, kTubeBones);
    std::vector<GameObject*> bones;
    std::vector<PPtr<Transform>> boneTransforms;
    for (int i = 0; i < kTubeBones; ++i)
    {
        bones.push_back(CreateGameObject("Bone", {"Transform"}));
        Transform* transform = GetTransformOf(*bones.back());
        if (i > 0)
            transform->SetParent(GetTransformOf(*bones[i - 1]), 0);
        transform->SetLocalPosition(Vector3f(0, i > 0 ? 1.0f : 0.0f, 0));
        transform->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), i > 0 ? -0.349066f : 0.0f));
        boneTransforms.push_back(PPtr<Transform>(transform));
    }
    GameObject* tube = CreateGameObject("Tube", {"Transform", "SkinnedMeshRenderer"});
    SkinnedMeshRenderer* renderer =
        static_cast<SkinnedMeshRenderer*>(tube->FindComponentDerivedFrom(kClassIDSkinnedMeshRenderer));
    renderer->SetBones(boneTransforms);
    renderer->SetQuality(4);
    renderer->SetSharedMesh(mesh);

    // Where the skin puts the centre of the ring before the last: the blend of its bones.
    const int ring = kTubeRings - 2;
    Vector3f expected(0, 0, 0);
    for (int side = 0; side < kTubeSides; ++side)
    {
        const int vertex = ring * kTubeSides + side;
        const BoneInfluence& influence = mesh->m_Skin[vertex];
        Vector3f skinned(0, 0, 0);
        for (int k = 0; k < 4; ++k)
        {
            Matrix4x4f world;
            boneTransforms[influence.boneIndex[k]]->GetLocalToWorldMatrix(world);
            Matrix4x4f skin = world;
            skin *= mesh->m_BindPose[influence.boneIndex[k]];
            skinned += skin.MultiplyPoint3(mesh->m_Vertices[vertex]) * influence.weight[k];
        }
        expected += skinned * (1.0f / kTubeSides);
    }
    ASSERT_GT(expected.x, 1.0f); // bent well to the right

    const float clear[4] = {0, 0, 1, 1};
    device.SetViewport(0, 0, 320, 480);
    device.Clear(kClearColor | kClearDepth, clear, 1.0f, 0);
    Matrix4x4f projection, view;
    projection.SetOrtho(-1.5f, 4.5f, -1.0f, 8.0f, 0.1f, 100.0f);
    device.SetProjectionMatrix(projection);
    view.SetTranslate(Vector3f(0, 0, -5));
    device.SetViewMatrix(view);
    RasterDescription bothSides;
    bothSides.m_CullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(bothSides));
    device.SetColor(ColorRGBAf(1, 0, 0, 1));
    ChannelAssigns channels;
    channels.Bind(kChannelVertex, kBindVertex);
    SetTransformOnDevice(*GetTransformOf(*tube));
    renderer->Render(0, channels);

    unsigned char rgba[4] = {};
    int x = 0, y = 0;
    TubePixel(expected, x, y);
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_TRUE(IsTubeColour(rgba)) << "the bent end at " << x << ", " << y;
    TubePixel(Vector3f(0, 3.75f, 0), x, y);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_FALSE(IsTubeColour(rgba)) << "the unbent end at " << x << ", " << y;
    // The root stays where it was.
    TubePixel(Vector3f(0, 0.25f, 0), x, y);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_TRUE(IsTubeColour(rgba)) << "the root at " << x << ", " << y;

    DestroyGameObjectHierarchy(*tube);
    DestroyGameObjectHierarchy(*bones.front());
    DestroyEngineObject(mesh);
    GetMessageHandler() = savedHandler;
}

using SkinnedTubeGLES20Test = GfxDeviceTest;
using SkinnedTubeGLES11Test = GLESDeviceTest;
} // namespace

TEST_F(SkinnedTubeGLES20Test, TheBentTubeReachesTheScreenThroughItsRenderer)
{
    DrawBentTube(Device());
}

TEST_F(SkinnedTubeGLES11Test, TheBentTubeReachesTheScreenThroughItsRenderer)
{
    DrawBentTube(Device());
}
