// GLESDeviceTestSupport: a fixture that makes the player's headless context as an ES 1.1 context
// (the shell's surfaceless EGL context and its RGB565 surface, forced with the API option) with
// the engine's ES 1.1 device, and small helpers over it.
//
// Threads: main thread.
#pragma once

#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "tests/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GLESDeviceTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GfxDeviceGLES& Device() { return GetGfxDeviceGLES(); }
    // The bound framebuffer's pixel (RGBA8) at (x, y), origin bottom left.
    std::vector<int> ReadAt(int x, int y);
};

// Whether any captured console text contains text.
bool AnyContains(const std::vector<std::string>& texts, const std::string& text);
