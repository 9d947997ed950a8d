// Sending messages by name to the scripts of game objects. Main thread.
#include "Runtime/Mono/MonoExportUtility.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

namespace
{
GameObject* ResolveGameObject(int instanceID)
{
    return ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID));
}

bool SendToGameObjectID(int gameObjectID, const char* methodName, MonoObject* argument)
{
    GameObject* gameObject = ResolveGameObject(gameObjectID);
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    std::vector<int> behaviourIDs;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIdAtIndex(i) != kClassIDMonoBehaviour)
            continue;
        if (Component* component = gameObject->GetComponentAtIndex(i))
            behaviourIDs.push_back(component->GetInstanceID());
    }
    bool found = false;
    for (int behaviourID : behaviourIDs)
    {
        gameObject = ResolveGameObject(gameObjectID);
        if (gameObject == nullptr || !gameObject->IsActive())
            break;
        MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(LookupObjectByInstanceIdNoLock(behaviourID));
        if (behaviour == nullptr || behaviour->GetGameObjectPtr() != gameObject || behaviour->GetInstance() == nullptr)
            continue;
        if (MonoMethod* method = behaviour->FindScriptMethod(methodName))
        {
            behaviour->CallMethodWithArgument(method, argument);
            found = true;
        }
    }
    return found;
}

int GameObjectIDOf(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
}

bool BroadcastToGameObjectID(int gameObjectID, const char* methodName, MonoObject* argument)
{
    bool found = SendToGameObjectID(gameObjectID, methodName, argument);
    GameObject* gameObject = ResolveGameObject(gameObjectID);
    Transform* transform = gameObject != nullptr ? GetTransformOf(*gameObject) : nullptr;
    if (transform == nullptr)
        return found;
    std::vector<int> childIDs;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        childIDs.push_back(GameObjectIDOf(transform->GetChild(i)));
    for (int childID : childIDs)
    {
        if (childID != 0)
            found |= BroadcastToGameObjectID(childID, methodName, argument);
    }
    return found;
}

const unsigned kMaxArgumentDepth = 10;

MonoObject* ArgumentToManaged(const NativeArgument& argument, unsigned depth)
{
    if (depth > kMaxArgumentDepth)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    switch (argument.m_Type)
    {
    case NativeArgument::kInteger:
    {
        int32_t value = argument.m_IntValue;
        return mono_value_box(domain, mono_get_int32_class(), &value);
    }
    case NativeArgument::kFloat:
    {
        float value = argument.m_FloatValue;
        return mono_value_box(domain, mono_get_single_class(), &value);
    }
    case NativeArgument::kString:
        return reinterpret_cast<MonoObject*>(CreateManagedString(argument.m_StringValue.c_str()));
    case NativeArgument::kArray:
    {
        const size_t count = argument.m_ArrayValue.size();
        MonoArray* array = mono_array_new(domain, mono_get_object_class(), count);
        for (size_t i = 0; i < count; ++i)
            mono_array_setref(array, i, ArgumentToManaged(argument.m_ArrayValue[i], depth + 1));
        return reinterpret_cast<MonoObject*>(array);
    }
    default:
        return nullptr;
    }
}

std::string NameOf(MonoString* methodName)
{
    return ManagedStringToString(methodName);
}
} // namespace

bool SendMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    return SendToGameObjectID(gameObject.GetInstanceID(), methodName != nullptr ? methodName : "", argument);
}

bool SendMessageUpwardsToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    if (methodName == nullptr)
        methodName = "";
    // The chain as it is now; a receiver that re-parents or destroys does not redirect the walk.
    std::vector<int> chain;
    for (Transform* transform = GetTransformOf(gameObject); transform != nullptr; transform = transform->GetParent())
        chain.push_back(GameObjectIDOf(transform));
    if (chain.empty())
        chain.push_back(gameObject.GetInstanceID());
    bool found = false;
    for (int gameObjectID : chain)
    {
        if (gameObjectID != 0)
            found |= SendToGameObjectID(gameObjectID, methodName, argument);
    }
    return found;
}

bool BroadcastMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    return BroadcastToGameObjectID(gameObject.GetInstanceID(), methodName != nullptr ? methodName : "", argument);
}

bool SendMessageManaged(GameObject& gameObject, MonoString* methodName, MonoObject* argument)
{
    return SendMessageToScripts(gameObject, NameOf(methodName).c_str(), argument);
}

bool SendMessageUpwardsManaged(GameObject& gameObject, MonoString* methodName, MonoObject* argument)
{
    return SendMessageUpwardsToScripts(gameObject, NameOf(methodName).c_str(), argument);
}

bool BroadcastMessageManaged(GameObject& gameObject, MonoString* methodName, MonoObject* argument)
{
    return BroadcastMessageToScripts(gameObject, NameOf(methodName).c_str(), argument);
}

MonoObject* MessageArgumentToManaged(const NativeArgument& argument)
{
    if (mono_domain_get() == nullptr)
        return nullptr;
    return ArgumentToManaged(argument, 1);
}
