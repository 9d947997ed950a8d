// The typed asset lookup that the resource and asset-bundle bindings share: an asset answers for
// a managed type when its wrapper is of that type, and a game object also through its component
// of the type. Main thread (script code); following a reference may load its asset.
#pragma once

#include <vector>

class Object;
typedef struct _MonoClass MonoClass;
typedef struct _MonoObject MonoObject;
typedef struct _MonoArray MonoArray;

// The object as scripts see it: a script behaviour's instance, any other object's wrapper.
MonoObject* ManagedObjectOf(Object* object);
bool IsOfManagedClass(MonoObject* managed, MonoClass* klass);
// The object's wrapper when it is of `klass` (the class of the reflection `type`), else a game
// object's component of the type; null when neither.
MonoObject* ManagedAssetOfType(Object* object, MonoClass* klass, MonoObject* type);
// Appends the object's ID when its wrapper is of the type, then a game object's component of the
// type; the order of the asset-listing calls.
void CollectAssetsOfType(Object* object, MonoClass* klass, MonoObject* type, std::vector<int>& instanceIDs);
// A managed array of OrvikEngine.Object; an object gone by now leaves a null element.
MonoArray* InstanceIDsToScriptingArray(const std::vector<int>& instanceIDs);
