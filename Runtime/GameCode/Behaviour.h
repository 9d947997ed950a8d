// Behaviour: a component that can be switched on and off and that takes part in the per-frame
// updates while it is enabled and its game object is active. Each concrete behaviour embeds one
// ListNode per behaviour manager it uses and enters and leaves those managers in its
// AddToManager and RemoveFromManager hooks; the class initialisation callback makes the four
// managers (BehaviourManager.h).
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/Component.h"

#include <cstdint>

class Behaviour : public Component
{
    ORVIK_DECLARE_OBJECT(Behaviour, Component)

    uint8_t m_Enabled;                // the user's switch; true after construction
    ORVIK_DECLARE_TRANSFER(Behaviour) // then aligned to 4

public:
    Behaviour(BaseAllocator* allocator, ObjectCreationMode mode);

    // Overridable operations, in this order. The three update calls do nothing by default.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Nothing when the value is unchanged; else stores it and re-evaluates with
    // Component::IsActive. Enabling a behaviour of an inactive game object only stores the flag.
    virtual void SetEnabled(bool enabled);
    // A hint from the update passes, which walk thousands of behaviours scattered in memory: start
    // loading what this behaviour's next update call reads besides the behaviour itself. Reads
    // only the behaviour's own fields and changes nothing.
    virtual void PrefetchForUpdate() const {}

protected:
    // Enter and leave the managers this class uses. Called only by UpdateEnabledState, after the
    // added flag is stored, so a hook that re-enters sees the new state.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

public:
    bool GetEnabled() const { return m_Enabled != 0; }

    // Added exactly when `active` and m_Enabled are both set: calls AddToManager when the
    // behaviour becomes added, RemoveFromManager when it stops being added, nothing otherwise.
    void UpdateEnabledState(bool active);
    bool IsAddedToManager() const { return m_IsAdded; }

    // The Component step, then UpdateEnabledState with Component::IsActive.
    void AfterLoad(AfterLoadMode mode) override;
    // Any mode: UpdateEnabledState(false). m_Enabled is kept.
    void Deactivate(DeactivateMode mode) override;

    // Class initialisation and clean-up: make and delete the four behaviour managers.
    static void InitializeClass();
    static void CleanupClass();

protected:
    ~Behaviour() override {}

private:
    bool m_IsAdded;
};
