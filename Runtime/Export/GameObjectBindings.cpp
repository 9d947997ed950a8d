// The internal calls of OrvikEngine.GameObject, sorted by method name. Main thread (script code).
//
// The receiver is unwrapped with the raising unwrap: a dead one raises
// System.NullReferenceException as the call returns. Tag names cross as UTF-8; an undefined one
// raises OrvikException naming it. Every raise is the call's last act, after its strings ended.
#include "Runtime/Export/GameObjectBindings.h"

#include "Runtime/Animation/AnimationBinder.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/ScriptGameObjectUtility.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Equals StringToTag's answer for an unknown name once ResolveTag has cast it to int. Compare
// against it before narrowing or using a tag number.
const int kUndefinedTagNumber = -1;

// A cast and nothing more: it changes the static type so that wrappers can be returned through the
// MonoObject* signatures, and a null wrapper stays null.
MonoObject* AsMonoObject(ScriptingObject* wrapper)
{
    return reinterpret_cast<MonoObject*>(wrapper);
}

// The tag number of a managed tag name (-1 when no tag has it); the name is copied into `name`
// so that a raise can carry it after the string has ended.
int ResolveTag(MonoString* tag, char (&name)[kRaiseMessageBufferSize])
{
    // The std::string lives only inside this function, so its destructor has run by the time a
    // caller raises. What the caller keeps is a plain char array, which needs no cleanup.
    const std::string text = ManagedStringToString(tag);
    // snprintf cuts a longer name to fit and still writes the terminator, so a raise may show a
    // shortened name. The lookup below uses the full text and is not affected by the cut.
    std::snprintf(name, sizeof(name), "%s", text.c_str());
    return static_cast<int>(StringToTag(text));
}

// The single place where the calls below unwrap their receiver. On null the exception is already
// pending, so a caller must do no further work and return a neutral value: null, false, 0 or
// nothing.
GameObject* GameObjectOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<GameObject>(self);
}

// Reused by every FindGameObjectsWithTag: filled and read within one call.
std::vector<GameObject*>& TagMatches()
{
    // Allocated once and never deleted, so no destructor runs at exit, and the capacity grown by
    // one search serves the next. Sharing one vector relies on the calls staying on the main
    // thread and not nesting.
    static std::vector<GameObject*>* s_Matches = new std::vector<GameObject*>();
    return *s_Matches;
}
} // namespace

// Compares tag numbers, not text: the given name is resolved once and matched against the number
// the object holds. A name that no tag has raises instead of simply comparing unequal.
mono_bool ScriptGameObjectCompareTag(GameObject& gameObject, MonoString* tag)
{
    char name[kRaiseMessageBufferSize];
    const int number = ResolveTag(tag, name);
    // The comma expression raises and then yields the return value. The raise is only pending, so
    // this false does reach the caller before the exception surfaces.
    if (number == kUndefinedTagNumber)
        return RaiseOrvikException("Tag: %s is not defined!", name), false;
    return number == gameObject.GetTag();
}

// Turns the object's tag number back into a name. An empty name means the number has no tag behind
// it, and that raises rather than returning an empty string.
MonoString* ScriptGameObjectGetTag(GameObject& gameObject)
{
    // Stays null both when the tag has no name and when no managed string came back, so the one
    // check after the block covers both.
    MonoString* result = nullptr;
    {
        // The inner block exists to end this std::string before the raise below. Moving the raise
        // inside would leave the string alive while the exception is raised.
        const std::string name = TagToString(gameObject.GetTag());
        if (!name.empty())
            result = CreateManagedStringFromString(name);
    }
    if (result == nullptr)
        return RaiseOrvikException("GameObject has undefined tag!"), nullptr;
    return result;
}

// Resolves the name first and writes only on success, so an undefined tag raises and leaves the
// object's present tag as it was.
void ScriptGameObjectSetTag(GameObject& gameObject, MonoString* tag)
{
    char name[kRaiseMessageBufferSize];
    const int number = ResolveTag(tag, name);
    if (number == kUndefinedTagNumber)
        return RaiseOrvikException("Tag: %s is not defined!", name);
    // The narrowing must stay behind the check above: -1 cast to uint16_t would become 65535 and
    // be stored as if it were a real tag.
    gameObject.SetTag(static_cast<uint16_t>(number));
}

void ScriptGameObjectSetActive(GameObject& gameObject, mono_bool value)
{
    // mono_bool is an integer, so every non-zero value activates. Deactivation passes kByScript to
    // tell the engine that a script asked for it.
    if (value)
        gameObject.Activate();
    else
        gameObject.Deactivate(DeactivateMode::kByScript);
}

// The three message functions return whether the message was received. The GameObject calls
// further down drop that answer, but it stays available to other callers of these shared
// functions.
mono_bool ScriptGameObjectSendMessage(GameObject& gameObject, MonoString* methodName, MonoObject* value)
{
    return SendMessageManaged(gameObject, methodName, value);
}

mono_bool ScriptGameObjectSendMessageUpwards(GameObject& gameObject, MonoString* methodName, MonoObject* value)
{
    return SendMessageUpwardsManaged(gameObject, methodName, value);
}

mono_bool ScriptGameObjectBroadcastMessage(GameObject& gameObject, MonoString* methodName, MonoObject* value)
{
    return BroadcastMessageManaged(gameObject, methodName, value);
}

// Backs the component property getters below, each of which passes its own class ID. The match is
// by derivation, so asking for a base class also finds a component of a derived one.
ScriptingObject* ScriptGameObjectGetComponentOfClass(GameObject& gameObject, int classID)
{
    Component* component = gameObject.FindComponentDerivedFrom(classID);
    // The requested class ID goes along with the component to the wrapping step. Having no such
    // component is an ordinary null answer and raises nothing.
    return component != nullptr ? ComponentToScriptingObject(component, classID) : nullptr;
}

// The received flag stays here: the managed call returns nothing.
static void OrvikEngine_GameObject_BroadcastMessage(ScriptingObject* self, MonoString* methodName, MonoObject* value,
                                                    int)
{
    // With a dead receiver the walk is skipped and the pending exception is the only effect. The
    // unnamed int is the options argument, kept so that the signature matches the managed
    // declaration.
    if (GameObject* gameObject = GameObjectOf(self))
        ScriptGameObjectBroadcastMessage(*gameObject, methodName, value);
}

static mono_bool OrvikEngine_GameObject_CompareTag(ScriptingObject* self, MonoString* tag)
{
    GameObject* gameObject = GameObjectOf(self);
    // The short circuit matters: for a dead receiver the tag is not resolved, so an undefined tag
    // cannot raise a second exception on top of the first.
    return gameObject != nullptr && ScriptGameObjectCompareTag(*gameObject, tag);
}

// Has no receiver to unwrap. The type number is handed on as it came, and the new object is
// returned as its managed wrapper.
static MonoObject* OrvikEngine_GameObject_CreatePrimitive(int type)
{
    return AsMonoObject(ObjectToScriptingObject(CreatePrimitive(type)));
}

static MonoObject* OrvikEngine_GameObject_AddComponent(ScriptingObject* self, MonoString* className)
{
    GameObject* gameObject = GameObjectOf(self);
    // The class name crosses still as a managed string; GameObjectAddComponent does the conversion
    // and the lookup. Internal_AddComponentWithType is the counterpart that takes a managed type.
    return gameObject != nullptr ? AsMonoObject(GameObjectAddComponent(*gameObject, className)) : nullptr;
}

static MonoObject* OrvikEngine_GameObject_Find(MonoString* name)
{
    // The temporary std::string lives until the end of this full expression, so the c_str()
    // pointer is valid throughout the search but must not be kept after it.
    Transform* found = FindActiveTransformByPath(ManagedStringToString(name).c_str());
    // The search works on transforms, so the hit is mapped back to its game object before
    // wrapping. No match gives null without raising.
    return found != nullptr ? AsMonoObject(ObjectToScriptingObject(found->GetGameObjectPtr())) : nullptr;
}

// Single-result form of the tag search. An undefined tag raises here before any object is looked
// at.
static MonoObject* OrvikEngine_GameObject_FindGameObjectWithTag(MonoString* tag)
{
    char name[kRaiseMessageBufferSize];
    const int number = ResolveTag(tag, name);
    if (number == kUndefinedTagNumber)
        return RaiseOrvikException("Tag: %s is not defined!", name), nullptr;
    return AsMonoObject(ObjectToScriptingObject(FindActiveGameObjectWithTag(number)));
}

// Collects native matches first, because the managed array needs its exact length when it is
// created. Three matches give an array of length 3; none give an empty array, not null.
static MonoArray* OrvikEngine_GameObject_FindGameObjectsWithTag(MonoString* tag)
{
    char name[kRaiseMessageBufferSize];
    const int number = ResolveTag(tag, name);
    if (number == kUndefinedTagNumber)
        return RaiseOrvikException("Tag: %s is not defined!", name), nullptr;
    std::vector<GameObject*>& matches = TagMatches();
    // Cleared before use as well as after, so the result does not depend on how an earlier call
    // left the shared vector.
    matches.clear();
    FindActiveGameObjectsWithTag(number, matches);
    // The element type is the managed class registered for the GameObject class ID, so script
    // receives a typed GameObject[] and not an object[].
    MonoClass* gameObjectClass = GetMonoManager().GetClassForClassID(kClassIDGameObject);
    MonoArray* result = mono_array_new(mono_domain_get(), gameObjectClass, matches.size());
    // mono_array_setref stores through the collector's write barrier. A plain pointer store into
    // the managed array would bypass it.
    for (size_t i = 0; i < matches.size(); ++i)
        mono_array_setref(result, i, AsMonoObject(ObjectToScriptingObject(matches[i])));
    // Drops the raw pointers so that none outlive the call in the static vector; clear() keeps the
    // capacity for the next search.
    matches.clear();
    return result;
}

// Takes a managed type object, where GetComponentByName takes a string. Both give null for a dead
// receiver, with the exception pending.
static MonoObject* OrvikEngine_GameObject_GetComponent(ScriptingObject* self, MonoObject* type)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(GetComponentOfManagedType(*gameObject, type)) : nullptr;
}

static MonoObject* OrvikEngine_GameObject_GetComponentByName(ScriptingObject* self, MonoString* type)
{
    GameObject* gameObject = GameObjectOf(self);
    // Returning here avoids converting the type name when there is no object to search.
    if (gameObject == nullptr)
        return nullptr;
    return AsMonoObject(GameObjectGetComponentByName(*gameObject, ManagedStringToString(type)));
}

static MonoArray* OrvikEngine_GameObject_GetComponents(ScriptingObject* self, MonoObject* type)
{
    GameObject* gameObject = GameObjectOf(self);
    // The last argument is the only difference from GetComponentsWithCorrectReturnType, which
    // passes true to the same function.
    return gameObject != nullptr ? GetComponentsOfManagedType(*gameObject, type, false) : nullptr;
}

static MonoArray* OrvikEngine_GameObject_GetComponentsWithCorrectReturnType(ScriptingObject* self, MonoObject* type)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? GetComponentsOfManagedType(*gameObject, type, true) : nullptr;
}

static MonoObject* OrvikEngine_GameObject_Internal_AddComponentWithType(ScriptingObject* self, MonoObject* type)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(GameObjectAddComponentWithType(*gameObject, type)) : nullptr;
}

// Takes the managed object under construction. It has no engine object yet, so it is not
// unwrapped: the raising unwrap would treat it as dead.
static void OrvikEngine_GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    // The engine object is created first and then tied to the managed one. If creation gives null,
    // the managed object is left unconnected.
    if (GameObject* gameObject = CreateGameObjectFromScript(name))
        ConnectScriptingObject(reinterpret_cast<ScriptingObject*>(self), gameObject);
}

// The received flag stays here: the managed call returns nothing.
static void OrvikEngine_GameObject_SendMessage(ScriptingObject* self, MonoString* methodName, MonoObject* value, int)
{
    if (GameObject* gameObject = GameObjectOf(self))
        ScriptGameObjectSendMessage(*gameObject, methodName, value);
}

// The received flag stays here: the managed call returns nothing.
static void OrvikEngine_GameObject_SendMessageUpwards(ScriptingObject* self, MonoString* methodName, MonoObject* value,
                                                      int)
{
    if (GameObject* gameObject = GameObjectOf(self))
        ScriptGameObjectSendMessageUpwards(*gameObject, methodName, value);
}

// The clip (raising unwrap) at `time` by its own wrap mode.
static void OrvikEngine_GameObject_SampleAnimation(ScriptingObject* self, ScriptingObject* clip, float time)
{
    // The clip is unwrapped before the receiver and returns at once when dead, so with both dead
    // just one exception is raised, the one for the clip.
    AnimationClip* animation = ScriptingObjectToNative<AnimationClip>(clip);
    if (animation == nullptr)
        return;
    if (GameObject* gameObject = GameObjectOf(self))
        SampleAnimation(*gameObject, *animation, time, animation->GetWrapMode());
}

// Retired: the animation component plays and stops its clips.
static void OrvikEngine_GameObject_PlayAnimation(ScriptingObject*, MonoObject*)
{
    LogAtSite(kLogSitePlayAnimationRetired, "gameObject.PlayAnimation(); is not supported anymore. Use animation.Play();",
              kLogModeError);
}

static void OrvikEngine_GameObject_StopAnimation(ScriptingObject*)
{
    LogAtSite(kLogSiteStopAnimationRetired, "gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();",
              kLogModeError);
}

static mono_bool OrvikEngine_GameObject_get_active(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    // False for a dead receiver is only a filler beside the pending exception; script sees the
    // exception, not the value.
    return gameObject != nullptr && gameObject->IsActive();
}

// The pattern of all the component getters here: unwrap, look up by class ID, wrap. Null without
// an exception means that the object is alive but has no such component.
static MonoObject* OrvikEngine_GameObject_get_camera(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDCamera))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_light(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDLight))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_collider(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    // Collider is asked for by its general class ID, so whichever component deriving from it is
    // found first is the answer.
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDCollider))
                                 : nullptr;
}
static MonoObject* OrvikEngine_GameObject_get_constantForce(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDConstantForce))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_hingeJoint(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDHingeJoint))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_guiElement(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDGUIElement))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_guiText(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDGUIText))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_guiTexture(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDGUITexture))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_particleEmitter(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDParticleEmitter))
                                 : nullptr;
}

static mono_bool OrvikEngine_GameObject_get_isStatic(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    // Same convention as get_active: a dead receiver answers false, and the pending exception
    // takes precedence in script.
    return gameObject != nullptr && gameObject->IsStatic();
}

static MonoObject* OrvikEngine_GameObject_get_animation(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDAnimation))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_audio(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDAudioSource))
                                 : nullptr;
}

static int OrvikEngine_GameObject_get_layer(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    // The 0 for a dead receiver is a filler too, and must not be read as the object's layer.
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

static MonoObject* OrvikEngine_GameObject_get_renderer(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDRenderer))
                                 : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_rigidbody(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDRigidbody))
                                 : nullptr;
}

static MonoString* OrvikEngine_GameObject_get_tag(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    // Null can come from two places, a dead receiver or a tag number without a name, and in both
    // an exception is pending.
    return gameObject != nullptr ? ScriptGameObjectGetTag(*gameObject) : nullptr;
}

static MonoObject* OrvikEngine_GameObject_get_transform(ScriptingObject* self)
{
    GameObject* gameObject = GameObjectOf(self);
    // The transform goes through the same class lookup as the optional components, not through a
    // dedicated accessor.
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, kClassIDTransform))
                                 : nullptr;
}

static void OrvikEngine_GameObject_set_active(ScriptingObject* self, mono_bool value)
{
    if (GameObject* gameObject = GameObjectOf(self))
        ScriptGameObjectSetActive(*gameObject, value);
}

static void OrvikEngine_GameObject_set_isStatic(ScriptingObject* self, mono_bool value)
{
    if (GameObject* gameObject = GameObjectOf(self))
        gameObject->SetStatic(value != 0);
}

static void OrvikEngine_GameObject_set_layer(ScriptingObject* self, int layer)
{
    if (GameObject* gameObject = GameObjectOf(self))
        gameObject->SetLayer(layer);
}

static void OrvikEngine_GameObject_set_tag(ScriptingObject* self, MonoString* tag)
{
    // Receiver first, tag second: a dead object raises its own exception even if the tag is
    // undefined as well.
    if (GameObject* gameObject = GameObjectOf(self))
        ScriptGameObjectSetTag(*gameObject, tag);
}

// Sorted by byte value, so capitals come before lower case: FindGameObjectWithTag precedes
// FindGameObjectsWithTag ('W' before 's'), and get_ and set_ names come last. A new call needs
// both its function above and an entry here.
static const InternalCallEntry kGameObjectBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, AddComponent),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, BroadcastMessage),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, CompareTag),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, CreatePrimitive),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, Find),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, FindGameObjectWithTag),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, FindGameObjectsWithTag),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, GetComponent),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, GetComponentByName),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, GetComponents),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, GetComponentsWithCorrectReturnType),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, Internal_AddComponentWithType),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, Internal_CreateGameObject),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, PlayAnimation),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, SampleAnimation),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, SendMessage),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, SendMessageUpwards),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, StopAnimation),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_animation),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_audio),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_camera),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_collider),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_constantForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_guiElement),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_guiText),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_guiTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_hingeJoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_isStatic),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_layer),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_light),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_particleEmitter),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_renderer),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_rigidbody),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_tag),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, get_transform),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, set_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, set_isStatic),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, set_layer),
    ORVIK_INTERNAL_CALL(OrvikEngine, GameObject, set_tag),
};

// A const at namespace scope would normally be local to its file; the extern declaration in the
// included header is what makes this table visible to the registration list.
const InternalCallTable kGameObjectBindings = ORVIK_INTERNAL_CALL_TABLE(kGameObjectBindingsEntries);
