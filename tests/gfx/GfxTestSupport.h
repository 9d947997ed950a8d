// GfxTestSupport: a fixture that makes the player's headless ES 2.0 context (the shell's
// surfaceless EGL context and its RGB565 surface) with the engine's ES 2.0 device, and helpers
// that draw with "!!GLES" programs and read pixels back.
//
// Threads: main thread.
#pragma once

#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <gtest/gtest.h>

#include <string>

class GfxDeviceTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GfxDeviceGLES20& Device() { return GetGfxDeviceGLES20(); }
    // The back buffer's pixel (RGBA8) at (x, y), origin bottom left.
    void ReadPixel(int x, int y, unsigned char rgba[4]);
    // A screen-space quad from (x0, y0) to (x1, y1) in clip coordinates, by immediate mode.
    void DrawQuad(float x0, float y0, float x1, float y1);
};

// A "!!GLES" text whose fragment shader writes the colour given as GLSL (e.g. "vec4(1.0, 0.0,
// 0.0, 1.0)") and whose vertex shader transforms by the built-in model-view-projection matrix.
std::string SolidColorProgramText(const char* color);
