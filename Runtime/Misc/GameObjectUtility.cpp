// GameObjectUtility. Main thread only.
//
// Hooks run during adding and destruction may add, remove or destroy components and game
// objects: loops go by index and re-read their bounds, and after a hook an object is looked up
// again by instance ID before it is touched.
#include "Runtime/Misc/GameObjectUtility.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshFilter.h"
#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptRequiredComponents.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>

namespace
{
// Shared by the component and the game object branch of DestroyObjectImmediate.
const char kMultipleDestructionError[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kEnginePrefix[] = "OrvikEngine.";

// Callers may pass null when they don't want the reason, so messages are stored through here
// rather than by writing to *error directly.
void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

bool IsAbstractClass(int classID)
{
    // A class ID without registered info counts as not abstract.
    const ClassInfo* info = FindClassInfo(classID);
    return info && info->m_IsAbstract;
}

// The object is still the live one of its instance ID (a hook may have destroyed it).
bool IsStillAlive(const Object* object, int instanceID)
{
    // The pointer is only compared, never dereferenced, so it may already dangle. The instance ID
    // must therefore be read before the hook runs, not taken from the object afterwards.
    return LookupObjectByInstanceIdNoLock(instanceID) == object;
}

GameObject* GetChildGameObject(Transform& transform, size_t index)
{
    // Null when the child slot is empty or the child transform has no game object; the hierarchy
    // walks skip such entries.
    Transform* child = transform.GetChild(static_cast<int>(index));
    return child ? child->GetGameObjectPtr() : nullptr;
}

// Whether a behaviour script may be added; the reason goes to *error.
bool CanAddScript(const MonoScript* script, std::string* error)
{
    if (!script)
    {
        SetError(error, "Can't add script behaviour because the script couldn't be found.");
        return false;
    }
    const char* name = script->GetName();
    const ScriptType type = script->GetScriptType();
    if (type == kScriptTypeClassNotFound)
    {
        SetError(error, FormatString("Can't add script behaviour %s. The scripts file name does not match the name of "
                                     "the class defined in the script!",
                                     name));
        return false;
    }
    // The order of these tests picks the message: an editor script is reported as such whatever
    // its type, and an interface is told apart from other abstract classes before the general
    // abstract message.
    if (type != kScriptTypeMonoBehaviour)
    {
        if (script->IsEditorScript())
            SetError(error, FormatString("Can't add script behaviour %s because it is an editor script. To attach a "
                                         "script it needs to be outside the 'Editor' folder.",
                                         name));
        else if (type == kScriptTypeNotInitialized)
            SetError(error, FormatString("Script %s has not finished compilation yet. Please wait until compilation of "
                                         "the script has finished and try again.",
                                         name));
        else if (type == kScriptTypeAbstract && IsInterfaceClass(script->GetClass()))
            SetError(error, FormatString("Can't add script behaviour %s. The script can't be an interface!", name));
        else if (type == kScriptTypeAbstract)
            SetError(error, FormatString("Can't add script behaviour %s. The script class can't be abstract!", name));
        else
            SetError(error, FormatString(
                                "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name));
        return false;
    }
    // A script can have the right type and still no class. AddComponent passes the class on to
    // AddScriptRequiredComponents, so a null one has to be refused here.
    if (!script->GetClass())
    {
        SetError(error,
                 FormatString("Can't add script behaviour '%s'. The script needs to derive from MonoBehaviour!", name));
        return false;
    }
    return true;
}

bool HasComponentOfScriptClass(GameObject& gameObject, MonoClass* klass)
{
    // The count is read again on each turn and null entries are passed over, as the component list
    // may hold gaps.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component && IsComponentOfScriptClass(*component, klass))
            return true;
    }
    return false;
}

// The script classes whose requirements are being added, outermost first: a requirement cycle
// between scripts ends at the class the outer call is about to add anyway.
std::vector<MonoClass*>& ScriptsBeingAdded()
{
    // One list shared by all nested calls, used as a stack: AddScriptRequiredComponents pushes its
    // class on entry and pops it before returning.
    static std::vector<MonoClass*> s_Classes;
    return s_Classes;
}

// Adds the components the script class requires that the game object lacks: an engine class of
// that name, else a behaviour of the class's script (none: skipped). A failure is logged and the
// next class is tried. False when a hook destroyed the game object meanwhile.
bool AddScriptRequiredComponents(GameObject& gameObject, MonoClass* scriptClass)
{
    std::vector<MonoClass*>& beingAdded = ScriptsBeingAdded();
    const int gameObjectID = gameObject.GetInstanceID();
    // Pushed before the loop so that nested calls see it. If A requires B and B requires A, adding
    // A pushes A and adds B; B's own pass finds A in the list and skips it, so B is produced first
    // and A after it, with no endless recursion.
    beingAdded.push_back(scriptClass);
    bool alive = true;
    for (MonoClass* required : GetScriptRequiredComponents(scriptClass))
    {
        // Skips what is already attached as well as what an outer call is about to attach.
        if (HasComponentOfScriptClass(gameObject, required) ||
            std::find(beingAdded.begin(), beingAdded.end(), required) != beingAdded.end())
            continue;
        // An engine class is added by its own class ID with a null script. Any other class becomes
        // a MonoBehaviour that carries the script found for it.
        int requiredID = GetEngineComponentClassID(required);
        MonoScript* requiredScript = nullptr;
        if (requiredID == kClassIDNone)
        {
            MonoManager* manager = GetMonoManagerPtr();
            requiredScript = manager ? manager->FindScriptByClass(required) : nullptr;
            if (!requiredScript)
                continue;
            requiredID = kClassIDMonoBehaviour;
        }
        std::string requiredError;
        // AddComponent recurses, so the requirements of a required class are added before it. A
        // failure goes to a local string and the log, not to the caller's error, because the
        // remaining classes are still tried.
        if (!CanAddRequiredComponent(gameObject, requiredID, &requiredError) ||
            !AddComponent(gameObject, requiredID, requiredScript, &requiredError))
            ErrorStringObject(requiredError, gameObjectID);
        // Adding a component runs hooks that may destroy the game object. The reference must not
        // be used after that, so the loop stops and the caller gives up too.
        if (!IsStillAlive(&gameObject, gameObjectID))
        {
            alive = false;
            break;
        }
    }
    // Reached on the early exit as well. A class left on the stack would be skipped as a
    // requirement in later, unrelated calls.
    beingAdded.pop_back();
    return alive;
}

// Entries of the same kind as a component: the same class, or for a script behaviour a
// behaviour of the same script class.
MonoClass* ScriptClassOf(Component* component)
{
    // Null for an engine component, for a behaviour without a script and for a script without a
    // class; CanRemoveComponent relies on this to skip script requirements for such entries.
    MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(component);
    MonoScript* script = behaviour ? behaviour->GetScript() : nullptr;
    return script ? script->GetClass() : nullptr;
}
} // namespace

Component* AddComponent(GameObject& gameObject, int classID, std::string* error)
{
    return AddComponent(gameObject, classID, nullptr, error);
}

Component* AddComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error)
{
    const std::string& className = ClassIdToName(classID);
    // Also stops game objects, assets and other non-component classes before anything is created
    // or any requirement is added.
    if (!IsClassDerivedFrom(classID, kClassIDComponent))
    {
        SetError(error,
                 FormatString("Can't add component because '%s' is not derived from Component.", className.c_str()));
        return nullptr;
    }
    // Refused before the requirements are handled, so a rejected duplicate leaves the game object
    // as it was.
    if (gameObject.CountDerivedComponents(classID) > 0 && !DoesComponentAllowMultiple(classID))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to the "
                                     "game object!",
                                     className.c_str(), gameObject.GetName()));
        return nullptr;
    }

    // A copy: adding a requirement may fill in the requirement map.
    const std::vector<int> required = GetRequiredComponents(classID);
    for (int requiredID : required)
    {
        // An abstract requirement is met by a concrete component derived from it, which is why the
        // derived count is asked for and not an exact match.
        if (gameObject.CountDerivedComponents(requiredID) > 0)
            continue;
        std::string requiredError;
        // The recursive call adds the requirement's own requirements first. Unlike a script's
        // requirement, a failed engine requirement ends the whole add; requirements added earlier
        // in the loop stay attached.
        if (!CanAddRequiredComponent(gameObject, requiredID, &requiredError) ||
            !AddComponent(gameObject, requiredID, &requiredError))
        {
            ErrorStringObject(requiredError, gameObject.GetInstanceID());
            return nullptr;
        }
    }

    // CanAddScript must come first: it rejects a null script and one without a class, and the
    // right-hand side dereferences the script.
    if (classID == kClassIDMonoBehaviour)
    {
        if (!CanAddScript(script, error) || !AddScriptRequiredComponents(gameObject, script->GetClass()))
            return nullptr;
    }

    // After the requirements, so those of an abstract class are added before it is refused.
    if (IsAbstractClass(classID))
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                     "that is derived from '%s' instead.",
                                     className.c_str(), className.c_str()));
        return nullptr;
    }
    return ProduceComponent(gameObject, classID, script, error);
}

Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error)
{
    if (!className)
        className = "";
    // sizeof counts the terminating zero, hence the minus one. The prefix has 12 characters, so
    // "OrvikEngine.Camera" moves on by 12 to "Camera"; a name without the prefix is used as it is.
    // The script lookup below sees the shortened name too.
    const size_t prefixLength = sizeof(kEnginePrefix) - 1;
    if (std::strncmp(className, kEnginePrefix, prefixLength) == 0)
        className += prefixLength;

    const int classID = ClassNameToIdCStr(className);
    // An engine component wins over a script of the same name. An engine class that is not a
    // component doesn't end the search, so a script with that name can still be found.
    if (classID != kClassIDNone && IsClassDerivedFrom(classID, kClassIDComponent))
        return AddComponent(gameObject, classID, error);
    MonoManager* manager = GetMonoManagerPtr();
    if (MonoScript* script = manager ? manager->FindScriptByClassName(className) : nullptr)
        return AddComponent(gameObject, kClassIDMonoBehaviour, script, error);
    // Neither lookup gave a component. The class ID tells an unknown name from an engine class of
    // the wrong kind.
    if (classID == kClassIDNone)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", className));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
    return nullptr;
}

void AddComponentsByName(GameObject& gameObject, const std::vector<std::string>& classNames)
{
    std::string error;
    for (const std::string& className : classNames)
    {
        // A failed entry is logged and the next one is tried, so one bad name doesn't keep the
        // rest from being added.
        if (!AddComponentByName(gameObject, className.c_str(), &error))
            ErrorStringObject(error, gameObject.GetInstanceID());
    }
}

bool CanAddRequiredComponent(GameObject& gameObject, int classID, std::string* error)
{
    // A concrete class can be added automatically, and the error string is left alone. An abstract
    // one can't, since nothing says which derived class is wanted.
    if (!IsAbstractClass(classID))
        return true;
    std::vector<int> concrete;
    FindAllDerivedClasses(classID, &concrete, true);
    std::string choices;
    // Lists the classes the user can choose from: for A and B the message reads "'A' or 'B'".
    for (int concreteID : concrete)
    {
        if (!choices.empty())
            choices += " or ";
        choices += "'" + ClassIdToName(concreteID) + "'";
    }
    SetError(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' "
                                 "first.",
                                 choices.c_str(), gameObject.GetName()));
    return false;
}

Component* ProduceComponent(GameObject& gameObject, int classID, std::string* error)
{
    return ProduceComponent(gameObject, classID, nullptr, error);
}

Component* ProduceComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error)
{
    // The dynamic cast gives null both when creation fails and when the object made is not a
    // component, so one test covers both.
    Component* component =
        ObjectDynamicCast<Component>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
    if (!component)
    {
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.",
                                     ClassIdToName(classID).c_str()));
        return nullptr;
    }
    // The first reset gives the component its default values before attaching, because attaching
    // already runs an after-load step on it.
    component->Reset();
    gameObject.AttachComponent(*component);
    // After attaching, so the attach's after-load step finds no instance: the assignment builds
    // it and wakes it (Awake, OnEnable), and the mode-4 step below validates it, once.
    if (MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(component))
    {
        if (script)
            behaviour->SetScript(PPtr<MonoScript>(script));
    }
    // Attaching ran the after-load step against the first reset; run both again now that the
    // component knows its game object.
    component->Reset();
    component->ResetForAddedComponent();
    component->AfterLoad(kAfterLoadMadeByCode);
    return component;
}

bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component that is not in its game object's list can't be removed from it. The error string
    // is not written in this case.
    if (!gameObject || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const int classID = component.GetInstanceClassID();
    if (IsClassDerivedFrom(classID, kClassIDTransform))
    {
        SetError(error, "Can't destroy Transform component. If you want to destroy the game object please call "
                        "'Destroy' on the game object instead. Destroying the transform component is not allowed.");
        return false;
    }

    // Only an exact class match counts, both as a dependency and as a substitute; scripts
    // depend on what their required classes accept, and substitute by script class.
    const bool isScript = IsClassDerivedFrom(classID, kClassIDMonoBehaviour);
    // Stays null for an engine component and for a behaviour whose script or class is missing.
    MonoClass* scriptClass = isScript ? ScriptClassOf(&component) : nullptr;
    int sameClassCount = 0;
    std::string dependants;
    // Builds the comma-separated list for the message; two dependants A and B become "A, B".
    auto addDependant = [&dependants](const std::string& name)
    {
        if (!dependants.empty())
            dependants += ", ";
        dependants += name;
    };
    // One pass over all entries, the component itself included, gathers both the number of
    // possible substitutes and the names of those that depend on it.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const int entryClassID = gameObject->GetComponentClassIdAtIndex(i);
        const bool entryIsScript = IsClassDerivedFrom(entryClassID, kClassIDMonoBehaviour);
        MonoClass* entryScriptClass = entryIsScript ? ScriptClassOf(gameObject->GetComponentAtIndex(i)) : nullptr;
        // Scripts all share the MonoBehaviour class ID, so they are compared by script class. By
        // class ID alone, an unrelated script would pass for a substitute.
        if (isScript ? entryIsScript && entryScriptClass == scriptClass : entryClassID == classID)
            ++sameClassCount;
        const std::vector<int>& required = GetRequiredComponents(entryClassID);
        // The binary search needs GetRequiredComponents to return its class IDs in ascending
        // order. An entry that requires a base class of this component is not counted here, as
        // only the exact ID matches.
        if (std::binary_search(required.begin(), required.end(), classID))
            addDependant(ClassIdToName(entryClassID));
        if (!entryScriptClass)
            continue;
        for (MonoClass* requiredClass : GetScriptRequiredComponents(entryScriptClass))
        {
            // Asks whether this component satisfies the script's requirement, so here a match is
            // what IsComponentOfScriptClass accepts, not an equal class ID.
            if (IsComponentOfScriptClass(component, requiredClass))
                addDependant(
                    ObjectDynamicCast<MonoBehaviour>(gameObject->GetComponentAtIndex(i))->GetScriptClassName() +
                    " (Script)");
        }
    }
    // The count includes the component itself, so more than 1 means another of its kind stays
    // behind. With two of class C and one dependant either may go; with a single C the count is 1
    // and the removal is refused.
    if (dependants.empty() || sameClassCount > 1)
    {
        SetError(error, "");
        return true;
    }
    SetError(error, FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                                 dependants.c_str()));
    return false;
}

void DestroyObjectImmediate(Object* object, bool forceDestroy)
{
    // Tested before the null check, so the call is reported during such a callback even for a null
    // object, with instance ID 0.
    if (IsImmediateDestructionDisabled())
    {
        ErrorStringObject(
            "Destroying object immediately is not permitted during physics trigger and contact callbacks. "
            "You must use Destroy instead.",
            object ? object->GetInstanceID() : 0);
        return;
    }
    if (!object)
        return;

    if (Component* component = ObjectDynamicCast<Component>(object))
    {
        GameObject* gameObject = component->GetGameObjectPtr();
        // A component without a game object has no list to leave and no dependants to check, so it
        // only gets its destroy hook and is deleted.
        if (!gameObject)
        {
            component->WillDestroyComponent();
            DestroyEngineObject(component);
            return;
        }
        // The game object's own destruction deletes its components at the end. Deleting this one
        // now, from one of the hooks, would make that a second deletion.
        if (gameObject->IsBeingDestroyed())
        {
            ErrorStringObject(kMultipleDestructionError, component->GetInstanceID());
            return;
        }
        // Forcing skips the dependency check, never the refusal of a transform: deleting one on
        // its own would leave its parent and children linked to freed memory.
        if (!forceDestroy || component->IsDerivedFrom(kClassIDTransform))
        {
            std::string error;
            if (!CanRemoveComponent(*component, &error))
            {
                ErrorStringObject(error, component->GetInstanceID());
                return;
            }
        }

        // Kept in a local because a hook may delete the component, after which its ID could no
        // longer be read from it.
        const int instanceID = component->GetInstanceID();
        // The component is told to deactivate before its destroy hook, and only if its game object
        // is active. Each hook is followed by a liveness test; if the component is gone, its
        // destruction has already been done elsewhere and there is nothing left to do.
        if (gameObject->IsActive())
        {
            component->Deactivate(DeactivateMode::kComponentDestroyed);
            if (!IsStillAlive(component, instanceID))
                return;
        }
        component->WillDestroyComponent();
        if (!IsStillAlive(component, instanceID))
            return;

        // The hooks may have moved or detached the component.
        gameObject = component->GetGameObjectPtr();
        const int index = gameObject ? gameObject->GetComponentIndex(component) : -1;
        // A hook may have taken the component out of the list. That is logged, but the component
        // is still destroyed below.
        if (index < 0)
            ErrorStringObject("Component Removing internal failure", instanceID);
        else
            gameObject->RemoveComponentAtIndex(index);
        // Deleted only after leaving the list, so the game object keeps no pointer to freed
        // memory.
        DestroyEngineObject(component);
        return;
    }

    GameObject* gameObject = ObjectDynamicCast<GameObject>(object);
    // Neither a component nor a game object, an asset for example: it has no hierarchy and is
    // deleted directly.
    if (!gameObject)
    {
        DestroyEngineObject(object);
        return;
    }
    // Catches a hook that asks for the destruction of the game object whose teardown is already
    // running.
    if (gameObject->IsBeingDestroyed())
    {
        ErrorStringObject(kMultipleDestructionError, gameObject->GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(*gameObject);
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    const int instanceID = gameObject.GetInstanceID();
    // Destruction has two phases. First the hooks run over the whole tree while every object in it
    // still exists, then the objects are deleted. Merging the two would let a child's hook see a
    // parent or sibling that is already gone.
    WillDestroyGameObjectHierarchy(gameObject);
    if (!IsStillAlive(&gameObject, instanceID))
        return;
    // Only the root has to leave a parent's child list; the parents of all other transforms in the
    // tree are deleted along with them.
    if (Transform* transform = GetTransformOf(gameObject))
        transform->DetachFromParentList();
    DestroyGameObjectHierarchyObjects(gameObject);
}

void WillDestroyGameObjectHierarchy(GameObject& gameObject)
{
    // The parent is notified before its children. The transform is fetched after this hook, not
    // before, since the hook may change the components.
    gameObject.WillDestroyGameObject();
    Transform* transform = GetTransformOf(gameObject);
    if (!transform)
        return;
    // A child's hook may add or remove children, so the count is read again on each turn and a
    // slot without a game object is skipped.
    for (size_t i = 0; i < static_cast<size_t>(transform->GetChildrenCount()); ++i)
    {
        if (GameObject* child = GetChildGameObject(*transform, i))
            WillDestroyGameObjectHierarchy(*child);
    }
}

void DestroyGameObjectHierarchyObjects(GameObject& gameObject)
{
    // Children go first: they are reached through this transform, which is itself among the
    // components deleted further down.
    if (Transform* transform = GetTransformOf(gameObject))
    {
        for (size_t i = 0; i < static_cast<size_t>(transform->GetChildrenCount()); ++i)
        {
            if (GameObject* child = GetChildGameObject(*transform, i))
                DestroyGameObjectHierarchyObjects(*child);
        }
    }
    // The components are not taken out of the list one by one, because the game object that holds
    // it is deleted right after them. No hooks are called here; WillDestroyGameObjectHierarchy has
    // to have run before.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        DestroyEngineObject(gameObject.GetComponentAtIndex(i));
    DestroyEngineObject(&gameObject);
}

GameObject* CreateGameObject(const char* name, const std::vector<std::string>& componentClassNames)
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
    if (!gameObject)
    {
        ErrorString(FormatString("Can't create game object '%s': out of memory", name ? name : ""));
        return nullptr;
    }
    InitializeNewGameObject(*gameObject, name);
    // Failures are logged per class name, so the returned game object can lack some of the
    // requested components. Null is returned only when the game object itself could not be made.
    AddComponentsByName(*gameObject, componentClassNames);
    return gameObject;
}

void InitializeNewGameObject(GameObject& gameObject, const char* name)
{
    // The name is set after the reset so that going back to defaults can't undo it. Activation
    // comes last, when the object is named and loaded; components that CreateGameObject adds
    // afterwards join an active game object.
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.AfterLoad(kAfterLoadMadeByCode);
    gameObject.Activate();
}

void ResetToDefaults(Object& object)
{
    // The same three steps, in the same order, that end ProduceComponent, but with the default
    // after-load mode, for a component that is already attached.
    object.Reset();
    object.ResetForAddedComponent();
    object.AfterLoad(kAfterLoadDefault);
}

std::string GetComponentDisplayName(Component& component)
{
    MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(&component);
    // A behaviour with a script named "Door" is shown as "Door (Script)". A behaviour without a
    // script falls back to its class name, as engine components do.
    if (MonoScript* script = behaviour ? behaviour->GetScript() : nullptr)
        return std::string(script->GetName()) + " (Script)";
    return component.GetClassName();
}

// The checks of DestroyObjectImmediate are made when the call runs, not when it is scheduled, so a
// dependency added or removed during the delay counts.
static void DestroyDelayedCallback(Object* target, void*)
{
    DestroyObjectImmediate(target);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    // The mask leaves out the frame-start pass: the object goes in a fixed-step or an after-update
    // pass. The target is handed over as a PPtr, not as a raw pointer.
    ScheduleDelayedCall(&DestroyDelayedCallback, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
                        kDelayedCallFixedStep | kDelayedCallAfterUpdate);
}

namespace
{
// The strings are class names, except m_Name, which names the new game object, and m_Mesh, which
// names a built-in mesh resource.
struct PrimitiveRow
{
    const char* m_Name;
    const char* m_Collider;
    const char* m_Mesh;
};

// The row index is the type passed to CreatePrimitive, 0 for the sphere up to 4 for the plane, so
// reordering rows changes what callers get. The cylinder shares the capsule's collider class.
const PrimitiveRow kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},      {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},
};

// Whether the factory can make the class now (tests may stand one in).
bool IsClassBuilt(const char* className)
{
    // An unregistered name ends as false through the null info. CreatePrimitive leaves such
    // classes out instead of having AddComponentsByName log an error for them.
    const ClassInfo* info = FindClassInfo(ClassNameToIdCStr(className));
    return info != nullptr && info->m_Factory != nullptr && !info->m_IsAbstract;
}

// The game object's renderer while it is renderable and the game object active; else null.
Renderer* FindBoundsRenderer(GameObject& gameObject)
{
    Renderer* renderer = static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(kClassIDRenderer));
    // A renderer that bounds nothing (a primitive whose built-in mesh is missing) leaves the answer to
    // the filter, so a collider fitted to it keeps its default size rather than shrinking to a point.
    if (renderer == nullptr || !renderer->IsRenderableAndActive() || !renderer->HasLocalBounds())
        return nullptr;
    return renderer;
}

// The mesh of the game object's mesh filter, loaded if needed; null without one.
Mesh* FindFilterMesh(GameObject& gameObject)
{
    // Also null when the filter has no mesh assigned, so callers test the result and not the
    // filter.
    MeshFilter* filter = static_cast<MeshFilter*>(gameObject.FindComponentDerivedFrom(kClassIDMeshFilter));
    return filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
}
} // namespace

GameObject* CreatePrimitive(int type)
{
    // The table has 5 rows, so 0 to 4 pass while -1 and 5 return null before any object is made.
    if (type < 0 || type >= static_cast<int>(sizeof(kPrimitives) / sizeof(kPrimitives[0])))
        return nullptr;
    const PrimitiveRow& row = kPrimitives[type];
    std::vector<std::string> components;
    for (const char* className : {"MeshFilter", row.m_Collider, "MeshRenderer"})
    {
        if (IsClassBuilt(className))
            components.push_back(className);
    }
    GameObject* gameObject = CreateGameObject(row.m_Name, components);
    if (gameObject == nullptr)
        return nullptr;
    // Each part is looked up again because its class may have been left out above or failed to be
    // added.
    if (MeshFilter* filter = static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(kClassIDMeshFilter)))
        filter->SetSharedMesh(
            PPtr<Mesh>(static_cast<Mesh*>(GetBuiltinResourceManager().GetResource(kClassIDMesh, row.m_Mesh))));
    // The collider sizes itself from the mesh that is there now.
    if (Component* collider = gameObject->FindComponentDerivedFrom(kClassIDCollider))
        ResetToDefaults(*collider);
    if (Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(kClassIDRenderer)))
    {
        // If the built-in material is missing, slot 0 gets a reference to instance ID 0 and the
        // primitive is still returned.
        Object* material = GetBuiltinResourceManager().GetResource(kClassIDMaterial, "Default-Diffuse.mat");
        renderer->SetMaterial(PPtr<Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0), 0);
    }
    return gameObject;
}

bool GetGameObjectLocalAABB(GameObject& gameObject, AABB& out)
{
    // A usable renderer's bounds take precedence over those of the filter's mesh, here and in the
    // world-space variant.
    if (Renderer* renderer = FindBoundsRenderer(gameObject))
    {
        renderer->GetLocalAABB(out);
        return true;
    }
    if (Mesh* mesh = FindFilterMesh(gameObject))
    {
        out = mesh->m_LocalAABB;
        return true;
    }
    // The output is written on every path: without a renderer or mesh it is a zero-size box at the
    // origin, and only the false result tells it from real bounds.
    out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return false;
}

bool GetGameObjectWorldAABB(GameObject& gameObject, AABB& out)
{
    if (Renderer* renderer = FindBoundsRenderer(gameObject))
    {
        renderer->GetWorldAABB(out);
        return true;
    }
    Mesh* mesh = FindFilterMesh(gameObject);
    Transform* transform = static_cast<Transform*>(gameObject.FindComponentDerivedFrom(kClassIDTransform));
    // The mesh box is in local space, so the fallback needs the transform as well as the mesh. If
    // either is missing, the answer is false with a zero box.
    if (mesh != nullptr && transform != nullptr)
    {
        Matrix4x4f localToWorld;
        transform->GetLocalToWorldMatrix(localToWorld);
        out = TransformAABB(mesh->m_LocalAABB, localToWorld);
        return true;
    }
    out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return false;
}
