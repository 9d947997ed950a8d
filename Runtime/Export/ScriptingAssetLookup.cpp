// The typed asset lookup of the resource and asset-bundle bindings. Main thread.
#include "Runtime/Export/ScriptingAssetLookup.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

// Matches engine objects against a managed type by testing the managed object that scripts see.
// ManagedAssetOfType stops at the first match, while CollectAssetsOfType may add both a game
// object and its component. Collected IDs become objects again only in
// InstanceIDsToScriptingArray.
MonoObject* ManagedObjectOf(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(object))
        return behaviour->GetInstance();
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(object));
}

bool IsOfManagedClass(MonoObject* managed, MonoClass* klass)
{
    // The runtime's check also accepts classes derived from klass; null never matches.
    return managed != nullptr && mono_object_isinst(managed, klass) != nullptr;
}

MonoObject* ManagedAssetOfType(Object* object, MonoClass* klass, MonoObject* type)
{
    MonoObject* managed = ManagedObjectOf(object);
    if (IsOfManagedClass(managed, klass))
        return managed;
    if (GameObject* gameObject = ObjectDynamicCast<GameObject>(object))
        return reinterpret_cast<MonoObject*>(GetComponentOfManagedType(*gameObject, type));
    return nullptr;
}

void CollectAssetsOfType(Object* object, MonoClass* klass, MonoObject* type, std::vector<int>& instanceIDs)
{
    if (object == nullptr)
        return;
    // Not an either-or: the component test below runs even after a match here.
    if (IsOfManagedClass(ManagedObjectOf(object), klass))
        instanceIDs.push_back(object->GetInstanceID());
    if (GameObject* gameObject = ObjectDynamicCast<GameObject>(object))
    {
        if (Object* component = ScriptingObjectToObjectOrNull(GetComponentOfManagedType(*gameObject, type)))
            instanceIDs.push_back(component->GetInstanceID());
    }
}

MonoArray* InstanceIDsToScriptingArray(const std::vector<int>& instanceIDs)
{
    // Without a manager or the base class the answer is null, not an empty array.
    MonoClass* objectClass = GetMonoManagerPtr() != nullptr ? GetMonoManager().GetClassForClassID(0) : nullptr;
    if (objectClass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), objectClass, instanceIDs.size());
    // Slots follow the IDs: of three with the second gone, the array keeps length 3 and element 1
    // is null.
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        mono_array_setref(array, i, ManagedObjectOf(DereferenceInstanceId(instanceIDs[i])));
    return array;
}
