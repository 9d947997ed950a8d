// Projectors on both GLES devices: the material darkens what lies in the frustum and nothing
// else; ignored layers, cameras that do not see the projector's layer and material slots whose
// shader ignores projectors get no draw; the three matrices map the projector's axis.
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/gfx/EffectSceneSupport.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"

namespace
{
// Cull Off shows the quad whichever way it faces, and the constant colour makes the value under
// the blob known: 1 in each channel.
const char* kWhite = "Shader \"Test/White\" { SubShader { Pass { Cull Off Color (1,1,1,1) } } }";
const char* kIgnoring = "Shader \"Test/Ignoring\" { SubShader { Tags { \"IgnoreProjector\"=\"True\" } "
                        "Pass { Cull Off Color (1,1,1,1) } } }";
// Halves what is there: floor × blob.
const char* kBlob = "Shader \"Test/Blob\" { SubShader { Pass { Cull Off ZWrite Off ZTest LEqual "
                    "Blend DstColor Zero Color (0.5,0.5,0.5,1) } } }";

// One fixture for both devices: the base class supplies the device, and the shared check is a
// member so that each device's test runs the same steps.
template <class DeviceTest> class ProjectorTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_Scene.Begin();
        m_White = m_Scene.m_Shaders.AddMaterial(m_Scene.m_Shaders.AddShader(kWhite));
        m_Ignoring = m_Scene.m_Shaders.AddMaterial(m_Scene.m_Shaders.AddShader(kIgnoring));
        m_Blob = m_Scene.m_Shaders.AddMaterial(m_Scene.m_Shaders.AddShader(kBlob));
        GameObject* owner = m_Scene.m_Scope->MakeGameObject("Projector", Vector3f(0, 0, 0));
        m_Projector =
            static_cast<Projector*>(CreateObjectFromClassId(kClassIDProjector, 0, nullptr, kCreateObjectDefault));
        m_Projector->Reset();
        m_Projector->SetMaterial(m_Blob);
        owner->AttachComponent(*m_Projector);
        m_Scene.m_Scope->m_Objects.push_back(m_Projector);
        owner->Activate();
        // The render loop's place for it: after the floors.
        m_Scene.m_Draw = [this](Camera&)
        {
            // Floors must come first: the blob's blend multiplies the colour already in the
            // target, and its depth test needs the floors' depth.
            for (QuadRenderer* quad : m_Floors)
            {
                // The projector test on matrices relies on this transform too: object space has
                // its origin at the quad's box centre.
                SetObjectTransformOnDevice(Centre(quad), 0);
                m_White->SetPass(0);
                quad->Render(0, ChannelAssigns());
                // Forgets the floor's own draw, so after a frame m_Drawn holds only the subsets
                // the projector drew, and nothing is left from an earlier frame.
                quad->m_Drawn.clear();
            }
            m_Projector->RenderRenderable();
        };
    }
    void TearDown() override
    {
        // Reverse of SetUp: the scene ends while the device still exists.
        m_Scene.End();
        DeviceTest::TearDown();
    }
    static Matrix4x4f Centre(QuadRenderer* quad)
    {
        Matrix4x4f m;
        m.SetTranslate(quad->m_Box.m_Center);
        return m;
    }
    // Also enters the quad in m_Floors, the only list the draw callback walks. The materials fill
    // the slots the projector looks at; the floor's own draw uses m_White and subset 0 whatever
    // they are.
    QuadRenderer* AddFloor(const Vector3f& centre, int layer, std::vector<Material*> materials)
    {
        QuadRenderer* quad = m_Scene.AddQuad(centre, layer, std::move(materials));
        m_Floors.push_back(quad);
        return quad;
    }

    // Floor × blob inside, the background and an ignored floor unchanged.
    void ExpectTheBlobDarkensOnlyWhatItProjectsOn()
    {
        // A set bit ignores that layer: bit 3 matches the second floor's layer, and the first
        // floor on layer 0 still receives the blob.
        m_Projector->SetIgnoreLayers(1u << 3);
        QuadRenderer* floor = AddFloor(Vector3f(0, 0, 5), 0, {m_White});
        QuadRenderer* ignored = AddFloor(Vector3f(0, 2, 5), 3, {m_White});
        m_Scene.Frame();
        EXPECT_EQ((std::vector<int>{0}), floor->m_Drawn);
        EXPECT_TRUE(ignored->m_Drawn.empty());
        // White times the blob's 0.5 is 0.5, or about 128 of 255.
        EXPECT_TRUE(Near565(EffectScene::Pixel(160, 240), 128, 128, 128));
        // The ignored floor, above the centre, stays white; the background stays blue.
        const std::array<int, 4> above = EffectScene::Pixel(160, 406);
        // A projected blob would have left about 128 here.
        EXPECT_GT(above[0], 250);
        EXPECT_TRUE(Near565(EffectScene::Pixel(3, 3), 0, 0, 64));
    }

    EffectScene m_Scene;
    Projector* m_Projector = nullptr;
    Material* m_White = nullptr;
    Material* m_Ignoring = nullptr;
    Material* m_Blob = nullptr;
    std::vector<QuadRenderer*> m_Floors;
};
using ProjectorGLES20Test = ProjectorTest<GfxDeviceTest>;
using ProjectorGLES11Test = ProjectorTest<GLESDeviceTest>;
} // namespace

TEST_F(ProjectorGLES20Test, TheBlobDarkensOnlyWhatItProjectsOn)
{
    ExpectTheBlobDarkensOnlyWhatItProjectsOn();
}

TEST_F(ProjectorGLES11Test, TheBlobDarkensOnlyWhatItProjectsOn)
{
    ExpectTheBlobDarkensOnlyWhatItProjectsOn();
}

TEST_F(ProjectorGLES20Test, SlotsIgnoringProjectorsAndCamerasNotSeeingItsLayerGetNoDraw)
{
    QuadRenderer* floor = AddFloor(Vector3f(0, 0, 5), 0, {m_White, m_Ignoring, m_White});
    m_Scene.Frame();
    // Slot 1 holds the ignoring shader. The slots after it keep their own indices, so the list is
    // 0, 2 and not 0, 1.
    EXPECT_EQ((std::vector<int>{0, 2}), floor->m_Drawn);

    m_Projector->GetGameObjectPtr()->SetLayer(5);
    // Every layer but 5 stays visible, the floor's layer 0 included, so the empty list below comes
    // from the projector's layer and not from a hidden floor.
    m_Scene.m_Camera->SetCullingMask(~(1u << 5));
    m_Scene.Frame();
    EXPECT_TRUE(floor->m_Drawn.empty());
}

TEST_F(ProjectorGLES20Test, MatricesMapTheAxisAndTheQueueFollowsTheMaterial)
{
    // Same position as the world matrix below, so the frame later in this test draws with the
    // object matrix that is checked directly here.
    AddFloor(Vector3f(0, 0, 50.05f), 0, {m_White});
    Matrix4x4f world;
    world.SetTranslate(Vector3f(0, 0, 50.05f));
    const Projector::Matrices m = m_Projector->CalculateMatrices(world);
    const Vector3f origin(0, 0, 0);
    // The expected values fit a near plane of 0.1 and a far plane of 100: clip is (50.05 - 0.1) /
    // 99.9 = 0.5, while distance is measured from the projector itself, 50.05 / 100 = 0.5005.
    EXPECT_NEAR(0.5f, m.m_Clip.MultiplyPoint3(origin).x, 1e-5f);
    EXPECT_NEAR(0.5005f, m.m_Distance.MultiplyPoint3(origin).x, 1e-5f);
    Vector3f projected;
    // The projection needs a divide by w, which can fail, so the result is asserted before
    // projected is read. A point on the axis lands in the middle, 0.5 in both directions.
    ASSERT_TRUE(m.m_Projector.PerspectiveMultiplyPoint3(origin, &projected));
    EXPECT_NEAR(0.5f, projected.x, 1e-5f);
    EXPECT_NEAR(0.5f, projected.y, 1e-5f);

    // The matrices reach the device's built-in parameters, mapping object space.
    m_Scene.Frame();
    int index = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("_ProjectorClip", index));
    // 0.5 shows that the matrix takes object space: the origin is the floor's centre. Taken as a
    // world position it would lie at the projector and give about -0.001.
    EXPECT_NEAR(0.5f, GetGfxDevice().GetBuiltinParams().GetMatrix(index).MultiplyPoint3(origin).x, 1e-5f);

    EXPECT_EQ(2501, m_Projector->GetRenderQueue()); // the material's 2000
    m_Projector->SetMaterial(nullptr);
    // Without a material the queue is the same 2501 that a material at 2000 gives.
    EXPECT_EQ(2501, m_Projector->GetRenderQueue());
    m_Blob->SetCustomRenderQueue(3100);
    m_Projector->SetMaterial(m_Blob);
    // A material queue above 2501 is passed through unchanged.
    EXPECT_EQ(3100, m_Projector->GetRenderQueue());
}
