// ScriptGameObjectUtility: what scripts do to game objects through the game-object utilities:
// component adds by managed type or name, new game objects, destruction. Every failure is a log
// line and a null (or nothing); none raises a managed exception.
//
// Threads: main thread (the thread that runs scripts).
#pragma once

class GameObject;
class Object;
class ScriptingObject;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;

// Adds a component of the managed type: a script class (outside the engine assembly, or derived
// from MonoBehaviour) gets a script behaviour, its script asset made on the spot when missing.
// Null, with the add's error logged, on failure.
ScriptingObject* GameObjectAddComponentWithType(GameObject& gameObject, MonoObject* reflectionType);
// Adds an engine component by class name; null, with the add's error logged, on failure.
ScriptingObject* GameObjectAddComponent(GameObject& gameObject, MonoString* className);

// A new active game object with a Transform, named by the managed string ("New Game Object" for
// null). The binding connects the managed object under construction to it.
GameObject* CreateGameObjectFromScript(MonoString* name);

// Destroys the object of the ID after the delay, at the next delayed-call pass at the earliest.
// With no delay its behaviours (for a game object: its own and those of its direct children)
// are turned off at once.
void ScriptDestroyObject(int instanceID, float delay);
// Destroys the object now; null does nothing.
void ObjectDestroyImmediate(Object* object);
