// LightmapSettings: the current level's table of baked lightmaps (slot 20). A renderer's
// lightmap index selects one pair (lightmap, indirect lightmap); for drawing it keeps a flat copy
// holding the device texture IDs of each pair, rebuilt whenever the list changes. At most 254
// lightmaps: the indices 254 and 255 mean none.
//
// Threads: main thread only (loading thread for the read).
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <cstdint>
#include <vector>

class Texture2D;

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Device texture IDs of one pair; 0 where the texture is missing.
struct LightmapPair
{
    uint32_t m_Lightmap;
    uint32_t m_IndirectLightmap;
};

const int kMaxLightmaps = 254;

class LightmapSettings : public LevelGameManager
{
    ORVIK_DECLARE_OBJECT(LightmapSettings, LevelGameManager)

    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode;
    bool m_UseDualLightmapsInForward; // then aligned
    ORVIK_DECLARE_TRANSFER(LightmapSettings)

public:
    LightmapSettings(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;

    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    // Appends up to the limit; what does not fit is reported and dropped.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    bool GetUseDualLightmapsInForward() const { return m_UseDualLightmapsInForward; }

    // The pair for an index below the table length, else (0, 0).
    LightmapPair GetLightmapPair(int index) const;
    int GetLightmapCount() const { return static_cast<int>(m_Pairs.size()); }

protected:
    ~LightmapSettings() override {}

private:
    void Rebuild();
    std::vector<LightmapPair> m_Pairs;
};

LightmapSettings* GetLightmapSettingsPtr();
