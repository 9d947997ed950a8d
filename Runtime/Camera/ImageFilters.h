// ImageFilters: a camera's chain of full-screen image effects. While the chain has entries the
// camera renders its scene into a temporary texture (the first target); afterwards every entry is
// called in order with a source and a destination, the last one writing into the camera's real
// target, and the temporaries go back to the pool. Also the blits that effects draw with: a
// material over a full-screen quad (every pass or one), a multi-tap variant that gives each
// texture unit its own offset, and a plain copy with the built-in copy shader.
// Logs with the source "Runtime/Camera/ImageFilters".
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Vector2.h"

#include <vector>

class Material;
class Object;
class RenderTexture;
class Texture;

struct ImageFilter
{
    typedef void (*RenderFunction)(Object* object, RenderTexture* source, RenderTexture* destination);
    // The entry's place in the chain: entries run in ascending order.
    typedef int (*OrderFunction)(Object* object);

    Object* m_Object;
    RenderFunction m_Render;
    OrderFunction m_Order;

    bool operator==(const ImageFilter& other) const
    {
        return m_Object == other.m_Object && m_Render == other.m_Render && m_Order == other.m_Order;
    }
};

class ImageFilters
{
public:
    ImageFilters() : m_FirstTarget(nullptr) {}
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;
    ~ImageFilters();

    // After the last entry whose order is not greater (equal orders keep insertion order).
    void AddImageFilter(const ImageFilter& filter);
    // Every entry equal to filter.
    void RemoveImageFilter(const ImageFilter& filter);
    bool HasImageFilter() const { return !m_Filters.empty(); }
    const std::vector<ImageFilter>& GetFilters() const { return m_Filters; }

    // With render textures usable and entries present (or force): borrows the screen-sized
    // texture with a 24-bit depth buffer the camera renders into.
    void Prepare(bool force);
    RenderTexture* GetFirstTarget() const { return m_FirstTarget; }
    // Runs the entries from the first target into destination (null: the screen); with no entry
    // and blitWhenEmpty the first target is copied. Returns every texture it borrowed.
    void Run(RenderTexture* destination, bool blitWhenEmpty);
    // Gives a first target that no run consumed back to the pool.
    void ReleaseFirstTarget();
    // Destroys the copy material: its passes hold state of the device they were applied on
    // (graphics shut-down, a device made anew).
    static void ReleaseCopyMaterial();

private:
    std::vector<ImageFilter> m_Filters; // ascending order values
    RenderTexture* m_FirstTarget;
};

namespace Graphics
{
// Draws a full-screen quad into destination (null: the screen) with every pass of the material
// (pass -1) or one pass; the source becomes its "_MainTex" when it has one.
void Blit(Texture* source, RenderTexture* destination, Material* material, int pass);
// Blit with the built-in copy material.
void BlitCopy(Texture* source, RenderTexture* destination);
// Every pass of the material with texture unit i sampling at its own offset (in texels of the
// source); "_BlurOffsets" gets the first offset and the flip state.
void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, int tapCount,
                  const Vector2f* offsets);
} // namespace Graphics
