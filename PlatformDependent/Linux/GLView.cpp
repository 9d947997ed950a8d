// GLView: context, window, surface and presentation over EGL and SDL2.
#include "PlatformDependent/Linux/GLView.h"

#include "PlatformDependent/Linux/GLESEntryPoints.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <link.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char* const kWindowTitle = "Orvik";
const int kMaxWindowScale = 3;
// The smallest power of two of at least `size`: presentation copies the surface into a
// power-of-two texture, which ES 1.1 needs.
int PresentTextureSide(int size)
{
    int side = 1;
    while (side < size)
        side *= 2;
    return side;
}

struct GLViewState
{
    GLViewOptions options;
    int api = 0;
    WindowSurface surface;
    float contentScale = 1.0f;
    // Headless.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Window.
    SDL_Window* window = nullptr;
    SDL_GLContext windowContext = nullptr;
    // The window context's EGL handles, so present can make it current without SDL.
    EGLDisplay windowDisplay = EGL_NO_DISPLAY;
    EGLSurface windowEGLSurface = EGL_NO_SURFACE;
    EGLContext windowEGLContext = EGL_NO_CONTEXT;
    int windowOrientation = 0; // the orientation the window is laid out for
    int windowScale = 1;
    int windowWidth = 0;
    int windowHeight = 0;
    GLuint presentTexture = 0;
    int presentTextureWidth = 0;
    int presentTextureHeight = 0;
    GLuint presentProgram = 0;
    bool keepWindowPixels = false;
    std::vector<unsigned char> windowPixels;
};

GLViewState s_View;

int CurrentOrientation()
{
    const int orientation = GetScreenManager().GetScreenOrientation();
    return orientation >= kPortrait && orientation <= kLandscapeRight ? orientation : kPortrait;
}

bool CreateHeadlessContext(int api)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return false;
    if (s_View.display == EGL_NO_DISPLAY)
    {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
            return false;
        s_View.display = display;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, api == 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
                                       EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(s_View.display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return false;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE};
    EGLContext context = eglCreateContext(s_View.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return false;
    if (!eglMakeCurrent(s_View.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        eglDestroyContext(s_View.display, context);
        return false;
    }
    s_View.context = context;
    return true;
}

bool CreateWindowContext(int api)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, api == 2 ? 2 : 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == 2 ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    s_View.windowContext = SDL_GL_CreateContext(s_View.window);
    if (!s_View.windowContext)
        return false;
    if (SDL_GL_MakeCurrent(s_View.window, s_View.windowContext) != 0)
    {
        SDL_GL_DeleteContext(s_View.windowContext);
        s_View.windowContext = nullptr;
        return false;
    }
    s_View.windowDisplay = eglGetCurrentDisplay();
    s_View.windowEGLSurface = eglGetCurrentSurface(EGL_DRAW);
    s_View.windowEGLContext = eglGetCurrentContext();
    // Set in both cases: SDL reports 0 before a set, while EGL's own default is 1.
    if (SDL_GL_SetSwapInterval(s_View.options.m_SwapInterval) != 0)
        std::fprintf(stderr, "Window: cannot set the swap interval to %d: %s\n", s_View.options.m_SwapInterval,
                     SDL_GetError());
    return true;
}

// The largest whole scale up to kMaxWindowScale at which a width x height window fits the display.
int FitWindowScale(int width, int height)
{
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return 1;
    int scale = kMaxWindowScale;
    while (scale > 1 && (width * scale > bounds.w || height * scale > bounds.h))
        --scale;
    return scale;
}

// Lays the window out for the orientation: landscape for 3 and 4.
void LayOutWindow(int orientation)
{
    const int surfaceWidth = s_View.options.m_SurfaceWidth, surfaceHeight = s_View.options.m_SurfaceHeight;
    const int width = IsLandscapeOrientation(orientation) ? surfaceHeight : surfaceWidth;
    const int height = IsLandscapeOrientation(orientation) ? surfaceWidth : surfaceHeight;
    s_View.windowScale = FitWindowScale(width, height);
    s_View.windowWidth = width * s_View.windowScale;
    s_View.windowHeight = height * s_View.windowScale;
    s_View.windowOrientation = orientation;
    SDL_SetWindowSize(s_View.window, s_View.windowWidth, s_View.windowHeight);
}

bool CreateWindowAndContext(int api)
{
    if (s_View.options.m_Window)
    {
        if (!s_View.window)
        {
            // SDL's EGL path on X11 too, so the window's context comes through EGL as headless does.
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
            SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            {
                std::fprintf(stderr, "Window: SDL video start failed: %s\n", SDL_GetError());
                return false;
            }
            // Without a display SDL falls back to its off-screen driver, which shows nothing: a
            // window run needs a real display unless the user chose the driver. (SDL lands there
            // too when the X server refuses the connection, e.g. an Xvfb resetting after its
            // last client left.)
            const char* driver = SDL_GetCurrentVideoDriver();
            const bool shows = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
            if (!shows && !std::getenv("SDL_VIDEODRIVER"))
            {
                std::fprintf(stderr, "Window: no display to open a window on (SDL video driver '%s')\n",
                             driver ? driver : "");
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return false;
            }
            s_View.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             s_View.options.m_SurfaceWidth, s_View.options.m_SurfaceHeight,
                                             SDL_WINDOW_OPENGL);
            if (!s_View.window)
            {
                std::fprintf(stderr, "Window: cannot create the window: %s\n", SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return false;
            }
        }
        return CreateWindowContext(api);
    }
    return CreateHeadlessContext(api);
}

// Keeps the GL driver modules that the display loaded mapped for the rest of the process. The
// driver keeps state in its own globals past eglTerminate; unloading it would turn that state
// into unreachable memory (and the next display in the process loads the driver again).
int PinDriverModule(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libgallium") != nullptr))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void PinDriverModules()
{
    dl_iterate_phdr(PinDriverModule, nullptr);
}

void ReleaseWindowAndContext()
{
    PinDriverModules();
    if (s_View.windowContext)
    {
        SDL_GL_MakeCurrent(s_View.window, nullptr);
        SDL_GL_DeleteContext(s_View.windowContext);
        s_View.windowContext = nullptr;
        s_View.windowDisplay = EGL_NO_DISPLAY;
        s_View.windowEGLSurface = EGL_NO_SURFACE;
        s_View.windowEGLContext = EGL_NO_CONTEXT;
    }
    if (s_View.window)
    {
        SDL_DestroyWindow(s_View.window);
        s_View.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (s_View.context != EGL_NO_CONTEXT)
    {
        eglMakeCurrent(s_View.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(s_View.display, s_View.context);
        s_View.context = EGL_NO_CONTEXT;
    }
    if (s_View.display != EGL_NO_DISPLAY)
    {
        eglTerminate(s_View.display);
        s_View.display = EGL_NO_DISPLAY;
    }
}

bool SurfaceReader(int x, int y, int width, int height, unsigned char* rgba)
{
    return ReadWindowSurfacePixels(x, y, width, height, rgba);
}

GLuint CompileShader(GLenum type, const char* source)
{
    GLESEntryPoints& gl = GetGLES();
    const GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool CreatePresentResources()
{
    GLESEntryPoints& gl = GetGLES();
    // Sized for the surface: a copy larger than the texture is refused (GL_INVALID_VALUE).
    s_View.presentTextureWidth = PresentTextureSide(s_View.surface.width);
    s_View.presentTextureHeight = PresentTextureSide(s_View.surface.height);
    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (s_View.presentTextureWidth > maxSize || s_View.presentTextureHeight > maxSize)
    {
        std::fprintf(stderr, "Window: a %d x %d surface needs a texture larger than the driver's %d pixels\n",
                     s_View.surface.width, s_View.surface.height, maxSize);
        return false;
    }
    gl.GenTextures(1, &s_View.presentTexture);
    gl.BindTexture(GL_TEXTURE_2D, s_View.presentTexture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, s_View.presentTextureWidth, s_View.presentTextureHeight, 0, GL_RGB,
                  GL_UNSIGNED_SHORT_5_6_5, nullptr);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    if (s_View.api != 2)
        return true;
    const char* vertexSource = "attribute vec2 a_position; attribute vec2 a_uv; varying vec2 v_uv;\n"
                               "void main() { v_uv = a_uv; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
    const char* fragmentSource = "precision mediump float; varying vec2 v_uv; uniform sampler2D u_surface;\n"
                                 "void main() { gl_FragColor = texture2D(u_surface, v_uv); }\n";
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment)
        return false;
    s_View.presentProgram = gl.CreateProgram();
    gl.AttachShader(s_View.presentProgram, vertex);
    gl.AttachShader(s_View.presentProgram, fragment);
    gl.BindAttribLocation(s_View.presentProgram, 0, "a_position");
    gl.BindAttribLocation(s_View.presentProgram, 1, "a_uv");
    gl.LinkProgram(s_View.presentProgram);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = 0;
    gl.GetProgramiv(s_View.presentProgram, GL_LINK_STATUS, &linked);
    if (!linked)
        return false;
    // The sampler reads unit 0 for good: set once, not looked up at every present.
    gl.UseProgram(s_View.presentProgram);
    gl.Uniform1i(gl.GetUniformLocation(s_View.presentProgram, "u_surface"), 0);
    gl.UseProgram(0);
    return true;
}

// Draws the surface into the window, turned so that the screen of the orientation is upright.
void DrawSurfaceIntoWindow(WindowSurface& surface)
{
    GLESEntryPoints& gl = GetGLES();
    gl.BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, s_View.presentTexture);
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, surface.width, surface.height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, s_View.windowWidth, s_View.windowHeight);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);

    // Window corners bottom left, bottom right, top left, top right, and the surface point
    // (in surface fractions) each shows; the same turns as the touch mapping's.
    const float u = static_cast<float>(surface.width) / static_cast<float>(s_View.presentTextureWidth);
    const float v = static_cast<float>(surface.height) / static_cast<float>(s_View.presentTextureHeight);
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    float vertices[4 * 4];
    for (int i = 0; i < 4; ++i)
    {
        const float cx = corners[i][0];
        const float cy = corners[i][1];
        float sx = cx, sy = cy;
        switch (s_View.windowOrientation)
        {
        case kPortraitUpsideDown:
            sx = 1 - cx, sy = 1 - cy;
            break;
        case kLandscapeLeft:
            sx = cy, sy = 1 - cx;
            break;
        case kLandscapeRight:
            sx = 1 - cy, sy = cx;
            break;
        default:
            break;
        }
        vertices[i * 4 + 0] = cx * 2 - 1;
        vertices[i * 4 + 1] = cy * 2 - 1;
        vertices[i * 4 + 2] = sx * u;
        vertices[i * 4 + 3] = sy * v;
    }
    if (s_View.api == 2)
    {
        gl.UseProgram(s_View.presentProgram);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, vertices);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, vertices + 2);
        gl.EnableVertexAttribArray(0);
        gl.EnableVertexAttribArray(1);
    }
    else
    {
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.MatrixMode(GL_TEXTURE);
        gl.LoadIdentity();
        gl.Disable(GL_LIGHTING);
        gl.Enable(GL_TEXTURE_2D);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.Color4f(1, 1, 1, 1);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.VertexPointer(2, GL_FLOAT, sizeof(float) * 4, vertices);
        gl.TexCoordPointer(2, GL_FLOAT, sizeof(float) * 4, vertices + 2);
    }
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (s_View.keepWindowPixels)
    {
        s_View.windowPixels.resize(static_cast<size_t>(s_View.windowWidth) * s_View.windowHeight * 4);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, s_View.windowWidth, s_View.windowHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                      s_View.windowPixels.data());
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
}
} // namespace

void SetGLViewOptions(const GLViewOptions& options)
{
    s_View.options = options;
}

bool CreateGfxDevice()
{
    if (HasGfxDevice())
        return true;
    const int apis[2] = {2, 1};
    for (int api : apis)
    {
        if (s_View.options.m_Api != 0 && s_View.options.m_Api != api)
            continue;
        if (!CreateWindowAndContext(api))
        {
            // Without a window no other API helps.
            if (s_View.options.m_Window && !s_View.window)
                break;
            continue;
        }
        if (LoadGLESEntryPoints(api))
        {
            s_View.api = api;
            break;
        }
        ReleaseWindowAndContext();
    }
    if (s_View.api == 0)
    {
        ReleaseWindowAndContext();
        return false;
    }
    if (!CreateWindowSurface(s_View.surface, kGLColorFormatRGB565, kGLDepthFormat16, 0, s_View.options.m_SurfaceWidth,
                             s_View.options.m_SurfaceHeight) ||
        (s_View.window && !CreatePresentResources()))
    {
        DestroyGfxDevice();
        return false;
    }
    GetGLES().BindFramebuffer(GL_FRAMEBUFFER, s_View.surface.framebuffer);
    GetGLES().Viewport(0, 0, s_View.surface.width, s_View.surface.height);
    if (s_View.window)
    {
        LayOutWindow(CurrentOrientation());
        SDL_ShowWindow(s_View.window);
        // The first present lays the window out again and fills its resized buffers.
        s_View.windowOrientation = 0;
    }
    static_cast<ScreenManagerIPhone&>(GetScreenManager())
        .SetScreenSizeFromSurface(s_View.surface.width, s_View.surface.height);
    SetScreenshotSurfaceReader(&SurfaceReader);
    // The engine's device for the context's API.
    if (s_View.api == 2)
    {
        GfxDeviceGLES20* device = CreateGfxDeviceGLES20();
        device->SetPresentCallback(&PresentFrame);
        device->SetViewport(0, 0, s_View.surface.width, s_View.surface.height);
        SetGfxDevice(device);
    }
    else
    {
        GfxDeviceGLES* device = CreateGfxDeviceGLES();
        device->SetPresentCallback(&PresentFrame);
        device->SetViewport(0, 0, s_View.surface.width, s_View.surface.height);
        SetGfxDevice(device);
    }
    // The cameras take their pixel rectangles from the window the device draws.
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        const ScreenManager& screen = GetScreenManager();
        manager->SetWindowRect(
            Rectf(0.0f, 0.0f, static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())));
    }
    // The device names textures from its own counter, which knows nothing of the shell's present
    // texture: its name is drawn here, or the first engine texture would reuse (and reshape) it.
    while (s_View.presentTexture != 0 && GetGfxDevice().NewTextureID() < s_View.presentTexture)
    {
    }
    return true;
}

void DestroyGfxDevice()
{
    SetScreenshotSurfaceReader(nullptr);
    SetGfxDevice(nullptr);
    if (s_View.api != 0)
    {
        GLESEntryPoints& gl = GetGLES();
        if (s_View.presentTexture)
            gl.DeleteTextures(1, &s_View.presentTexture);
        s_View.presentTexture = 0;
        s_View.presentProgram = 0; // goes with the context
        DestroyWindowSurface(s_View.surface);
    }
    ReleaseWindowAndContext();
    GetGLES() = GLESEntryPoints();
    s_View.api = 0;
    s_View.windowPixels.clear();
}

bool HasGfxDevice()
{
    return s_View.api != 0;
}

int GetGLContextAPI()
{
    return s_View.api;
}

WindowSurface& GetWindowSurface()
{
    return s_View.surface;
}

void SetContentScale(float scale)
{
    s_View.contentScale = scale;
}

float GetContentScale()
{
    return s_View.contentScale;
}

void PresentFrame()
{
    if (HasGfxDevice())
        PresentSurface(s_View.surface);
}

namespace
{
// Makes the shell's context current when another one is; restores the other one on leaving.
class ShellContextScope
{
public:
    ShellContextScope()
        : m_Display(eglGetCurrentDisplay()), m_Draw(eglGetCurrentSurface(EGL_DRAW)),
          m_Read(eglGetCurrentSurface(EGL_READ)), m_Context(eglGetCurrentContext())
    {
        const bool window = s_View.windowEGLContext != EGL_NO_CONTEXT;
        const EGLDisplay display = window ? s_View.windowDisplay : s_View.display;
        const EGLSurface surface = window ? s_View.windowEGLSurface : EGL_NO_SURFACE;
        const EGLContext context = window ? s_View.windowEGLContext : s_View.context;
        if (context == EGL_NO_CONTEXT || (m_Context == context && m_Draw == surface))
            return;
        m_Switched = eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
        m_ShellDisplay = display;
    }
    ~ShellContextScope()
    {
        if (!m_Switched)
            return;
        if (m_Context != EGL_NO_CONTEXT)
            eglMakeCurrent(m_Display, m_Draw, m_Read, m_Context);
        else
            eglMakeCurrent(m_ShellDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    ShellContextScope(const ShellContextScope&) = delete;
    ShellContextScope& operator=(const ShellContextScope&) = delete;

private:
    EGLDisplay m_Display;
    EGLSurface m_Draw;
    EGLSurface m_Read;
    EGLContext m_Context;
    EGLDisplay m_ShellDisplay = EGL_NO_DISPLAY;
    bool m_Switched = false;
};
} // namespace

void PresentSurface(WindowSurface& surface)
{
    const ShellContextScope shellContext;
    GLESEntryPoints& gl = GetGLES();
    CheckGLError("PresentSurface", 679);
    gl.BindRenderbuffer(GL_RENDERBUFFER, surface.colorBuffer);
    if (!s_View.window)
    {
        gl.Flush();
        return;
    }
    // The device may have left its own objects bound (a vertex array object refuses the client
    // pointers below).
    if (IsGfxDevice())
        GetGfxDevice().InvalidateState();
    const int orientation = CurrentOrientation();
    if (orientation != s_View.windowOrientation)
    {
        LayOutWindow(orientation);
        // The window's buffers take the new size only at the next swap: one frame into the old
        // buffers lets this one fill the whole window.
        DrawSurfaceIntoWindow(surface);
        eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW));
    }
    DrawSurfaceIntoWindow(surface);
    if (!eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW)))
    {
        std::printf("Failed to %s. Called from %s\n", "swap renderbuffer", "PresentSurface");
        std::fflush(stdout);
    }
    // Engine rendering goes on into the surface.
    gl.BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    gl.Viewport(0, 0, surface.width, surface.height);
    if (s_View.api == 2)
        gl.UseProgram(0);
    // Presenting changed GL state behind the device's caches.
    if (IsGfxDevice())
    {
        GetGfxDevice().InvalidateState();
        GetGfxDevice().SetViewport(0, 0, surface.width, surface.height);
    }
}

bool ReadWindowSurfacePixels(int x, int y, int width, int height, unsigned char* rgba)
{
    const WindowSurface& surface = s_View.surface;
    if (!HasGfxDevice() || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > surface.width ||
        y + height > surface.height)
        return false;
    GLESEntryPoints& gl = GetGLES();
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return gl.GetError() == GL_NO_ERROR;
}

bool HasWindow()
{
    return s_View.window != nullptr;
}

int GetWindowScale()
{
    return s_View.windowScale;
}

void GetWindowPixelSize(int& width, int& height)
{
    width = s_View.windowWidth;
    height = s_View.windowHeight;
}

bool WindowPixelToViewPoint(int windowX, int windowY, float& viewX, float& viewY)
{
    if (!s_View.window)
        return false;
    // The pixel's centre on the screen of the orientation, origin at the bottom left.
    const float scale = static_cast<float>(s_View.windowScale);
    const float sx = (static_cast<float>(windowX) + 0.5f) / scale;
    const float sy = (static_cast<float>(s_View.windowHeight - windowY) - 0.5f) / scale;
    const float w = static_cast<float>(s_View.surface.width);
    const float h = static_cast<float>(s_View.surface.height);
    // Surface point (origin bottom left) under it; the inverse of the touch table's turn.
    float px = sx, py = sy;
    switch (s_View.windowOrientation)
    {
    case kPortraitUpsideDown:
        px = w - sx, py = h - sy;
        break;
    case kLandscapeLeft:
        px = sy, py = h - sx;
        break;
    case kLandscapeRight:
        px = w - sy, py = sx;
        break;
    default:
        break;
    }
    viewX = px;
    viewY = h - py;
    return true;
}

int GetWindowSwapInterval()
{
    // SDL's record of the interval EGL last accepted for the window's surface.
    return s_View.window ? SDL_GL_GetSwapInterval() : -1;
}

void SetKeepPresentedWindowPixels(bool keep)
{
    s_View.keepWindowPixels = keep;
}

const std::vector<unsigned char>& GetPresentedWindowPixels()
{
    return s_View.windowPixels;
}
