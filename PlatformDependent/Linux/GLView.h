// GLView: the OpenGL ES context, the optional SDL2 window and the window surface, and their
// presentation. Headless, the context lives on Mesa's surfaceless EGL platform and present only
// flushes. In a window (SDL2, an ES context through EGL) present draws the surface turned to the
// screen orientation (a landscape window for orientations 3 and 4, scaled by the largest whole
// factor up to 3 that fits the display) and swaps; window pixels map back to the surface's view
// points for touches. ES 2.0 is tried first, then ES 1.1.
//
// Threads: main thread only.
#pragma once

#include "PlatformDependent/Linux/WindowSurface.h"

#include <vector>

struct GLViewOptions
{
    bool m_Window = false; // an SDL window; false: headless
    int m_Api = 0;         // 2 or 1 asks for that API only; 0 tries 2, then 1
    int m_SurfaceWidth = kSurfaceWidth; // the surface in pixels, portrait (width <= height)
    int m_SurfaceHeight = kSurfaceHeight;
    // Window only: the vertical blanks a swap waits for; 0 swaps at once (unpaced runs).
    int m_SwapInterval = 1;
};

// The options the next CreateGfxDevice uses.
void SetGLViewOptions(const GLViewOptions& options);

// Makes the context, the window when asked and the surface, tells the screen manager the
// surface's size and lets the screenshot capture read it. False when any of them fails (nothing
// is left behind). The graphics devices plug in here later; until then context and surface are
// the device.
bool CreateGfxDevice();
// Releases the surface, the context and the window.
void DestroyGfxDevice();
bool HasGfxDevice();
// The context's API: 2 (ES 2.0, also when the driver gave a later version) or 1; 0 without one.
int GetGLContextAPI();
WindowSurface& GetWindowSurface();

// Content scale of the view (always 1 here; view points are surface pixels).
void SetContentScale(float scale);
float GetContentScale();

// Presents the frame (the graphics device's present ends here).
void PresentFrame();
void PresentSurface(WindowSurface& surface);

// Reads the surface rectangle as RGBA8 rows, bottom row first. False without a surface or for a
// rectangle outside it.
bool ReadWindowSurfacePixels(int x, int y, int width, int height, unsigned char* rgba);

// Window only: the whole window scale and size in pixels, and the view point (portrait, origin at
// the top left, surface pixels) under a window pixel (origin at the top left). False without a
// window.
bool HasWindow();
int GetWindowScale();
void GetWindowPixelSize(int& width, int& height);
bool WindowPixelToViewPoint(int windowX, int windowY, float& viewX, float& viewY);
// The swap interval the window's surface was given (as EGL accepted it); -1 without a window.
int GetWindowSwapInterval();
// Keeps a copy of the window's pixels (RGBA8, bottom row first) at every present, for tests.
void SetKeepPresentedWindowPixels(bool keep);
const std::vector<unsigned char>& GetPresentedWindowPixels();
