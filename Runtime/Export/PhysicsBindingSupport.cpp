// The hit conversions of the physics bindings. Main thread (script code).
#include "Runtime/Export/PhysicsBindingSupport.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstring>

// Turns engine query results into values a script can hold. HitsToManaged passes each engine hit
// through HitToManaged, which swaps the native collider for its wrapper, and copies the outcome
// into a new managed array. UnitQueryDirection stands apart from that path: the bindings run it
// before a cast.
MonoObject* PhysicsObjectToScripting(Object* object)
{
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(object));
}

bool UnitQueryDirection(const Vector3f& direction, Vector3f& unit)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // The comparison is negated so that a NaN length fails too; unit is then left unwritten. A
    // direction of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
    if (!(length > 1e-5f))
        return false;
    unit = direction / length;
    return true;
}

void HitToManaged(const RaycastHit& hit, ManagedRaycastHit& out)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceIndex = static_cast<int32_t>(hit.faceIndex);
    out.distance = hit.distance;
    out.u = hit.u;
    out.v = hit.v;
    out.collider = PhysicsObjectToScripting(hit.collider);
}

MonoArray* HitsToManaged(const std::vector<RaycastHit>& hits)
{
    MonoClass* hitClass = GetCommonScriptingClasses().m_RaycastHit;
    MonoArray* array = mono_array_new(mono_domain_get(), hitClass, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        ManagedRaycastHit* element =
            reinterpret_cast<ManagedRaycastHit*>(mono_array_addr_with_size(array, sizeof(ManagedRaycastHit), i));
        // Built on the stack first, so that the 40 bytes of plain fields before collider can be
        // copied in one go and the reference stored on its own.
        ManagedRaycastHit converted;
        HitToManaged(hits[i], converted);
        // The collider field is a reference: stored through the runtime's write barrier.
        std::memcpy(element, &converted, offsetof(ManagedRaycastHit, collider));
        mono_gc_wbarrier_generic_store(&element->collider, converted.collider);
    }
    return array;
}

MonoArray* EmptyManagedHits()
{
    return mono_array_new(mono_domain_get(), GetCommonScriptingClasses().m_RaycastHit, 0);
}
