// FlareManager: the process-wide registry of lens-flare sources (lens-flare components and lights
// with a flare). Each source holds one entry (its index is its handle; entries are reused, never
// removed). Every camera with a flare layer has a fade value per entry: each frame the manager
// tests whether the source is on screen and not hidden behind a collider, fades the value towards
// that, and draws every entry above zero with its flare asset.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
class Flare;
class Material;

// Layers 1 and 2 never hide a source unless told otherwise.
const uint32_t kFlareDefaultIgnoreLayers = 6;

class FlareManager
{
public:
    struct Entry
    {
        ColorRGBAf m_Color;
        Vector3f m_Position; // the direction for a directional source
        PPtr<Flare> m_Flare;
        uint32_t m_LayerMask;
        uint32_t m_IgnoreMask;
        float m_Brightness;
        bool m_Directional;
        bool m_Used;
    };

    // The first unused entry (its fades restart at 0), else a new one.
    int AddFlare();
    void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreMask);
    void DeleteFlare(int handle);
    // A camera fades and draws flares only while it has fade values.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);

    // For the render manager's current camera: the visibility and fade step, then the draw.
    void RenderFlares();
    // The visibility and fade step alone.
    void UpdateFades(Camera& camera);

    // Strictly inside the viewport: a source on the border is off screen.
    static bool IsOnScreen(const Vector3f& viewportPoint);

    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    // Null for a camera without fade values.
    const std::vector<float>* GetFades(const Camera* camera) const;
    Material* GetMaterial() const;
    // Makes the material from the built-in flare shader while it is missing.
    void TryMakeMaterial();

private:
    std::vector<Entry> m_Entries;
    std::map<const Camera*, std::vector<float>> m_Fades;
    int m_MaterialID = 0;
};

// Made at first use; each call retries the material while it is missing.
FlareManager& GetFlareManager();
