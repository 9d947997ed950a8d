// The behaviour managers. Main thread only.
#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;
} // namespace

// A pass over many behaviours waits mostly on memory: the members lie scattered on the heap. While
// one member runs, the member two places on is loaded around its list node (which sits inside the
// behaviour), and the next member, loaded that way a call earlier, starts loading what its call
// reads. The walk starts afresh from the current list each time, so members that a call removed
// are never touched.
inline void BaseBehaviourManager::PrefetchAhead(const BehaviourList& remaining, const BehaviourListNode& current)
{
    const BehaviourListNode* next = remaining.GetNextOf(current);
    if (next == nullptr)
        return;
    if (const BehaviourListNode* after = remaining.GetNextOf(*next))
    {
        const char* line = reinterpret_cast<const char*>(after);
        __builtin_prefetch(line - 128);
        __builtin_prefetch(line - 64);
        __builtin_prefetch(line);
    }
    next->GetOwner()->PrefetchForUpdate();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& keyAndLists : m_Lists)
        keyAndLists.second.m_Active.AppendAll(keyAndLists.second.m_Pending);
}

template <void (Behaviour::*Call)()> void BaseBehaviourManager::UpdateLists()
{
    IntegrateLists();
    // A group created during the pass is inserted without disturbing this walk; its active list
    // is empty, because additions go to the pending lists.
    for (auto& keyAndLists : m_Lists)
    {
        BehaviourList& active = keyAndLists.second.m_Active;
        // Every member hangs in `remaining` while it waits for its call; each one moves back to
        // the end of the active list just before it is called. Removing a member unlinks it from
        // whichever of the two lists holds it, so it is neither called nor referred to again.
        BehaviourList remaining;
        remaining.Swap(active);
        while (BehaviourListNode* node = remaining.GetFirst())
        {
            PrefetchAhead(remaining, *node);
            active.PushBack(*node);
            (node->GetOwner()->*Call)();
        }
    }
}

void BehaviourManager::Update()
{
    UpdateLists<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    UpdateLists<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    UpdateLists<&Behaviour::LateUpdate>();
}

void UpdateManager::Update()
{
    UpdateLists<&Behaviour::Update>();
}

void CreateBehaviourManagers()
{
    ORVIK_ASSERT(!s_BehaviourManager);
    s_BehaviourManager = new BehaviourManager();
    s_FixedBehaviourManager = new FixedBehaviourManager();
    s_LateBehaviourManager = new LateBehaviourManager();
    s_UpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    delete s_BehaviourManager;
    s_BehaviourManager = nullptr;
    delete s_FixedBehaviourManager;
    s_FixedBehaviourManager = nullptr;
    delete s_LateBehaviourManager;
    s_LateBehaviourManager = nullptr;
    delete s_UpdateManager;
    s_UpdateManager = nullptr;
}

BaseBehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

BaseBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

BaseBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

BaseBehaviourManager& GetUpdateManager()
{
    return *s_UpdateManager;
}
