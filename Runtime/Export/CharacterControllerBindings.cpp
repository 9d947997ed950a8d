// The internal calls of OrvikEngine.CharacterController, sorted by method name, and the converter
// that turns each hit of a move into the managed ControllerColliderHit that "OnControllerColliderHit"
// receives (installed when the table is registered). Radius, height and the collision flags read
// the stored fields. Main thread (script code); a dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/PhysicsComponentBindings.h"

#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Export/PhysicsBindingSupport.h"
#include "Runtime/Mono/CommonScriptingClasses.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

// Carries script calls down to the native controller and move hits back up to script. The
// hand-written calls resolve the wrapper to a CharacterController and answer 0 when that gives
// null, while the macro lines supply the plain property accessors. In the other direction
// ControllerHitToManaged copies one native hit record into a new managed object, field by field.
// The table at the end joins both halves: it lists the calls and carries the function that
// installs the converter.
static int OrvikEngine_CharacterController_INTERNAL_CALL_Move(ScriptingObject* self, const Vector3f* motion)
{
    CharacterController* controller = ScriptingObjectToNative<CharacterController>(self);
    // The cast passes the native flag bits through unmapped, so the managed enum has to use the
    // same values. A result of 0 also stands for a receiver that did not resolve.
    return controller ? static_cast<int>(controller->Move(*motion)) : 0;
}

static MonoBoolean OrvikEngine_CharacterController_INTERNAL_CALL_SimpleMove(ScriptingObject* self,
                                                                            const Vector3f* speed)
{
    CharacterController* controller = ScriptingObjectToNative<CharacterController>(self);
    // The && binds tighter than ?:, so a null controller skips the move and gives 0. MonoBoolean
    // is an integer type, hence the explicit 1 or 0.
    return controller && controller->SimpleMove(*speed) ? 1 : 0;
}

static MonoBoolean OrvikEngine_CharacterController_get_isGrounded(ScriptingObject* self)
{
    const CharacterController* controller = ScriptingObjectToNative<CharacterController>(self);
    return controller && controller->GetIsGrounded() ? 1 : 0;
}

static int OrvikEngine_CharacterController_get_collisionFlags(ScriptingObject* self)
{
    const CharacterController* controller = ScriptingObjectToNative<CharacterController>(self);
    return controller ? static_cast<int>(controller->GetCollisionFlags()) : 0;
}

// Velocity uses the getter-only macro, and the table below accordingly has no
// INTERNAL_set_velocity.
ORVIK_PHYSICS_STRUCT_GETTER(CharacterController, velocity, Vector3f, GetVelocity)
ORVIK_PHYSICS_PROPERTY(CharacterController, radius, float, GetRadius, SetRadius)
ORVIK_PHYSICS_PROPERTY(CharacterController, height, float, GetHeight, SetHeight)
ORVIK_PHYSICS_STRUCT_PROPERTY(CharacterController, center, Vector3f, GetCenter, SetCenter)
ORVIK_PHYSICS_PROPERTY(CharacterController, slopeLimit, float, GetSlopeLimit, SetSlopeLimit)
ORVIK_PHYSICS_PROPERTY(CharacterController, stepOffset, float, GetStepOffset, SetStepOffset)
ORVIK_PHYSICS_PROPERTY(CharacterController, detectCollisions, MonoBoolean, GetDetectCollisions, SetDetectCollisions)

namespace
{
// For a value-type field, value is the address of the data; for a reference field it is the object
// pointer itself, as mono_field_set_value expects.
void SetHitField(MonoObject* hit, MonoClass* hitClass, const char* name, void* value)
{
    // The lookup goes by name on each call. A field the managed class lacks is skipped, so a
    // renamed field goes unset without an error.
    if (MonoClassField* field = mono_class_get_field_from_name(hitClass, name))
        mono_field_set_value(hit, field, value);
}

// A new managed hit per send; null (the message then carries none) while the class is missing.
void* ControllerHitToManaged(CharacterController& controller, const ControllerHitRecord& record)
{
    MonoClass* hitClass = GetCommonScriptingClasses().m_ControllerColliderHit;
    MonoDomain* domain = mono_domain_get();
    if (!hitClass || !domain)
        return nullptr;
    // mono_object_new zeroes the memory and runs no constructor, so a field that is not set below
    // stays zero or null.
    MonoObject* hit = mono_object_new(domain, hitClass);
    // The record is const and SetHitField takes a plain void*, so the values are copied to locals
    // whose addresses can be passed.
    Vector3f point = record.point, normal = record.normal, direction = record.moveDirection;
    float length = record.moveLength;
    // The two references are passed as they are; the four values after them are passed by address.
    SetHitField(hit, hitClass, "m_Controller", PhysicsObjectToScripting(&controller));
    SetHitField(hit, hitClass, "m_Collider", PhysicsObjectToScripting(record.collider));
    SetHitField(hit, hitClass, "m_Point", &point);
    SetHitField(hit, hitClass, "m_Normal", &normal);
    SetHitField(hit, hitClass, "m_MoveDirection", &direction);
    SetHitField(hit, hitClass, "m_MoveLength", &length);
    return hit;
}

// Handed to the table below rather than called here.
void InstallControllerHitConverter()
{
    SetControllerHitConverter(&ControllerHitToManaged);
}

// The order is by character code, capitals first: INTERNAL_CALL_Move precedes INTERNAL_get_center
// because 'C' sorts before 'g', and both precede get_height.
const InternalCallEntry kCharacterControllerBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, INTERNAL_CALL_Move),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, INTERNAL_CALL_SimpleMove),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, INTERNAL_get_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, INTERNAL_get_velocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, INTERNAL_set_center),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, get_collisionFlags),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, get_detectCollisions),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, get_height),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, get_isGrounded),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, get_radius),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, get_slopeLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, get_stepOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, set_detectCollisions),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, set_height),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, set_radius),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, set_slopeLimit),
    ORVIK_INTERNAL_CALL(OrvikEngine, CharacterController, set_stepOffset),
};
} // namespace

// The installing form of the table macro takes the converter's installer along with the entries;
// with the plain form the converter would not be set from here.
const InternalCallTable kCharacterControllerBindings =
    ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kCharacterControllerBindingsEntries, &InstallControllerHitConverter);
