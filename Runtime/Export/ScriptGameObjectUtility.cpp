// Component adds, game-object creation and destruction for scripts. Main thread.
#include "Runtime/Export/ScriptGameObjectUtility.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/class.h>

#include <string>
#include <vector>

namespace
{
// The new component's wrapper; a failed add logs its error with the game object as context.
ScriptingObject* FinishAdd(GameObject& gameObject, Component* component, const std::string& error)
{
    // The null component decides that the add failed, not the text, so a message left by a
    // successful add is not logged.
    if (component == nullptr)
    {
        // Mode 4, as the engine reports a refused add to scripts.
        ORVIK_LOG_AT(error, kLogModeLog, gameObject.GetInstanceID());
        return nullptr;
    }
    return ComponentToScriptingObject(component, component->GetInstanceClassID());
}

// Switches nothing off itself: it only appends the IDs of the object's behaviours, and
// ScriptDestroyObject disables them later. Because it appends, one list can gather several game
// objects.
void DisableBehaviours(GameObject& gameObject, std::vector<int>& behaviourIDs)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The class ID is tested first, so only behaviours are fetched, and a slot that yields no
        // component is skipped.
        if (IsClassDerivedFrom(gameObject.GetComponentClassIdAtIndex(i), kClassIDBehaviour))
            if (Component* component = gameObject.GetComponentAtIndex(i))
                behaviourIDs.push_back(component->GetInstanceID());
    }
}
} // namespace

// Splits on where the class comes from: a script class is added as a MonoBehaviour carrying its
// script, an engine class through the class ID found by its name.
ScriptingObject* GameObjectAddComponentWithType(GameObject& gameObject, MonoObject* reflectionType)
{
    MonoClass* klass = ReflectionTypeToClass(reflectionType);
    if (klass == nullptr)
        return nullptr;
    std::string error;
    Component* component = nullptr;
    if (!IsNativeEngineClass(klass))
    {
        // An existing script asset is preferred. With no manager, or no script for the class, the
        // pointer stays null and one is created below.
        MonoScript* script = GetMonoManagerPtr() != nullptr ? GetMonoManager().FindScriptByClass(klass) : nullptr;
        if (script == nullptr)
            script = CreateMonoScriptForClass(klass);
        component = AddComponent(gameObject, kClassIDMonoBehaviour, script, &error);
    }
    else
        component = AddComponent(gameObject, ClassNameToIdCStr(mono_class_get_name(klass)), &error);
    return FinishAdd(gameObject, component, error);
}

// Works from the name alone, with no managed class to inspect, and shares FinishAdd with the typed
// add.
ScriptingObject* GameObjectAddComponent(GameObject& gameObject, MonoString* className)
{
    const std::string name = ManagedStringToString(className);
    std::string error;
    Component* component = AddComponentByName(gameObject, name.c_str(), &error);
    return FinishAdd(gameObject, component, error);
}

// Only a null name gets the default. The text is held in a local so that c_str() stays valid
// during the creation.
GameObject* CreateGameObjectFromScript(MonoString* name)
{
    const std::string text = name != nullptr ? ManagedStringToString(name) : std::string("New Game Object");
    return CreateGameObject(text.c_str(), std::vector<std::string>(1, "Transform"));
}

// Collects first, disables second and destroys last, since disabling can run script code that
// changes the very objects being walked.
void ScriptDestroyObject(int instanceID, float delay)
{
    Object* object = DereferenceInstanceId(instanceID);
    if (object == nullptr)
        return;
    // Negative delays count as none. With a delay of 2 this block is skipped, so the behaviours
    // stay enabled for now.
    if (delay <= 0.0f)
    {
        // By ID, and each found again: a disabled script's OnDisable may destroy the others.
        std::vector<int> behaviourIDs;
        if (ObjectDynamicCast<Behaviour>(object) != nullptr)
            behaviourIDs.push_back(instanceID);
        else if (GameObject* gameObject = ObjectDynamicCast<GameObject>(object))
        {
            DisableBehaviours(*gameObject, behaviourIDs);
            if (Transform* transform = GetTransformOf(*gameObject))
            {
                // One level only: a grandchild's behaviours are not collected.
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                {
                    Transform* child = transform->GetChild(i);
                    if (GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr)
                        DisableBehaviours(*childObject, behaviourIDs);
                }
            }
        }
        for (int behaviourID : behaviourIDs)
        {
            if (Behaviour* behaviour = ObjectDynamicCast<Behaviour>(LookupObjectByInstanceIdNoLock(behaviourID)))
                behaviour->SetEnabled(false);
        }
        // Looked up again because an OnDisable may have destroyed the object itself, which would
        // leave the earlier pointer dangling.
        object = LookupObjectByInstanceIdNoLock(instanceID);
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delay);
}

// The object is gone on return, so the caller must not use its pointer afterwards.
void ObjectDestroyImmediate(Object* object)
{
    if (object == nullptr)
        return;
    // GUI quads held back to be drawn together may use the object (a texture): drawn first.
    FlushPendingDraws();
    DestroyObjectImmediate(object, false);
}
