// LightmapSettings: the lightmap list, its run-time table and the additive append. Main thread.
#include "Runtime/Graphics/LightmapSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>

// Keeps the serialized lightmap list and, beside it, a table of device texture IDs that index
// lookups read. Loading, SetLightmaps and AppendLightmaps all finish in Rebuild, which gives the
// table the list's length and order again, while Reset empties both directly. The table is not
// transferred, so after a read it is valid only once AfterLoad has run.
ORVIK_IMPLEMENT_CLASS(LightmapSettings);

template <class TransferFunction> void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

LightmapSettings::LightmapSettings(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_LightmapsMode(1), m_UseDualLightmapsInForward(false)
{
}

template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}
ORVIK_IMPLEMENT_TRANSFER(LightmapSettings);

void LightmapSettings::Reset()
{
    Super::Reset();
    m_Lightmaps.clear();
    m_LightmapsMode = 1;
    m_UseDualLightmapsInForward = false;
    m_Pairs.clear();
}

void LightmapSettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Rebuild();
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    // No limit is applied here: a list of 300 is kept whole, which is why AppendLightmaps must
    // cope with a table already past kMaxLightmaps.
    m_Lightmaps = lightmaps;
    Rebuild();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int current = static_cast<int>(m_Lightmaps.size());
    int count = static_cast<int>(lightmaps.size());
    // With 250 present and 10 offered, 260 exceeds 254, so room is 4 and the first four are taken
    // in order.
    if (current + count > kMaxLightmaps)
    {
        // A table already at or past the limit takes nothing (the count must not go negative).
        const int room = current < kMaxLightmaps ? kMaxLightmaps - current : 0;
        ErrorString("Can't append " + std::to_string(count) + " lightmaps, since that would exceed the " +
                    std::to_string(kMaxLightmaps) + " lightmaps limit. Appending only " + std::to_string(room) +
                    " lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.");
        count = room;
    }
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + count);
    Rebuild();
}

LightmapPair LightmapSettings::GetLightmapPair(int index) const
{
    // The signed comparison rejects negative indices, and 254 and 255 also miss while the table
    // holds at most 254 entries.
    if (index >= 0 && index < static_cast<int>(m_Pairs.size()))
        return m_Pairs[index];
    return LightmapPair{0, 0};
}

void LightmapSettings::Rebuild()
{
    m_Pairs.resize(m_Lightmaps.size());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        // The IDs are copied by value, so a texture whose ID changes later shows here only after
        // the next Rebuild.
        Texture2D* lightmap = m_Lightmaps[i].m_Lightmap;
        Texture2D* indirect = m_Lightmaps[i].m_IndirectLightmap;
        m_Pairs[i].m_Lightmap = lightmap ? lightmap->GetTextureID() : 0;
        m_Pairs[i].m_IndirectLightmap = indirect ? indirect->GetTextureID() : 0;
    }
}

LightmapSettings* GetLightmapSettingsPtr()
{
    return static_cast<LightmapSettings*>(GetManagerPtrFromContext(ManagerContext::kLightmapSettings));
}
