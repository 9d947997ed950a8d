/*
 * Replays a list's recorded IDs in call order from its read index and draws new ones from the
 * counter in the shared GUI state.
 */
#include "Runtime/GUI/GUIControlIdList.h"
#include "Runtime/GUI/GUIState.h"

int GUIControlIdList::CalculateNextFromHintList(int hint)
{
    for (size_t i = m_ReadIndex; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].hint != hint)
            continue;
        // Entries passed over stay unread until ResetIdx.
        m_ReadIndex = static_cast<uint32_t>(i + 1);
        if (m_Entries[i].id != 0)
            return m_Entries[i].id;
        break; // an entry without ID counts as not found
    }
    GUIControlState& state = GetGUIControlState();
    const int id = state.nextControlID++;
    m_Entries.push_back(Entry{hint, id});
    // Jumps past entries not yet read, so later requests append too until ResetIdx.
    m_ReadIndex = static_cast<uint32_t>(m_Entries.size());
    return id;
}

void GUIControlIdList::SkipToControlID(int id)
{
    for (size_t i = m_ReadIndex; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].id == id)
        {
            m_ReadIndex = static_cast<uint32_t>(i);
            return;
        }
    }
}

GUIControlState& GetGUIControlState()
{
    return GetGUIState().controls;
}
