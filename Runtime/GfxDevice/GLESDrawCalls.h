// GLESDrawCalls: the draw call every GL buffer draw ends in, on both devices. Only the GL call is
// timed; the call, its triangles (as the caller counts them and as the index range gives them) and
// vertices go to the frame stats. Inline: meshes draw thousands of times a frame.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GfxDevice/DeviceFrameStats.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"

#include <chrono>
#include <cstdint>

inline int64_t GetGLESDrawTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline int GetDrawnTrianglesGLES(GLenum mode, int count)
{
    return mode == GL_TRIANGLE_STRIP ? count - 2 : count / 3;
}

// count 16-bit indices (client memory, or an offset into the bound index buffer) as
// GL_TRIANGLES or GL_TRIANGLE_STRIP.
inline void DrawElementsCountedGLES(DeviceFrameStats& stats, GLenum mode, int count, const void* indices,
                                    int triangleCount, int vertexCount)
{
    const int64_t start = GetGLESDrawTicks();
    GetGLES().DrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
    stats.AddDrawCall(triangleCount, vertexCount, GetGLESDrawTicks() - start, GetDrawnTrianglesGLES(mode, count));
}

// count vertices from the first as GL_TRIANGLES or GL_TRIANGLE_STRIP.
inline void DrawArraysCountedGLES(DeviceFrameStats& stats, GLenum mode, int count, int triangleCount, int vertexCount)
{
    const int64_t start = GetGLESDrawTicks();
    GetGLES().DrawArrays(mode, 0, count);
    stats.AddDrawCall(triangleCount, vertexCount, GetGLESDrawTicks() - start, GetDrawnTrianglesGLES(mode, count));
}
