// The internal calls of OrvikEngine.MeshCollider, sorted by method name: the two flags read the
// stored fields; the mesh crosses as its instance ID (unchecked) and the collider rebuilds its
// shape. Main thread (script code); a dead receiver raises System.NullReferenceException as the
// call returns.
#include "Runtime/Export/MeshColliderBindings.h"

#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Export/PhysicsBindingSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

ORVIK_PHYSICS_PROPERTY(MeshCollider, convex, MonoBoolean, GetConvex, SetConvex)
ORVIK_PHYSICS_PROPERTY(MeshCollider, smoothSphereCollisions, MonoBoolean, GetSmoothSphereCollisions,
                       SetSmoothSphereCollisions)

static MonoObject* OrvikEngine_MeshCollider_get_sharedMesh(ScriptingObject* self)
{
    const MeshCollider* collider = ScriptingObjectToNative<MeshCollider>(self);
    return collider ? PhysicsObjectToScripting(static_cast<Mesh*>(collider->GetSharedMesh())) : nullptr;
}

static void OrvikEngine_MeshCollider_set_sharedMesh(ScriptingObject* self, ScriptingObject* mesh)
{
    if (MeshCollider* collider = ScriptingObjectToNative<MeshCollider>(self))
        collider->SetSharedMesh(PPtr<Mesh>::FromInstanceID(GetScriptingObjectInstanceID(mesh)));
}

static const InternalCallEntry kMeshColliderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshCollider, get_convex),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshCollider, get_sharedMesh),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshCollider, get_smoothSphereCollisions),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshCollider, set_convex),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshCollider, set_sharedMesh),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshCollider, set_smoothSphereCollisions),
};

const InternalCallTable kMeshColliderBindings = ORVIK_INTERNAL_CALL_TABLE(kMeshColliderBindingsEntries);
