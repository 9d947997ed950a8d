// DeviceFrameStats: counters and timer.
#include "Runtime/GfxDevice/DeviceFrameStats.h"

#include "Runtime/Utilities/ElapsedTime.h"

#include <algorithm>
#include <cstring>

// Adds up the device's work between two counter resets and keeps the screen size, the memory
// figures and the timer beside it. The counters are plain integer structs that callers raise
// directly or through the Add methods, and ResetCounters clears those structs alone. Screen
// values, render-texture bytes and accumulated time carry on across a reset.
DeviceFrameStats::DeviceFrameStats()
    : m_RenderTextureBytes(0), m_StartTime(0.0), m_AccumulatedTime(0.0f), m_TimingRunning(false)
{
    ResetCounters();
    SetScreenParams(64, 64, 4, 4, 4, 0);
}

void DeviceFrameStats::AddDrawCall(int triangles, int vertices, int64_t ticks, int drawnTriangles)
{
    ++m_Draws.m_Calls;
    m_Draws.m_Triangles += triangles;
    // Only a negative value falls back to the triangle count; 0 is a real answer and records a
    // draw that put nothing on screen.
    m_Draws.m_DrawnTriangles += drawnTriangles < 0 ? triangles : drawnTriangles;
    m_Draws.m_Vertices += vertices;
    m_Draws.m_Ticks += ticks;
}

void DeviceFrameStats::SetScreenParams(int width, int height, int frontBytes, int backBytes, int depthBytes,
                                       int samples)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenSamples = samples;
    // The cast comes first so that the whole product is 64-bit. The constructor's 64 x 64 screen
    // gives 4096 x (4 + (4 + 4) x 1) = 49152 bytes, its 0 samples counting as one.
    m_ScreenBytes =
        static_cast<int64_t>(width) * height * (frontBytes + (backBytes + depthBytes) * std::max(samples, 1));
}

void DeviceFrameStats::SetTimingRunning(bool running)
{
    const double now = GetElapsedTimeInSeconds();
    // A second true without a false between restarts the interval and drops the time since the
    // first. A false while the timer is stopped adds nothing.
    if (running)
        m_StartTime = now;
    else if (m_TimingRunning)
        m_AccumulatedTime += static_cast<float>(now - m_StartTime);
    m_TimingRunning = running;
}

void DeviceFrameStats::ResetCounters()
{
    std::memset(&m_Changes, 0, sizeof(m_Changes));
    std::memset(&m_Skipped, 0, sizeof(m_Skipped));
    std::memset(&m_Draws, 0, sizeof(m_Draws));
    std::memset(&m_Batches, 0, sizeof(m_Batches));
}
