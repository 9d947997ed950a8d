// Temporary render buffers (reuse, naming, idle destruction, cube sizes, camera-sized requests) and
// the size normalisation of loaded render textures, and binding one as a global shader texture. No device: surfaces are
// never made here.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Pairs a fresh pool with the camera test scope. Members are built in declaration order and
// destroyed in reverse, so the pool goes while the scope still exists.
class RenderBufferManagerTest : public testing::Test
{
protected:
    // Fixes the depth format at 16 bits and the colour format at ARGB32, so that requests differ
    // only by size and flags. The two flags come in the opposite order to GetTempBuffer's, which
    // takes cube first.
    RenderTexture* Get(int width, int height, bool powerOfTwo = false, bool cube = false)
    {
        return m_Pool.GetTempBuffer(width, height, kDepthFormat16, kRTFormatARGB32, cube, powerOfTwo);
    }
    // Asks by instance ID because a pointer to a destroyed texture must not be touched.
    bool Alive(int id) { return LookupObjectByInstanceIdNoLock(id) != nullptr; }

    CameraTestScope m_Scope;
    RenderBufferManager m_Pool;
};

TEST_F(RenderBufferManagerTest, GivenBackTexturesAreReusedOnlyByExactMatches)
{
    RenderTexture* first = Get(64, 64);
    ASSERT_TRUE(first);
    const std::string name = first->GetName();
    EXPECT_EQ(0u, name.find("TempBuffer "));
    EXPECT_EQ(4, first->GetHideFlags());
    m_Pool.ReleaseTempBuffer(first);
    // Moves the pool one frame on; an age of one frame is far below the limit, so the texture
    // stays free for the next request.
    m_Pool.GarbageCollect();
    // The same request in the next frame gets it back, sampling settings reset to clamp.
    first->GetSettings().m_WrapMode = kTexWrapRepeat;
    EXPECT_EQ(first, Get(64, 64));
    EXPECT_EQ(kTexWrapClamp, first->GetSettings().m_WrapMode);
    m_Pool.ReleaseTempBuffer(first);
    // Another power-of-two flag makes a new one, named by the next count.
    RenderTexture* other = Get(64, 64, true);
    ASSERT_TRUE(other);
    EXPECT_NE(first, other);
    EXPECT_NE(name, std::string(other->GetName()));
    m_Pool.ReleaseTempBuffer(other);
}

// Counts frames with GarbageCollect alone. After the n-th call the texture's age is n: 15 is not
// more than 15, so it survives the loop, and the next call makes it 16 and destroys it.
TEST_F(RenderBufferManagerTest, AnIdleTextureIsDestroyedSixteenFramesAfterItWasGivenBack)
{
    RenderTexture* texture = Get(32, 16);
    // The ID is read while the texture is certain to exist; the checks below use only the ID.
    const int id = texture->GetInstanceID();
    m_Pool.ReleaseTempBuffer(texture);
    for (int frame = 1; frame <= 15; ++frame)
    {
        m_Pool.GarbageCollect();
        EXPECT_TRUE(Alive(id)) << frame;
    }
    m_Pool.GarbageCollect();
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(0, m_Pool.GetFreeCount());
}

TEST_F(RenderBufferManagerTest, ReleasingTwiceLogsTheSecondTime)
{
    RenderTexture* texture = Get(16, 16);
    LogCapture log;
    m_Pool.ReleaseTempBuffer(texture);
    EXPECT_TRUE(log.Take().empty());
    // The first release moved the texture to the free list, so the pointer still refers to a live
    // object, but it no longer counts as lent out.
    m_Pool.ReleaseTempBuffer(texture);
    EXPECT_EQ(std::vector<std::string>{"Attempting to release RenderTexture that were not gotten as a temp buffer"},
              log.Take());
    m_Pool.ReleaseTempBuffer(nullptr);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(RenderBufferManagerTest, CubeRequestsNeedSquarePowerOfTwoSizes)
{
    // 100 is square but no power of two, 128 x 64 has two powers of two but is not square, and -1
    // has no current camera to take a size from.
    EXPECT_EQ(nullptr, Get(100, 100, true, true));
    EXPECT_EQ(nullptr, Get(128, 64, true, true));
    EXPECT_EQ(nullptr, Get(-1, -1, true, true));
    RenderTexture* cube = Get(128, 128, true, true);
    ASSERT_TRUE(cube);
    EXPECT_TRUE(cube->GetIsCubemap());
}

TEST_F(RenderBufferManagerTest, MinusOneTakesTheCurrentCamerasPixelSize)
{
    EXPECT_EQ(nullptr, Get(-1, -1)); // no current camera
    Camera* camera = m_Scope.MakeCamera("Main");
    // The fractional width shows that the size is rounded, not cut: 479.6 gives 480, where
    // truncation would give 479.
    m_Scope.m_RenderManager->SetWindowRect(Rectf(0.0f, 0.0f, 479.6f, 320.0f));
    m_Scope.m_RenderManager->SetCurrentCamera(camera);
    RenderTexture* texture = Get(-1, -1);
    ASSERT_TRUE(texture);
    EXPECT_EQ(480, texture->GetWidth());
    EXPECT_EQ(320, texture->GetHeight());
}

TEST_F(RenderBufferManagerTest, ReleaseAllDestroysTakenAndFreeTextures)
{
    // This texture is deliberately not given back, so ReleaseAll meets one lent-out and one free
    // texture.
    const int taken = Get(8, 8)->GetInstanceID();
    RenderTexture* free = Get(16, 16);
    const int freeID = free->GetInstanceID();
    m_Pool.ReleaseTempBuffer(free);
    m_Pool.ReleaseAll();
    EXPECT_FALSE(Alive(taken));
    EXPECT_FALSE(Alive(freeID));
}

TEST(RenderTextureLoadTest, LoadedSizesAreNormalised)
{
    RegisterEngineClassesForTests();
    struct Case
    {
        int width, height;
        bool powerOfTwo, cube;
        int expectedWidth, expectedHeight;
    };
    // Rounding picks the nearer power: 300 lies 44 above 256 and 212 below 512, so it becomes 256,
    // while 384 is 128 from both and goes up. Sizes of 0 and -4 become 1. The cube takes its
    // width, 64, as its height.
    const Case cases[] = {
        {300, 0, true, false, 256, 1},      {384, 384, true, false, 512, 512}, {0, -4, false, false, 1, 1},
        {300, 200, false, false, 300, 200}, {64, 32, true, true, 64, 64},
    };
    for (const Case& c : cases)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
        texture->SetWidth(c.width);
        texture->SetHeight(c.height);
        texture->SetIsPowerOfTwo(c.powerOfTwo);
        texture->SetIsCubemap(c.cube);
        // Stands in for the end of loading: the setters store the raw values, and only this call
        // normalises them.
        texture->AfterLoad(kAfterLoadFromFile);
        EXPECT_EQ(c.expectedWidth, texture->GetWidth()) << c.width << " x " << c.height;
        EXPECT_EQ(c.expectedHeight, texture->GetHeight()) << c.width << " x " << c.height;
        EXPECT_EQ(kTexWrapClamp, texture->GetSettings().m_WrapMode);
        DestroyEngineObject(texture);
    }
}

TEST(RenderTextureGlobalPropertyTest, BindsTheTextureGloballyWithAnIdentityTransform)
{
    RegisterEngineClassesForTests();
    InitShaderGlobals();
    RenderTexture* texture =
        static_cast<RenderTexture*>(CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
    const ShaderPropertyName grab("_GrabTexture");
    // Gives the property a scale other than identity first, so that the IsIdentity check below
    // proves that binding resets it.
    GetGlobalProperties()->SetTextureScale(grab, 2, 2);
    RenderTexture::SetGlobalTextureProperty(texture, grab);
    ShaderLang::TexEnv* texEnv = GetGlobalProperties()->GetTexEnv(grab);
    ASSERT_TRUE(texEnv);
    EXPECT_EQ(texture->GetTextureID(), texEnv->GetTextureID());
    EXPECT_TRUE(texEnv->IsIdentity());
    // The texture goes before the shader globals, while the property sheet that refers to it still
    // exists.
    DestroyEngineObject(texture);
    CleanupShaderGlobals();
}
} // namespace
