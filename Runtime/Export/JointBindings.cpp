// The internal calls of OrvikEngine.Joint, shared by every joint class, sorted by method name.
// Axis and anchor go through the joint's own virtual setters, so each class applies them in its
// own frame. A dead or unloaded connected body is not checked here: its stale instance ID is
// stored and resolves to nothing later. Main thread (script code); a dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/PhysicsComponentBindings.h"

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Export/PhysicsBindingSupport.h"

ORVIK_PHYSICS_STRUCT_PROPERTY(Joint, axis, Vector3f, GetAxis, SetAxis)
ORVIK_PHYSICS_STRUCT_PROPERTY(Joint, anchor, Vector3f, GetAnchor, SetAnchor)
ORVIK_PHYSICS_PROPERTY(Joint, breakForce, float, GetBreakForce, SetBreakForce)
ORVIK_PHYSICS_PROPERTY(Joint, breakTorque, float, GetBreakTorque, SetBreakTorque)

// Null: connected to the world, or the body is gone.
static MonoObject* OrvikEngine_Joint_get_connectedBody(ScriptingObject* self)
{
    const Joint* joint = ScriptingObjectToNative<Joint>(self);
    return joint ? PhysicsObjectToScripting(joint->GetConnectedBody()) : nullptr;
}

static void OrvikEngine_Joint_set_connectedBody(ScriptingObject* self, ScriptingObject* body)
{
    if (Joint* joint = ScriptingObjectToNative<Joint>(self))
        joint->SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(GetScriptingObjectInstanceID(body)));
}

static const InternalCallEntry kJointBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, INTERNAL_get_anchor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, INTERNAL_get_axis),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, INTERNAL_set_anchor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, INTERNAL_set_axis),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, get_breakForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, get_breakTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, get_connectedBody),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, set_breakForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, set_breakTorque),
    ORVIK_INTERNAL_CALL(OrvikEngine, Joint, set_connectedBody),
};

const InternalCallTable kJointBindings = ORVIK_INTERNAL_CALL_TABLE(kJointBindingsEntries);
