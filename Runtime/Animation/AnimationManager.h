// AnimationManager: the global manager (slot 8) that steps every Animation that wants updating:
// the frame list once per frame, the fixed-step list (animations that move physics) once per
// fixed step. Clip events reach the scripts of the animated game object through
// FireAnimationEvent.
//
// An animation that leaves its list during the walk is not visited afterwards; one that joins
// during the walk waits for the next.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"

class Animation;
class AnimationState;
struct AnimationEvent;

class AnimationManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(AnimationManager, GlobalGameManager)

public:
    typedef IntrusiveList<Animation> AnimationList;

    AnimationManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Steps the fixed-step list inside a fixed step, else the frame list, with the time
    // manager's current time.
    void Update();
    // Links the animation's node into one list (unlinking it from the other).
    void AddAnimation(Animation& animation, bool fixedStep);
    const AnimationList& GetFrameList() const { return m_Animations; }
    const AnimationList& GetFixedList() const { return m_FixedAnimations; }

protected:
    ~AnimationManager() override;

private:
    AnimationList m_Animations;
    AnimationList m_FixedAnimations;
};

// The manager of slot 8, or null while the slot is empty.
AnimationManager* GetAnimationManagerPtr();

// Calls the event's method on every script behaviour of the animation's game object, in component
// order; nothing when the game object is inactive (false then).
bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation& animation);
