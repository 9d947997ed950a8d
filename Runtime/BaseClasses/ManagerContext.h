// ManagerContext: the table of the 21 manager slots, 0-16 global managers and 17-20 the managers
// of the current level, with the class ID each slot holds. Any code reaches a manager with one
// indexed read.
// Threads: written on the main thread. Other threads only read slots filled before they started
// (the console writer reads slot 0).
#pragma once

class GameManager;

class ManagerContext
{
public:
    enum Slot
    {
        kPlayerSettings = 0,
        kInputManager,
        kTagManager,
        kAudioManager,
        kScriptMapper,
        kMonoManager,
        kRenderManager,
        kTimeManager,
        kAnimationManager,
        kDelayedCallManager,
        kPhysicsManager,
        kBuildSettings,
        kNotificationManager,
        kQualitySettings,
        kResourceManager,
        kNetworkManager,
        kMasterServerInterface,
        kScene,
        kRenderSettings,
        kHaloManager,
        kLightmapSettings,
        kManagerCount,
        kGlobalManagerCount = kScene,
    };

    constexpr ManagerContext()
        : m_Managers(), m_ManagerClassIDs{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}
    {
    }

    // Resolves the slots' class IDs by class name (-1 for a name not registered). Engine start,
    // after the class registry.
    void InitializeClassIds();

    GameManager* GetManager(int slot) const { return m_Managers[slot]; } // slot in range
    int GetClassID(int slot) const { return m_ManagerClassIDs[slot]; }   // slot in range
    // Fills or clears a slot. Filling slot 0 (the player settings) opens the console.
    void SetManager(int slot, GameManager* manager);
    // Clears every slot that holds the manager (its destructor calls this).
    void ClearManager(const GameManager* manager);

    // The one table. Constant-initialised: every slot is empty before static constructors run.
    static ManagerContext s_Context;

private:
    GameManager* m_Managers[kManagerCount];
    int m_ManagerClassIDs[kManagerCount];
};

// Logs the bad slot; gives null.
GameManager* ReportManagerSlotOutOfRange(int slot);

inline ManagerContext& GetManagerContext()
{
    return ManagerContext::s_Context;
}

// The same read for callers that test for null; a slot out of range logs an error and gives null.
// Inline because scripts reach the time manager through here several times per behaviour and
// frame: with a fixed slot the range test folds away and the read is a single load.
inline GameManager* GetManagerPtrFromContext(int slot)
{
    if (static_cast<unsigned>(slot) < static_cast<unsigned>(ManagerContext::kManagerCount))
        return ManagerContext::s_Context.GetManager(slot);
    return ReportManagerSlotOutOfRange(slot);
}

// The manager in a slot; its callers run only while the slot is filled.
inline GameManager* GetManagerFromContext(int slot)
{
    return GetManagerPtrFromContext(slot);
}

inline GameManager* GetGameManagerIfExists(int slot)
{
    return GetManagerPtrFromContext(slot);
}
