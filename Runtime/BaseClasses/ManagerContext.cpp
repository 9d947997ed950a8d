// The manager table. Main thread writes; see ManagerContext.h.
#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>

ManagerContext ManagerContext::s_Context;

namespace
{
// The position in this array is the slot number, so the order must follow the Slot enum; a name in
// the wrong place gives its slot another class's ID.
const char* const kSlotClassNames[ManagerContext::kManagerCount] = {
    "PlayerSettings",      "InputManager",          "TagManager",
    "AudioManager",        "ScriptMapper",          "MonoManager",
    "RenderManager",       "TimeManager",           "AnimationManager",
    "DelayedCallManager",  "PhysicsManager",        "BuildSettings",
    "NotificationManager", "QualitySettings",       "ResourceManager",
    "NetworkManager",      "MasterServerInterface", "Scene",
    "RenderSettings",      "HaloManager",           "LightmapSettings",
};

bool IsValidSlot(int slot)
{
    if (slot >= 0 && slot < ManagerContext::kManagerCount)
        return true;
    // The bad slot is logged here, so callers need only give up when this returns false.
    ErrorString("Manager slot " + std::to_string(slot) + " is out of range");
    return false;
}
} // namespace

void ManagerContext::InitializeClassIds()
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        m_ManagerClassIDs[slot] = ClassNameToIdCStr(kSlotClassNames[slot]);
}

void ManagerContext::SetManager(int slot, GameManager* manager)
{
    if (!IsValidSlot(slot))
        return;
    // The slot is filled before the console opens, so code run by OpenConsole can already find the
    // player settings in slot 0.
    m_Managers[slot] = manager;
    // The console stays silent until the player settings exist.
    if (slot == kPlayerSettings && manager)
        OpenConsole();
}

void ManagerContext::ClearManager(const GameManager* manager)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        // The scan goes on after a match, since one manager may occupy several slots.
        if (m_Managers[slot] == manager)
            m_Managers[slot] = nullptr;
    }
}

GameManager* ReportManagerSlotOutOfRange(int slot)
{
    // Called only for its log message; the result is null whatever it returns.
    IsValidSlot(slot);
    return nullptr;
}
