// The internal calls of OrvikEngine.Component, sorted by method name. Main thread (script code).
//
// A dead receiver raises System.NullReferenceException as the call returns. Except for
// get_gameObject and get_active, every call acts on the component's game object exactly as the
// GameObject call of the same name, and raises OrvikException when the component has none.
#include "Runtime/Export/ComponentBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Export/GameObjectBindings.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/MonoExportUtility.h"

#include <mono/metadata/object.h>

namespace
{
// Bridges two views of one managed object: the engine's helpers return ScriptingObject*, while
// Mono expects an internal call to return MonoObject*.
MonoObject* AsMonoObject(ScriptingObject* wrapper)
{
    // Only the pointer's type changes; nothing is looked up or created, and null stays null.
    return reinterpret_cast<MonoObject*>(wrapper);
}

// The game object of the receiver; null with an exception pending when the receiver is dead or
// belongs to no game object.
GameObject* OwnerOf(ScriptingObject* self)
{
    // A null here needs no message of its own, since the dead receiver already has its exception
    // on the way.
    Component* component = ScriptingObjectToNative<Component>(self);
    if (component == nullptr)
        return nullptr;
    GameObject* gameObject = component->GetGameObjectPtr();
    // The comma expression raises first and then yields null. The raise comes back to this code
    // instead of unwinding it, so callers must still test for null and leave without touching the
    // game object.
    if (gameObject == nullptr)
        return RaiseOrvikException("The component is not attached to any game object!"), nullptr;
    return gameObject;
}

// Shared body of the typed component getters below, which differ only in the class ID they pass.
// The search covers the owner's components, so the result need not be related to the receiver.
MonoObject* ComponentOfClass(ScriptingObject* self, int classID)
{
    GameObject* gameObject = OwnerOf(self);
    return gameObject != nullptr ? AsMonoObject(ScriptGameObjectGetComponentOfClass(*gameObject, classID)) : nullptr;
}
} // namespace

// The received flag stays here: the managed call returns nothing.
static void OrvikEngine_Component_BroadcastMessage(ScriptingObject* self, MonoString* methodName, MonoObject* value,
                                                   int)
{
    // The trailing int parameter is unnamed because it is not used, but it has to stay in the
    // signature so that the arguments match the managed declaration.
    if (GameObject* gameObject = OwnerOf(self))
        ScriptGameObjectBroadcastMessage(*gameObject, methodName, value);
}

static mono_bool OrvikEngine_Component_CompareTag(ScriptingObject* self, MonoString* tag)
{
    GameObject* gameObject = OwnerOf(self);
    // False has two meanings: the tags differ, or no owner was found. In the second case the
    // pending exception hides the value from script.
    return gameObject != nullptr && ScriptGameObjectCompareTag(*gameObject, tag);
}

// The type arrives as a managed object and is resolved by GetComponentOfManagedType, unlike the
// getters below, which pass a fixed native class ID.
static MonoObject* OrvikEngine_Component_GetComponent(ScriptingObject* self, MonoObject* type)
{
    GameObject* gameObject = OwnerOf(self);
    return gameObject != nullptr ? AsMonoObject(GetComponentOfManagedType(*gameObject, type)) : nullptr;
}

static MonoArray* OrvikEngine_Component_GetComponents(ScriptingObject* self, MonoObject* type)
{
    GameObject* gameObject = OwnerOf(self);
    // Without an owner the array is null rather than empty; script does not get to use it, as the
    // exception is raised on return.
    return gameObject != nullptr ? GetComponentsOfManagedType(*gameObject, type, false) : nullptr;
}

// Same path as GetComponents apart from the last argument, true here and false there. Keep the two
// in step when either changes.
static MonoArray* OrvikEngine_Component_GetComponentsWithCorrectReturnType(ScriptingObject* self, MonoObject* type)
{
    GameObject* gameObject = OwnerOf(self);
    return gameObject != nullptr ? GetComponentsOfManagedType(*gameObject, type, true) : nullptr;
}

// Goes through OwnerOf like the other typed getters, so a component without a game object raises
// instead of returning null quietly.
static MonoObject* OrvikEngine_Component_INTERNAL_get_transform(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDTransform);
}

// The received flag stays here: the managed call returns nothing.
static void OrvikEngine_Component_SendMessage(ScriptingObject* self, MonoString* methodName, MonoObject* value, int)
{
    // With no owner nothing is sent, and the exception from OwnerOf is the only effect.
    if (GameObject* gameObject = OwnerOf(self))
        ScriptGameObjectSendMessage(*gameObject, methodName, value);
}

// The received flag stays here: the managed call returns nothing.
static void OrvikEngine_Component_SendMessageUpwards(ScriptingObject* self, MonoString* methodName, MonoObject* value,
                                                     int)
{
    if (GameObject* gameObject = OwnerOf(self))
        ScriptGameObjectSendMessageUpwards(*gameObject, methodName, value);
}

// Asks the component itself, whereas set_active switches the whole game object. A value written
// through the property therefore need not be the value read back.
static mono_bool OrvikEngine_Component_get_active(ScriptingObject* self)
{
    Component* component = ScriptingObjectToNative<Component>(self);
    // Does not use OwnerOf, so a live component without a game object raises nothing here; the
    // answer is whatever IsActive gives.
    return component != nullptr && component->IsActive();
}

static MonoObject* OrvikEngine_Component_get_camera(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDCamera);
}

static MonoObject* OrvikEngine_Component_get_light(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDLight);
}

static MonoObject* OrvikEngine_Component_get_collider(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDCollider);
}

static MonoObject* OrvikEngine_Component_get_animation(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDAnimation);
}

static MonoObject* OrvikEngine_Component_get_audio(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDAudioSource);
}

// Resolves the component directly because OwnerOf would raise for one that has no game object.
static MonoObject* OrvikEngine_Component_get_gameObject(ScriptingObject* self)
{
    Component* component = ScriptingObjectToNative<Component>(self);
    // GetGameObjectPtr may be null here, and it is passed on to ObjectToScriptingObject unchecked
    // by this function.
    return component != nullptr ? AsMonoObject(ObjectToScriptingObject(component->GetGameObjectPtr())) : nullptr;
}

static MonoObject* OrvikEngine_Component_get_guiElement(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDGUIElement);
}

static MonoObject* OrvikEngine_Component_get_guiText(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDGUIText);
}

static MonoObject* OrvikEngine_Component_get_guiTexture(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDGUITexture);
}

static MonoObject* OrvikEngine_Component_get_particleEmitter(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDParticleEmitter);
}

static MonoObject* OrvikEngine_Component_get_renderer(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDRenderer);
}

static MonoObject* OrvikEngine_Component_get_rigidbody(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDRigidbody);
}

static MonoObject* OrvikEngine_Component_get_constantForce(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDConstantForce);
}

static MonoObject* OrvikEngine_Component_get_hingeJoint(ScriptingObject* self)
{
    return ComponentOfClass(self, kClassIDHingeJoint);
}

static MonoString* OrvikEngine_Component_get_tag(ScriptingObject* self)
{
    GameObject* gameObject = OwnerOf(self);
    // The null string is returned only along with a pending exception from OwnerOf or the dead
    // receiver.
    return gameObject != nullptr ? ScriptGameObjectGetTag(*gameObject) : nullptr;
}

// Acts on the game object, so the other components on it are affected as well, not just the
// receiver.
static void OrvikEngine_Component_set_active(ScriptingObject* self, mono_bool value)
{
    if (GameObject* gameObject = OwnerOf(self))
        ScriptGameObjectSetActive(*gameObject, value);
}

// The tag belongs to the game object, so a change made through one component is seen through every
// other component of the same object.
static void OrvikEngine_Component_set_tag(ScriptingObject* self, MonoString* tag)
{
    if (GameObject* gameObject = OwnerOf(self))
        ScriptGameObjectSetTag(*gameObject, tag);
}

// Each entry pairs a managed method name with the static function of the matching
// OrvikEngine_Component_ name, so renaming a function means renaming its entry and the managed
// method too. Capitals sort before lower case, which puts INTERNAL_get_transform between
// GetComponentsWithCorrectReturnType and SendMessage.
static const InternalCallEntry kComponentBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, BroadcastMessage),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, CompareTag),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, GetComponent),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, GetComponents),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, GetComponentsWithCorrectReturnType),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, INTERNAL_get_transform),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, SendMessage),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, SendMessageUpwards),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_animation),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_audio),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_camera),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_collider),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_constantForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_gameObject),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_guiElement),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_guiText),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_guiTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_hingeJoint),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_light),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_particleEmitter),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_renderer),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_rigidbody),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, get_tag),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, set_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, Component, set_tag),
};

// A const at namespace scope has internal linkage by default in C++, so this table can be used
// from elsewhere only through an extern declaration seen before this line.
const InternalCallTable kComponentBindings = ORVIK_INTERNAL_CALL_TABLE(kComponentBindingsEntries);
