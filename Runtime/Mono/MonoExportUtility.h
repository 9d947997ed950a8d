// MonoExportUtility: the engine side of what scripts do with engine objects by managed type or by
// name: finding all objects of a managed type, component queries, creating scriptable objects,
// built-in resources, and sending a message by name to the
// scripts of game objects (SendMessage and its upward and broadcast forms). Every failure is a log
// line and a null (or false, or nothing); none raises a managed exception. It also makes the
// managed form of the native message queue's arguments.
//
// Messages: each script behaviour of a game object whose script has a method of that name gets it
// called with the argument (converted as MonoBehaviour::CallMethodWithArgument converts). A
// receiver may destroy components, children or game objects, its own included: the walks go over
// copies of instance IDs and resolve each again before its call, so what is gone is skipped and
// what was added meanwhile is not visited.
//
// Threads: main thread (the thread that runs scripts).
#pragma once

#include <string>

class GameObject;
struct NativeArgument;
class Object;
class ScriptingObject;
typedef struct _MonoArray MonoArray;
typedef struct _MonoClass MonoClass;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;

// Which objects FindAllObjectsOfType keeps.
enum FindObjectsMode
{
    kFindIncludingAssets = 0, // every live object, assets included
    kFindSceneObjects = 1,    // objects of the running scene only: no file objects, only active ones
    kFindAll = 2,             // also the objects hidden by hide flag 4
};

// A new array of the asked class with the wrappers of the kept live objects of that type, by
// ascending instance ID (run-time objects first). Null, with an error, for a type that is not a
// class or not derived from OrvikEngine.Object.
MonoArray* FindAllObjectsOfType(MonoObject* reflectionType, int mode);
// Whether a find of scene objects keeps the object: not from a file, and active (a game object
// by its own flag, a component by its game object's; other objects and scriptable objects count).
bool IsSceneObjectForFind(Object& object);

// The first component of the managed type (a script's instance for a script class); null when
// none or for a null type.
ScriptingObject* GetComponentOfManagedType(GameObject& gameObject, MonoObject* reflectionType);
// All of them in component order, as an array of the asked class when typedResult is set and of
// OrvikEngine.Component otherwise. Null for a null type.
MonoArray* GetComponentsOfManagedType(GameObject& gameObject, MonoObject* reflectionType, bool typedResult);
// An engine component class name finds the first component derived from it; a script class name
// the first script behaviour whose class is that class or derives from it.
ScriptingObject* GameObjectGetComponentByName(GameObject& gameObject, const std::string& className);

// A class the engine implements natively: one of the engine assembly that is not MonoBehaviour or
// derived from it. Everything else is a script class, run by script behaviours.
bool IsNativeEngineClass(MonoClass* klass);

// Scriptable objects: a behaviour without a game object that runs the script. Each returns the
// script instance, or null with an error naming the class.
MonoObject* ScriptableObjectCreateInstance(MonoString* className);
MonoObject* ScriptableObjectCreateInstanceFromType(MonoObject* reflectionType);
// Managed code constructed a scriptable object with new: warns, then makes the engine object with
// the constructed instance as its script instance. Nothing for an object the engine made.
void ScriptableObjectConstructFromScript(MonoObject* instance);

// The built-in resource of the type's engine class and that file name, when its class is the
// asked one or derives from it; null otherwise.
ScriptingObject* ResourcesGetBuiltinResource(MonoObject* reflectionType, MonoString* path);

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
// SendMessageToScripts with the converted argument: the native message queue's receiver.
bool SendNativeMessageToScripts(GameObject& gameObject, const char* methodName, const NativeArgument& argument);
