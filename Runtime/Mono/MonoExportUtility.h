// MonoExportUtility: sending a message by name to the scripts of game objects (SendMessage and
// its upward and broadcast forms), and the managed form of the native message queue's arguments. Each script behaviour
// of a game object whose script has a method of that name gets it called with the argument (converted as
// MonoBehaviour::CallMethodWithArgument converts). A receiver may destroy components, children
// or game objects, its own included: the walks go over copies of instance IDs and resolve each
// again before its call, so what is gone is skipped and what was added meanwhile is not visited.
//
// Threads: main thread.
#pragma once

typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
class GameObject;
struct NativeArgument;

// The game object's script behaviours in component order; nothing when it is inactive (also when
// a receiver deactivated it). True when some behaviour had the method.
bool SendMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument);
// The game object, then the game object of each parent transform up to the root.
bool SendMessageUpwardsToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument);
// The game object, then depth first in child order everything below its transform.
bool BroadcastMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument);

// The same with the method name as a managed string (null is the empty name).
bool SendMessageManaged(GameObject& gameObject, MonoString* methodName, MonoObject* argument);
bool SendMessageUpwardsManaged(GameObject& gameObject, MonoString* methodName, MonoObject* argument);
bool BroadcastMessageManaged(GameObject& gameObject, MonoString* methodName, MonoObject* argument);

// The managed object for a queued native argument: a boxed int or float, a string, or an object
// array of the converted elements. Arrays nest at most 10 levels (the outermost counted): what
// lies deeper, and an unknown type, becomes null. Null without a running runtime.
MonoObject* MessageArgumentToManaged(const NativeArgument& argument);
