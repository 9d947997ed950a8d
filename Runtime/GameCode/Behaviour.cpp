// Behaviour. Main thread only.
#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS_CALLBACKS(Behaviour, &Behaviour::InitializeClass, &Behaviour::CleanupClass);

Behaviour::Behaviour(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Enabled(1), m_IsAdded(false)
{
}

template <class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagHidden | kMetaFlagToggle);
    transfer.Align();
}
ORVIK_IMPLEMENT_TRANSFER(Behaviour);

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    // Stored first, because UpdateEnabledState reads the switch back through GetEnabled.
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool shouldRun = active && GetEnabled();
    // Keeps the hooks strictly alternating: a repeated AfterLoad on an added behaviour stops here
    // instead of adding it twice.
    if (shouldRun == m_IsAdded)
        return;
    m_IsAdded = shouldRun;
    if (shouldRun)
        AddToManager();
    else
        RemoveFromManager();
}

void Behaviour::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    UpdateEnabledState(IsActive());
}

void Behaviour::Deactivate(DeactivateMode mode)
{
    // Passing false forces removal even while the game object is still active; a behaviour that
    // was not added gets no hook call.
    UpdateEnabledState(false);
}

void Behaviour::InitializeClass()
{
    // Creation asserts that no managers exist, so CleanupClass must run before this can run again.
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}
