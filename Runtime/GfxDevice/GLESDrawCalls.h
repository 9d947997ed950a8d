// GLESDrawCalls: the draw call every GL buffer draw ends in, on both devices. Only the GL call is
// timed; the call, its triangles (as the caller counts them and as the index range gives them) and
// vertices go to the frame stats. Inline: meshes draw thousands of times a frame.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/DeviceFrameStats.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Utilities/ElapsedTime.h"

#include <cstdint>

inline int64_t GetGLESDrawTicks()
{
    return static_cast<int64_t>(GetMonotonicNanoseconds());
}

// count 16-bit indices (client memory, or an offset into the bound index buffer) as a triangle
// strip or list.
inline void DrawElementsCountedGLES(DeviceFrameStats& stats, bool strip, int count, const void* indices,
                                    int triangleCount, int vertexCount)
{
    const int64_t start = GetGLESDrawTicks();
    GetGLES().DrawElements(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
    const int64_t ticks = GetGLESDrawTicks() - start;
    stats.AddDrawCall(triangleCount, vertexCount, ticks, strip ? count - 2 : count / 3);
}

// count vertices from the first as a triangle strip or list.
inline void DrawArraysCountedGLES(DeviceFrameStats& stats, bool strip, int count, int triangleCount, int vertexCount)
{
    const int64_t start = GetGLESDrawTicks();
    GetGLES().DrawArrays(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0, count);
    const int64_t ticks = GetGLESDrawTicks() - start;
    stats.AddDrawCall(triangleCount, vertexCount, ticks, strip ? count - 2 : count / 3);
}
