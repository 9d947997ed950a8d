// GLESDeviceTestSupport: the ES 1.1 context fixture.
#include "tests/gfx/GLESDeviceTestSupport.h"

#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Misc/ScreenManager.h"

void GLESDeviceTest::SetUp()
{
    GetScreenManager().SetScreenOrientation(1);
    GLViewOptions options;
    options.m_Window = false;
    options.m_Api = 1;
    SetGLViewOptions(options);
    // A failed assertion here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(CreateGfxDevice());
    ASSERT_EQ(1, GetGLContextAPI());
    ASSERT_EQ(kRendererOpenGLES, GetGfxDevice().GetRenderer());
}

void GLESDeviceTest::TearDown()
{
    // This flag and the capabilities below are process-wide, so they are put back for the next
    // test.
    RenderLoopCombinerReuse = false;
    DestroyGfxDevice();
    GetDeviceCaps().ResetToDefaults();
    GetScreenManager().SetScreenOrientation(1);
}

std::vector<int> GLESDeviceTest::ReadAt(int x, int y)
{
    // Zeroed first, because a ReadPixels that raises a GL error leaves the buffer untouched and
    // the result is then all zeros.
    unsigned char rgba[4] = {};
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool AnyContains(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& entry : texts)
        if (entry.find(text) != std::string::npos)
            return true;
    return false;
}
