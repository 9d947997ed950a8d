// Lens flares: the image rectangles of each layout with their half-texel insets, the element
// vertices (place, size, colour, fog), and the flare manager's entries, fading and occlusion
// queries for a camera.
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Ray.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

namespace
{
// Answers occlusion queries from a table of ray directions and records each query.
class RecordingPhysics : public GlobalGameManager
{
public:
    typedef GlobalGameManager Super;
    static constexpr int kClassID = 199;
    static void Register() { RegisterTestClass<RecordingPhysics>("RecordingPhysics"); }
    RecordingPhysics(BaseAllocator* allocator, ObjectCreationMode mode) : GlobalGameManager(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    struct Query
    {
        Ray m_Ray;
        float m_Distance;
        int m_LayerMask;
    };
    bool PhysicsQueryHook(const Ray& ray, float distance, int layerMask) override
    {
        m_Queries.push_back({ray, distance, layerMask});
        // Tests count(0) first because operator[] would insert a threshold of 0 and make forward
        // rays hit. With a threshold of 0.5, a ray with z = 1 hits.
        return m_HitWhenZAbove.count(0) && ray.m_Direction.z > m_HitWhenZAbove[0];
    }
    std::vector<Query> m_Queries;
    std::map<int, float> m_HitWhenZAbove; // present: rays more forward than this hit

protected:
    ~RecordingPhysics() override {}
};

// The caller has to destroy the result; the tests do so by putting it in m_Flares. AfterLoad marks
// the half-texel insets as not computed, so the first build takes them from the texture given
// here.
Flare* MakeFlare(Texture* texture, int layout, const FlareElement& element)
{
    Flare* flare = static_cast<Flare*>(CreateObjectFromClassId(kClassIDFlare, 0, nullptr, kCreateObjectDefault));
    flare->Reset();
    flare->AfterLoad(kAfterLoadMadeByCode);
    flare->SetTexture(texture);
    flare->SetTextureLayout(layout);
    // Replaces the default element made by Reset. With exactly one element BuildVertices writes
    // four vertices, which is the size the Vertices helper allocates.
    flare->GetElements().assign(1, element);
    return flare;
}

class FlareTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // This fixture's handler table stands in for the process-wide one while it runs.
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        LensFlare::InitializeClass();
        Light::InitializeClass();
        GameObject::InitializeMessageHandlers();
        m_Texture =
            static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
        // Half a texel is 0.5 / 64 = 0.0078125, a value floats hold exactly; the expected insets
        // below are built from it.
        m_Texture->SetTexelSize(1.0f / 64.0f, 1.0f / 64.0f);
    }
    void TearDown() override
    {
        // The flares go before the texture they refer to.
        for (Flare* flare : m_Flares)
            DestroyEngineObject(flare);
        DestroyEngineObject(m_Texture);
        GetMessageHandler() = m_SavedHandler;
    }
    // Makes a new flare for every call, so no insets carry over from an earlier one. The flare
    // stays at the back of m_Flares, where some tests pick it up again for a second build.
    std::vector<FlareVertex> Vertices(int layout, const FlareElement& element, const Vector3f& p, float brightness,
                                      const ColorRGBAf& light = ColorRGBAf(1, 1, 1, 1))
    {
        Flare* flare = MakeFlare(m_Texture, layout, element);
        m_Flares.push_back(flare);
        std::vector<FlareVertex> vertices(4);
        flare->BuildVertices(p, brightness, light, vertices.data());
        return vertices;
    }

    MessageHandler m_SavedHandler;
    CameraTestScope m_Scope;
    Texture2D* m_Texture = nullptr;
    std::vector<Flare*> m_Flares;
};

TEST_F(FlareTest, LayoutsPlaceTheirImagesWithTheirInsets)
{
    const float h = 0.5f / 64.0f;
    const struct
    {
        int m_Layout;
        unsigned m_Image;
        float m_Rect[4]; // uL, uR, vT, vB
    } cases[] = {
        {0, 0, {h, 1 - h, h, 0.5f - h}},
        {0, 4, {0.5f + h, 1 - h, 0.75f + h, 1 - h}},
        {1, 0, {0, 1 - h, 0, 0.5f - h}},
        {1, 2, {0, 0.5f - h, 0.75f, 1 - h}},
        {1, 10, {0.75f + h, 1 - h, 0.875f + h, 1 - h}},
        {3, 3, {0.5f + h, 1 - h, 0.5f + h, 1 - h}},
        {2, 0, {h, 1 - h, h, 1 - h}},
        {5, 6, {0.5f + h, 0.75f - h, 0.25f + h, 0.5f - h}},
        // Past the end of layout 0: further down, outside the texture.
        {0, 5, {h, 0.5f - h, 1 + h, 1.25f - h}},
    };
    for (const auto& c : cases)
    {
        float rect[4];
        // In layout 1, image 0 is inset on the right and bottom but not on the left or top, so its
        // rectangle starts at exactly 0. Image 6 of layout 5 is column 2, row 1 of a four by four
        // grid.
        Flare::GetImageRect(c.m_Layout, c.m_Image, h, h, rect);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.m_Rect[i], rect[i]) << "layout " << c.m_Layout << " image " << c.m_Image << " side " << i;
    }
}

TEST_F(FlareTest, VerticesCarryTheRectangleMirroredInVAndTheInsetsComeFromTheTexture)
{
    FlareElement element;
    const Vector3f p(0.0f, 0.0f, -10.0f);
    std::vector<FlareVertex> v = Vertices(0, element, p, 1.0f);
    // Vertex 1 carries the left and top sides of the rectangle. The top is measured downwards, so
    // 0.0078125 becomes v = 1 - 0.0078125 = 0.9921875.
    EXPECT_FLOAT_EQ(0.0078125f, v[1].u);
    EXPECT_FLOAT_EQ(0.9921875f, v[1].v);
    v = Vertices(1, element, p, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, v[1].u);
    EXPECT_FLOAT_EQ(1.0f, v[1].v);
    element.m_ImageIndex = 3;
    v = Vertices(3, element, p, 1.0f);
    // Image 3 of layout 3 begins at u = 0.5, plus the inset of 1/128. Vertex 0 carries the right
    // side, 1 - 1/128.
    EXPECT_FLOAT_EQ(0.5078125f, v[1].u);
    EXPECT_FLOAT_EQ(0.9921875f, v[0].u);
    // A texture changed without a reload keeps the insets of the first draw.
    Flare* flare = m_Flares.back();
    m_Texture->SetTexelSize(1.0f / 32.0f, 1.0f / 32.0f);
    flare->BuildVertices(p, 1.0f, ColorRGBAf(1, 1, 1, 1), v.data());
    EXPECT_FLOAT_EQ(0.5078125f, v[1].u);
    flare->AfterLoad(kAfterLoadMadeByCode);
    flare->BuildVertices(p, 1.0f, ColorRGBAf(1, 1, 1, 1), v.data());
    // After AfterLoad the insets are computed again from the new texel size: half of 1/32 is
    // 0.015625, added to 0.5.
    EXPECT_FLOAT_EQ(0.515625f, v[1].u);
}

TEST_F(FlareTest, ColoursFollowTheLightAndTheBrightnessAsTheElementAsks)
{
    const struct
    {
        bool m_UseLightColor, m_Fade;
        std::array<int, 4> m_Expected;
    } cases[] = {
        {true, true, {128, 64, 0, 0}},
        {true, false, {255, 128, 0, 0}},
        {false, false, {128, 128, 128, 0}}, // without the light colour the fade is not consulted
        {false, true, {128, 128, 128, 0}},
    };
    for (const auto& c : cases)
    {
        FlareElement element;
        element.m_UseLightColor = c.m_UseLightColor;
        element.m_Fade = c.m_Fade;
        const std::vector<FlareVertex> v =
            Vertices(0, element, Vector3f(1, 1, -10), 0.5f, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
        EXPECT_EQ(c.m_Expected, (std::array<int, 4>{v[2].color[0], v[2].color[1], v[2].color[2], v[2].color[3]}))
            << c.m_UseLightColor << c.m_Fade;
    }
}

TEST_F(FlareTest, SizePlaceAndRotationFollowTheElement)
{
    FlareElement element; // size 0.5, zoom on, at the light
    const Vector3f p(2.0f, 0.0f, -10.0f);
    std::vector<FlareVertex> v = Vertices(0, element, p, 1.0f);
    // h = 0.01 · b · z · size = -0.05: vertex 0 at (x - h, y - h).
    EXPECT_FLOAT_EQ(2.05f, v[0].x);
    EXPECT_FLOAT_EQ(0.05f, v[0].y);
    EXPECT_FLOAT_EQ(-10.0f, v[0].z);
    v = Vertices(0, element, p, 0.5f);
    // Zoom multiplies the size by the brightness: 0.01 * 0.5 * -10 * 0.5 = -0.025, so the corner
    // moves in to 2.025.
    EXPECT_FLOAT_EQ(2.025f, v[0].x);
    element.m_Zoom = false;
    v = Vertices(0, element, p, 0.5f);
    EXPECT_FLOAT_EQ(2.05f, v[0].x) << "without zoom the size stays as the brightness falls";
    element.m_Position = 2.0f; // mirrored through the centre
    v = Vertices(0, element, p, 1.0f);
    // The centre goes from 2 to 2 + (0 - 2) * 2 = -2, and the corner offset of 0.05 keeps its
    // sign.
    EXPECT_FLOAT_EQ(-2.0f + 0.05f, v[0].x);
    element.m_Position = 0.0f;
    element.m_Rotate = true; // at the centre the direction is (1, 0)
    v = Vertices(0, element, Vector3f(0, 0, -10), 1.0f);
    // The turned square has this corner on the x axis. The expected reach is 1.4 * 0.05 = 0.07; an
    // exact square root of two would give about 0.0707, which EXPECT_FLOAT_EQ would reject.
    EXPECT_FLOAT_EQ(0.07f, v[0].x);
    EXPECT_FLOAT_EQ(0.0f, v[0].y);
}

TEST_F(FlareTest, FogDimsTheFlareWhenItUsesFog)
{
    RenderSettings* settings =
        static_cast<RenderSettings*>(CreateObjectFromClassId(kClassIDRenderSettings, 0, nullptr, kCreateObjectDefault));
    settings->Reset();
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, settings);
    settings->SetUseFog(true);
    settings->SetFogDensity(0.1f);
    FlareElement element;
    // With a white element, no light colour and brightness 1, fog is the one thing left that can
    // change the colour.
    element.m_UseLightColor = false;
    element.m_Zoom = false;
    element.m_Color = ColorRGBAf(1, 1, 1, 1);
    std::vector<FlareVertex> v = Vertices(0, element, Vector3f(0, 0, -10), 1.0f);
    // Density 0.1 over a distance of 10 leaves exp(-1), about 0.368 of the brightness, which
    // rounds to a byte of 94.
    EXPECT_EQ(static_cast<int>(std::exp(-1.0f) * 255.0f + 0.5f), v[0].color[0]);
    m_Flares.back()->SetUseFog(false);
    m_Flares.back()->BuildVertices(Vector3f(0, 0, -10), 1.0f, ColorRGBAf(1, 1, 1, 1), v.data());
    EXPECT_EQ(255, v[0].color[0]);
    // Taken out of the context before it is destroyed, so later tests do not find a dead settings
    // object there.
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
    DestroyEngineObject(settings);
}

// The manager is process-wide: each test forgets the entries earlier ones left in use.
class FlareManagerTest : public FlareTest
{
protected:
    void SetUp() override
    {
        FlareTest::SetUp();
        RecordingPhysics::Register();
        FlareManager& manager = GetFlareManager();
        // DeleteFlare marks entries unused without shrinking the list, so the loop bound holds
        // still and the next Add starts again at index 0.
        for (size_t i = 0; i < manager.GetEntries().size(); ++i)
            manager.DeleteFlare(static_cast<int>(i));
        m_Camera = m_Scope.MakeCamera("Main");
        manager.AddCamera(m_Camera);
        // Fixes the frame time at 0.1 s whatever the real clock does, which makes a fade step
        // exactly predictable: 0.3 up, 0.15 down.
        m_Scope.m_Time->SetCaptureFramerate(10);
        m_Flare = MakeFlare(m_Texture, 0, FlareElement());
        m_Flares.push_back(m_Flare);
    }
    void TearDown() override
    {
        // The manager outlives the test and keys its fades by camera address, so the camera has to
        // leave before the scope lets go of it.
        GetFlareManager().RemoveCamera(m_Camera);
        for (int handle : m_Handles)
            GetFlareManager().DeleteFlare(handle);
        if (m_Physics)
        {
            GetManagerContext().SetManager(ManagerContext::kPhysicsManager, nullptr);
            DestroyEngineObject(m_Physics);
        }
        // Runs last because it destroys m_Flare, which the entries released above refer to.
        FlareTest::TearDown();
    }
    // The defaults put the source on layer 0 and ignore layers 1 and 2 for occlusion. The handle
    // is recorded so that TearDown frees the entry.
    int Add(const Vector3f& position, bool directional = false, uint32_t layerMask = 1, uint32_t ignore = 6)
    {
        const int handle = GetFlareManager().AddFlare();
        GetFlareManager().UpdateFlare(handle, m_Flare, position, directional, 1.0f, ColorRGBAf(1, 1, 1, 1), layerMask,
                                      ignore);
        m_Handles.push_back(handle);
        return handle;
    }
    // The clock moves first, since UpdateFades reads its delta. One call steps every active entry
    // for the camera, not just the one whose fade is returned, and nothing is drawn.
    float Frame(int handle)
    {
        m_Scope.m_Time->Update();
        GetFlareManager().UpdateFades(*m_Camera);
        return (*GetFlareManager().GetFades(m_Camera))[static_cast<size_t>(handle)];
    }
    // Called just by tests that need occlusion; in the others the manager finds no physics and
    // treats whatever is on screen as visible.
    RecordingPhysics* InstallPhysics()
    {
        m_Physics = static_cast<RecordingPhysics*>(
            CreateObjectFromClassId(RecordingPhysics::kClassID, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kPhysicsManager, m_Physics);
        return m_Physics;
    }

    Camera* m_Camera = nullptr;
    Flare* m_Flare = nullptr;
    RecordingPhysics* m_Physics = nullptr;
    std::vector<int> m_Handles;
};

TEST_F(FlareManagerTest, AVisibleFlareFadesInWithinFourFramesAndOutWithinSeven)
{
    const int handle = Add(Vector3f(0, 0, 10));
    m_Scope.m_Time->Update();
    ASSERT_FLOAT_EQ(0.1f, m_Scope.m_Time->GetDeltaTime());
    std::vector<float> fades;
    for (int i = 0; i < 5; ++i)
        fades.push_back(Frame(handle));
    EXPECT_NEAR(0.3f, fades[0], 1e-5f);
    EXPECT_NEAR(0.6f, fades[1], 1e-5f);
    EXPECT_NEAR(0.9f, fades[2], 1e-5f);
    // The fourth step would reach 1.2 and is clamped, so the comparison can be exact, while the
    // sums before it need a tolerance.
    EXPECT_EQ(1.0f, fades[3]);
    EXPECT_EQ(1.0f, fades[4]);
    // Moves the source far to the side, out of the viewport, so its target becomes 0.
    GetFlareManager().UpdateFlare(handle, m_Flare, Vector3f(100, 0, 10), false, 1, ColorRGBAf(1, 1, 1, 1), 1, 6);
    // Six steps of 0.15 leave about 0.1; the seventh would go below zero and is clamped to exactly
    // 0.
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(Frame(handle), 0.0f) << i;
    EXPECT_EQ(0.0f, Frame(handle));
}

TEST_F(FlareManagerTest, IgnoredLayersBordersAndTheFarPlaneKeepFlaresDark)
{
    const int ignored = Add(Vector3f(0, 0, 10), false, 1u << 1, 6); // its own layer is ignored
    const int far = Add(Vector3f(0, 0, 2000));
    const int sunFar = Add(Vector3f(0, 0, 1), true);
    // Each call steps all three entries, so four calls are enough for a visible one to reach 1.
    for (int i = 0; i < 4; ++i)
        Frame(ignored);
    // The reference stays good because no flare or camera is added or removed after this point.
    const std::vector<float>& fades = *GetFlareManager().GetFades(m_Camera);
    EXPECT_EQ(0.0f, fades[static_cast<size_t>(ignored)]);
    EXPECT_EQ(0.0f, fades[static_cast<size_t>(far)]);
    EXPECT_EQ(1.0f, fades[static_cast<size_t>(sunFar)]) << "a directional source has no distance limit";
    // The viewport test is strict: its borders are off screen.
    EXPECT_TRUE(FlareManager::IsOnScreen(Vector3f(0.5f, 0.5f, 1.0f)));
    // One point for each side of the viewport, with the other coordinate in the middle so that a
    // single comparison decides.
    for (const Vector3f& v : {Vector3f(0.0f, 0.5f, 1.0f), Vector3f(1.0f, 0.5f, 1.0f), Vector3f(0.5f, 0.0f, 1.0f),
                              Vector3f(0.5f, 1.0f, 1.0f)})
        EXPECT_FALSE(FlareManager::IsOnScreen(v)) << v.x << " " << v.y << " " << v.z;
}

TEST_F(FlareManagerTest, OcclusionRaysGoFromTheCameraAndAHitHidesTheSource)
{
    RecordingPhysics* physics = InstallPhysics();
    const int point = Add(Vector3f(0, 0, 10), false, 1, 6);
    Frame(point);
    ASSERT_EQ(1u, physics->m_Queries.size());
    EXPECT_FLOAT_EQ(10.0f, physics->m_Queries[0].m_Distance);
    EXPECT_FLOAT_EQ(1.0f, physics->m_Queries[0].m_Ray.m_Direction.z);
    EXPECT_EQ(~6, physics->m_Queries[0].m_LayerMask);
    // Frees the entry so that the next frame makes one query again, and so that its index, whose
    // fade now stands at 0.3, can be handed out anew.
    GetFlareManager().DeleteFlare(point);

    physics->m_Queries.clear();
    const int sun = Add(Vector3f(0, 0, -1), true, 1, 0x10);
    EXPECT_EQ(point, sun) << "a deleted entry is reused";
    EXPECT_EQ(0.0f, (*GetFlareManager().GetFades(m_Camera))[static_cast<size_t>(sun)]) << "and starts dark";
    EXPECT_NEAR(0.3f, Frame(sun), 1e-5f);
    ASSERT_EQ(1u, physics->m_Queries.size());
    EXPECT_FLOAT_EQ(10000.0f, physics->m_Queries[0].m_Distance);
    EXPECT_FLOAT_EQ(1.0f, physics->m_Queries[0].m_Ray.m_Direction.z) << "towards the sun: -direction";
    EXPECT_EQ(~0x10, physics->m_Queries[0].m_LayerMask);

    physics->m_HitWhenZAbove[0] = 0.5f;
    // The ray's z of 1 is above the threshold, so the source counts as hidden and its fade drops
    // by half a step: 0.3 - 0.15.
    EXPECT_NEAR(0.15f, Frame(sun), 1e-5f);
}

TEST_F(FlareManagerTest, LightsWithAFlareHoldAnEntryWhileEnabled)
{
    GameObject* gameObject = m_Scope.MakeGameObject("Lamp", Vector3f(0, 0, 5));
    Light* light = static_cast<Light*>(CreateObjectFromClassId(kClassIDLight, 0, nullptr, kCreateObjectDefault));
    gameObject->AttachComponent(*light);
    m_Scope.m_Objects.push_back(light);
    light->SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    light->SetIntensity(2.0f);
    light->SetFlare(m_Flare);
    gameObject->Activate();
    ASSERT_NE(-1, light->GetFlareHandle());
    const FlareManager::Entry& entry = GetFlareManager().GetEntries()[static_cast<size_t>(light->GetFlareHandle())];
    EXPECT_TRUE(entry.m_Used);
    EXPECT_EQ(5.0f, entry.m_Position.z);
    // The entry's colour is the light's colour times its intensity: 0.5 * 2 = 1.
    EXPECT_EQ(1.0f, entry.m_Color.g);
    EXPECT_EQ(6u, entry.m_IgnoreMask);
    // Copied before disabling, because the light then forgets its handle and the entry could no
    // longer be looked up.
    const int handle = light->GetFlareHandle();
    light->SetEnabled(false);
    EXPECT_EQ(-1, light->GetFlareHandle());
    EXPECT_FALSE(GetFlareManager().GetEntries()[static_cast<size_t>(handle)].m_Used);
}

TEST_F(FlareManagerTest, ALensFlareRegistersWhileEnabledAndFollowsItsTransform)
{
    GameObject* gameObject = m_Scope.MakeGameObject("Flare", Vector3f(0, 0, 5));
    LensFlare* lensFlare =
        static_cast<LensFlare*>(CreateObjectFromClassId(kClassIDLensFlare, 0, nullptr, kCreateObjectDefault));
    lensFlare->Reset();
    gameObject->AttachComponent(*lensFlare);
    m_Scope.m_Objects.push_back(lensFlare);
    lensFlare->SetFlare(m_Flare);
    // Having a flare is not enough: the component takes an entry when its game object is
    // activated.
    EXPECT_EQ(-1, lensFlare->GetHandle());
    gameObject->Activate();
    const int handle = lensFlare->GetHandle();
    ASSERT_NE(-1, handle);
    GetTransformOf(*gameObject)->SetPosition(Vector3f(0, 0, 7));
    const FlareManager::Entry& entry = GetFlareManager().GetEntries()[static_cast<size_t>(handle)];
    // The test makes no update call of its own, so moving the transform must by itself have
    // written the new position to the entry.
    EXPECT_EQ(7.0f, entry.m_Position.z);
    EXPECT_EQ(0.0f, entry.m_Color.a);
    EXPECT_EQ(6u, entry.m_IgnoreMask);
    lensFlare->SetEnabled(false);
    EXPECT_EQ(-1, lensFlare->GetHandle());
    EXPECT_FALSE(GetFlareManager().GetEntries()[static_cast<size_t>(handle)].m_Used);
}
} // namespace
