// Cloning: run-time copies of an object and, for a game object or a component, of the whole
// hierarchy under its game object. Each source object is written with the binary write visitor
// into a block memory stream and read back into a new empty object of its class; references
// between source objects are then remapped to the clones, and the clones wake through the
// after-load queue with mode 4 as if just loaded. Only the returned clone is renamed, with
// "(Clone)" appended; a cloned root transform has no parent.
//
// Threads: main thread only. The object-table lock is held only while the empty clones are made.
#pragma once

#include "Runtime/Misc/RemapFunctorVectorMap.h"

#include <vector>

class Object;
class Transform;
struct Quaternionf;
struct Vector3f;

// The clone, renamed and woken; null when the source cannot be cloned.
Object* CloneObject(Object& source);
// The clone, renamed and (for a game object or component with a transform) placed at the world
// position and rotation. Not woken yet: the caller finishes with AwakeClonedObjects (pairs).
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation,
                          InstanceIDPairs& pairs);
// Makes and fills the clones and remaps their references; `pairs` receives (source ID, clone
// ID), sorted by source ID. Answers the clone of `source`, null when none could be made.
Object* CloneObjectHierarchy(Object& source, InstanceIDPairs& pairs);
// Clears the clones' hide flags and runs their AfterLoad (mode 4) through the after-load queue,
// in the order the pairs list them within each of its groups.
void AwakeClonedObjects(const InstanceIDPairs& pairs);
// Appends, depth-first in pre-order: the transform's game object, its components in order, then
// the same for each child in child order.
void CollectHierarchyObjects(Transform& transform, std::vector<Object*>& objects);
