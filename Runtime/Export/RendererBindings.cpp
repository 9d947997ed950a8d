// The internal calls of OrvikEngine.Renderer, sorted by method name. Main thread (script code).
//
// Material slots: the shared setters store the wrapper's instance ID unchecked (a material that
// comes back later resolves again); the array setters store only live materials. The material
// getters hand out the renderer's own copies, made on first ask. Render draws once with the pass
// that Material.SetPass left (GraphicsScriptingState.h). A dead receiver raises
// System.NullReferenceException as the call returns.
#include "Runtime/Export/RendererBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Export/GraphicsScriptingState.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshFilter.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Shaders/Material.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <climits>

namespace
{
// Gives null for a dead receiver while the call carries on, the exception being raised only at its
// return. Each caller therefore tests the pointer before using it.
Renderer* RendererOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Renderer>(self);
}

// A new Material array of the slots: as stored, or the renderer's own copies (made on first ask).
MonoArray* SlotsToArray(Renderer& renderer, bool ownCopies)
{
    // A renderer without slots yields an empty array, not null; the getters return null only when
    // the receiver is dead.
    const int count = renderer.GetMaterialCount();
    MonoClass* materialClass = GetMonoManager().GetClassForClassID(kClassIDMaterial);
    // The array is created with the engine's Material class as its element type, so that managed
    // code can take it as a Material array and not just as an array of objects.
    MonoArray* result = mono_array_new(mono_domain_get(), materialClass, static_cast<uintptr_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // The two branches differ in effect as well as in result: asking for own copies can create
        // them and so alter the renderer, while the other branch only follows the stored
        // reference.
        Material* material =
            ownCopies ? renderer.GetInstantiatedMaterial(i) : static_cast<Material*>(renderer.GetMaterial(i));
        // The element is stored through mono_array_setref because the garbage collector has to be
        // told of references written into a managed array; a plain write could hide the wrapper
        // from it.
        mono_array_setref(result, i, reinterpret_cast<MonoObject*>(ObjectToScriptingObject(material)));
    }
    return result;
}

void SetSlotZero(Renderer& renderer, ScriptingObject* material)
{
    // Slot 0 has to exist before it is written. The list only grows here: no slots become one,
    // while three stay three and slots 1 and 2 keep their materials.
    renderer.SetMaterialCount(std::max(1, renderer.GetMaterialCount()));
    PPtr<Material> reference;
    // The reference is built from the ID alone and the material is never looked up, which is what
    // lets a currently missing one be stored. SetSlots goes through the native pointer instead and
    // so loses the ID of a dead material.
    reference.SetInstanceID(GetScriptingObjectInstanceID(material));
    renderer.SetMaterial(reference, 0);
}

// Replaces the whole list, so its length becomes that of the array: three slots given an array of
// one end up as one, and an empty array removes them all. The array must not be null;
// set_materials checks that.
void SetSlots(Renderer& renderer, MonoArray* materials)
{
    const int count = static_cast<int>(GetManagedArrayLength(materials));
    // The list is resized before the loop so that every index written below exists.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
    {
        ScriptingObject* element = reinterpret_cast<ScriptingObject*>(mono_array_get(materials, MonoObject*, i));
        // A null or dead element still takes up its slot, so later materials keep their index: for
        // A, null, B the slots are A, empty, B.
        renderer.SetMaterial(PPtr<Material>(ScriptingObjectToNativeOrNull<Material>(element)), i);
    }
}

// The world box of the game object: its first renderer's when that one is drawn, else its mesh
// filter's mesh bounds placed by its transform, else an empty box at the origin.
AABB ComputeWorldBounds(GameObject& gameObject)
{
    // The search is by base class, so any kind of renderer on the object is found, and it need not
    // be the one the script asked about.
    Renderer* renderer = static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(kClassIDRenderer));
    if (renderer != nullptr && renderer->IsRenderableAndActive())
    {
        AABB bounds;
        renderer->GetWorldAABB(bounds);
        return bounds;
    }
    MeshFilter* filter = static_cast<MeshFilter*>(gameObject.FindComponentDerivedFrom(kClassIDMeshFilter));
    // A missing filter and a filter without a mesh both end as a null mesh, which leads to the
    // empty box below.
    Mesh* mesh = filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
    Transform* transform = static_cast<Transform*>(gameObject.FindComponentDerivedFrom(kClassIDTransform));
    if (mesh != nullptr && transform != nullptr)
    {
        Matrix4x4f matrix;
        transform->GetLocalToWorldMatrix(matrix);
        // The placement uses the game object's own transform, whereas the matrix getters go
        // through GetRenderTransform, which can be the batch root.
        return TransformAABB(mesh->m_LocalAABB, matrix);
    }
    return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}
} // namespace

// Draws the slot's sub-mesh once under the renderer's transform, keeping the device's view and
// world matrices.
static void OrvikEngine_Renderer_Render(ScriptingObject* self, int materialIndex)
{
    Renderer* renderer = RendererOf(self);
    if (renderer == nullptr)
        return;
    // Tested before the device is touched, so a call without a pass has nothing to restore. The
    // error is logged, and the script carries on after the call.
    if (GetCurrentPassShader() == nullptr)
        return LogGraphicsBindingError("Render requires material.SetPass before!");
    GfxDevice& device = GetGfxDevice();
    // Both matrices are held as copies. References into the device would follow the change made by
    // SetTransformOnDevice, and the old values would be lost.
    const Matrix4x4f keptView = device.GetViewMatrix();
    const Matrix4x4f keptWorld = device.GetWorldMatrix();
    SetTransformOnDevice(renderer->GetRenderTransform());
    // The channels belong to the same pass whose shader was tested above, so the two are read from
    // the shared state within one call.
    renderer->Render(materialIndex, GetCurrentPassChannels());
    // Setting the view resets the world matrix: view first.
    device.SetViewMatrix(keptView);
    device.SetWorldMatrix(keptWorld);
}

// A slot below 0, or one whose list would not fit an int, raises and changes nothing.
static void OrvikEngine_Renderer_SetSubsetIndex(ScriptingObject* self, int slot, int subMesh)
{
    Renderer* renderer = RendererOf(self);
    if (renderer == nullptr)
        return;
    // INT_MAX is refused because slot + 1 below would overflow. The check comes before the list is
    // resized, which is why a refused slot leaves the renderer as it was.
    if (slot < 0 || slot == INT_MAX)
        return RaiseOutOfRangeException("Material slot %d is out of range.", slot);
    // Taking the larger count means the list is never shortened: slot 4 on a renderer with two
    // slots makes five, while slot 0 on one with three leaves three.
    renderer->SetMaterialCount(std::max(slot + 1, renderer->GetMaterialCount()));
    renderer->SetSubsetIndex(slot, subMesh);
}

static void OrvikEngine_Renderer_INTERNAL_get_lightmapTilingOffset(ScriptingObject* self, Vector4f* value)
{
    *value = Vector4f{0, 0, 0, 0};
    if (Renderer* renderer = RendererOf(self))
    {
        // The four floats are read in the order x, y, z, w, the same order in which the setter
        // packs them; change both together.
        const float* tilingOffset = renderer->GetLightmapTilingOffset();
        *value = Vector4f{tilingOffset[0], tilingOffset[1], tilingOffset[2], tilingOffset[3]};
    }
}

// The render transform's matrices (the static-batch root's for a batch member), whether or not
// the renderer is in the scene yet.
static void OrvikEngine_Renderer_INTERNAL_get_localToWorldMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    // Identity is written first so that the output is defined even when the receiver is dead.
    value->SetIdentity();
    if (Renderer* renderer = RendererOf(self))
        renderer->GetRenderTransform().GetLocalToWorldMatrix(*value);
}

// Reads the same transform as the local-to-world getter, so for a batch member both matrices refer
// to the batch root and can be used as a pair.
static void OrvikEngine_Renderer_INTERNAL_get_worldToLocalMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    value->SetIdentity();
    if (Renderer* renderer = RendererOf(self))
        *value = renderer->GetRenderTransform().GetWorldToLocalMatrix();
}

static void OrvikEngine_Renderer_INTERNAL_set_lightmapTilingOffset(ScriptingObject* self, const Vector4f* value)
{
    // The value is read before the receiver is resolved, so the pointer must be valid even for a
    // dead renderer.
    const float tilingOffset[4] = {value->x, value->y, value->z, value->w};
    if (Renderer* renderer = RendererOf(self))
        renderer->SetLightmapTilingOffset(tilingOffset);
}

// The box is returned by value, so the managed declaration must have the same memory layout as
// AABB. The question goes to the game object, not directly to this renderer: with two renderers on
// one object, both report the same box.
static AABB OrvikEngine_Renderer_get_bounds(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    // A renderer without a game object gets the same empty box at the origin as a dead receiver.
    GameObject* gameObject = renderer != nullptr ? renderer->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? ComputeWorldBounds(*gameObject) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

static mono_bool OrvikEngine_Renderer_get_castShadows(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr && renderer->GetCastShadows();
}

static mono_bool OrvikEngine_Renderer_get_enabled(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr && renderer->GetEnabled();
}

static mono_bool OrvikEngine_Renderer_get_isVisible(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr && renderer->IsVisibleInScene();
}

static int OrvikEngine_Renderer_get_lightmapIndex(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr ? renderer->GetLightmapIndex() : 0;
}

// Not a plain read: the first call can give the renderer a copy of its own. get_sharedMaterial
// leaves the slots as they are.
static ScriptingObject* OrvikEngine_Renderer_get_material(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr ? ObjectToScriptingObject(renderer->GetInstantiatedMaterial(0)) : nullptr;
}

static MonoArray* OrvikEngine_Renderer_get_materials(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr ? SlotsToArray(*renderer, true) : nullptr;
}

static mono_bool OrvikEngine_Renderer_get_receiveShadows(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr && renderer->GetReceiveShadows();
}

static ScriptingObject* OrvikEngine_Renderer_get_sharedMaterial(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    // An empty list has no slot 0 to read, so it is answered with null before GetMaterial is
    // called.
    if (renderer == nullptr || renderer->GetMaterialCount() == 0)
        return nullptr;
    return ObjectToScriptingObject(static_cast<Material*>(renderer->GetMaterial(0)));
}

static MonoArray* OrvikEngine_Renderer_get_sharedMaterials(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr ? SlotsToArray(*renderer, false) : nullptr;
}

// 0 outside a static batch; inside one the instance ID of the combined mesh the renderer draws
// from, so the renderers of one batch share it.
static int OrvikEngine_Renderer_get_staticBatchIndex(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    if (renderer == nullptr || !renderer->IsPartOfStaticBatch())
        return 0;
    // Only a MeshRenderer has the combined mesh, so a batch member of another kind reports 0, the
    // same as a renderer outside a batch.
    MeshRenderer* meshRenderer = ObjectDynamicCast<MeshRenderer>(renderer);
    // The ID is taken from the reference itself, without turning it into a mesh pointer.
    return meshRenderer != nullptr ? meshRenderer->GetSharedMesh().GetInstanceID() : 0;
}

// Answers from the index and not from IsPartOfStaticBatch, so the two properties cannot disagree:
// a batch member whose index is 0 also reads as not batched.
static mono_bool OrvikEngine_Renderer_get_isPartOfStaticBatch(ScriptingObject* self)
{
    return OrvikEngine_Renderer_get_staticBatchIndex(self) != 0;
}

static ScriptingObject* OrvikEngine_Renderer_get_staticBatchRootTransform(ScriptingObject* self)
{
    Renderer* renderer = RendererOf(self);
    return renderer != nullptr ? ObjectToScriptingObject(static_cast<Transform*>(renderer->GetStaticBatchRoot()))
                               : nullptr;
}

static void OrvikEngine_Renderer_set_castShadows(ScriptingObject* self, mono_bool value)
{
    if (Renderer* renderer = RendererOf(self))
        renderer->SetCastShadows(value != 0);
}

static void OrvikEngine_Renderer_set_enabled(ScriptingObject* self, mono_bool value)
{
    if (Renderer* renderer = RendererOf(self))
        renderer->SetEnabled(value != 0);
}

static void OrvikEngine_Renderer_set_lightmapIndex(ScriptingObject* self, int index)
{
    if (Renderer* renderer = RendererOf(self))
        renderer->SetLightmapIndex(index);
}

// Does exactly what set_sharedMaterial does. The setter makes no copy; only the getters do.
static void OrvikEngine_Renderer_set_material(ScriptingObject* self, ScriptingObject* material)
{
    if (Renderer* renderer = RendererOf(self))
        SetSlotZero(*renderer, material);
}

static void OrvikEngine_Renderer_set_materials(ScriptingObject* self, MonoArray* materials)
{
    // The receiver is tested before the array, so a dead renderer given a null array is reported
    // as a dead receiver.
    Renderer* renderer = RendererOf(self);
    if (renderer == nullptr)
        return;
    // A null array raises and leaves the slots alone, unlike an empty one, which is valid and
    // clears them.
    if (materials == nullptr)
        return RaiseNullExceptionFormat("material array is null");
    SetSlots(*renderer, materials);
}

static void OrvikEngine_Renderer_set_receiveShadows(ScriptingObject* self, mono_bool value)
{
    if (Renderer* renderer = RendererOf(self))
        renderer->SetReceiveShadows(value != 0);
}

static void OrvikEngine_Renderer_set_sharedMaterial(ScriptingObject* self, ScriptingObject* material)
{
    if (Renderer* renderer = RendererOf(self))
        SetSlotZero(*renderer, material);
}

// Hands the receiver on unresolved, since set_materials does the lookup and both checks.
static void OrvikEngine_Renderer_set_sharedMaterials(ScriptingObject* self, MonoArray* materials)
{
    OrvikEngine_Renderer_set_materials(self, materials);
}

static void OrvikEngine_Renderer_set_staticBatchRootTransform(ScriptingObject* self, ScriptingObject* transform)
{
    Renderer* renderer = RendererOf(self);
    if (renderer == nullptr)
        return;
    PPtr<Transform> root;
    // The root is stored by ID without checking that it exists or is a transform. It is resolved
    // when it is read, as in get_staticBatchRootTransform.
    root.SetInstanceID(GetScriptingObjectInstanceID(transform));
    renderer->SetStaticBatchRoot(root);
}

// Rows are in ASCII order, capitals before lower case, so INTERNAL_ names precede Render and the
// get_ names follow SetSubsetIndex. A new call needs both its function and a row here.
static const InternalCallEntry kRendererBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, INTERNAL_get_lightmapTilingOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, INTERNAL_get_localToWorldMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, INTERNAL_get_worldToLocalMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, INTERNAL_set_lightmapTilingOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, Render),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, SetSubsetIndex),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_bounds),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_castShadows),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_isPartOfStaticBatch),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_isVisible),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_lightmapIndex),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_materials),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_receiveShadows),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_sharedMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_sharedMaterials),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_staticBatchIndex),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, get_staticBatchRootTransform),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_castShadows),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_lightmapIndex),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_material),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_materials),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_receiveShadows),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_sharedMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_sharedMaterials),
    ORVIK_INTERNAL_CALL(OrvikEngine, Renderer, set_staticBatchRootTransform),
};

// The functions and the rows are private to this file, so this table is the only way for the rest
// of the program to reach them.
const InternalCallTable kRendererBindings = ORVIK_INTERNAL_CALL_TABLE(kRendererBindingsEntries);
