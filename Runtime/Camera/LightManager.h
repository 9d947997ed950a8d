// LightManager: every active light of the level with its world box, the scene's main directional
// light, and the per-object choice of lights for the render loops: lights scored by importance,
// the most important per pixel or per vertex, the rest folded into spherical harmonics, with
// fades so lights change role smoothly. The loops keep the chosen lights in blocks in their light
// buffers; blocks are compared between objects to share batches, so equal light sets make equal
// blocks (pointers and spherical-harmonics floats alike; padding is zeroed).
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Light;
struct SceneNode;

// A growable byte buffer used as a stack: appending k bytes doubles the size (or grows to twice
// the needed size) when full and returns the offset of the appended bytes. Offsets stay valid
// across growth; pointers do not.
class LightBuffer
{
public:
    explicit LightBuffer(size_t initialSize = 8192) : m_Data(initialSize), m_Used(0) {}
    size_t Append(size_t bytes);
    uint8_t* At(size_t offset) { return m_Data.data() + offset; }
    const uint8_t* At(size_t offset) const { return m_Data.data() + offset; }
    size_t GetUsed() const { return m_Used; }
    void SetUsed(size_t used) { m_Used = used; }
    size_t GetSize() const { return m_Data.size(); }

private:
    std::vector<uint8_t> m_Data;
    size_t m_Used;
};

struct ScoredLight
{
    const Light* m_Light;
    float m_Importance;
};

// Vertex-lit block: the count, then that many light pointers.
struct VertexLightsBlock
{
    int32_t m_LightCount;
    int32_t m_Padding;
    const Light* const* GetLights() const { return reinterpret_cast<const Light* const*>(this + 1); }
};

// Forward block: then the additional lights, then the vertex lights.
struct ForwardLightsBlock
{
    float m_SH[9][3];
    int32_t m_Padding;
    const Light* m_MainLight;
    int32_t m_AddLightCount;
    int32_t m_VertexLightCount;
    float m_LastAddLightFade;    // 1: none
    float m_LastVertexLightFade; // 1: none
    const Light* const* GetLights() const { return reinterpret_cast<const Light* const*>(this + 1); }
};

class LightManager
{
public:
    LightManager();

    int AddLight(Light& light);
    void UpdateLight(Light& light, int index);
    void RemoveLight(Light& light, int index);
    void UpdateMainLight(Light& light);
    void RecalculateMainLight();
    const Light* GetMainLight() const { return m_MainLight; }
    int GetEntryCount() const { return static_cast<int>(m_Lights.size()); }
    // The level's lights in list order; index below GetEntryCount.
    Light* GetLight(int index) const { return m_Lights[index].m_Light; }

    // Scored lights of one object (its node must have a slot) appended to scratch, most important
    // first; returns their count.
    int GatherLights(const SceneNode& node, uint32_t layerMask, bool lightmapped, LightBuffer& scratch) const;
    // Append a block to lights; both return its offset there.
    size_t SetupVertexLitObjectLights(const SceneNode& node, bool lightmapped, LightBuffer& lights,
                                      LightBuffer& scratch) const;
    size_t SetupForwardObjectLights(const SceneNode& node, bool lightmapped, bool fallback, int pixelLightCount,
                                    bool noPixelLights, const ColorRGBAf& ambient, LightBuffer& lights,
                                    LightBuffer& scratch) const;

    static void AddLightToSH(const SceneNode& node, const Light& light, float sh[9][3], float weight);
    static bool ComputeLightFade(const ScoredLight* lights, int count, int index, float& fade);
    // The base pass's built-in values: spherical harmonics, up to four vertex lights, main light.
    static void SetupForwardBaseLights(const ForwardLightsBlock& block);
    static void SetupForwardAddLight(const Light& light, float fade);
    // Fixed-function lights 0 .. min(count, device limit) - 1; the rest switched off.
    static void SetupVertexLights(int count, const Light* const* lights);

private:
    struct Entry
    {
        Vector3f m_Center;
        Vector3f m_Extent;
        Light* m_Light;
    };
    void FillEntry(Entry& entry, Light& light);

    std::vector<Entry> m_Lights;
    Light* m_MainLight;
    float m_MainLightImportance;
};

// The level's manager (held by its render settings); null without render settings.
LightManager* GetLightManagerPtr();
