// The internal calls of OrvikEngine.Object, sorted by method name. Main thread (script code).
//
// A call on a dead receiver raises System.NullReferenceException with an empty message. The
// exception is set pending and raised by the runtime when the call returns, so a binding raises
// only in its return statement, after everything it holds has been released. The calls that take
// an object argument (ToString, the destroys, DontDestroyOnLoad, the comparison) accept a dead one.
#include "Runtime/Export/ObjectBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Export/ScriptGameObjectUtility.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/Instantiate.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/object.h>

#include <string>

namespace
{
ScriptingObject* AsWrapper(MonoObject* object)
{
    return reinterpret_cast<ScriptingObject*>(object);
}

MonoObject* AsMonoObject(ScriptingObject* wrapper)
{
    return reinterpret_cast<MonoObject*>(wrapper);
}

// The type name scripts see: a script behaviour's script class (with its namespace), else the
// engine class in the OrvikEngine namespace.
std::string ScriptingTypeName(Object& object)
{
    if (object.GetInstanceClassID() == kClassIDMonoBehaviour)
        return static_cast<MonoBehaviour&>(object).GetScriptFullClassName();
    return "OrvikEngine." + object.GetClassName();
}
} // namespace

static mono_bool OrvikEngine_Object_CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
    return CompareBaseObjects(AsWrapper(lhs), AsWrapper(rhs));
}

static void OrvikEngine_Object_Destroy(MonoObject* object, float delay)
{
    ScriptDestroyObject(object != nullptr ? GetScriptingObjectInstanceID(AsWrapper(object)) : 0, delay);
}

static void OrvikEngine_Object_DestroyImmediate(MonoObject* object, mono_bool)
{
    // Assets may be destroyed alike: the flag guards nothing in the player.
    ObjectDestroyImmediate(ScriptingObjectToObjectOrNull(AsWrapper(object)));
}

static void OrvikEngine_Object_DestroyObject(MonoObject* object, float delay)
{
    OrvikEngine_Object_Destroy(object, delay);
}

static void OrvikEngine_Object_DontDestroyOnLoad(MonoObject* object)
{
    if (Object* target = ScriptingObjectToObjectOrNull(AsWrapper(object)))
        DontDestroyOnLoad(*target);
}

static MonoArray* OrvikEngine_Object_FindObjectsOfType(MonoObject* type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

static MonoArray* OrvikEngine_Object_FindObjectsOfTypeIncludingAssets(MonoObject* type)
{
    return FindAllObjectsOfType(type, kFindIncludingAssets);
}

static MonoArray* OrvikEngine_Object_FindSceneObjectsOfType(MonoObject* type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

static MonoObject* OrvikEngine_Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* source,
                                                                               const Vector3f* position,
                                                                               const Quaternionf* rotation)
{
    Object* object = ScriptingObjectToObject(AsWrapper(source));
    if (object == nullptr)
        return nullptr;
    InstanceIDPairs pairs;
    Object* clone = InstantiateObject(*object, *position, *rotation, pairs);
    AwakeClonedObjects(pairs);
    return AsMonoObject(ObjectToScriptingObject(clone));
}

static MonoObject* OrvikEngine_Object_Internal_CloneSingle(MonoObject* source)
{
    Object* object = ScriptingObjectToObject(AsWrapper(source));
    if (object == nullptr)
        return nullptr;
    return AsMonoObject(ObjectToScriptingObject(CloneObject(*object)));
}

static MonoString* OrvikEngine_Object_ToString(MonoObject* self)
{
    Object* object = ScriptingObjectToObjectOrNull(AsWrapper(self));
    if (object == nullptr)
        return CreateManagedString("null");
    return CreateManagedStringFromString(
        FormatString("%s (%s)", object->GetName(), ScriptingTypeName(*object).c_str()));
}

static int OrvikEngine_Object_get_hideFlags(MonoObject* self)
{
    Object* object = ScriptingObjectToObject(AsWrapper(self));
    return object != nullptr ? object->GetHideFlags() : 0;
}

static MonoString* OrvikEngine_Object_get_name(MonoObject* self)
{
    Object* object = ScriptingObjectToObject(AsWrapper(self));
    if (object == nullptr)
        return nullptr; // the null-reference exception is pending
    return CreateManagedString(object->GetName());
}

static void OrvikEngine_Object_set_hideFlags(MonoObject* self, int flags)
{
    if (Object* object = ScriptingObjectToObject(AsWrapper(self)))
        object->SetHideFlags(flags);
}

static void OrvikEngine_Object_set_name(MonoObject* self, MonoString* name)
{
    if (Object* object = ScriptingObjectToObject(AsWrapper(self)))
        object->SetName(ManagedStringToString(name).c_str());
}

static const InternalCallEntry kObjectBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, CompareBaseObjects),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, Destroy),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, DestroyImmediate),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, DestroyObject),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, DontDestroyOnLoad),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, FindObjectsOfType),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, FindObjectsOfTypeIncludingAssets),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, FindSceneObjectsOfType),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, INTERNAL_CALL_Internal_InstantiateSingle),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, Internal_CloneSingle),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, ToString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, get_hideFlags),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, get_name),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, set_hideFlags),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, set_name),
};

const InternalCallTable kObjectBindings = ORVIK_INTERNAL_CALL_TABLE(kObjectBindingsEntries);
