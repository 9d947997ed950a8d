// The internal calls of OrvikEngine.Object, sorted by method name. Main thread (script code).
//
// A call on a dead receiver raises System.NullReferenceException with an empty message. The
// exception is set pending and raised by the runtime when the call returns, so a binding raises
// only in its return statement, after everything it holds has been released.
#include "Runtime/Export/ObjectBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

namespace
{
ScriptingObject* AsWrapper(MonoObject* object)
{
    return reinterpret_cast<ScriptingObject*>(object);
}
} // namespace

static mono_bool OrvikEngine_Object_CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
    return CompareBaseObjects(AsWrapper(lhs), AsWrapper(rhs));
}

static MonoString* OrvikEngine_Object_get_name(MonoObject* self)
{
    Object* object = ScriptingObjectToObject(AsWrapper(self));
    if (object == nullptr)
        return nullptr; // the null-reference exception is pending
    return CreateManagedString(object->GetName());
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, CompareBaseObjects),
    ORVIK_INTERNAL_CALL(OrvikEngine, Object, get_name),
};

const InternalCallTable kObjectBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
