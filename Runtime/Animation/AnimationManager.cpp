// AnimationManager and event dispatch. Main thread.
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/AnimationEventInvocation.h"
#include "Runtime/Mono/MonoBehaviour.h"

ORVIK_IMPLEMENT_CLASS(AnimationManager);

AnimationManager::AnimationManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode) {}

AnimationManager::~AnimationManager()
{
    m_Animations.Clear();
    m_FixedAnimations.Clear();
}

void AnimationManager::AddAnimation(Animation& animation, bool fixedStep)
{
    (fixedStep ? m_FixedAnimations : m_Animations).PushBack(animation.GetManagerNode());
}

void AnimationManager::Update()
{
    const TimeManager& time = GetTimeManager();
    const double now = time.GetCurTime();
    AnimationList& list = time.IsInFixedStep() ? m_FixedAnimations : m_Animations;
    // The walk takes the list apart and puts each node back before its update: a node that
    // leaves during an update is simply gone, one that joins waits behind the walk.
    AnimationList pending;
    pending.AppendAll(list);
    while (ListNode<Animation>* node = pending.GetFirst())
    {
        list.PushBack(*node);
        node->GetOwner()->UpdateAnimation(now);
    }
}

AnimationManager* GetAnimationManagerPtr()
{
    return static_cast<AnimationManager*>(GetManagerFromContext(ManagerContext::kAnimationManager));
}

bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation& animation)
{
    GameObject* gameObject = animation.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    AnimationClip* clip = state.GetClip();
    if (clip == nullptr)
        return false;
    const int gameObjectID = gameObject->GetInstanceID();
    const int clipID = clip->GetInstanceID();
    const int animationID = animation.GetInstanceID();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIdAtIndex(i) != kClassIDMonoBehaviour)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(i));
        if (behaviour == nullptr)
            continue;
        InvokeAnimationEvent(*behaviour, *clip, event, &state);
        // A callback may destroy the game object, the clip or this component, or move the clip's
        // events: the event is then gone for the remaining behaviours.
        if (LookupObjectByInstanceIdNoLock(gameObjectID) != gameObject || LookupObjectByInstanceIdNoLock(clipID) != clip ||
            LookupObjectByInstanceIdNoLock(animationID) != &animation)
            break;
        const AnimationClip::Events& events = clip->GetEvents();
        if (events.empty() || &event < &events.front() || &event > &events.back())
            break;
    }
    return true;
}
