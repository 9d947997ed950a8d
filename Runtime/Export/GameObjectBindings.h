// The internal calls of OrvikEngine.GameObject, and the game-object operations that the calls of
// OrvikEngine.Component repeat on a component's game object. Registered at runtime start-up
// through the list in Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

#include <mono/utils/mono-publib.h>

class GameObject;
class ScriptingObject;
typedef struct _MonoArray MonoArray;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;

extern const InternalCallTable kGameObjectBindings;

// Each acts on the game object as the GameObject call of the same name does; the tag calls raise
// OrvikException (pending) for an undefined tag and answer a safe value.
mono_bool ScriptGameObjectCompareTag(GameObject& gameObject, MonoString* tag);
MonoString* ScriptGameObjectGetTag(GameObject& gameObject);
void ScriptGameObjectSetTag(GameObject& gameObject, MonoString* tag);
void ScriptGameObjectSetActive(GameObject& gameObject, mono_bool value);
// The message walks; the options are not used.
mono_bool ScriptGameObjectSendMessage(GameObject& gameObject, MonoString* methodName, MonoObject* value);
mono_bool ScriptGameObjectSendMessageUpwards(GameObject& gameObject, MonoString* methodName, MonoObject* value);
mono_bool ScriptGameObjectBroadcastMessage(GameObject& gameObject, MonoString* methodName, MonoObject* value);
// The first component derived from the engine class, wrapped; null when none.
ScriptingObject* ScriptGameObjectGetComponentOfClass(GameObject& gameObject, int classID);
