// Calls an animation clip event's script method on one script behaviour, with the argument the
// method's single parameter asks for (int, float, string, enum, the event itself or an engine
// object), and the managed AnimationEvent wrapper's layout: the address of its engine record and
// whether it owns it, at offsets read from the loaded engine assembly.
//
// Threads: main thread only.
#pragma once

struct AnimationEvent;
class AnimationClip;
class AnimationState;
class MonoBehaviour;
typedef struct _MonoObject MonoObject;

// Calls the behaviour's method named by the event, when it has one. A wrong signature logs the
// failure text and calls nothing; an exception is logged; an enumerator it returns starts a
// coroutine. A method taking the event gets a wrapper that does not own the record, with the
// event's sending state set to `sendingState` for the call; afterwards the wrapper is cut off the
// record and the sending state cleared.
void InvokeAnimationEvent(MonoBehaviour& behaviour, AnimationClip& clip, AnimationEvent& event,
                          AnimationState* sendingState);

// The managed AnimationEvent's fields: (record address, ownership flag); false when the class or
// its fields are missing.
bool GetManagedAnimationEventFields(MonoObject* object, AnimationEvent*& record, int& owns);
void SetManagedAnimationEventFields(MonoObject* object, AnimationEvent* record, int owns);
