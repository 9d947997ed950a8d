// The GL surface over a real Mesa context: screenshots of a cleared surface, turned upright for
// the landscape orientations, and (with a display, e.g. under xvfb-run) the window's turned
// presentation and mouse clicks mapped back onto the surface pixels shown under them.
#include "PlatformDependent/Linux/GLView.h"

#include "PlatformDependent/Linux/GLESEntryPoints.h"
#include "PlatformDependent/Linux/WindowEvents.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A PNG decoded for the tests, three bytes a pixel with no padding between rows. The pixels are
// converted to RGB whatever the file held, so colorType alone tells whether the file had an alpha
// channel; it stays -1 until a file has been opened.
struct Png
{
    int width = 0, height = 0, colorType = -1;
    std::vector<unsigned char> rgb; // top row first
    // Checks no bounds: x and yFromTop must lie inside the picture. In a 320 pixel wide picture,
    // At(2, 1) points at byte (320 + 2) * 3 = 966.
    const unsigned char* At(int x, int yFromTop) const { return &rgb[(static_cast<size_t>(yFromTop) * width + x) * 3]; }
};

// Decodes with libpng's simplified API. False when the file cannot be opened or decoded; out may
// then already hold the size and colour type, so its pixels count only after true.
bool ReadPng(const std::string& path, Png& out)
{
    png_image image = {};
    // libpng checks this version field, so it must be set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Has to come before image.format is overwritten below: until then it describes the file,
    // afterwards the pixels wanted. Just alpha or no alpha is told apart, so a grey PNG would
    // count as RGB too.
    out.colorType = (image.format & PNG_FORMAT_FLAG_ALPHA) ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE depends on image.format, so the buffer is sized after RGB has been chosen.
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which is what At counts on.
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

// Colours exact in RGB565 (5-bit red and blue, 6-bit green, widened by bit replication).
struct Colour
{
    unsigned char r, g, b;
};
// The colour of one grid cell, for columns 0 to 3 and rows 0 to 4. Red depends on the column alone
// and green on the row alone, so no two cells match and a swapped or mirrored axis shows. A fifth
// column would give 4 * 8 + 3 = 35, more than 5 bits hold.
Colour CellColour(int column, int row)
{
    // Cell (2, 3) gives r5 = 19, g6 = 41 and b5 = 20. Widened, red is 152 | 4 = 156, green 164 | 2
    // = 166 and blue 160 | 5 = 165, and a trip through RGB565 returns the same bytes, so the tests
    // can compare for equality.
    const int r5 = column * 8 + 3, g6 = row * 12 + 5, b5 = (column + row) * 4;
    return Colour{static_cast<unsigned char>(r5 << 3 | r5 >> 2), static_cast<unsigned char>(g6 << 2 | g6 >> 4),
                  static_cast<unsigned char>(b5 << 3 | b5 >> 2)};
}

// Paints the surface as a 4 x 5 grid of distinct colours (cells 80 x 96 pixels).
void PaintGrid()
{
    // Needs the device's context current and its 320 x 480 surface bound. Clears obey the scissor
    // box but not the viewport, so each cell is a scissored clear; this needs no shaders and works
    // the same in both APIs.
    GLESEntryPoints& gl = GetGLES();
    gl.Enable(GL_SCISSOR_TEST);
    for (int row = 0; row < 5; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            const Colour c = CellColour(column, row);
            // Scissor boxes count from the bottom left, so row 0 is the lowest row of the surface.
            gl.Scissor(column * 80, row * 96, 80, 96);
            gl.ClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT);
        }
    }
    // Left enabled, the box of the last cell would clip whatever is cleared or drawn next.
    gl.Disable(GL_SCISSOR_TEST);
}

// The process id keeps test processes running side by side from writing to each other's files.
std::string TempPath(const char* name)
{
    return std::string("/tmp/orvik-glview-") + std::to_string(getpid()) + "-" + name;
}

// The cast is unchecked: it relies on the screen manager being a ScreenManagerIPhone.
ScreenManagerIPhone& Screen()
{
    return static_cast<ScreenManagerIPhone&>(GetScreenManager());
}

// The parameter is the API, 2 or 1, so each test runs once for each. The screen manager and the
// device are global, which is why TearDown resets them between tests.
class GLViewTest : public testing::TestWithParam<int>
{
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The orientation is
    // set first, so the device is created with the screen already turned.
    void StartDevice(bool window, int orientation = kPortrait, int width = kSurfaceWidth, int height = kSurfaceHeight,
                     int swapInterval = 1)
    {
        Screen().SetScreenOrientation(orientation);
        GLViewOptions options;
        options.m_Window = window;
        // Asks for the one API under test, so ES 1.1 cannot quietly stand in for a failed ES 2.0
        // context.
        options.m_Api = GetParam();
        options.m_SurfaceWidth = width;
        options.m_SurfaceHeight = height;
        options.m_SwapInterval = swapInterval;
        SetGLViewOptions(options);
        ASSERT_TRUE(CreateGfxDevice());
        EXPECT_EQ(GetParam(), GetGLContextAPI());
    }
    // Runs after skipped tests and after those that destroyed the device themselves, so
    // DestroyGfxDevice is also called when there is no device.
    void TearDown() override
    {
        DestroyGfxDevice();
        Screen().SetScreenOrientation(kPortrait);
        for (const std::string& path : m_Files)
            std::remove(path.c_str());
    }
    // Notes the path for removal before anything is written; removing a file that never appeared
    // just fails and is ignored. The path is returned by value because a later push_back may move
    // the strings.
    std::string File(const char* name)
    {
        m_Files.push_back(TempPath(name));
        return m_Files.back();
    }
    std::vector<std::string> m_Files;
};

// A second context of the API on the shell's display, current while it lives; the shell's
// context is current again afterwards.
class OtherContext
{
public:
    // Needs the shell's context current: display, surfaces and context are saved here, before the
    // new context replaces them, for the destructor to restore.
    explicit OtherContext(int api)
        : m_Display(eglGetCurrentDisplay()), m_ShellDraw(eglGetCurrentSurface(EGL_DRAW)),
          m_ShellRead(eglGetCurrentSurface(EGL_READ)), m_Shell(eglGetCurrentContext())
    {
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, api == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
                                           EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE};
        if (eglChooseConfig(m_Display, configAttributes, &config, 1, &count) && count == 1)
            m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttributes);
        // Made current without surfaces, since the tests never draw with it. If no context could
        // be made, Get returns EGL_NO_CONTEXT and the tests stop on that.
        if (m_Context != EGL_NO_CONTEXT && !eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context))
            ADD_FAILURE() << "cannot make a second context current";
    }
    ~OtherContext()
    {
        // The shell's context comes back first: EGL puts off destroying a context for as long as
        // it is current.
        eglMakeCurrent(m_Display, m_ShellDraw, m_ShellRead, m_Shell);
        if (m_Context != EGL_NO_CONTEXT)
            eglDestroyContext(m_Display, m_Context);
    }
    EGLContext Get() const { return m_Context; }

private:
    EGLDisplay m_Display;
    EGLSurface m_ShellDraw, m_ShellRead;
    EGLContext m_Shell;
    EGLContext m_Context = EGL_NO_CONTEXT;
};

// Looks at the environment variable only; whether the display can be opened shows when StartDevice
// makes the window.
bool HasDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}
} // namespace

TEST_P(GLViewTest, ARedClearIsCapturedAsARedRGBPngOfThePortraitSurface)
{
    StartDevice(false);
    GLESEntryPoints& gl = GetGLES();
    gl.ClearColor(1, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    const std::string path = File("red.png");
    RequestScreenshot(path);
    // Reads the surface directly, so no present is needed before it.
    CaptureScreenshotAtEndOfFrame();
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), gl.GetError());
    Png png;
    ASSERT_TRUE(ReadPng(path, png));
    EXPECT_EQ(320, png.width);
    EXPECT_EQ(480, png.height);
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, png.colorType);
    for (int y : {0, 239, 479})
    {
        for (int x : {0, 160, 319})
        {
            const unsigned char* p = png.At(x, y);
            // Full 5-bit red is 248 when merely shifted (31 << 3) and 255 with bit replication,
            // and both pass. The limit of 3 for the others is below one step of 6-bit green, which
            // is 4.
            EXPECT_GE(p[0], 248);
            EXPECT_LE(p[1], 3);
            EXPECT_LE(p[2], 3);
        }
    }
}

// Mesa answers an ES 2.0 request with a later version; the shell counts the API it asked for.
// Mesa has no multisample extension, so a surface asked for samples gets none.
TEST_P(GLViewTest, TheContextCountsAsTheApiAskedForAndASurfaceHasNoSamplesWithoutTheMultisampleExtension)
{
    StartDevice(false);
    GLESEntryPoints& gl = GetGLES();
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    ASSERT_NE(nullptr, version);
    // Compares the nine characters of the prefix, which ES 1.x version strings beginning "OpenGL
    // ES-CM" share.
    EXPECT_EQ(0, std::strncmp(version, "OpenGL ES", 9)) << version;
    EXPECT_EQ(GetParam(), GetGLContextAPI()) << version;

    const char* extensions = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
    const bool multisample = HasGLExtension(extensions, "GL_APPLE_framebuffer_multisample");
    EXPECT_EQ(multisample, IsMultisampleSupported());
    WindowSurface surface;
    // A second surface beside the device's own, asking for 4 samples.
    ASSERT_TRUE(CreateWindowSurface(surface, kGLColorFormatRGB565, kGLDepthFormat16, 4));
    if (!multisample)
    {
        EXPECT_EQ(0, surface.samples);
    }
    EXPECT_EQ(0u, surface.msaaFramebuffer);
    DestroyWindowSurface(surface);
    // Makes the device's surface the default and the bound framebuffer again now that the second
    // one is gone.
    SetDefaultFramebuffer(static_cast<int>(GetWindowSurface().framebuffer));
    gl.BindFramebuffer(GL_FRAMEBUFFER, GetWindowSurface().framebuffer);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), gl.GetError());
}

// Present works in the shell's context whatever is current: a GL error left pending there is
// reported, and the other context is current again afterwards.
TEST_P(GLViewTest, PresentChecksTheShellsContextWhenAnotherIsCurrentAndGivesThatOneBack)
{
    StartDevice(false);
    GetGLES().Enable(0xFFFF); // GL_INVALID_ENUM, pending in the shell's context
    {
        const OtherContext other(GetParam());
        ASSERT_NE(EGL_NO_CONTEXT, other.Get());
        testing::internal::CaptureStdout();
        PresentFrame();
        // The text is compared whole, so a change to the name, number or format of the report has
        // to be made here as well.
        EXPECT_EQ("OpenGLES error 0x0500 in PresentSurface:679\n", testing::internal::GetCapturedStdout());
        EXPECT_EQ(other.Get(), eglGetCurrentContext());
    }
    // The first present read the error and so cleared it; the second, now with the shell's context
    // current, must print nothing.
    testing::internal::CaptureStdout();
    PresentFrame();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST_P(GLViewTest, TwoRequestsInAFrameWriteOnlyTheSecond)
{
    StartDevice(false);
    const std::string first = File("first.png");
    const std::string second = File("second.png");
    RequestScreenshot(first);
    RequestScreenshot(second);
    CaptureScreenshotAtEndOfFrame();
    // access returns 0 for a file that exists, so the first path must be missing and the second
    // present.
    EXPECT_NE(0, access(first.c_str(), F_OK));
    EXPECT_EQ(0, access(second.c_str(), F_OK));
    EXPECT_FALSE(IsScreenshotPending());
}

// Every screenshot pixel shows the surface pixel that the touch mapping puts there: what a player
// touches is what the screenshot shows under the finger.
TEST_P(GLViewTest, ScreenshotsAreUprightInEveryOrientation)
{
    StartDevice(false);
    // Painted once: only the orientation changes below, so differences between the pictures come
    // from the capture's turning.
    PaintGrid();
    for (int orientation = 1; orientation <= 4; ++orientation)
    {
        Screen().SetScreenOrientation(orientation);
        const std::string path = File(("turned" + std::to_string(orientation) + ".png").c_str());
        RequestScreenshot(path);
        CaptureScreenshotAtEndOfFrame();
        Png png;
        ASSERT_TRUE(ReadPng(path, png));
        const bool landscape = orientation >= 3;
        EXPECT_EQ(landscape ? 480 : 320, png.width) << orientation;
        EXPECT_EQ(landscape ? 320 : 480, png.height) << orientation;
        // Cell centres of the view (portrait, origin top left).
        for (int row = 0; row < 5; ++row)
        {
            for (int column = 0; column < 4; ++column)
            {
                // Aims at a pixel centre in the middle of the cell. Grid rows count from the
                // bottom and view points from the top, hence the 480 minus: column 1, row 2 gives
                // (120.5, 239.5).
                const float viewX = column * 80 + 40.5f, viewY = 480 - (row * 96 + 48.5f);
                const Vector2f screen = TransformTouchPosition(viewX, viewY);
                const int x = static_cast<int>(screen.x);
                // The touch's y grows upwards while PNG rows run downwards. In a picture 480 high,
                // a screen.y of 240.5 becomes row 479 - 240 = 239.
                const int yFromTop = png.height - 1 - static_cast<int>(screen.y);
                const Colour c = CellColour(column, row);
                const unsigned char* p = png.At(x, yFromTop);
                EXPECT_EQ(c.r, p[0]) << orientation << " cell " << column << "," << row;
                EXPECT_EQ(c.g, p[1]) << orientation << " cell " << column << "," << row;
                EXPECT_EQ(c.b, p[2]) << orientation << " cell " << column << "," << row;
            }
        }
    }
}

TEST_P(GLViewTest, WindowShowsTheSurfaceTurnedAndClicksLandOnTheSurfacePixelsUnderThem)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    StartDevice(true);
    ASSERT_TRUE(HasWindow());
    PaintGrid();
    SetKeepPresentedWindowPixels(true);
    // The order has turns that keep the window's shape (3 to 4) and one that changes it (4 to 2).
    for (int orientation : {3, 4, 2, 1})
    {
        Screen().SetScreenOrientation(orientation);
        {
            // Present draws into the window with its own context whatever is current.
            const OtherContext other(GetParam());
            ASSERT_NE(EGL_NO_CONTEXT, other.Get());
            testing::internal::CaptureStdout();
            PresentFrame();
            EXPECT_EQ("", testing::internal::GetCapturedStdout()) << orientation;
            EXPECT_EQ(other.Get(), eglGetCurrentContext());
        }
        int width = 0, height = 0;
        GetWindowPixelSize(width, height);
        const int scale = GetWindowScale();
        const bool landscape = orientation >= 3;
        EXPECT_EQ(landscape ? 480 * scale : 320 * scale, width);
        EXPECT_EQ(landscape ? 320 * scale : 480 * scale, height);
        const std::vector<unsigned char>& window = GetPresentedWindowPixels();
        // An assertion rather than an expectation, because the indexing below relies on four bytes
        // for each window pixel.
        ASSERT_EQ(static_cast<size_t>(width) * height * 4, window.size());

        // Keeps touches only. Phases and points grow together, so index i in both belongs to click
        // i.
        struct Recorder : WindowEventHandler
        {
            void OnFocus(bool) override {}
            void OnQuit() override {}
            void OnTouch(int64_t, int phase, float x, float y, double, int) override
            {
                phases.push_back(phase);
                points.push_back(Vector2f(x, y));
            }
            void OnKey(const std::string&, bool) override {}
            void OnText(const std::string&) override {}
            std::vector<int> phases;
            std::vector<Vector2f> points;
        } recorder;
        // Near the top left, off the middle and near the bottom right, so a mirrored or wrongly
        // turned mapping lands on other pixels. At scale 1 in landscape they are (5, 7), (253,
        // 106) and (477, 318).
        const int clicks[3][2] = {{5, 7}, {width / 2 + 13, height / 3}, {width - 3, height - 2}};
        const Uint32 types[3] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP};
        for (int i = 0; i < 3; ++i)
        {
            SDL_Event event = {};
            event.type = types[i];
            if (types[i] == SDL_MOUSEMOTION)
            {
                event.motion.which = 0;
                event.motion.x = clicks[i][0];
                event.motion.y = clicks[i][1];
            }
            else
            {
                event.button.which = 0;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.clicks = 1;
                event.button.x = clicks[i][0];
                event.button.y = clicks[i][1];
            }
            // SDL_PushEvent returns 1 when the event was queued and 0 when a filter dropped it.
            ASSERT_EQ(1, SDL_PushEvent(&event));
        }
        PumpWindowEvents(recorder);
        // Exactly three touches in this order; an extra or missing one would pair the points with
        // the wrong clicks.
        ASSERT_EQ((std::vector<int>{kTouchBegan, kTouchMoved, kTouchEnded}), recorder.phases);
        for (int i = 0; i < 3; ++i)
        {
            // The surface pixel under the touch, and the window pixel that was clicked.
            const int px = static_cast<int>(std::floor(recorder.points[i].x));
            // View points count down from the top, surface rows up from the bottom: a y of 7.5
            // gives floor(472.5) = 472, the row with seven above it.
            const int py = static_cast<int>(std::floor(480 - recorder.points[i].y));
            unsigned char surface[4];
            ASSERT_TRUE(ReadWindowSurfacePixels(px, py, 1, 1, surface));
            // The kept pixels start with the bottom row, but clicks count from the top. At 480 x
            // 320, click (5, 7) is in row 312, at byte (312 * 480 + 5) * 4 = 599060.
            const unsigned char* shown =
                &window[(static_cast<size_t>(height - 1 - clicks[i][1]) * width + clicks[i][0]) * 4];
            EXPECT_EQ(surface[0], shown[0]) << orientation << " click " << i;
            EXPECT_EQ(surface[1], shown[1]) << orientation << " click " << i;
            EXPECT_EQ(surface[2], shown[2]) << orientation << " click " << i;
        }
    }
    SetKeepPresentedWindowPixels(false);
}

// The window at every surface size the game meets, turned as the game holds it: presenting
// raises no GL error, the screenshot has the size of the turned surface, and the clear colour
// reaches the corners of the screenshot and of the window. (Each size opens a window of its own.)
TEST_P(GLViewTest, WindowOfEverySurfaceSizePresentsWithoutErrorAndCapturesTheTurnedSurface)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const struct
    {
        int width, height; // the screen as the game is laid out, upright
    } cases[] = {{480, 320}, {1024, 768}, {768, 1024}};
    // Survives RGB565 unchanged, and its three channels differ, so swapped channels would show.
    const Colour clear = CellColour(2, 3);
    for (const auto& c : cases)
    {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const bool landscape = c.width > c.height;
        // The surface is portrait by rule, so the shorter side is passed as its width: 480 x 320
        // becomes a 320 x 480 surface held landscape left.
        StartDevice(true, landscape ? kLandscapeLeft : kPortrait, std::min(c.width, c.height),
                    std::max(c.width, c.height));
        SetKeepPresentedWindowPixels(true);
        GLESEntryPoints& gl = GetGLES();
        const std::string path = File((size + ".png").c_str());
        testing::internal::CaptureStdout();
        // A few frames, as a run has them; the last one is captured before it is presented.
        for (int frame = 0; frame < 3; ++frame)
        {
            gl.ClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            if (frame == 2)
            {
                RequestScreenshot(path);
                CaptureScreenshotAtEndOfFrame();
            }
            PresentFrame();
        }
        const std::string output = testing::internal::GetCapturedStdout();
        // Searches for the error text instead of expecting silence, so other output does not fail
        // the test.
        EXPECT_EQ(std::string::npos, output.find("OpenGLES error")) << output;

        Png png;
        ASSERT_TRUE(ReadPng(path, png));
        EXPECT_EQ(c.width, png.width);
        EXPECT_EQ(c.height, png.height);
        int width = 0, height = 0;
        GetWindowPixelSize(width, height);
        const int scale = GetWindowScale();
        EXPECT_EQ(c.width * scale, width);
        EXPECT_EQ(c.height * scale, height);
        const std::vector<unsigned char>& window = GetPresentedWindowPixels();
        ASSERT_EQ(static_cast<size_t>(width) * height * 4, window.size());
        for (int corner = 0; corner < 4; ++corner)
        {
            // Bit 0 of the corner picks the right side and bit 1 the top, so corner 3 is the top
            // right.
            const bool right = corner & 1, top = corner & 2;
            const unsigned char* shot = png.At(right ? png.width - 1 : 0, top ? 0 : png.height - 1);
            // The two pictures have opposite row orders: the top is row 0 of the PNG but row
            // height - 1 of the window.
            const unsigned char* shown =
                &window[(static_cast<size_t>(top ? height - 1 : 0) * width + (right ? width - 1 : 0)) * 4];
            for (int channel = 0; channel < 3; ++channel)
            {
                const unsigned char expected = channel == 0 ? clear.r : channel == 1 ? clear.g : clear.b;
                EXPECT_EQ(expected, shot[channel]) << "screenshot corner " << corner;
                EXPECT_EQ(expected, shown[channel]) << "window corner " << corner;
            }
        }
        SetKeepPresentedWindowPixels(false);
        // Released inside the loop because the next size makes a new device.
        DestroyGfxDevice();
    }
}

// Unpaced runs swap at once; paced ones wait for the vertical blank.
TEST_P(GLViewTest, WindowSurfaceGetsTheSwapIntervalAsked)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display (run under xvfb-run)";
    for (int interval : {0, 1})
    {
        StartDevice(true, kPortrait, kSurfaceWidth, kSurfaceHeight, interval);
        EXPECT_EQ(interval, GetWindowSwapInterval());
        DestroyGfxDevice();
        // With the window gone, the interval must not linger from the device just destroyed.
        EXPECT_EQ(-1, GetWindowSwapInterval());
    }
}

// The generated names end in ES2 or ES1, so a filter can pick out one API.
INSTANTIATE_TEST_SUITE_P(Apis, GLViewTest, testing::Values(2, 1),
                         [](const testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
