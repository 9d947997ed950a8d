// What the animation bindings share: the wrapper of a playing state and the state behind a
// managed AnimationState (raising the null-reference exception when there is none).
// Threads: the thread that runs scripts (main thread).
#pragma once

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

// The state's wrapper (the same one while the state lives); null for null.
inline MonoObject* AnimationStateToScripting(AnimationState* state)
{
    return TrackedReferenceToScriptingObject(state, GetCommonScriptingClasses().m_AnimationState);
}

// The engine state of a managed AnimationState; a null or dead handle raises the null-reference
// exception (empty message) and gives null.
inline AnimationState* ScriptingToAnimationState(MonoObject* wrapper)
{
    void* record = wrapper != nullptr ? reinterpret_cast<TrackedReferenceObject*>(wrapper)->m_Ptr : nullptr;
    if (record == nullptr)
        return RaiseNullException(), nullptr;
    return static_cast<AnimationState*>(static_cast<TrackedReference*>(record));
}
