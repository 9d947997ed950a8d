// Object queries and creation for scripts, and messages by name to their game objects. Main thread.
#include "Runtime/Mono/MonoExportUtility.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// This is a bit tested with &, so an object whose hide flags are 5 (4 + 1) is skipped just like
// one whose flags are exactly 4.
const int kHideFlagNotFound = 4; // objects with this hide flag are found only by a find of all objects

// Wrappers gathered for a result array: on the stack while they fit in 2,000 bytes, then on the
// heap. Every wrapper is held by its engine object's handle, so the collector keeps it while the
// array is being made.
class WrapperList
{
public:
    void Add(MonoObject* wrapper)
    {
        // With 8-byte pointers the inline array holds 249 wrappers, so indexes 0 to 248 are
        // written here and the vector stays empty.
        if (m_Count < kInlineCount)
            m_Inline[m_Count] = wrapper;
        else
        {
            // Adding the 250th wrapper first copies the 249 inline ones, so from then on the
            // vector holds the whole list in order and the inline copy is no longer read.
            if (m_Count == kInlineCount)
                m_Overflow.assign(m_Inline, m_Inline + kInlineCount);
            m_Overflow.push_back(wrapper);
        }
        ++m_Count;
    }
    size_t Count() const { return m_Count; }
    // The test is on the total count, not on the index: at 249 entries everything is inline, at
    // 250 even index 0 comes from the vector. The index is not checked and must be below Count().
    MonoObject* At(size_t index) const { return m_Count <= kInlineCount ? m_Inline[index] : m_Overflow[index]; }

    // A new array of elementClass holding the wrappers in order.
    MonoArray* ToArray(MonoClass* elementClass) const
    {
        // An empty list gives an array of length zero, so callers can tell "nothing matched" from
        // the null of a failed request.
        MonoArray* array = mono_array_new(mono_domain_get(), elementClass, m_Count);
        if (array == nullptr)
            return nullptr;
        // The store goes through mono_array_setref for the collector's write barrier. It does not
        // check the element type, so the wrappers have to fit elementClass before they get here.
        for (size_t i = 0; i < m_Count; ++i)
            mono_array_setref(array, i, At(i));
        return array;
    }

private:
    // This is 2000 / 8 - 1 = 249 entries with 8-byte pointers and 2000 / 4 - 1 = 499 with 4-byte
    // ones.
    static const size_t kInlineCount = 2000 / sizeof(MonoObject*) - 1;
    MonoObject* m_Inline[kInlineCount];
    std::vector<MonoObject*> m_Overflow;
    size_t m_Count = 0;
};

MonoObject* AsMonoObject(ScriptingObject* wrapper)
{
    return reinterpret_cast<MonoObject*>(wrapper);
}

bool IsAssignableTo(MonoClass* wanted, MonoObject* instance)
{
    // A null instance answers false, which lets callers pass on a wrapper or script instance
    // without testing it first. Assignable covers the class itself, classes derived from it and,
    // for an interface, the classes that implement it.
    return instance != nullptr && mono_class_is_assignable_from(wanted, mono_object_get_class(instance));
}

// The script instance of the component at index when it runs a script whose class is `klass` or
// derives from it.
MonoObject* ScriptInstanceOfClassAt(GameObject& gameObject, int index, MonoClass* klass)
{
    // The class ID is compared before the component is fetched, and it is what makes the
    // static_cast below valid.
    if (!IsClassDerivedFrom(gameObject.GetComponentClassIdAtIndex(index), kClassIDMonoBehaviour))
        return nullptr;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(index));
    if (behaviour == nullptr || behaviour->GetClass() == nullptr)
        return nullptr;
    MonoObject* instance = behaviour->GetInstance();
    return IsAssignableTo(klass, instance) ? instance : nullptr;
}

// Gathers, in component order, the wrappers of the components of a managed type; stops after the
// first when `first` is set.
void CollectComponentsOfClass(GameObject& gameObject, MonoClass* klass, bool first, WrapperList& out)
{
    // Engine classes are matched by native class ID, script classes by the managed class of each
    // live instance, because all script components share the native behaviour class and their IDs
    // cannot tell them apart.
    if (IsNativeEngineClass(klass))
    {
        // The lookup uses the class name without its namespace. A class the native registry does
        // not know leaves the list empty rather than raising an error.
        const int classID = ClassNameToIdCStr(mono_class_get_name(klass));
        if (classID == kClassIDNone)
            return;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            const int componentClassID = gameObject.GetComponentClassIdAtIndex(i);
            if (!IsClassDerivedFrom(componentClassID, classID))
                continue;
            Component* component = gameObject.GetComponentAtIndex(i);
            // A component without a wrapper is passed over and does not count as the first match,
            // so a search for one component goes on to the next.
            if (MonoObject* wrapper = AsMonoObject(ComponentToScriptingObject(component, componentClassID)))
            {
                out.Add(wrapper);
                if (first)
                    return;
            }
        }
        return;
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // Behaviours without a script class or a managed instance come back null here and are left
        // out.
        if (MonoObject* instance = ScriptInstanceOfClassAt(gameObject, i, klass))
        {
            out.Add(instance);
            if (first)
                return;
        }
    }
}

std::string ClassNameOf(MonoClass* klass)
{
    return klass != nullptr ? mono_class_get_name(klass) : "";
}

// Scripts of engine classes that levels do not carry (the built-in skin's) live among the built-in
// resources, named after their class; the level's own scripts come first.
MonoScript* FindBuiltinScript(const std::string& className)
{
    MonoScript* script =
        static_cast<MonoScript*>(GetBuiltinResourceManager().FindResource(kClassIDMonoScript, className));
    // The resource is accepted only if its own script class name equals the requested one; the
    // name it is stored under is not enough.
    return script != nullptr && script->GetScriptClassName() == className ? script : nullptr;
}

MonoScript* FindScriptByClassNameOrBuiltin(const std::string& className)
{
    // Without a script manager the built-in resources are not searched either.
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (MonoScript* script = manager->FindScriptByClassName(className))
        return script;
    return FindBuiltinScript(className);
}

MonoScript* FindScriptByClassOrBuiltin(MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (MonoScript* script = manager->FindScriptByClass(klass))
        return script;
    MonoScript* builtin = FindBuiltinScript(mono_class_get_name(klass));
    // The built-in script was found by its bare class name, so the class pointers are compared
    // too. A class Game.Skin would otherwise be given the built-in script of a class Skin from
    // another namespace.
    return builtin != nullptr && builtin->GetClass() == klass ? builtin : nullptr;
}

// `script` when it can make scriptable objects named `name`; null, with an error, when it is
// missing, of another kind or not compiled. Editor scriptable objects pass only when asked for.
MonoScript* CheckScriptableObjectScript(MonoScript* script, const std::string& name, bool allowEditor)
{
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.",
                                 name.c_str()));
        return nullptr;
    }
    const ScriptType type = script->GetScriptType();
    // Creation by class name passes false for allowEditor and so refuses editor scriptable
    // objects; creation from a type and adoption of a constructed instance pass true.
    if (type != kScriptTypeScriptableObject && !(allowEditor && type == kScriptTypeEditorScriptableObject))
    {
        ErrorString(FormatString(
            "Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
            name.c_str()));
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                 name.c_str()));
        return nullptr;
    }
    return script;
}

// The script asset behind a scriptable-object class; null, with an error, when there is none or
// it cannot make scriptable objects.
MonoScript* FindScriptForScriptableObjectClass(MonoClass* klass)
{
    // This test has to come before the lookup, which reads the name of the class.
    if (klass == nullptr)
    {
        ErrorString("Instance couldn't be created because type was null.");
        return nullptr;
    }
    return CheckScriptableObjectScript(FindScriptByClassOrBuiltin(klass), ClassNameOf(klass), true);
}

// A behaviour without a game object running the script: its instance is made (or `adopt` taken)
// by the script assignment, then it is reset and woken as a new object.
MonoObject* CreateScriptableObject(MonoScript& script, MonoObject* adopt)
{
    // The object is an ordinary MonoBehaviour on the native side; what makes it a scriptable
    // object is the type of its script and the lack of a game object.
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
    if (behaviour == nullptr)
        return nullptr;
    // The script is assigned before the reset and the wake-up so that both work on a behaviour
    // that already has its managed instance. A null `adopt` makes a new instance; otherwise the
    // given object becomes the instance.
    behaviour->SetScript(PPtr<MonoScript>(&script), adopt);
    behaviour->Reset();
    behaviour->ResetForAddedComponent();
    behaviour->AfterLoad(kAfterLoadMadeByCode);
    return behaviour->GetInstance();
}
} // namespace

// A class the engine implements natively: one of the engine assembly that is not MonoBehaviour or
// derived from it. Everything else is a script class, run by script behaviours.
bool IsNativeEngineClass(MonoClass* klass)
{
    // klass must not be null, since its image is read as soon as there is a manager. Without a
    // manager every class counts as a script class.
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || mono_class_get_image(klass) != manager->GetAssemblyImage(0))
        return false;
    MonoClass* monoBehaviour = GetCommonScriptingClasses().m_MonoBehaviour;
    // While the managed MonoBehaviour class is not known, every class of the engine assembly
    // counts as native. MonoBehaviour itself is not native, so asking for it goes through the
    // script instances and finds every behaviour that has one.
    return monoBehaviour == nullptr ||
           (klass != monoBehaviour && !mono_class_is_subclass_of(klass, monoBehaviour, false));
}

bool IsSceneObjectForFind(Object& object)
{
    // Persistent objects are stored assets, not part of the running scene, so they are ruled out
    // before any question of activity.
    if (object.IsPersistent())
        return false;
    if (GameObject* gameObject = ObjectDynamicCast<GameObject>(&object))
        return gameObject->IsActive();
    Component* component = ObjectDynamicCast<Component>(&object);
    // Something that is neither a game object nor a component has no active state, so a texture
    // made by code, for example, counts as found.
    if (component == nullptr)
        return true;
    // Scriptable objects are behaviours without a game object to take an active state from, so
    // they are accepted here before the component test below is reached.
    if (MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(&object))
    {
        MonoScript* script = behaviour->GetScript();
        if (script != nullptr && (script->GetScriptType() == kScriptTypeScriptableObject ||
                                  script->GetScriptType() == kScriptTypeEditorScriptableObject))
            return true;
    }
    return component->IsActive();
}

MonoArray* FindAllObjectsOfType(MonoObject* reflectionType, int mode)
{
    MonoClass* klass = ReflectionTypeToClass(reflectionType);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    // For a script class this is the ID of the native class behind it, so the search below can
    // bring in behaviours running other scripts; the managed check in the loop removes them.
    const int classID = GetNativeClassIDForScriptingClass(klass);
    if (classID == kClassIDNone)
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from OrvikEngine.Object. Type is ") +
                    mono_class_get_name(klass) + ".");
        return nullptr;
    }

    // IDs are gathered instead of pointers, and each is looked up again at its turn, so an object
    // that no longer resolves is skipped. Sorting makes the result follow ascending instance ID
    // whatever order the search returned.
    std::vector<int> instanceIDs;
    Object::FindInstanceIdsOfClass(classID, &instanceIDs);
    std::sort(instanceIDs.begin(), instanceIDs.end());

    WrapperList kept;
    for (int instanceID : instanceIDs)
    {
        Object* object = DereferenceInstanceId(instanceID);
        if (object == nullptr)
            continue;
        // A flagged object is kept only by kFindAll. An unflagged one is kept by every mode,
        // except that kFindSceneObjects also requires it to pass the scene test. The else below
        // belongs to this outer condition, so flagged objects never reach that test.
        if ((object->GetHideFlags() & kHideFlagNotFound) != 0)
        {
            if (mode != kFindAll)
                continue;
        }
        else if (mode == kFindSceneObjects && !IsSceneObjectForFind(*object))
            continue;
        // The wrapper is needed before the class check, because that check looks at the managed
        // class of the object.
        MonoObject* wrapper = AsMonoObject(ObjectToScriptingObject(object));
        if (wrapper == nullptr)
            continue;
        // Script classes narrow the behaviours; engine classes whose managed class sits elsewhere in
        // the managed tree than the native one (shaders below text assets, cube maps below 2D
        // textures) do not belong in the asked class's array.
        if (!IsAssignableTo(klass, wrapper))
            continue;
        kept.Add(wrapper);
    }
    return kept.ToArray(klass);
}

ScriptingObject* GetComponentOfManagedType(GameObject& gameObject, MonoObject* reflectionType)
{
    MonoClass* klass = ReflectionTypeToClass(reflectionType);
    if (klass == nullptr)
        return nullptr;
    // The search stops at the first match, so the list holds one entry at most.
    WrapperList found;
    CollectComponentsOfClass(gameObject, klass, true, found);
    return found.Count() > 0 ? reinterpret_cast<ScriptingObject*>(found.At(0)) : nullptr;
}

MonoArray* GetComponentsOfManagedType(GameObject& gameObject, MonoObject* reflectionType, bool typedResult)
{
    MonoClass* klass = ReflectionTypeToClass(reflectionType);
    if (klass == nullptr)
        return nullptr;
    // The element type changes only the kind of array, not which components are in it: an untyped
    // request still filters by klass but returns an array of Component.
    MonoClass* elementClass = typedResult ? klass : GetCommonScriptingClasses().m_Component;
    if (elementClass == nullptr)
        return nullptr;
    WrapperList found;
    CollectComponentsOfClass(gameObject, klass, false, found);
    return found.ToArray(elementClass);
}

ScriptingObject* GameObjectGetComponentByName(GameObject& gameObject, const std::string& className)
{
    const int classID = ClassNameToId(className);
    // A native component class wins over a script of the same name. A native name that is not a
    // component falls through to the script search.
    if (classID != kClassIDNone && IsClassDerivedFrom(classID, kClassIDComponent))
    {
        Component* component = gameObject.FindComponentDerivedFrom(classID);
        // The wrapper is made with the component's own class ID, since the component found may be
        // of a class derived from the one named.
        return component != nullptr ? ComponentToScriptingObject(component, component->GetInstanceClassID()) : nullptr;
    }
    MonoManager* manager = GetMonoManagerPtr();
    // Only the manager's scripts are searched here, without the fallback to the built-in resources
    // that the creation functions use.
    MonoScript* script = manager != nullptr ? manager->FindScriptByClassName(className) : nullptr;
    MonoClass* klass = script != nullptr ? script->GetClass() : nullptr;
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The first match in component order wins, and a script derived from the named class
        // matches as well.
        if (MonoObject* instance = ScriptInstanceOfClassAt(gameObject, i, klass))
            return reinterpret_cast<ScriptingObject*>(instance);
    }
    return nullptr;
}

MonoObject* ScriptableObjectCreateInstance(MonoString* className)
{
    const std::string name = ManagedStringToString(className);
    // The check reports why a name cannot be used, so a null result here has already been logged.
    MonoScript* script = CheckScriptableObjectScript(FindScriptByClassNameOrBuiltin(name), name, false);
    return script != nullptr ? CreateScriptableObject(*script, nullptr) : nullptr;
}

MonoObject* ScriptableObjectCreateInstanceFromType(MonoObject* reflectionType)
{
    // A type that resolves to no class is reported by this call, and the caller gets null.
    MonoScript* script = FindScriptForScriptableObjectClass(ReflectionTypeToClass(reflectionType));
    return script != nullptr ? CreateScriptableObject(*script, nullptr) : nullptr;
}

void ScriptableObjectConstructFromScript(MonoObject* instance)
{
    if (instance == nullptr)
        return;
    // The engine connects its own instances before their constructor runs.
    if (GetScriptingObjectInstanceID(reinterpret_cast<ScriptingObject*>(instance)) != 0)
        return;
    MonoClass* klass = mono_object_get_class(instance);
    const char* nameSpace = mono_class_get_namespace(klass);
    const char* name = mono_class_get_name(klass);
    // A class Item in namespace Game reads "Game.Item must be instantiated ... instead of new
    // Item."; with no namespace the dot is left out as well.
    WarningString(
        FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of "
                     "new %s.",
                     nameSpace, nameSpace[0] != '\0' ? "." : "", name, name));
    // After the warning the object is still made usable: a new behaviour adopts this very
    // instance. The result is dropped because the calling code already holds the object.
    if (MonoScript* script = FindScriptForScriptableObjectClass(klass))
        CreateScriptableObject(*script, instance);
}

ScriptingObject* ResourcesGetBuiltinResource(MonoObject* reflectionType, MonoString* path)
{
    MonoClass* klass = ReflectionTypeToClass(reflectionType);
    if (klass == nullptr)
        return nullptr;
    const int classID = GetNativeClassIDForScriptingClass(klass);
    if (classID == kClassIDNone)
        return nullptr;
    Object* resource = GetBuiltinResourceManager().GetResource(classID, ManagedStringToString(path));
    ScriptingObject* wrapper = ObjectToScriptingObject(resource);
    // The resource was chosen by native class ID, which can be wider than the requested managed
    // class. A mismatch, like a missing wrapper, returns null instead of an object the script
    // could not cast.
    return IsAssignableTo(klass, AsMonoObject(wrapper)) ? wrapper : nullptr;
}

namespace
{
GameObject* ResolveGameObject(int instanceID)
{
    // An ID that no longer resolves, or that belongs to another kind of object, gives null. The
    // senders below therefore keep IDs across script calls and resolve them again.
    return ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID));
}

bool SendToGameObjectID(int gameObjectID, const char* methodName, MonoObject* argument)
{
    GameObject* gameObject = ResolveGameObject(gameObjectID);
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // The receivers are fixed before any script runs. Called methods may add or remove components,
    // which would shift the indexes of a direct loop; a behaviour added during the send does not
    // get this message.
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
        // The previous receiver may have destroyed or deactivated the game object, so it is
        // resolved again before each call. Sending stops then, but a method already called still
        // counts as found.
        gameObject = ResolveGameObject(gameObjectID);
        if (gameObject == nullptr || !gameObject->IsActive())
            break;
        MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(LookupObjectByInstanceIdNoLock(behaviourID));
        // This skips a behaviour that was destroyed since the list was made, one that no longer
        // belongs to this game object, and one without a managed instance to call.
        if (behaviour == nullptr || behaviour->GetGameObjectPtr() != gameObject || behaviour->GetInstance() == nullptr)
            continue;
        // A behaviour without the method is passed over silently; the return value tells the
        // caller whether at least one had it.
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
    // Zero stands for "no game object", and both walks skip it.
    return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
}

bool BroadcastToGameObjectID(int gameObjectID, const char* methodName, MonoObject* argument)
{
    // The object itself receives the message before its children. If it is inactive it gets
    // nothing, yet the walk goes on, and each descendant is judged by its own active state.
    bool found = SendToGameObjectID(gameObjectID, methodName, argument);
    // The object is resolved again because a receiver may have destroyed it; its children are then
    // not visited.
    GameObject* gameObject = ResolveGameObject(gameObjectID);
    Transform* transform = gameObject != nullptr ? GetTransformOf(*gameObject) : nullptr;
    if (transform == nullptr)
        return found;
    // The direct children are listed after the object's own scripts have run but before any
    // child's, so changes made by the parent count. A child that a sibling moves elsewhere
    // meanwhile still gets the message, while one added meanwhile does not.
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
    // The outermost value is at depth 1 and each array adds one. A number inside nine nested
    // arrays is at depth 10 and is converted; inside ten it is at depth 11 and becomes null, while
    // the arrays around it remain.
    if (depth > kMaxArgumentDepth)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    switch (argument.m_Type)
    {
    case NativeArgument::kInteger:
    {
        int32_t value = argument.m_IntValue;
        // Boxing copies the value into a new managed object, so passing the address of a local is
        // fine.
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
        // Arrays become object arrays, so their elements may be of mixed types and may be arrays
        // themselves. An empty one gives an array of length zero, not null.
        MonoArray* array = mono_array_new(domain, mono_get_object_class(), count);
        for (size_t i = 0; i < count; ++i)
            mono_array_setref(array, i, ArgumentToManaged(argument.m_ArrayValue[i], depth + 1));
        return reinterpret_cast<MonoObject*>(array);
    }
    // Any other argument type is passed to the script as null.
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
    // From here on the game object is known by its ID, so a receiver that destroys it leaves no
    // stale pointer in the loop.
    return SendToGameObjectID(gameObject.GetInstanceID(), methodName != nullptr ? methodName : "", argument);
}

bool SendMessageUpwardsToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    if (methodName == nullptr)
        methodName = "";
    // The chain as it is now; a receiver that re-parents or destroys does not redirect the walk.
    std::vector<int> chain;
    // The order runs from the object itself up to the root. For a hand below an arm below a body,
    // the hand's scripts are called first and the body's last.
    for (Transform* transform = GetTransformOf(gameObject); transform != nullptr; transform = transform->GetParent())
        chain.push_back(GameObjectIDOf(transform));
    // An object without a transform has no parents to visit but still gets the message itself.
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
    // The temporary string from NameOf lives until the end of this full expression, so the pointer
    // stays valid for the whole send. Storing the c_str() result in a variable first would leave
    // it dangling.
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

bool SendNativeMessageToScripts(GameObject& gameObject, const char* methodName, const NativeArgument& argument)
{
    // The argument is converted once, so all receivers get the same managed object, and a change
    // one of them makes to an array is seen by the next.
    return SendMessageToScripts(gameObject, methodName, MessageArgumentToManaged(argument));
}

MonoObject* MessageArgumentToManaged(const NativeArgument& argument)
{
    // Boxing and array creation need a current domain, so without one the argument becomes null.
    if (mono_domain_get() == nullptr)
        return nullptr;
    return ArgumentToManaged(argument, 1);
}
