// RenderBufferManager: the pool of temporary render textures. Depth textures, cube-map rendering,
// image filters, the render loop and scripts borrow a render texture with given properties and
// give it back; textures that nobody borrowed again within 15 frames are destroyed. Logs with the
// source "Runtime/Graphics/RenderBufferManager".
//
// Threads: main thread only.
#pragma once

#include <set>
#include <vector>

class RenderTexture;

class RenderBufferManager
{
public:
    RenderBufferManager();
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // A texture that matches exactly (a free one when there is one, else a new one named
    // "TempBuffer %d"), or null. Width or height -1: the current camera's pixel size. Colour
    // format 7: the device default. Cube requests need a square power-of-two size.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, bool isCube,
                                 bool isPowerOfTwo);
    // Null is ignored; a texture not lent out by this pool is logged and left alone.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Once per frame: advances the frame number and destroys what was given back more than 15
    // frames ago (or ahead of the frame number, after a wrap).
    void GarbageCollect();
    // Destroys every texture of the pool, lent out or free.
    void ReleaseAll();

    int GetFreeCount() const { return static_cast<int>(m_Free.size()); }
    int GetTakenCount() const { return static_cast<int>(m_Taken.size()); }

    // The current camera's pixel size for -1 requests; false without a current camera. Installed
    // by the camera layer; without it -1 requests fail.
    typedef bool (*CameraPixelSizeSource)(float& width, float& height);
    static void SetCameraPixelSizeSource(CameraPixelSizeSource source);

private:
    struct FreeEntry
    {
        int m_Frame;
        int m_InstanceID;
    };
    // In the order given back; short, as idle textures go after 15 frames.
    std::vector<FreeEntry> m_Free;
    std::set<int> m_Taken;
    int m_Frame;
    int m_CreatedCount;
};

// Made when the engine initialises, deleted at shut-down.
RenderBufferManager& GetRenderBufferManager();
void InitializeRenderBufferManager();
void CleanupRenderBufferManager();
