// GUIControlIdList: which hint received which control ID, in call order, so that every pass of an
// immediate-mode GUI (layout, events, repaint) hands the same controls the same IDs. The record
// behind the managed IDList; IDs come from one counter shared by every list.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class GUIControlIdList
{
public:
    struct Entry
    {
        int hint;
        int id;
    };

    // The stored ID of the next request of hint from the read index on, or a new one appended.
    int CalculateNextFromHintList(int hint);
    // Moves the read index onto the first entry with id from the read index on; else no change.
    void SkipToControlID(int id);
    void ResetIdx() { m_ReadIndex = 0; }

    uint32_t GetReadIndex() const { return m_ReadIndex; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    uint32_t GetManagedHandle() const { return m_ManagedHandle; }
    void SetManagedHandle(uint32_t handle) { m_ManagedHandle = handle; }

private:
    uint32_t m_ReadIndex = 0;
    std::vector<Entry> m_Entries;
    uint32_t m_ManagedHandle = 0; // strong handle of the wrapping IDList, 0 until one is made
};

struct GUIControlState
{
    int nextControlID = 1; // never reset: IDs are unique for the life of the process
    GUIControlIdList inGameWindows;
};

GUIControlState& GetGUIControlState();
