// The internal calls of OrvikEngine.SkinnedMeshRenderer, sorted by method name. Main thread
// (script code).
//
// Bones cross as a Transform array: read, a bone that is gone is null; written, each element
// becomes its instance ID (0 for null) and a null array sets no bones. A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/SkinnedMeshRendererBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
// Raises the exception for a dead receiver as well as returning null, so callers only need to
// leave early and must not go on with the pointer.
SkinnedMeshRenderer* SkinnedMeshRendererOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<SkinnedMeshRenderer>(self);
}
} // namespace

// The macro makes both the getter and the setter, which the table at the end lists as get_quality
// and set_quality. The expressions use the names object and value that the macro supplies.
ORVIK_BOUND_PROPERTY(SkinnedMeshRenderer, quality, int, object->GetQuality(), object->SetQuality(value))
ORVIK_BOUND_PROPERTY(SkinnedMeshRenderer, updateWhenOffscreen, mono_bool, object->GetUpdateWhenOffscreen(),
                     object->SetUpdateWhenOffscreen(value != 0))

static MonoArray* OrvikEngine_SkinnedMeshRenderer_get_bones(ScriptingObject* self)
{
    SkinnedMeshRenderer* renderer = SkinnedMeshRendererOf(self);
    if (renderer == nullptr)
        return nullptr;
    // The managed array needs its element class. If no class is known for Transform, the script
    // gets a null array rather than an untyped one.
    MonoClass* transformClass = GetMonoManager().GetClassForClassID(kClassIDTransform);
    if (transformClass == nullptr)
        return nullptr;
    const std::vector<PPtr<Transform>>& bones = renderer->GetBones();
    // Sized from the bone list, so a renderer without bones gives an empty array, not null.
    MonoArray* result = mono_array_new(mono_domain_get(), transformClass, bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
    {
        // Converting the reference looks the bone up, and a bone that is gone comes out as null.
        // It keeps its place, so indices still match: a list of three with the middle one gone
        // gives three elements, the second null.
        Transform* bone = bones[i];
        // Stores through mono_array_setref because a reference written into a managed array needs
        // the collector's write barrier.
        mono_array_setref(result, i, reinterpret_cast<MonoObject*>(ObjectToScriptingObject(bone)));
    }
    return result;
}

static ScriptingObject* OrvikEngine_SkinnedMeshRenderer_get_sharedMesh(ScriptingObject* self)
{
    SkinnedMeshRenderer* renderer = SkinnedMeshRendererOf(self);
    return renderer != nullptr ? ObjectToScriptingObject(renderer->GetSharedMesh()) : nullptr;
}

static void OrvikEngine_SkinnedMeshRenderer_set_bones(ScriptingObject* self, MonoArray* bones)
{
    SkinnedMeshRenderer* renderer = SkinnedMeshRendererOf(self);
    if (renderer == nullptr)
        return;
    // A null array counts as length 0, so the loop below never reads from it and an empty list is
    // set.
    std::vector<PPtr<Transform>> references(GetManagedArrayLengthOrZero(bones));
    for (size_t i = 0; i < references.size(); ++i)
    {
        ScriptingObject* bone = reinterpret_cast<ScriptingObject*>(mono_array_get(bones, MonoObject*, i));
        // Only the ID is read; the bone is not resolved. A destroyed or unloaded bone therefore
        // raises nothing and keeps its ID: wrappers with IDs 1234 and null become 1234 and 0.
        references[i].SetInstanceID(GetScriptingObjectInstanceID(bone));
    }
    renderer->SetBones(references);
}

// The two arguments are treated differently: a dead receiver raises, while a null mesh is a valid
// value and is passed on as null.
static void OrvikEngine_SkinnedMeshRenderer_set_sharedMesh(ScriptingObject* self, ScriptingObject* mesh)
{
    if (SkinnedMeshRenderer* renderer = SkinnedMeshRendererOf(self))
        renderer->SetSharedMesh(ScriptingObjectToNativeOrNull<Mesh>(mesh));
}

// The quality and updateWhenOffscreen entries refer to functions made by the property macros
// above, so they have no written-out definition to search for.
static const InternalCallEntry kSkinnedMeshRendererBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, get_bones),
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, get_quality),
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, get_sharedMesh),
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, get_updateWhenOffscreen),
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, set_bones),
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, set_quality),
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, set_sharedMesh),
    ORVIK_INTERNAL_CALL(OrvikEngine, SkinnedMeshRenderer, set_updateWhenOffscreen),
};

const InternalCallTable kSkinnedMeshRendererBindings = ORVIK_INTERNAL_CALL_TABLE(kSkinnedMeshRendererBindingsEntries);
