// Camera: pixel and screen rectangles, validity, consistency, loaded clear flags, matrices and the
// camera utilities (rounding, device flips, unprojection).
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Shaders/Material.h"

#include <gtest/gtest.h>

namespace
{
// Exercises cameras through a fixture and the camera utilities as plain functions. Each fixture
// test works on the managers, the 320 x 480 window and the game objects of its own
// CameraTestScope, which destroys them when the test ends, so tests may leave cameras behind. The
// screen orientation lies outside that scope and is put back by hand. The utility tests pass all
// their input as arguments and need no managers. Most tests with several inputs loop over a table
// and trace or print the failing case.
void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

class CameraTest : public testing::Test
{
protected:
    // The scope neither makes nor destroys the screen manager, so an orientation set by one test
    // would leak into the next. TearDown runs before the fixture's members are destroyed, so the
    // managers are still in their slots while the orientation changes.
    void TearDown() override { GetScreenManager().SetScreenOrientation(kPortrait); }
    CameraTestScope m_Scope;
};

TEST_F(CameraTest, PixelRectIsTheViewportOfTheWindowClippedToIt)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    m_Scope.m_RenderManager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    // The viewport covers x from 240 to 720 in a window 480 wide. Clipping cuts the right side,
    // leaving a width of 240, and the aspect follows the clipped rectangle: 240 / 320 = 0.75.
    camera->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 1.0f, 1.0f));
    ExpectRect(Rectf(240.0f, 0.0f, 240.0f, 320.0f), camera->GetPixelRect());
    EXPECT_FLOAT_EQ(240.0f / 320.0f, camera->GetAspect());

    // Clipping on the left moves the origin as well as the width: -120 to 120 becomes 0 to 120,
    // and the camera stays valid because something is left.
    camera->SetNormalizedViewportRect(Rectf(-0.25f, 0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(camera->IsValid());
    ExpectRect(Rectf(0.0f, 0.0f, 120.0f, 320.0f), camera->GetPixelRect());
    // This one starts at x = 720, past the right edge at 480, so no pixels remain and the camera
    // is invalid.
    camera->SetNormalizedViewportRect(Rectf(1.5f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(camera->IsValid());
}

TEST_F(CameraTest, ScreenViewportRectMirrorsForTheOrientation)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    camera->SetPixelRect(Rectf(0.0f, 0.0f, 100.0f, 50.0f));
    struct Case
    {
        int orientation;
        Rectf expected;
    };
    // Upside down mirrors both axes: 320 - 0 - 100 = 220 and 480 - 0 - 50 = 430. Each landscape
    // orientation mirrors just one of them, left the x axis and right the y axis. Width and height
    // are not swapped here.
    const Case cases[] = {
        {kPortrait, Rectf(0.0f, 0.0f, 100.0f, 50.0f)},
        {kPortraitUpsideDown, Rectf(220.0f, 430.0f, 100.0f, 50.0f)},
        {kLandscapeLeft, Rectf(220.0f, 0.0f, 100.0f, 50.0f)},
        {kLandscapeRight, Rectf(0.0f, 430.0f, 100.0f, 50.0f)},
    };
    for (const Case& c : cases)
    {
        // Turning the screen re-sizes the window; the mirroring is checked on the same window.
        GetScreenManager().SetScreenOrientation(c.orientation);
        m_Scope.m_RenderManager->SetWindowRect(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
        SCOPED_TRACE(c.orientation);
        ExpectRect(c.expected, camera->GetScreenViewportRect());
    }
}

TEST_F(CameraTest, LoadedClearFlagsAreNormalised)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    // Pairs of stored and expected values. 1 to 4 are kept, 16640 is 16384 + 256 and gives the
    // same result as 16384 alone, and the unknown values 7 and -5 fall back to 1. The camera has
    // no skybox component, so 256 gives 3 here and not 1.
    const int cases[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {256, 3}, {16384, 2}, {16640, 2}, {0, 4}, {7, 1}, {-5, 1}};
    for (const auto& c : cases)
    {
        camera->SetClearFlags(c[0]);
        // Nothing is read from a file, so the load step that converts the stored value is called
        // by hand.
        camera->AfterLoad(kAfterLoadFromFile);
        EXPECT_EQ(c[1], camera->GetClearFlags()) << "stored " << c[0];
    }
}

// Other stored values clear to the skybox when the camera would show one: an enabled skybox
// component on its game object, a skybox material in the render settings and a perspective view.
TEST_F(CameraTest, LoadedClearFlagsBecomeSkyboxWhenTheCameraShowsOne)
{
    struct Case
    {
        const char* what;
        bool skyboxComponent;
        bool skyboxEnabled;
        bool settingsMaterial;
        bool orthographic;
        int stored;
        int expected;
    };
    // The first rows meet every condition, and each of the last four breaks one, so 256 turns from
    // 1 into 3. The row storing 2 shows that a value already valid is not replaced even when a
    // skybox would show.
    const Case cases[] = {
        {"all hold", true, true, true, false, 256, 1},
        {"all hold, solid colour code", true, true, true, false, 16640, 1},
        {"all hold, zero", true, true, true, false, 0, 1},
        {"all hold, valid value stays", true, true, true, false, 2, 2},
        {"no skybox component", false, false, true, false, 256, 3},
        {"skybox disabled", true, false, true, false, 256, 3},
        {"no settings material", true, true, false, false, 256, 3},
        {"orthographic", true, true, true, true, 256, 3},
    };
    Material* material =
        static_cast<Material*>(CreateObjectFromClassId(kClassIDMaterial, 0, nullptr, kCreateObjectDefault));
    // The scope destroys its objects in reverse order, so the material, added first, outlives
    // every camera made in the loop.
    m_Scope.m_Objects.push_back(material);
    RenderSettings* settings = m_Scope.MakeRenderSettings();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new camera for each case keeps a skybox component of an earlier case from counting in
        // a later one.
        Camera* camera = m_Scope.MakeCamera("Main");
        if (c.skyboxComponent)
            m_Scope.AddComponent<Skybox>(*camera->GetGameObjectPtr(), kClassIDSkybox)->SetEnabled(c.skyboxEnabled);
        // The settings are shared by all cases, so the material must be cleared as well as set.
        // Everything the conversion looks at has to be in place before AfterLoad.
        settings->SetSkyboxMaterial(c.settingsMaterial ? material : nullptr);
        camera->SetOrthographic(c.orthographic);
        camera->SetClearFlags(c.stored);
        camera->AfterLoad(kAfterLoadFromFile);
        EXPECT_EQ(c.expected, camera->GetClearFlags());
    }
}

TEST_F(CameraTest, CopyFromLeavesTheRenderingPathAndLayerCullDistances)
{
    Camera* source = m_Scope.MakeCamera("Source");
    Camera* target = m_Scope.MakeCamera("Target");
    // Source and target differ in layer 3, 50 against 7, and in rendering path, so a copy of
    // either would show up below. Field of view and clear flags are the control: they must be
    // copied.
    float sourceDistances[32] = {};
    sourceDistances[3] = 50.0f;
    source->SetLayerCullDistances(sourceDistances);
    source->SetRenderingPath(kRenderPathVertex);
    source->SetFieldOfView(35.0f);
    source->SetClearFlags(kClearSolidColor);
    float targetDistances[32] = {};
    targetDistances[3] = 7.0f;
    target->SetLayerCullDistances(targetDistances);
    target->SetRenderingPath(kRenderPathForward);

    target->CopyFrom(*source);
    EXPECT_EQ(35.0f, target->GetFieldOfView());
    EXPECT_EQ(kClearSolidColor, target->GetClearFlags());
    EXPECT_EQ(kRenderPathForward, target->GetStoredRenderingPath());
    EXPECT_EQ(7.0f, target->GetLayerCullDistances()[3]);
}

TEST_F(CameraTest, ResetKeepsMaskAndTargetAndSetsTheDefaults)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    // 5 is not a default but a mask of layers 0 and 2, so finding it after Reset shows that the
    // mask was left alone.
    camera->SetCullingMask(5);
    camera->SetFieldOfView(30.0f);
    camera->Reset();
    EXPECT_EQ(5u, camera->GetCullingMask());
    EXPECT_EQ(60.0f, camera->GetFieldOfView());
    EXPECT_EQ(1, camera->GetClearFlags());
    // The default colour is given in steps of 1/255, so it is compared with a tolerance. Its alpha
    // is about 0.02, not opaque.
    EXPECT_FLOAT_EQ(49.0f / 255.0f, camera->GetBackgroundColor().r);
    EXPECT_FLOAT_EQ(5.0f / 255.0f, camera->GetBackgroundColor().a);
}

TEST_F(CameraTest, ConsistencyRaisesAPerspectiveNearPlaneOnly)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    // A near plane of 0 is legal for an orthographic view and must survive the check. The same
    // camera then turns perspective with the 0 still stored, which makes it invalid until
    // CheckConsistency raises it to 0.01.
    camera->SetNearClipPlane(0.0f);
    camera->SetOrthographic(true);
    EXPECT_TRUE(camera->IsValid());
    camera->CheckConsistency();
    EXPECT_EQ(0.0f, camera->GetNear());
    camera->SetOrthographic(false);
    EXPECT_FALSE(camera->IsValid());
    camera->CheckConsistency();
    EXPECT_FLOAT_EQ(0.01f, camera->GetNear());
}

TEST_F(CameraTest, ASetProjectionStaysUntilReset)
{
    Camera* camera = m_Scope.MakeCamera("Main");
    Matrix4x4f custom;
    custom.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    camera->SetProjectionMatrix(custom);
    // A field of view set later would normally change the projection, but the matrix set by hand
    // wins until it is reset. The x scale of 2 at (0, 0) tells the two apart.
    camera->SetFieldOfView(20.0f);
    EXPECT_EQ(2.0f, camera->GetProjectionMatrix().Get(0, 0));
    camera->ResetProjectionMatrix();
    EXPECT_NE(2.0f, camera->GetProjectionMatrix().Get(0, 0));
}

TEST_F(CameraTest, WorldToCameraLooksDownTheTransformsForwardWithoutScale)
{
    Camera* camera = m_Scope.MakeCamera("Main", Vector3f(1.0f, 2.0f, 3.0f));
    // The point lies 10 units ahead of the camera along +z. View space looks down -z, so it
    // arrives at z = -10.
    const Vector3f inView = camera->GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1.0f, 2.0f, 13.0f));
    EXPECT_FLOAT_EQ(0.0f, inView.x);
    EXPECT_FLOAT_EQ(0.0f, inView.y);
    EXPECT_FLOAT_EQ(-10.0f, inView.z);
}

TEST_F(CameraTest, UnprojectingTheViewportCentreAtTheNearDistanceHitsTheViewAxis)
{
    Camera* camera = m_Scope.MakeCamera("Main", Vector3f(0.0f, 1.0f, 0.0f));
    const Rectf pixels = camera->GetPixelRect();
    // The z of a screen point is a distance along the view axis in world units, not a depth buffer
    // value. The centre pixel (160, 240) at the near distance therefore lands straight ahead of
    // the camera at y = 1.
    const Vector3f world =
        camera->ScreenToWorldPoint(Vector3f(pixels.width * 0.5f, pixels.height * 0.5f, camera->GetNear()));
    EXPECT_NEAR(0.0f, world.x, 1e-4f);
    EXPECT_NEAR(1.0f, world.y, 1e-4f);
    EXPECT_NEAR(camera->GetNear(), world.z, 1e-4f);
    // The way back keeps the same meaning of z: a point 10 units ahead gives 10.
    const Vector3f screen = camera->WorldToScreenPoint(Vector3f(0.0f, 1.0f, 10.0f));
    EXPECT_NEAR(160.0f, screen.x, 1e-3f);
    EXPECT_NEAR(240.0f, screen.y, 1e-3f);
    EXPECT_NEAR(10.0f, screen.z, 1e-4f);
}

TEST(CameraUtilTest, RectfToRectIntRoundsHalfUp)
{
    struct Case
    {
        Rectf in;
        RectInt out;
    };
    // The second row holds the ties: 0.5 goes up to 1, and -0.5 also goes up, to 0 and not to -1.
    const Case cases[] = {
        {Rectf(-0.6f, 1.4f, 10.4f, 10.6f), RectInt{-1, 1, 10, 11}},
        {Rectf(0.5f, -0.5f, 0.49f, 0.5f), RectInt{1, 0, 0, 1}},
        {Rectf(239.6f, 0.0f, 240.0f, 320.0f), RectInt{240, 0, 240, 320}},
    };
    for (const Case& c : cases)
    {
        const RectInt r = RectfToRectInt(c.in);
        EXPECT_EQ(c.out.x, r.x);
        EXPECT_EQ(c.out.y, r.y);
        EXPECT_EQ(c.out.width, r.width);
        EXPECT_EQ(c.out.height, r.height);
    }
}

TEST(CameraUtilTest, FlipRectForDeviceMirrorsAndSwapsOnlyForTheScreen)
{
    struct Case
    {
        bool renderTexture;
        bool flipped;
        int orientation;
        RectInt in;
        RectInt out;
    };
    // In the second row y is mirrored first, 480 - 0 - 50 = 430, and then the axes are swapped,
    // giving {430, 0, 50, 100}. The last row has a negative height: y becomes 480 - 10 = 470 and
    // the height turns positive.
    const Case cases[] = {
        {false, true, 1, {0, 0, 100, 50}, {0, 430, 100, 50}},
        {false, true, 3, {0, 0, 100, 50}, {430, 0, 50, 100}},
        {true, true, 3, {0, 0, 100, 50}, {0, 0, 100, 50}},
        {false, false, 4, {10, 20, 100, 50}, {20, 10, 50, 100}},
        {false, true, 1, {0, 10, 100, -20}, {0, 470, 100, 20}},
    };
    for (const Case& c : cases)
    {
        RectInt r = c.in;
        FlipRectForDevice(r, c.renderTexture, c.flipped, 480, c.orientation);
        EXPECT_EQ(c.out.x, r.x);
        EXPECT_EQ(c.out.y, r.y);
        EXPECT_EQ(c.out.width, r.width);
        EXPECT_EQ(c.out.height, r.height);
    }
}

TEST(CameraUtilTest, ProjectionPlanesOfAnOrthographicBoxAreItsFaces)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(-1.0f, 1.0f, -2.0f, 2.0f, 0.5f, 10.0f);
    Plane planes[6];
    ExtractProjectionPlanes(ortho, planes);
    // A point is inside when n . p + d >= 0; view space looks down -z.
    const float expectedDistance[6] = {1.0f, 1.0f, 2.0f, 2.0f, -0.5f, 10.0f};
    // The planes come in the order left, right, bottom, top, near, far. The origin is inside the
    // four sides but half a unit in front of the near plane, hence -0.5.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(expectedDistance[i], planes[i].m_Distance, 1e-5f) << i;
    EXPECT_NEAR(1.0f, planes[kFrustumPlaneFar].m_Normal.z, 1e-6f);
}
} // namespace
