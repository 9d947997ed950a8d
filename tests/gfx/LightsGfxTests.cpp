// Lights and the light manager on the ES 2.0 device: the main light, the per-object choice of
// pixel, vertex and spherical-harmonics lights with their fades, the base-pass values they load,
// cookies and unknown light types.
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tests/LogCapture.h"
#include "tests/gfx/GfxTestSupport.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
// The tests place lights around one object at the origin and check which of them the light manager
// picks, in what role and with what fade. The fixture supplies that object as a hand-made slot and
// node, and the render settings through which the light manager is reached. Forward has the
// manager write a block into m_Lights, with m_Scratch as working space, and tests read its counts,
// fades and light list. Lights belong to the camera test scope, which TearDown drops while the
// settings and their manager still exist.
class LightManagerGfxTest : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        m_Scope.reset(new CameraTestScope());
        // Copied before the calls below change the global handler; TearDown assigns it back.
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        Light::InitializeClass();
        GameObject::InitializeMessageHandlers();
        m_Settings = static_cast<RenderSettings*>(
            CreateObjectFromClassId(kClassIDRenderSettings, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, m_Settings);

        m_Slot = SceneSlot();
        m_Slot.m_Matrix.SetIdentity();
        m_Slot.m_InvScale = 1.0f;
        m_Slot.m_Bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
        m_Node.m_WorldBounds = m_Slot.m_Bounds;
        // Node and slot point at each other, and both are fixture members, so the pointers hold
        // for the whole test.
        m_Node.m_Slot = &m_Slot;
        m_Slot.m_Node = &m_Node;
    }
    void TearDown() override
    {
        m_Scope.reset();
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
        DestroyEngineObject(m_Settings);
        // Textures go after the scope, because its lights may still use them as cookies.
        for (Object* object : m_Extra)
            DestroyEngineObject(object);
        GetMessageHandler() = m_SavedHandler;
        GfxDeviceTest::TearDown();
    }

    // An enabled light of type on an active game object at position.
    Light* MakeLight(int type, const Vector3f& position, float intensity, int renderMode = kLightRenderModeAuto,
                     const Quaternionf* rotation = nullptr)
    {
        GameObject* gameObject = m_Scope->MakeGameObject("Light", position);
        if (rotation)
            GetTransformOf(*gameObject)->SetRotation(*rotation);
        Light* light = static_cast<Light*>(CreateObjectFromClassId(kClassIDLight, 0, nullptr, kCreateObjectDefault));
        m_Scope->m_Objects.push_back(light);
        gameObject->AttachComponent(*light);
        light->SetType(type);
        light->SetIntensity(intensity);
        light->SetRenderMode(renderMode);
        // Activated last, so the light already has its type, intensity and render mode when it
        // becomes active.
        gameObject->Activate();
        return light;
    }
    Texture2D* MakeTexture(int width, int height)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
        texture->AllocateImage(width, height, kTexFormatRGBA32, false, 1);
        m_Extra.push_back(texture);
        return texture;
    }

    const ForwardLightsBlock& Forward(bool lightmapped, int pixelLightCount, bool fallback = false,
                                      const ColorRGBAf& ambient = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f))
    {
        const size_t offset = m_Settings->GetLightManager().SetupForwardObjectLights(
            m_Node, lightmapped, fallback, pixelLightCount, false, ambient, m_Lights, m_Scratch);
        // The setup must hand back all the scratch space it used. GatherLights, called directly,
        // leaves its result there, which is why tests reset the buffer after it.
        EXPECT_EQ(0u, m_Scratch.GetUsed());
        // The reference points into m_Lights, so it is good only while that buffer keeps its
        // storage.
        return *reinterpret_cast<const ForwardLightsBlock*>(m_Lights.At(offset));
    }
    // One list holds both kinds: the pixel lights first, m_AddLightCount of them, then the vertex
    // lights. With two pixel lights, index 2 is the first vertex light.
    static const Light* ListedLight(const ForwardLightsBlock& block, int i) { return block.GetLights()[i]; }
    // Reads what the device currently holds, so the setup call that loads the values has to come
    // first.
    const float* Vector(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
        return GetGfxDevice().GetBuiltinParams().GetVector(index);
    }

    std::unique_ptr<CameraTestScope> m_Scope;
    MessageHandler m_SavedHandler;
    RenderSettings* m_Settings = nullptr;
    std::vector<Object*> m_Extra;
    SceneSlot m_Slot;
    SceneNode m_Node;
    LightBuffer m_Lights;
    LightBuffer m_Scratch;
};

const Vector3f kAtObject(0.0f, 0.0f, 0.0f);

TEST_F(LightManagerGfxTest, ANotImportantDirectionalLightPointingDownGoesToTheHarmonics)
{
    // Turned 90 degrees about x: the light shines along -y.
    const Quaternionf down = AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 1.5707963f);
    MakeLight(kLightDirectional, kAtObject, 1.0f, kLightRenderModeNotImportant, &down);
    EXPECT_EQ(nullptr, m_Settings->GetLightManager().GetMainLight());
    const ForwardLightsBlock& block = Forward(false, 2);
    EXPECT_EQ(nullptr, block.m_MainLight);
    EXPECT_EQ(0, block.m_AddLightCount);
    EXPECT_EQ(0, block.m_VertexLightCount);

    LightManager::SetupForwardBaseLights(block);
    // In the usual nine-term evaluation, a normal along +y gets 0.941176 + 0.617647 + 0.441176 =
    // 2, and one along -y gets -0.941176 + 0.617647 + 0.441176, about 0.118. The surface facing
    // the light is thus the bright one. The three equal values of the last row are red, green and
    // blue of one term, as the light is white.
    const struct
    {
        const char* name;
        float value[4];
    } expected[] = {
        {"orvik_SHAr", {0.0f, 0.941176f, 0.0f, 0.617647f}},
        {"orvik_SHBr", {0.0f, 0.0f, -0.441176f, 0.0f}},
        {"orvik_SHC", {-0.441176f, -0.441176f, -0.441176f, 1.0f}},
    };
    for (const auto& row : expected)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(row.value[i], Vector(row.name)[i], 2e-5f) << row.name << "[" << i << "]";
    // The block has no main light, so its colour must be loaded as black and not left from earlier
    // use.
    EXPECT_EQ(0.0f, Vector("_LightColor0")[0]);
}

// The expected fades follow (own - next) / (previous - next + 0.001). For 20, 10, 0 this is 10 /
// 20.001 = 0.499975, and for three equal importances it is 0 / 0.001 = 0. The first and last
// lights lack a neighbour and get no fade, and neither does 10 after 1500; the result is then
// false with the fade at 1.
TEST(LightFade, FollowsTheNeighbouringImportances)
{
    const struct
    {
        float importances[3];
        int index;
        bool ok;
        float fade;
    } cases[] = {
        {{20.0f, 10.0f, 0.0f}, 1, true, 0.499975f},
        {{10.0f, 9.0f, 1.0f}, 0, false, 1.0f},
        {{10.0f, 9.0f, 1.0f}, 2, false, 1.0f},
        {{1500.0f, 10.0f, 0.0f}, 1, false, 1.0f},
        {{10.0f, 10.0f, 10.0f}, 1, true, 0.0f},
    };
    for (const auto& c : cases)
    {
        ScoredLight lights[3];
        // The fade depends on the importances alone, so no real lights are needed.
        for (int i = 0; i < 3; ++i)
            lights[i] = ScoredLight{nullptr, c.importances[i]};
        float fade = 1.0f;
        EXPECT_EQ(c.ok, LightManager::ComputeLightFade(lights, 3, c.index, fade)) << c.importances[0];
        EXPECT_NEAR(c.fade, fade, 1e-6f) << c.importances[0];
    }
}

TEST_F(LightManagerGfxTest, TheLastPixelLightFadesAndIsAlsoTheFirstVertexLight)
{
    // At the object's centre a white light's importance is its intensity.
    Light* a = MakeLight(kLightPoint, kAtObject, 8.0f);
    Light* b = MakeLight(kLightPoint, kAtObject, 4.0f);
    Light* c = MakeLight(kLightPoint, kAtObject, 0.0f);
    const ForwardLightsBlock& block = Forward(false, 2);
    ASSERT_EQ(2, block.m_AddLightCount);
    // The vertex lights are b and c. As b is the last pixel light and only partly faded in, it is
    // listed a second time to be lit per vertex as well.
    ASSERT_EQ(2, block.m_VertexLightCount);
    EXPECT_EQ(a, ListedLight(block, 0));
    EXPECT_EQ(b, ListedLight(block, 1));
    EXPECT_EQ(b, ListedLight(block, 2));
    EXPECT_EQ(c, ListedLight(block, 3));
    // The luminance weights of white, summed in float so that the rounding matches the manager's
    // importance.
    const float importance = (0.3f + 0.59f + 0.11f);
    // The next light, c, has importance 0, so the fade is about 4 / 8.001 = 0.49994.
    EXPECT_NEAR(4.0f * importance / (8.0f * importance + 0.001f), block.m_LastAddLightFade, 1e-6f);
    // No light comes after c, so there is nothing to fade it against.
    EXPECT_EQ(1.0f, block.m_LastVertexLightFade);
}

TEST_F(LightManagerGfxTest, AFirstPixelLightIsNeverFaded)
{
    Light* a = MakeLight(kLightPoint, kAtObject, 5.0f);
    MakeLight(kLightPoint, kAtObject, 4.5f);
    MakeLight(kLightPoint, kAtObject, 0.5f);
    const ForwardLightsBlock& block = Forward(false, 1);
    ASSERT_EQ(1, block.m_AddLightCount);
    EXPECT_EQ(a, ListedLight(block, 0));
    // These are the other two lights. The only pixel light is not faded, so it is not repeated
    // here.
    EXPECT_EQ(2, block.m_VertexLightCount);
    EXPECT_EQ(1.0f, block.m_LastAddLightFade);
    EXPECT_EQ(1.0f, block.m_LastVertexLightFade);
}

TEST_F(LightManagerGfxTest, RenderModesOverrideThePixelLightCount)
{
    Light* important = MakeLight(kLightPoint, kAtObject, 1.0f, kLightRenderModeImportant);
    Light* directional = MakeLight(kLightDirectional, kAtObject, 1.0f, kLightRenderModeNotImportant);
    EXPECT_EQ(nullptr, m_Settings->GetLightManager().GetMainLight());
    // Even with a pixel light count of 0 the important light gets a pixel slot.
    const ForwardLightsBlock& block = Forward(false, 0);
    EXPECT_EQ(nullptr, block.m_MainLight);
    ASSERT_EQ(1, block.m_AddLightCount);
    EXPECT_EQ(important, ListedLight(block, 0));
    EXPECT_EQ(0, block.m_VertexLightCount);
    // The first index is the coefficient and the second the colour channel. An unrotated light
    // shines along z, and coefficient 2 is the z term in the usual order.
    EXPECT_NE(0.0f, block.m_SH[2][0]) << "the not-important directional light is in the harmonics";
    (void)directional;
}

TEST_F(LightManagerGfxTest, WithoutPixelLightsAFifthPointLightGoesToTheHarmonics)
{
    // The lights sit at x = 0, 0.5, 1, 1.5 and 2. Four become vertex lights, and the one left over
    // is added to the harmonics.
    for (int i = 0; i < 5; ++i)
        MakeLight(kLightPoint, Vector3f(0.5f * static_cast<float>(i), 0.0f, 0.0f), 1.0f);
    const ForwardLightsBlock& block = Forward(false, 0, false, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(0, block.m_AddLightCount);
    EXPECT_EQ(4, block.m_VertexLightCount);
    // The ambient colour passed in is black, so a non-zero constant term can only come from the
    // fifth light.
    EXPECT_NE(0.0f, block.m_SH[0][0]);
}

TEST_F(LightManagerGfxTest, ALightmappedObjectKeepsOnlyItsMainAndPixelLights)
{
    Light* sun = MakeLight(kLightDirectional, kAtObject, 1.0f);
    Light* a = MakeLight(kLightPoint, kAtObject, 3.0f);
    MakeLight(kLightPoint, kAtObject, 2.0f);
    MakeLight(kLightPoint, kAtObject, 1.0f);
    // A baked light that lightmapping covers is not considered for the lightmapped object.
    Light* baked = MakeLight(kLightPoint, kAtObject, 8.0f);
    // At 8 this light would outrank the one of 3 and take the single pixel slot if it were
    // considered.
    baked->SetLightmapping(kLightmappingAuto, true);
    const ForwardLightsBlock& block = Forward(true, 1);
    EXPECT_EQ(sun, block.m_MainLight);
    ASSERT_EQ(1, block.m_AddLightCount);
    EXPECT_EQ(a, ListedLight(block, 0));
    EXPECT_EQ(0, block.m_VertexLightCount);
    // The lights of 2 and 1 are dropped altogether: they do not move to the harmonics as they
    // might for an object without a lightmap.
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(0.0f, block.m_SH[k][c]);
}

TEST_F(LightManagerGfxTest, ADirectionalLightWithACookieIsNeverTheMainLight)
{
    Light* cookied = MakeLight(kLightDirectional, kAtObject, 1.0f);
    // The cookie is set on a light that is already active, so the choice of main light has to
    // follow the change.
    cookied->SetCookie(MakeTexture(16, 16));
    ASSERT_NE(nullptr, cookied->GetCookie());
    const ForwardLightsBlock& block = Forward(false, 1);
    EXPECT_EQ(nullptr, block.m_MainLight);
    // The light is not lost: it takes the one pixel slot instead.
    ASSERT_EQ(1, block.m_AddLightCount);
    EXPECT_EQ(cookied, ListedLight(block, 0));
}

TEST_F(LightManagerGfxTest, EqualBlocksForEqualLightSetsAndStableOrderForEqualImportances)
{
    Light* first = MakeLight(kLightPoint, kAtObject, 1.0f);
    Light* second = MakeLight(kLightPoint, kAtObject, 1.0f);
    const size_t a = m_Settings->GetLightManager().SetupVertexLitObjectLights(m_Node, false, m_Lights, m_Scratch);
    const size_t b = m_Settings->GetLightManager().SetupVertexLitObjectLights(m_Node, false, m_Lights, m_Scratch);
    // Addresses are taken only after both blocks are written, so they hold even if the second
    // write moved the buffer's storage.
    const VertexLightsBlock& block = *reinterpret_cast<const VertexLightsBlock*>(m_Lights.At(a));
    ASSERT_EQ(2, block.m_LightCount);
    EXPECT_EQ(first, block.GetLights()[0]);
    EXPECT_EQ(second, block.GetLights()[1]);
    // The second block starts where the first ends, so b - a is the full length of the first,
    // light list included. Comparing raw bytes also requires any padding to be filled the same way
    // each time.
    EXPECT_EQ(0, std::memcmp(m_Lights.At(a), m_Lights.At(b), b - a));
}

TEST_F(LightManagerGfxTest, AnUnknownLightTypeIsNeverSelectedAndItsRecordIsZeroed)
{
    Light* light = MakeLight(kLightPoint, Vector3f(3.0f, 4.0f, 5.0f), 1.0f);
    // Fills the record with the point light's position first, so the zeros checked below show that
    // it was rebuilt after the type changed.
    light->GetVertexLightRecord();
    light->SetType(5);
    LogCapture log;
    const VertexLightParams& record = light->GetVertexLightRecord();
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Unsupported light type"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0.0f, record.m_Position[i]);
    EXPECT_EQ(0, m_Settings->GetLightManager().GatherLights(m_Node, 1u, false, m_Scratch));
}

TEST_F(LightManagerGfxTest, LightsMovedOutOfRangeStopLightingTheObject)
{
    Light* light = MakeLight(kLightPoint, Vector3f(5.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(1, m_Settings->GetLightManager().GatherLights(m_Node, 1u, false, m_Scratch));
    // GatherLights leaves the lights it found in the scratch buffer; emptying it gives the next
    // call a fresh start.
    m_Scratch.SetUsed(0);
    GetTransformOf(*light->GetGameObjectPtr())->SetPosition(Vector3f(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(0, m_Settings->GetLightManager().GatherLights(m_Node, 1u, false, m_Scratch));
    m_Scratch.SetUsed(0);
    // The light returns to where it was found before, so only the mask can keep it out: 2 & 1 is
    // 0.
    light->SetCullingMask(2u);
    GetTransformOf(*light->GetGameObjectPtr())->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(0, m_Settings->GetLightManager().GatherLights(m_Node, 1u, false, m_Scratch));
}

TEST_F(LightManagerGfxTest, SpotCookiesMustBeSquareAndPointCookiesCubes)
{
    Light* spot = MakeLight(kLightSpot, kAtObject, 1.0f);
    LogCapture log;
    spot->SetCookie(MakeTexture(256, 128));
    EXPECT_EQ(nullptr, spot->GetCookie());
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Spotlight cookies must be square (width and height must be equal)"));

    Light* point = MakeLight(kLightPoint, kAtObject, 1.0f);
    point->SetCookie(MakeTexture(64, 64));
    EXPECT_EQ(nullptr, point->GetCookie());
    // Take has emptied the log, so this shows that the flat texture is refused for a point light
    // without a message, unlike the spot light's.
    EXPECT_TRUE(log.Take().empty());

    // Without a cookie of its own a spot light takes the level's spot cookie.
    Texture2D* levelCookie = MakeTexture(32, 32);
    m_Settings->SetSpotCookie(levelCookie);
    // The spot light exists already, so its derived data is refreshed by hand to pick up the new
    // level cookie.
    spot->UpdateDerivedData();
    EXPECT_EQ(levelCookie->GetInstanceID(), spot->GetAttenuationTextureID());
}

TEST_F(LightManagerGfxTest, SettersClampAndRemovingTheMainLightFindsTheNext)
{
    Light* strong = MakeLight(kLightDirectional, kAtObject, 10.0f);
    // An intensity of 10 is cut to the upper limit of 8.
    EXPECT_EQ(8.0f, strong->GetIntensity());
    Light* weak = MakeLight(kLightDirectional, kAtObject, 1.0f);
    EXPECT_EQ(strong, m_Settings->GetLightManager().GetMainLight());
    strong->SetEnabled(false);
    EXPECT_EQ(weak, m_Settings->GetLightManager().GetMainLight());
    // A disabled light leaves the manager, and -1 marks it as having no entry.
    EXPECT_EQ(-1, strong->GetManagerIndex());
    // The freed entry is reused.
    strong->SetEnabled(true);
    // Two lights still need only two entries; without reuse the count would be 3.
    EXPECT_EQ(2, m_Settings->GetLightManager().GetEntryCount());
    // The stronger light is main again although the weaker one held that place when it returned.
    EXPECT_EQ(strong, m_Settings->GetLightManager().GetMainLight());
}
} // namespace
