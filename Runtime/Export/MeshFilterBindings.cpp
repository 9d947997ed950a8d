// The internal calls of OrvikEngine.MeshFilter, sorted by method name. Main thread (script code).
// A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/MeshFilterBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshFilter.h"

// The filter's own copy, made on the first read.
static ScriptingObject* OrvikEngine_MeshFilter_get_mesh(ScriptingObject* self)
{
    MeshFilter* filter = ScriptingObjectToNative<MeshFilter>(self);
    return filter != nullptr ? ObjectToScriptingObject(filter->GetMesh()) : nullptr;
}

static ScriptingObject* OrvikEngine_MeshFilter_get_sharedMesh(ScriptingObject* self)
{
    MeshFilter* filter = ScriptingObjectToNative<MeshFilter>(self);
    return filter != nullptr ? ObjectToScriptingObject(static_cast<Mesh*>(filter->GetSharedMesh())) : nullptr;
}

static void OrvikEngine_MeshFilter_set_mesh(ScriptingObject* self, ScriptingObject* mesh)
{
    if (MeshFilter* filter = ScriptingObjectToNative<MeshFilter>(self))
        filter->SetMesh(ScriptingObjectToNativeOrNull<Mesh>(mesh));
}

// The reference is stored as the wrapper's instance ID, unchecked: a mesh that comes back later
// resolves again.
static void OrvikEngine_MeshFilter_set_sharedMesh(ScriptingObject* self, ScriptingObject* mesh)
{
    MeshFilter* filter = ScriptingObjectToNative<MeshFilter>(self);
    if (filter == nullptr)
        return;
    PPtr<Mesh> reference;
    reference.SetInstanceID(GetScriptingObjectInstanceID(mesh));
    filter->SetSharedMesh(reference);
}

static const InternalCallEntry kMeshFilterBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshFilter, get_mesh),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshFilter, get_sharedMesh),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshFilter, set_mesh),
    ORVIK_INTERNAL_CALL(OrvikEngine, MeshFilter, set_sharedMesh),
};

const InternalCallTable kMeshFilterBindings = ORVIK_INTERNAL_CALL_TABLE(kMeshFilterBindingsEntries);
