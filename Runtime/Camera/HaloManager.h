// HaloManager: the current level's halos (slot 19). It keeps one small record per halo (a Halo
// component or a light with a halo), joins the render manager's self-drawing list at queue 3000
// and draws every halo the current camera sees in one batch with the built-in halo shader: a
// camera-facing fan of eight triangles each, faded as the camera comes close.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <vector>

class HaloManager : public LevelGameManager, public Renderable
{
    ORVIK_DECLARE_OBJECT(HaloManager, LevelGameManager)

public:
    // 3120 halos of 21 vertices stay below 65536 vertices.
    static constexpr int kMaxHalos = 3120;
    static constexpr int kVerticesPerHalo = 21;

    struct Record
    {
        Vector3f m_Position;
        ColorRGBA32 m_Color; // brightness included
        float m_Size;        // radius in world units
        int m_Handle;
        uint32_t m_LayerMask;
    };

    HaloManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Joins the render manager at queue 3000.
    void AfterLoad(AfterLoadMode mode) override;

    // 1 for the first record, else the last record's handle + 1.
    int AddHalo();
    // Unknown handles are ignored.
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, uint32_t layerMask);
    void RemoveHalo(int handle);
    const std::vector<Record>& GetRecords() const { return m_Records; }

    void RenderRenderable() override;

    // The vertex colour of a halo at camera-space depth z (negative in front); false when it is
    // too near or behind.
    static bool FadedColor(const ColorRGBA32& color, float size, float z, ColorRGBA32& out);

protected:
    ~HaloManager() override;

private:
    std::vector<Record> m_Records; // creation order
};

HaloManager* GetHaloManagerPtr();
