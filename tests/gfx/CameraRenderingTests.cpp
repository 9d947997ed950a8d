// Render textures and camera passes on the ES 2.0 device: creation limits, the active target,
// grabs, the render manager's pass order and deferred list changes, the viewport the off-screen
// pass leaves, the built-in screen parameters and the order of a camera's render layers.
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "tests/LogCapture.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GfxTestSupport.h"

#include <functional>
#include <map>

namespace
{
// Runs render textures and whole camera frames on a real device and checks them by state, log
// text, recorded GL calls and pixels. The first fixture makes bare render textures. The second
// replaces the cameras' draw step with a static function that appends the camera's name to a list,
// and its Frame method runs the off-screen and on-screen passes and returns that list. Logging
// render layers write into the same list, so one comparison shows the order of cameras and layers
// together.
class RenderTextureDeviceTest : public GfxDeviceTest
{
protected:
    void TearDown() override
    {
        // Deactivated first, so that no texture is destroyed while it is the active target.
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : m_Textures)
            DestroyEngineObject(texture);
        GfxDeviceTest::TearDown();
    }
    // The texture comes back without surfaces, which Create or SetActive makes later, so a test
    // can still change its size or the device limits. The fixture destroys it in TearDown.
    RenderTexture* Make(int width, int height, bool powerOfTwo)
    {
        RegisterEngineClassesForTests();
        RenderTexture* texture = static_cast<RenderTexture*>(
            CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetIsPowerOfTwo(powerOfTwo);
        texture->AfterLoad(kAfterLoadMadeByCode);
        m_Textures.push_back(texture);
        return texture;
    }
    std::vector<RenderTexture*> m_Textures;
};

TEST_F(RenderTextureDeviceTest, TooLargeTexturesShrinkWhenPowerOfTwoAndFailOtherwise)
{
    // Lowered so that 2048 is too large whatever the real device allows.
    GetDeviceCaps().m_MaxRenderTextureSize = 1024;
    LogCapture log;
    RenderTexture* shrinking = Make(2048, 2048, true);
    EXPECT_TRUE(shrinking->Create());
    EXPECT_EQ(1024, shrinking->GetWidth());
    EXPECT_EQ(1024, shrinking->GetHeight());
    EXPECT_TRUE(log.Take().empty());

    RenderTexture* failing = Make(2048, 2048, false);
    EXPECT_FALSE(failing->Create());
    // Take hands over the messages and empties the log, so each check sees only what was logged
    // since the previous one.
    EXPECT_EQ(std::vector<std::string>{"RenderTexture.Create failed: requested size is too large."}, log.Take());
    EXPECT_FALSE(failing->IsCreated());
}

TEST_F(RenderTextureDeviceTest, TheActiveTextureStaysWhenTheSameSurfacesAreSetAgain)
{
    RenderTexture* texture = Make(64, 64, true);
    EXPECT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_TRUE(texture->IsCreated());
    // The result tells whether the target changed, not whether the texture is active: a second
    // call with the same surfaces returns false and leaves it active.
    EXPECT_FALSE(RenderTexture::SetActive(texture));
    EXPECT_EQ(texture, RenderTexture::GetActive());

    LogCapture log;
    // With surfaces in place the new width is refused with a message, and the old 64 stays.
    texture->SetWidth(32);
    EXPECT_EQ(std::vector<std::string>{"Resizing of render texture that is loaded not supported!"}, log.Take());
    EXPECT_EQ(64, texture->GetWidth());

    // Releasing the active texture is allowed but logged, and it also clears the active target, so
    // nothing keeps rendering into released surfaces.
    texture->Release();
    EXPECT_EQ(std::vector<std::string>{"Releasing render texture that is set to be RenderTexture.active!"}, log.Take());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(RenderTextureDeviceTest, GrabPixelsCutsTheRectangleToTheTexture)
{
    RenderTexture* texture = Make(16, 16, true);
    GLCallRecorder recorder;
    // Asks for x from -5 to 15 and y from 0 to 20. Cut to the 16 x 16 texture, that leaves 0 to 15
    // and 0 to 16, a copy 15 wide and 16 high.
    texture->GrabPixels(-5, 0, 20, 20);
    const std::vector<RecordedGLCall> copies = recorder.CallsTo("CopyTexSubImage2D");
    ASSERT_EQ(1u, copies.size()) << recorder.Describe();
    const std::vector<double>& args = copies[0].m_Args;
    // CopyTexSubImage2D takes target, level, two destination offsets, then x, y, width and height,
    // so the source rectangle is in arguments 4 to 7.
    ASSERT_EQ(8u, args.size());
    EXPECT_EQ(0.0, args[4]); // x
    EXPECT_EQ(0.0, args[5]); // y
    EXPECT_EQ(15.0, args[6]);
    EXPECT_EQ(16.0, args[7]);
}

TEST_F(RenderTextureDeviceTest, AReloadReleasesTheSurfacesOnlyWhenAskedTo)
{
    RenderTexture* texture = Make(16, 16, true);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    // Reloading textures and shaders must leave render textures alone, as their contents were
    // drawn and cannot be loaded again.
    ReloadGfxResources(kGfxReloadTextures | kGfxReloadShaders);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture, RenderTexture::GetActive());

    ReloadGfxResources(kGfxReleaseRenderTextures);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    // Made again on its next use.
    EXPECT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_TRUE(texture->IsCreated());
}

// Camera passes: every camera's draw step reports here.
class CameraPassTest : public GfxDeviceTest
{
protected:
    // The draw function is a plain function pointer without user data, so it finds the running
    // test through s_Self, which therefore has to be set before any camera draws.
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        s_Self = this;
        Camera::SetDefaultDrawFunction(&Draw);
        m_Scope.reset(new CameraTestScope());
    }
    // The order matters: the scope takes the cameras away before the textures they target are
    // destroyed, and the draw function is removed before s_Self becomes null, since Draw uses it
    // unchecked.
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        m_Scope.reset();
        for (RenderTexture* texture : m_Textures)
            DestroyEngineObject(texture);
        Camera::SetDefaultDrawFunction(nullptr);
        s_Self = nullptr;
        GfxDeviceTest::TearDown();
    }
    // The name is logged before the hook runs, so a camera whose hook changes the camera list is
    // itself still in the result.
    static void Draw(Camera& camera, VisibleSlotList&, Shader*, const std::string&)
    {
        s_Self->m_Drawn.push_back(camera.GetName());
        if (s_Self->m_OnDraw)
            s_Self->m_OnDraw(camera);
    }
    // Clears the log first, so the result covers one frame only. The off-screen pass runs before
    // the on-screen one, and the camera list tests depend on that order.
    std::vector<std::string> Frame()
    {
        m_Drawn.clear();
        m_Scope->m_RenderManager->RenderOffscreenCameras();
        m_Scope->m_RenderManager->RenderCameras();
        return m_Drawn;
    }
    RenderTexture* MakeTarget()
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
        texture->SetWidth(64);
        texture->SetHeight(64);
        texture->AfterLoad(kAfterLoadMadeByCode);
        m_Textures.push_back(texture);
        return texture;
    }

    static CameraPassTest* s_Self;
    std::unique_ptr<CameraTestScope> m_Scope;
    std::vector<std::string> m_Drawn;
    // May be empty. Tests set it to change the camera list in the middle of a pass and clear it
    // before checking an undisturbed frame.
    std::function<void(Camera&)> m_OnDraw;
    std::vector<RenderTexture*> m_Textures;
};
CameraPassTest* CameraPassTest::s_Self = nullptr;

TEST_F(CameraPassTest, CamerasRenderOffscreenFirstThenByDepthWithEqualDepthsInEnableOrder)
{
    Camera* a = m_Scope->MakeCamera("A");
    Camera* b = m_Scope->MakeCamera("B");
    Camera* low = m_Scope->MakeCamera("Low");
    low->SetDepth(-1.0f);
    Camera* target = m_Scope->MakeCamera("Target");
    target->SetDepth(10.0f);
    target->SetTargetTexture(MakeTarget());
    (void)a;
    (void)b;
    // Target comes first in spite of its depth of 10, because depth only orders cameras within a
    // pass. Low precedes A and B with -1, and those two have equal depths and keep the order they
    // were enabled in.
    EXPECT_EQ((std::vector<std::string>{"Target", "Low", "A", "B"}), Frame());
}

TEST_F(CameraPassTest, ListChangesDuringAPassWaitForItsEnd)
{
    Camera* first = m_Scope->MakeCamera("First");
    Camera* second = m_Scope->MakeCamera("Second");
    // Made inactive, so it is in no list until the hook below activates its game object.
    Camera* late = m_Scope->MakeCamera("Late", Vector3f(0.0f, 0.0f, 0.0f), false);
    Camera* target = m_Scope->MakeCamera("Target");
    target->SetTargetTexture(MakeTarget());
    // Disabled by another camera's draw: skipped now, out of the list afterwards.
    m_OnDraw = [&](Camera& camera)
    {
        if (&camera == first)
            second->SetEnabled(false);
    };
    // Second is still in the list while First draws, but it is disabled by its turn and must be
    // skipped in this very pass.
    EXPECT_EQ((std::vector<std::string>{"Target", "First"}), Frame());
    m_OnDraw = nullptr;
    // Without a hook the same result shows that the removal was carried out after the pass.
    EXPECT_EQ((std::vector<std::string>{"Target", "First"}), Frame());
    second->SetEnabled(true);

    // Enabled during the off-screen pass: renders in the same frame's on-screen pass.
    m_OnDraw = [&](Camera& camera)
    {
        if (&camera == target)
            late->GetGameObjectPtr()->Activate();
    };
    // The change made during the off-screen pass is applied when that pass ends, in time for the
    // on-screen one. Late comes last because it was enabled last.
    EXPECT_EQ((std::vector<std::string>{"Target", "First", "Second", "Late"}), Frame());
    m_OnDraw = nullptr;
    late->SetEnabled(false);

    // Enabled during the on-screen pass: first renders in the next frame.
    m_OnDraw = [&](Camera& camera)
    {
        if (&camera == first)
            late->SetEnabled(true);
    };
    // The on-screen pass is already running when Late is enabled, so Late has to wait for the next
    // frame.
    EXPECT_EQ((std::vector<std::string>{"Target", "First", "Second"}), Frame());
    m_OnDraw = nullptr;
    EXPECT_EQ((std::vector<std::string>{"Target", "First", "Second", "Late"}), Frame());

    // Enabled and disabled within one pass: in no list.
    late->SetEnabled(false);
    // Late is neither listed before nor wanted after, so the pending add and remove have to cancel
    // out.
    m_OnDraw = [&](Camera& camera)
    {
        if (&camera == first)
        {
            late->SetEnabled(true);
            late->SetEnabled(false);
        }
    };
    Frame();
    m_OnDraw = nullptr;
    EXPECT_EQ((std::vector<std::string>{"Target", "First", "Second"}), Frame());
    // First and Second only: Target renders to a texture and is not in the on-screen list.
    EXPECT_EQ(2u, m_Scope->m_RenderManager->GetOnscreenCameras().size());
}

TEST_F(CameraPassTest, DestroyingTheCurrentCameraMakesTheFirstOnScreenCameraCurrent)
{
    Camera* first = m_Scope->MakeCamera("First");
    Camera* second = m_Scope->MakeCamera("Second");
    Frame();
    // The last camera rendered stays current after the frame. That makes Second the one to
    // destroy, and the manager must not keep pointing at it.
    EXPECT_EQ(second, m_Scope->m_RenderManager->GetCurrentCamera());
    m_Scope->DestroyComponent(second);
    EXPECT_EQ(first, m_Scope->m_RenderManager->GetCurrentCamera());
}

TEST_F(CameraPassTest, TheOffscreenPassRestoresTheViewportTheOnScreenPassStartsFrom)
{
    Camera* target = m_Scope->MakeCamera("Target");
    target->SetTargetTexture(MakeTarget());
    // Values that match neither the screen nor the 64 x 64 target, so they can only come back by
    // being saved and restored.
    const int before[4] = {1, 2, 3, 4};
    m_Scope->m_RenderManager->SetCurrentViewport(before);
    m_Scope->m_RenderManager->RenderOffscreenCameras();
    const int* after = m_Scope->m_RenderManager->GetCurrentViewport();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), std::vector<int>(after, after + 4));
}

TEST_F(CameraPassTest, ScreenParamsOfAFullScreenCamera)
{
    Camera* camera = m_Scope->MakeCamera("Main");
    Frame();
    int index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("_ScreenParams", index));
    const float* value = Device().GetBuiltinParams().GetVector(index);
    EXPECT_FLOAT_EQ(320.0f, value[0]);
    EXPECT_FLOAT_EQ(480.0f, value[1]);
    // The third and fourth components are 1 + 1/width and 1 + 1/height: 1 + 1/320 = 1.003125 and 1
    // + 1/480 = 1.0020833.
    EXPECT_FLOAT_EQ(1.003125f, value[2]);
    EXPECT_FLOAT_EQ(1.0020833f, value[3]);
    (void)camera;
}

TEST_F(CameraPassTest, ClearsFillOnlyTheCamerasRectangle)
{
    Camera* main = m_Scope->MakeCamera("Main");
    main->SetClearFlags(kClearSolidColor);
    main->SetBackgroundColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    Camera* inset = m_Scope->MakeCamera("Inset");
    // The greater depth draws the inset after Main, whose full-screen red clear would otherwise
    // cover the green.
    inset->SetDepth(1.0f);
    inset->SetClearFlags(kClearSolidColor);
    inset->SetBackgroundColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    inset->SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
    Frame();
    unsigned char pixel[4];
    // On the 320 x 480 screen the inset spans x from 160 to 320 and y from 240 to 480, so this
    // point lies inside it and (20, 20) outside.
    ReadPixel(300, 460, pixel);
    EXPECT_GT(pixel[1], 200);
    EXPECT_LT(pixel[0], 50);
    ReadPixel(20, 20, pixel);
    EXPECT_GT(pixel[0], 200);
    EXPECT_LT(pixel[1], 50);
}

// A render layer that writes "<name> before" and "<name> after" into the pass log, and may run a
// hook when called before the scene.
class LoggingRenderLayer : public RenderLayer
{
public:
    typedef RenderLayer Super;
    static constexpr int kClassID = 177;
    static void Register() { RegisterTestClass<LoggingRenderLayer>("LoggingRenderLayer"); }

    LoggingRenderLayer(BaseAllocator* allocator, ObjectCreationMode mode) : RenderLayer(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    void RenderBeforeScene() override
    {
        m_Log->push_back(m_Label + " before");
        // The hook is copied first, so the function being run stays alive even if the hook changes
        // or destroys this layer.
        if (std::function<void()> hook = m_OnBefore)
            hook();
    }
    void RenderAfterScene() override { m_Log->push_back(m_Label + " after"); }

    std::string m_Label;
    // Has to be set before the layer is called, since both callbacks use it unchecked. The tests
    // point it at the fixture's m_Drawn, which Frame clears.
    std::vector<std::string>* m_Log = nullptr;
    std::function<void()> m_OnBefore;

protected:
    ~LoggingRenderLayer() override {}
};

struct RenderLayerCase
{
    const char* what;
    // Layers made on the camera's game object, in this order.
    std::vector<const char*> layers;
    // Runs once the layers exist, before the frame; layers by name.
    std::function<void(std::map<std::string, LoggingRenderLayer*>&)> change;
    std::vector<std::string> expected;
};

TEST_F(CameraPassTest, RenderLayersRunLastToFirstBeforeTheSceneAndFirstToLastAfterIt)
{
    LoggingRenderLayer::Register();
    typedef std::map<std::string, LoggingRenderLayer*> Layers;
    const RenderLayerCase cases[] = {
        {"two layers", {"A", "B"}, nullptr, {"B before", "A before", "Main", "A after", "B after"}},
        {"disabling one removes only its entry",
         {"A", "B", "C"},
         [](Layers& layers) { layers["B"]->SetEnabled(false); },
         {"C before", "A before", "Main", "A after", "C after"}},
        {"enabled again it goes last",
         {"A", "B", "C"},
         [](Layers& layers)
         {
             // Leaving and rejoining moves A from the front to the back: A, B, C becomes B, C, A,
             // and the calls before the scene run through that backwards.
             layers["A"]->SetEnabled(false);
             layers["A"]->SetEnabled(true);
         },
         {"A before", "C before", "B before", "Main", "B after", "C after", "A after"}},
        {"a layer leaving during the pass misses only its own after-scene call",
         {"A", "B"},
         [](Layers& layers)
         {
             LoggingRenderLayer* b = layers["B"];
             // B has logged its before-scene entry when it leaves, so only its after-scene entry
             // is missing, and A must still get its turn. The pointer is captured by value because
             // the local b is gone when the hook runs.
             b->m_OnBefore = [b]() { b->SetEnabled(false); };
         },
         {"B before", "A before", "Main", "A after"}},
        {"a layer destroying another before its turn: the destroyed one is skipped",
         {"A", "B", "C"},
         [this](Layers& layers)
         {
             LoggingRenderLayer* b = layers["B"];
             // C is last in the list and so runs first before the scene, which destroys B while
             // the pass has yet to reach it.
             layers["C"]->m_OnBefore = [this, b]() { m_Scope->DestroyComponent(b); };
         },
         {"C before", "A before", "Main", "A after", "C after"}},
    };
    for (const RenderLayerCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The old scope goes before the new one fills the manager slots.
        m_Scope.reset();
        m_Scope.reset(new CameraTestScope());
        Camera* camera = m_Scope->MakeCamera("Main");
        Layers layers;
        for (const char* name : c.layers)
        {
            LoggingRenderLayer* layer = static_cast<LoggingRenderLayer*>(
                CreateObjectFromClassId(LoggingRenderLayer::kClassID, 0, nullptr, kCreateObjectDefault));
            layer->m_Label = name;
            layer->m_Log = &m_Drawn;
            m_Scope->m_Objects.push_back(layer);
            // Attached in the order of c.layers, the order from which the expected lists are
            // worked out.
            camera->GetGameObjectPtr()->AttachComponent(*layer);
            layers[name] = layer;
        }
        // Runs after all layers are attached, so a change acts on the complete list; a null
        // function leaves the layers as made.
        if (c.change)
            c.change(layers);
        EXPECT_EQ(c.expected, Frame());
    }
}

TEST_F(CameraPassTest, ALayerWithoutACameraIsRegisteredNowhere)
{
    LoggingRenderLayer::Register();
    Camera* camera = m_Scope->MakeCamera("Main");
    GameObject* other = m_Scope->MakeGameObject("Other", Vector3f(0.0f, 0.0f, 0.0f));
    other->Activate();
    LoggingRenderLayer* layer = static_cast<LoggingRenderLayer*>(
        CreateObjectFromClassId(LoggingRenderLayer::kClassID, 0, nullptr, kCreateObjectDefault));
    // Set although no call is expected, so that a wrongly registered layer shows up as an extra
    // entry in the comparison below.
    layer->m_Log = &m_Drawn;
    m_Scope->m_Objects.push_back(layer);
    other->AttachComponent(*layer);
    EXPECT_EQ(std::vector<std::string>{"Main"}, Frame());
    (void)camera;
}
} // namespace
