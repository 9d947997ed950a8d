// MonoExportUtility: the engine side of what scripts do with engine objects by managed type or by
// name: finding all objects of a managed type, component queries and adds, creating game objects
// and scriptable objects, built-in resources and destruction. Every failure is a log line and a
// null (or nothing); none raises a managed exception.
//
// Threads: main thread (the thread that runs scripts).
#pragma once

#include <string>

class GameObject;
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

// Adds a component of the managed type: a script class (outside the engine assembly, or derived
// from MonoBehaviour) gets a script behaviour, its script asset made on the spot when missing.
// Null, with the add's error logged, on failure.
ScriptingObject* GameObjectAddComponentWithType(GameObject& gameObject, MonoObject* reflectionType);
// Adds an engine component by class name; null, with the add's error logged, on failure.
ScriptingObject* GameObjectAddComponent(GameObject& gameObject, MonoString* className);

// A new active game object with a Transform, named by the managed string ("New Game Object" for
// null). The binding connects the managed object under construction to it.
GameObject* CreateGameObjectFromScript(MonoString* name);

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

// Destroys the object of the ID after the delay, at the next delayed-call pass at the earliest.
// With no delay its behaviours (for a game object: its own and those of its direct children)
// are turned off at once.
void ScriptDestroyObject(int instanceID, float delay);
// Destroys the object now; null does nothing.
void ObjectDestroyImmediate(Object* object);
