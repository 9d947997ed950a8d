// A generated skinned tube bent by a chain of bones and drawn through its SkinnedMeshRenderer on
// both GLES devices: the tube's end shows where the bones took it, and its unbent place is empty.
// Then bent by an animation clip playing over fixed frames.
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationTestSupport.h"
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

// The centre of a ring of the tube as the skin places it: each vertex the weighted blend of its
// bones' world matrices times their bind poses.
Vector3f SkinnedRingCentre(const Mesh& mesh, int ring, const std::vector<Matrix4x4f>& boneWorlds)
{
    Vector3f centre(0, 0, 0);
    for (int side = 0; side < kTubeSides; ++side)
    {
        const int vertex = ring * kTubeSides + side;
        const BoneInfluence& influence = mesh.m_Skin[vertex];
        Vector3f skinned(0, 0, 0);
        for (int k = 0; k < 4; ++k)
        {
            Matrix4x4f skin = boneWorlds[influence.boneIndex[k]];
            skin *= mesh.m_BindPose[influence.boneIndex[k]];
            skinned += skin.MultiplyPoint3(mesh.m_Vertices[vertex]) * influence.weight[k];
        }
        centre += skinned * (1.0f / kTubeSides);
    }
    return centre;
}

// Clears to blue and draws the tube in red over the view above, both sides of its triangles.
void DrawTube(GfxDevice& device, GameObject& tube, SkinnedMeshRenderer& renderer)
{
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
    SetTransformOnDevice(*GetTransformOf(tube));
    renderer.Render(0, channels);
}

// Whether the drawn tube covers the pixel of a point of the view.
::testing::AssertionResult TubeIsAt(const Vector3f& point)
{
    unsigned char rgba[4] = {};
    int x = 0, y = 0;
    TubePixel(point, x, y);
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (IsTubeColour(rgba))
        return ::testing::AssertionSuccess() << "tube at pixel " << x << ", " << y;
    return ::testing::AssertionFailure() << "no tube at pixel " << x << ", " << y << " (" << int(rgba[0]) << ", "
                                         << int(rgba[1]) << ", " << int(rgba[2]) << ")";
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

    // Where the skin puts the centre of the ring before the last.
    std::vector<Matrix4x4f> boneWorlds(kTubeBones);
    for (int i = 0; i < kTubeBones; ++i)
        boneTransforms[i]->GetLocalToWorldMatrix(boneWorlds[i]);
    const Vector3f expected = SkinnedRingCentre(*mesh, kTubeRings - 2, boneWorlds);
    ASSERT_GT(expected.x, 1.0f); // bent well to the right

    DrawTube(device, *tube, *renderer);
    EXPECT_TRUE(TubeIsAt(expected)) << "the bent end";
    EXPECT_FALSE(TubeIsAt(Vector3f(0, 3.75f, 0))) << "the unbent end";
    EXPECT_TRUE(TubeIsAt(Vector3f(0, 0.25f, 0))) << "the root stays where it was";

    DestroyGameObjectHierarchy(*tube);
    DestroyGameObjectHierarchy(*bones.front());
    DestroyEngineObject(mesh);
    GetMessageHandler() = savedHandler;
}

// The same tube standing straight, its root bone carrying an Animation whose clip turns the second
// bone from 0 to 60 degrees towards +x over one second and then holds (clamp forever). Twelve
// frames of 0.1 s go through the time manager, the animation manager and the skin list, as the
// player loop runs them; the rings above the turned joint then swing round it rigidly.
void DrawAnimatedTube(GfxDevice& device)
{
    AnimationManagersScope managers;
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
        bones.push_back(CreateGameObject("Bone", i == 0 ? std::vector<std::string>{"Transform", "Animation"}
                                                        : std::vector<std::string>{"Transform"}));
        Transform* transform = GetTransformOf(*bones.back());
        if (i > 0)
            transform->SetParent(GetTransformOf(*bones[i - 1]), 0);
        transform->SetLocalPosition(Vector3f(0, i > 0 ? 1.0f : 0.0f, 0));
        boneTransforms.push_back(PPtr<Transform>(transform));
    }
    GameObject* tube = CreateGameObject("Tube", {"Transform", "SkinnedMeshRenderer"});
    SkinnedMeshRenderer* renderer =
        static_cast<SkinnedMeshRenderer*>(tube->FindComponentDerivedFrom(kClassIDSkinnedMeshRenderer));
    renderer->SetBones(boneTransforms);
    renderer->SetQuality(4);
    renderer->SetSharedMesh(mesh);
    renderer->SetUpdateWhenOffscreen(true); // no camera culls here: skin every frame

    DrawTube(device, *tube, *renderer);
    EXPECT_TRUE(TubeIsAt(Vector3f(0, 3.75f, 0))) << "straight before playing";

    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
    clip->SetName("Bend");
    AnimationClip::QuaternionCurve bend;
    bend.path = "Bone"; // the second bone, below the animated root
    bend.curve.AddKey(0.0f, AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.0f));
    bend.curve.AddKey(1.0f, AxisAngleToQuaternion(Vector3f(0, 0, 1), -1.0471976f));
    clip->GetRotationCurves().push_back(bend);
    clip->NotifyChanged();
    Animation* animation = static_cast<Animation*>(bones[0]->FindComponentDerivedFrom(kClassIDAnimation));
    animation->AddClip(*clip);
    animation->GetState("Bend")->SetWrapMode(kCurveWrapClampForever);
    ASSERT_TRUE(animation->Play("Bend", kStopSameLayer));

    TimeManager& time = GetTimeManager();
    time.SetCaptureFramerate(10);
    for (int frame = 0; frame < 12; ++frame)
    {
        time.Update();
        GetAnimationManagerPtr()->Update();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    }
    time.SetCaptureFramerate(0);
    DrawTube(device, *tube, *renderer);
    // Where the skin must put the rings with the second bone turned by 60 degrees, worked out
    // from the clip's last key, not from the animated transforms.
    std::vector<Matrix4x4f> boneWorlds(kTubeBones);
    boneWorlds[0].SetIdentity();
    boneWorlds[1].SetTR(Vector3f(0, 1, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), -1.0471976f));
    for (int i = 2; i < kTubeBones; ++i)
    {
        Matrix4x4f up;
        up.SetTranslate(Vector3f(0, 1, 0));
        boneWorlds[i] = boneWorlds[i - 1];
        boneWorlds[i] *= up;
    }
    const Vector3f tip = SkinnedRingCentre(*mesh, kTubeRings - 2, boneWorlds);
    const Vector3f middle = SkinnedRingCentre(*mesh, kTubeRings / 2, boneWorlds);
    const Vector3f root = SkinnedRingCentre(*mesh, 1, boneWorlds);
    ASSERT_NEAR(2.75f * 0.8660254f, tip.x, 0.01f); // rigidly round the joint at (0, 1), 2.75 from it
    EXPECT_TRUE(TubeIsAt(tip)) << "the bent end";
    EXPECT_TRUE(TubeIsAt(middle)) << "the middle, bent with it";
    EXPECT_TRUE(TubeIsAt(root)) << "the root below the joint";
    EXPECT_FALSE(TubeIsAt(Vector3f(0, 3.75f, 0))) << "the straight end's place";
    EXPECT_FALSE(TubeIsAt(Vector3f(0, 2.5f, 0))) << "the straight middle's place";

    DestroyGameObjectHierarchy(*tube);
    DestroyGameObjectHierarchy(*bones.front());
    DestroyEngineObject(clip);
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

TEST_F(SkinnedTubeGLES20Test, AnAnimatedBoneBendsTheTubeOnScreen)
{
    DrawAnimatedTube(Device());
}
