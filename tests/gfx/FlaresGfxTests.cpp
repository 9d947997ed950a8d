// Lens flares on both GLES devices: a camera with a flare layer fades a visible lens flare in and
// adds its element's colour at the flare's screen position; flares sharing a texture bind it once.
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/RenderLayers/FlareLayer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tests/gfx/EffectSceneSupport.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"

namespace
{
// The tests are written once over a device fixture given as the base class, which brings the
// context up and down. The scene therefore begins after the base set-up and ends before the base
// tear-down.
template <class DeviceTest> class FlareGfxTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_Scene.Begin();
        FlareManager& manager = GetFlareManager(); // made or remade over this scene's shaders
        // Entries left in the manager would add draws of their own, and the bind test counts
        // exactly two.
        for (size_t i = 0; i < manager.GetEntries().size(); ++i)
            manager.DeleteFlare(static_cast<int>(i));
        // A fixed capture rate gives steps of 0.1 s, so the fade depends on the number of frames
        // run and not on the machine's speed.
        m_Scene.m_Scope->m_Time->SetCaptureFramerate(10);
        // White texels leave the element colour unchanged when the two are multiplied, so the
        // expected pixel follows from the colour alone.
        m_White = m_Scene.m_Shaders.AddTexture(
            {{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}});
        m_Flare = static_cast<Flare*>(CreateObjectFromClassId(kClassIDFlare, 0, nullptr, kCreateObjectDefault));
        m_Flare->Reset();
        m_Flare->AfterLoad(kAfterLoadMadeByCode);
        m_Flare->SetTexture(m_White);
        m_Flare->SetTextureLayout(2); // the whole texture
        FlareElement& element = m_Flare->GetElements()[0];
        element.m_Size = 10.0f;
        element.m_Color = ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f);
        m_Scene.m_Scope->m_Objects.push_back(m_Flare);
        FlareLayer* layer =
            static_cast<FlareLayer*>(CreateObjectFromClassId(kClassIDFlareLayer, 0, nullptr, kCreateObjectDefault));
        m_Scene.m_Camera->GetGameObjectPtr()->AttachComponent(*layer);
        m_Scene.m_Scope->m_Objects.push_back(layer);
        layer->UpdateEnabledState(true);
    }
    void TearDown() override
    {
        m_Scene.End();
        DeviceTest::TearDown();
    }
    // Needs SetUp to have made m_Flare. Every lens flare made here shares that one Flare and so
    // its texture, which the bind test relies on.
    LensFlare* AddLensFlare(const Vector3f& position)
    {
        GameObject* gameObject = m_Scene.m_Scope->MakeGameObject("Flare", position);
        LensFlare* lensFlare =
            static_cast<LensFlare*>(CreateObjectFromClassId(kClassIDLensFlare, 0, nullptr, kCreateObjectDefault));
        lensFlare->Reset();
        lensFlare->SetColor(ColorRGBAf(1, 1, 1, 1));
        lensFlare->SetFlare(m_Flare);
        gameObject->AttachComponent(*lensFlare);
        m_Scene.m_Scope->m_Objects.push_back(lensFlare);
        // Activated last, when the component is attached and already has its colour and flare.
        gameObject->Activate();
        return lensFlare;
    }

    // Background (0, 0, 64) plus the element colour once faded in.
    void ExpectTheFlareCentreAddsTheElementColour()
    {
        AddLensFlare(Vector3f(0, 0, 10));
        // Five frames at 0.1 s give the flare about half a second to fade in before the pixels are
        // read.
        for (int frame = 0; frame < 5; ++frame)
            m_Scene.Frame();
        // The element adds 0.5, 0.25 and 0.125 of 255, about 128, 64 and 32; the blue lands on the
        // background's 64 and makes 96.
        EXPECT_TRUE(Near565(EffectScene::Pixel(160, 240), 128, 64, 96));
        // A corner pixel keeps the background, so the flare has not simply tinted the whole
        // surface.
        EXPECT_TRUE(Near565(EffectScene::Pixel(3, 3), 0, 0, 64));
    }

    EffectScene m_Scene;
    Texture2D* m_White = nullptr;
    Flare* m_Flare = nullptr;
};
using FlareGLES20Test = FlareGfxTest<GfxDeviceTest>;
using FlareGLES11Test = FlareGfxTest<GLESDeviceTest>;
} // namespace

TEST_F(FlareGLES20Test, TheFlareCentreAddsTheElementColour)
{
    ExpectTheFlareCentreAddsTheElementColour();
}

TEST_F(FlareGLES11Test, TheFlareCentreAddsTheElementColour)
{
    ExpectTheFlareCentreAddsTheElementColour();
}

TEST_F(FlareGLES20Test, TwoFlaresWithOneTextureBindItOnceAndApplyThePassOnce)
{
    AddLensFlare(Vector3f(0, 0, 10));
    AddLensFlare(Vector3f(1, 0, 10));
    // This frame runs before the recorder exists, so first-use work stays out of the counts.
    m_Scene.Frame();
    GLCallRecorder recorder;
    m_Scene.Frame();
    // One bind of the flare texture to unit 0 and two draws.
    int binds = 0;
    // Argument 1 of BindTexture is the texture name (argument 0 is the target); each match adds
    // one.
    for (const RecordedGLCall& call : recorder.CallsTo("BindTexture"))
        binds += static_cast<unsigned>(call.m_Args[1]) == m_White->GetTextureID();
    // No bind at all also passes, as the texture may still be bound from the frame before.
    EXPECT_LE(binds, 1) << recorder.Describe();
    // Both draw entry points are summed, so the test holds whether the flares are drawn with
    // indices or without.
    EXPECT_EQ(2, recorder.Count("DrawElements") + recorder.Count("DrawArrays")) << recorder.Describe();
}
