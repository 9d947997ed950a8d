// DeviceFrameStats: the graphics device's per-frame counters (state changes done and skipped,
// draws, batches, uploads), screen and render-texture memory, and the frame timer.
//
// Threads: main thread (the device's owner).
#pragma once

#include <cstdint>

class DeviceFrameStats
{
public:
    // Nine counters; the same layout counts work done and work skipped as redundant.
    struct StateChanges
    {
        int m_RenderStates;
        int m_Programs;
        int m_Uniforms;
        int m_TextureBinds; // SetTexture / DisableTextureUnit
        int m_RenderTargets;
        int m_VertexBufferUploads;
        int m_VertexBufferUploadBytes;
        int m_IndexBufferUploads;
        int m_IndexBufferUploadBytes;
    };
    struct Draws
    {
        int m_Calls;
        int m_Triangles;
        int m_DrawnTriangles; // by index range
        int m_Vertices;
        int64_t m_Ticks;
    };
    // Draws that combined several objects (dynamic batching).
    struct Batches
    {
        int m_Batches;
        int m_Objects;
        int m_Triangles;
        int m_Vertices;
        int64_t m_Ticks; // monotonic nanoseconds spent combining
    };

    DeviceFrameStats();

    StateChanges& GetChanges() { return m_Changes; }
    StateChanges& GetSkipped() { return m_Skipped; }
    const StateChanges& GetChanges() const { return m_Changes; }
    const StateChanges& GetSkipped() const { return m_Skipped; }
    const Draws& GetDraws() const { return m_Draws; }
    const Batches& GetBatches() const { return m_Batches; }

    // drawnTriangles < 0: the triangle count.
    void AddDrawCall(int triangles, int vertices, int64_t ticks, int drawnTriangles = -1);
    void AddBatch(int objects, int triangles, int vertices, int64_t ticks)
    {
        ++m_Batches.m_Batches;
        m_Batches.m_Objects += objects;
        m_Batches.m_Triangles += triangles;
        m_Batches.m_Vertices += vertices;
        m_Batches.m_Ticks += ticks;
    }
    void AddUpload(int bytes)
    {
        ++m_Changes.m_VertexBufferUploads;
        m_Changes.m_VertexBufferUploadBytes += bytes;
    }

    // Screen memory = width x height x (front + (back + depth) x max(samples, 1)) bytes.
    void SetScreenParams(int width, int height, int frontBytes, int backBytes, int depthBytes, int samples);
    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    int64_t GetScreenBytes() const { return m_ScreenBytes; }
    void ChangeRenderTextureBytes(int64_t delta) { m_RenderTextureBytes += delta; }
    int64_t GetRenderTextureBytes() const { return m_RenderTextureBytes; }

    // true stores the start time; false adds the time since to the accumulated time.
    void SetTimingRunning(bool running);
    float GetAccumulatedTime() const { return m_AccumulatedTime; }

    void ResetCounters();

private:
    StateChanges m_Changes;
    StateChanges m_Skipped;
    Draws m_Draws;
    Batches m_Batches;
    int m_ScreenWidth;
    int m_ScreenHeight;
    int m_ScreenSamples;
    int64_t m_ScreenBytes;
    int64_t m_RenderTextureBytes;
    double m_StartTime;
    float m_AccumulatedTime;
    bool m_TimingRunning;
};
