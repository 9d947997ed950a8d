// Halos on both GLES devices: the level's halo manager adds each visible halo's colour to the
// screen around its centre in one draw; at most 3120 halos are drawn.
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tests/gfx/EffectSceneSupport.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"

namespace
{
template <class DeviceTest> class HaloGfxTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_Scene.Begin();
        m_Halos =
            static_cast<HaloManager*>(CreateObjectFromClassId(kClassIDHaloManager, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kHaloManager, m_Halos);
        m_Halos->AfterLoad(kAfterLoadMadeByCode);
        // A white falloff: the whole disc shows the vertex colour.
        Texture2D* white = m_Scene.m_Shaders.AddTexture(
            {{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}});
        SetBuiltinTexture("_HaloFalloff", *white);
        m_Scene.m_Draw = [this](Camera&) { m_Halos->RenderRenderable(); };
    }
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kHaloManager, nullptr);
        DestroyEngineObject(m_Halos);
        m_Scene.End();
        DeviceTest::TearDown();
    }
    void Add(const Vector3f& position, const ColorRGBA32& color, float size, uint32_t layerMask = 1)
    {
        m_Halos->UpdateHalo(m_Halos->AddHalo(), position, color, size, layerMask);
    }

    // Background (0, 0, 64) plus the halo's colour at its centre; unchanged beyond its radius.
    void ExpectHaloCentresAddTheirColour()
    {
        Add(Vector3f(0, 0, 10), ColorRGBA32(200, 100, 50, 255), 1.0f);
        Add(Vector3f(0, 3, 10), ColorRGBA32(200, 100, 50, 255), 1.0f, 1u << 4); // a layer not seen
        m_Scene.m_Camera->SetCullingMask(~(1u << 4));
        m_Scene.Frame();
        EXPECT_TRUE(Near565(EffectScene::Pixel(160, 240), 200, 100, 114));
        // One unit is about 42 pixels at depth 10: two units off is beyond the radius.
        EXPECT_TRUE(Near565(EffectScene::Pixel(160 + 84, 240), 0, 0, 64));
        EXPECT_TRUE(Near565(EffectScene::Pixel(160, 240 + 125), 0, 0, 64));
    }

    EffectScene m_Scene;
    HaloManager* m_Halos = nullptr;
};
using HaloGLES20Test = HaloGfxTest<GfxDeviceTest>;
using HaloGLES11Test = HaloGfxTest<GLESDeviceTest>;
} // namespace

TEST_F(HaloGLES20Test, HaloCentresAddTheirColour)
{
    ExpectHaloCentresAddTheirColour();
}

TEST_F(HaloGLES11Test, HaloCentresAddTheirColour)
{
    ExpectHaloCentresAddTheirColour();
}

TEST_F(HaloGLES20Test, AtMost3120HalosAreDrawnInOneDraw)
{
    for (int i = 0; i < 4000; ++i)
        Add(Vector3f(0, 0, 10), ColorRGBA32(1, 1, 1, 255), 0.01f);
    GLCallRecorder recorder;
    m_Scene.Frame();
    const std::vector<RecordedGLCall> draws = recorder.CallsTo("DrawArrays");
    ASSERT_EQ(1u, draws.size()) << recorder.Describe();
    EXPECT_EQ(3120 * HaloManager::kVerticesPerHalo, static_cast<int>(draws[0].m_Args[2]));
}
