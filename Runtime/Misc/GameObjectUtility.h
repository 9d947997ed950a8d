// GameObjectUtility: the one place where components are added to game objects and where
// components and game objects are destroyed. Adding checks the class, refuses a second
// component of a single-instance class and brings in the components the new one requires;
// removal is refused while another component depends on the one removed; destruction runs the
// deactivation and destroy hooks before any memory is released, and releases a hierarchy
// children first. Also creates game objects from a name and a list of component class names.
//
// Operations that may refuse (adding, removing) put the reason into an optional error text and
// let the caller log it.
//
// Threads: main thread only; the object-table lock is taken only inside object creation and
// deletion.
#pragma once

#include "Runtime/Math/AABB.h"

#include <string>
#include <vector>

class Component;
class GameObject;
class MonoScript;
class Object;

// Adds a component of classID to the game object: refuses a class that is not a component, a
// second component of a class that allows one, and an abstract class; first adds, recursively and
// in ascending class-ID order, every required class the game object lacks (a failure there is
// logged and adds nothing more). Null on failure, with the reason in *error when given. After a
// failure the game object keeps the requirements added before it.
// A script behaviour (class ID 114) needs a usable behaviour script; the component classes its
// script class requires are added before it when missing (a failure there is logged and the next
// one is tried).
Component* AddComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error);
Component* AddComponent(GameObject& gameObject, int classID, std::string* error);
// The same by class name; a leading "OrvikEngine." is dropped. A name that is no engine
// component class names a script class.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
// Adds each in order; a failure is logged and the next name is tried.
void AddComponentsByName(GameObject& gameObject, const std::vector<std::string>& classNames);
// A required class can be added automatically only when it is not abstract; otherwise *error
// names the concrete classes that would satisfy it.
bool CanAddRequiredComponent(GameObject& gameObject, int classID, std::string* error);
// Creates, resets and attaches a component of classID, then runs its reset and after-load steps.
// A script behaviour gets its script before it is attached, so that attaching builds its instance.
Component* ProduceComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error);
Component* ProduceComponent(GameObject& gameObject, int classID, std::string* error);

// Whether the component may be removed from its game object: not a Transform, and no other
// component requires its class (or, for a script, a class it is of), unless another component of
// the same class (for a script behaviour: the same script class) remains. *error is set on
// refusal ("" on success).
bool CanRemoveComponent(Component& component, std::string* error);

// Destroys an object now. A component is deactivated (mode 2, when its game object is active),
// told it will be destroyed, detached and deleted; a game object goes with its whole hierarchy;
// other objects are deleted. Refused with an error while physics callbacks run, for an object
// already being destroyed, for a Transform (destroy its game object instead), and (unless
// forceDestroy) for a component another one depends on.
void DestroyObjectImmediate(Object* object, bool forceDestroy = false);
// Destroys the object (with the removal check) in the first delayed-call pass of the frame or
// fixed-step masks at least `delay` seconds of game time from now; nothing if it dies before.
void DestroyObjectDelayed(Object* object, float delay);
// Every destroy hook of the hierarchy (pre-order), then the cut from the parent, then the
// release of all its objects, children before parents.
void DestroyGameObjectHierarchy(GameObject& gameObject);
void WillDestroyGameObjectHierarchy(GameObject& gameObject);
void DestroyGameObjectHierarchyObjects(GameObject& gameObject);

// A new active game object with the named components added in order (failures are logged and
// skipped). Null, with an error, only when the game object cannot be allocated.
GameObject* CreateGameObject(const char* name, const std::vector<std::string>& componentClassNames);
// Reset, name, made-by-code after-load step and activation.
void InitializeNewGameObject(GameObject& gameObject, const char* name);
// Reset, reset-for-added-component and a plain after-load step.
void ResetToDefaults(Object& object);

// A game object of a basic shape: 0 "Sphere", 1 "Capsule", 2 "Cylinder", 3 "Cube", 4 "Plane",
// with a mesh filter holding the built-in mesh, its collider and a mesh renderer with the default
// material; null for any other type. Component classes that are not built yet are left out
// without a message.
GameObject* CreatePrimitive(int type);
// The box of a game object: its renderable renderer's, else its mesh filter's mesh's (local, or
// moved to world space by the transform); else the zero box and false.
bool GetGameObjectLocalAABB(GameObject& gameObject, AABB& out);
bool GetGameObjectWorldAABB(GameObject& gameObject, AABB& out);

// The class name of the component; "<script name> (Script)" for a script behaviour with a script.
std::string GetComponentDisplayName(Component& component);
