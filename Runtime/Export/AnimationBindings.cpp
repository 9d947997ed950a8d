// The internal calls of OrvikEngine.Animation, sorted by method name. Main thread (script code).
// The component called on is unwrapped with the raising unwrap; states come back as their
// tracked wrappers.
#include "Runtime/Export/AnimationBindings.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Export/AnimationBindingSupport.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

#include <mono/metadata/object.h>

namespace
{
// Connects the managed Animation class to the engine component through plain static functions,
// which scripts reach by way of the table at the end. Each function first turns the managed object
// into an Animation with this helper and does nothing more when that gives null, returning null, 0
// or false where a result is due. Strings are converted on the way in, and playing states or clips
// are wrapped on the way out. The functions keep no state of their own; all of it lives in the
// component.
Animation* AnimationOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Animation>(self);
}
} // namespace

static void OrvikEngine_Animation_AddClip(ScriptingObject* self, ScriptingObject* clip, MonoString* newName,
                                          int firstFrame, int lastFrame, mono_bool addLoopFrame)
{
    Animation* animation = AnimationOf(self);
    if (animation == nullptr)
        return;
    // The clip goes through the same unwrap as the component, but only after the component is
    // known to exist, so a call where both are dead stops at the first.
    AnimationClip* source = ScriptingObjectToNative<AnimationClip>(clip);
    if (source == nullptr)
        return;
    // The engine takes the clip by reference, which is why the null check above is needed. The
    // managed flag is an integer, so any nonzero value counts as true.
    animation->AddClip(*source, ManagedStringToString(newName), firstFrame, lastFrame, addLoopFrame != 0);
}

static void OrvikEngine_Animation_Blend(ScriptingObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    if (Animation* animation = AnimationOf(self))
        animation->Blend(ManagedStringToString(name), targetWeight, fadeLength);
}

static void OrvikEngine_Animation_CrossFade(ScriptingObject* self, MonoString* name, float fadeLength, int mode)
{
    // The mode is handed on as the plain integer the script sent; no range is checked at this
    // level.
    if (Animation* animation = AnimationOf(self))
        animation->CrossFadeByName(ManagedStringToString(name), fadeLength, mode);
}

static MonoObject* OrvikEngine_Animation_CrossFadeQueued(ScriptingObject* self, MonoString* name, float fadeLength,
                                                         int queue, int mode)
{
    Animation* animation = AnimationOf(self);
    // The explicit return is needed: raising the exception does not by itself end this function,
    // and the call below would use a null component.
    if (animation == nullptr)
        return nullptr;
    // The queued state is returned so that the script can adjust it. If the component gives no
    // state, the wrapping step turns that null into a null reference.
    return AnimationStateToScripting(animation->QueueCrossFadeByName(ManagedStringToString(name), fadeLength, queue, mode));
}

static int OrvikEngine_Animation_GetClipCount(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    return animation != nullptr ? animation->GetClipCount() : 0;
}

static MonoObject* OrvikEngine_Animation_GetState(ScriptingObject* self, MonoString* name)
{
    Animation* animation = AnimationOf(self);
    // A name for which the component returns no state gives the script a null reference, with no
    // exception from this function, unlike an index out of range in GetStateAtIndex.
    return animation != nullptr ? AnimationStateToScripting(animation->GetState(ManagedStringToString(name))) : nullptr;
}

static MonoObject* OrvikEngine_Animation_GetStateAtIndex(ScriptingObject* self, int index)
{
    Animation* animation = AnimationOf(self);
    if (animation == nullptr)
        return nullptr;
    // Both ends are checked before the component is asked: with three states 0 to 2 pass, while -1
    // and 3 raise. The comma expression raises the exception and then yields null as the result.
    if (index < 0 || index >= animation->GetStateCount())
        return RaiseOrvikException("Animation State out of bounds!"), nullptr;
    return AnimationStateToScripting(animation->GetStateAtIndex(index));
}

static int OrvikEngine_Animation_GetStateCount(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    return animation != nullptr ? animation->GetStateCount() : 0;
}

static void OrvikEngine_Animation_INTERNAL_CALL_Rewind(ScriptingObject* self)
{
    // Takes no name and calls the component's general Rewind; the version for a named state is
    // Internal_RewindByName below.
    if (Animation* animation = AnimationOf(self))
        animation->Rewind();
}

static void OrvikEngine_Animation_INTERNAL_CALL_Sample(ScriptingObject* self)
{
    if (Animation* animation = AnimationOf(self))
        animation->Sample();
}

static void OrvikEngine_Animation_INTERNAL_CALL_Stop(ScriptingObject* self)
{
    // The general Stop, without a name. Internal_StopByName is the counterpart for one name.
    if (Animation* animation = AnimationOf(self))
        animation->Stop();
}

static void OrvikEngine_Animation_INTERNAL_CALL_SyncLayer(ScriptingObject* self, int layer)
{
    if (Animation* animation = AnimationOf(self))
        animation->SyncLayer(layer);
}

static void OrvikEngine_Animation_Internal_RewindByName(ScriptingObject* self, MonoString* name)
{
    if (Animation* animation = AnimationOf(self))
        animation->RewindByName(ManagedStringToString(name));
}

static void OrvikEngine_Animation_Internal_StopByName(ScriptingObject* self, MonoString* name)
{
    if (Animation* animation = AnimationOf(self))
        animation->StopByName(ManagedStringToString(name));
}

static mono_bool OrvikEngine_Animation_IsPlaying(ScriptingObject* self, MonoString* name)
{
    Animation* animation = AnimationOf(self);
    // The name is converted only when the component exists, because the right side of the && is
    // skipped otherwise. The result reaches the script as 0 or 1.
    return animation != nullptr && animation->IsPlaying(ManagedStringToString(name));
}

static mono_bool OrvikEngine_Animation_Play(ScriptingObject* self, MonoString* name, int mode)
{
    Animation* animation = AnimationOf(self);
    // Returns the component's own verdict, so a script can tell whether Play succeeded; a failed
    // unwrap also reads as false.
    return animation != nullptr && animation->Play(ManagedStringToString(name), mode);
}

static mono_bool OrvikEngine_Animation_PlayDefaultAnimation(ScriptingObject* self, int mode)
{
    Animation* animation = AnimationOf(self);
    // Takes no clip name: the component chooses what its default is, and only the mode comes from
    // the script.
    return animation != nullptr && animation->PlayDefaultAnimation(mode);
}

static MonoObject* OrvikEngine_Animation_PlayQueued(ScriptingObject* self, MonoString* name, int queue, int mode)
{
    Animation* animation = AnimationOf(self);
    if (animation == nullptr)
        return nullptr;
    // Playing from the queue is a queued cross-fade with a fade length of 0, so both calls share
    // one engine path and differ only in the fade.
    return AnimationStateToScripting(animation->QueueCrossFadeByName(ManagedStringToString(name), 0.0f, queue, mode));
}

static void OrvikEngine_Animation_RemoveClip(ScriptingObject* self, ScriptingObject* clip)
{
    Animation* animation = AnimationOf(self);
    if (animation == nullptr)
        return;
    // The clip is unwrapped after the component, as in AddClip, and nothing is removed when either
    // is missing.
    if (AnimationClip* target = ScriptingObjectToNative<AnimationClip>(clip))
        animation->RemoveClip(*target);
}

static void OrvikEngine_Animation_RemoveClip2(ScriptingObject* self, MonoString* name)
{
    if (Animation* animation = AnimationOf(self))
        animation->RemoveClip2(ManagedStringToString(name));
}

static mono_bool OrvikEngine_Animation_get_animateOnlyIfVisible(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    return animation != nullptr && animation->GetAnimateOnlyIfVisible();
}

static mono_bool OrvikEngine_Animation_get_animatePhysics(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    return animation != nullptr && animation->GetAnimatePhysics();
}

static MonoObject* OrvikEngine_Animation_get_clip(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    // A clip is an engine object with an ordinary object wrapper, so it does not go through the
    // tracked wrapper used for states. The cast only changes the pointer type to the one returned
    // here.
    return animation != nullptr ? reinterpret_cast<MonoObject*>(ObjectToScriptingObject(animation->GetClip())) : nullptr;
}

static mono_bool OrvikEngine_Animation_get_isPlaying(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    // Asks whether any state is playing, while IsPlaying above asks about one name.
    return animation != nullptr && animation->IsAnyStatePlaying();
}

static mono_bool OrvikEngine_Animation_get_playAutomatically(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    return animation != nullptr && animation->GetPlayAutomatically();
}

static int OrvikEngine_Animation_get_wrapMode(ScriptingObject* self)
{
    Animation* animation = AnimationOf(self);
    // The 0 stands in only when there is no component; otherwise the value is the component's own
    // integer.
    return animation != nullptr ? animation->GetWrapMode() : 0;
}

static void OrvikEngine_Animation_set_animateOnlyIfVisible(ScriptingObject* self, mono_bool value)
{
    if (Animation* animation = AnimationOf(self))
        animation->SetAnimateOnlyIfVisible(value != 0);
}

static void OrvikEngine_Animation_set_animatePhysics(ScriptingObject* self, mono_bool value)
{
    if (Animation* animation = AnimationOf(self))
        animation->SetAnimatePhysics(value != 0);
}

// The reference is stored as the wrapper's instance ID, unchecked.
static void OrvikEngine_Animation_set_clip(ScriptingObject* self, ScriptingObject* clip)
{
    // A null clip is stored as ID 0 and so clears the reference without an exception. This differs
    // from AddClip, where the clip has to unwrap.
    if (Animation* animation = AnimationOf(self))
        animation->SetClipReference(clip != nullptr ? GetScriptingObjectInstanceID(clip) : 0);
}

static void OrvikEngine_Animation_set_playAutomatically(ScriptingObject* self, mono_bool value)
{
    if (Animation* animation = AnimationOf(self))
        animation->SetPlayAutomatically(value != 0);
}

static void OrvikEngine_Animation_set_wrapMode(ScriptingObject* self, int mode)
{
    if (Animation* animation = AnimationOf(self))
        animation->SetWrapMode(mode);
}

// The functions above are static, so a script can reach one only through its row here; a new
// binding needs both the function and a row. Rows follow the functions' order, by method name with
// capitals before small letters, so INTERNAL_CALL_Rewind comes before Internal_RewindByName.
static const InternalCallEntry kAnimationBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, AddClip),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, Blend),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, CrossFade),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, CrossFadeQueued),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, GetClipCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, GetState),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, GetStateAtIndex),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, GetStateCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, INTERNAL_CALL_Rewind),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, INTERNAL_CALL_Sample),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, INTERNAL_CALL_Stop),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, INTERNAL_CALL_SyncLayer),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, Internal_RewindByName),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, Internal_StopByName),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, IsPlaying),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, Play),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, PlayDefaultAnimation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, PlayQueued),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, RemoveClip),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, RemoveClip2),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, get_animateOnlyIfVisible),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, get_animatePhysics),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, get_clip),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, get_isPlaying),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, get_playAutomatically),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, get_wrapMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, set_animateOnlyIfVisible),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, set_animatePhysics),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, set_clip),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, set_playAutomatically),
    ORVIK_INTERNAL_CALL(OrvikEngine, Animation, set_wrapMode),
};

// Wraps the rows into the table object that registration code can take as a whole, so adding a row
// above needs no change here.
const InternalCallTable kAnimationBindings = ORVIK_INTERNAL_CALL_TABLE(kAnimationBindingsEntries);
