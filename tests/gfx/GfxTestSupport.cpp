// GfxTestSupport: the context fixture.
#include "tests/gfx/GfxTestSupport.h"

#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Misc/ScreenManager.h"

// The options go in before CreateGfxDevice, which makes the context. A failed ASSERT here makes
// gtest skip the test body, while TearDown still runs.
void GfxDeviceTest::SetUp()
{
    GetScreenManager().SetScreenOrientation(1);
    GLViewOptions options;
    options.m_Window = false;
    options.m_Api = 2;
    SetGLViewOptions(options);
    ASSERT_TRUE(CreateGfxDevice());
    ASSERT_TRUE(IsGfxDevice());
}

// Undoes what tests change outside the device: one lowers the vertex attribute limit, another
// leaves the orientation at 4.
void GfxDeviceTest::TearDown()
{
    DestroyGfxDevice();
    GetDeviceCaps().ResetToDefaults();
    GetScreenManager().SetScreenOrientation(1);
}

void GfxDeviceTest::ReadPixel(int x, int y, unsigned char rgba[4])
{
    GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// The corners follow the outline: lower left, upper left, upper right, lower right. Any other
// order would cross the quad's edges.
void GfxDeviceTest::DrawQuad(float x0, float y0, float x1, float y1)
{
    GfxDevice& device = Device();
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateVertex(x0, y0, 0);
    device.ImmediateVertex(x0, y1, 0);
    device.ImmediateVertex(x1, y1, 0);
    device.ImmediateVertex(x1, y0, 0);
    device.ImmediateEnd();
}

// The colour is pasted in unchecked, so it must be a complete GLSL vec4 expression.
std::string SolidColorProgramText(const char* color)
{
    return std::string("!!GLES\n"
                       "#ifdef VERTEX\n"
                       "attribute vec4 _glesVertex;\n"
                       "uniform mat4 glstate_matrix_mvp;\n"
                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "void main() { gl_FragColor = ") +
           color + "; }\n#endif\n";
}
