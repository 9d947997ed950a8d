// The internal calls of OrvikEngine.Mesh, sorted by method name. Main thread (script code).
//
// Whole vertex channels cross as arrays: a getter copies the channel into a new managed array
// (empty, never null, when the mesh has no such channel); a setter hands the array's elements and
// length to the mesh, which checks the length and logs what it refuses. A null array is length 0
// (the channel removed), except for vertices and tangents, which raise for null before the mesh
// is touched. Colours are converted: in, each channel clamped to 0..1 and rounded to a byte; out,
// byte / 255. A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/MeshBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
// One element of a managed CombineInstance array as the runtime lays it out on LP64: the mesh
// reference, the sub-mesh index, then the matrix packed after it (floats align to 4).
struct ManagedCombineInstance
{
    // A managed reference, not a Mesh pointer. It has to be converted before native code can use
    // it.
    ScriptingObject* mesh;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
// The fields take 8 + 4 + 64 = 76 bytes, padded to 80 for the alignment of the pointer. That 80 is
// also the step from one array element to the next, so a wrong size would misread every element
// after the first.
static_assert(sizeof(ManagedCombineInstance) == 80 && offsetof(ManagedCombineInstance, subMeshIndex) == 8 &&
                  offsetof(ManagedCombineInstance, transform) == 12,
              "CombineInstance as the managed runtime lays it out");

// Null means the receiver is dead and the exception is on its way, so callers only have to return
// without touching the mesh. The value they return in that case does not reach the script.
Mesh* MeshOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Mesh>(self);
}

// Counts a null array as 0, which lets the setters pass a null array on without a branch of their
// own.
int Length(MonoArray* array)
{
    return static_cast<int>(GetManagedArrayLengthOrZero(array));
}

// Null for an empty array as well as for a null one, so the pointer may be read only below the
// count from Length. It points into the managed array itself, not into a copy. Nothing here
// compares T with the array's element type, so each caller must name the engine type with the same
// layout.
template <class T> const T* Elements(MonoArray* array)
{
    return array != nullptr && GetManagedArrayLength(array) != 0 ? GetManagedArrayData<T>(array) : nullptr;
}

// The channel's elements when the mesh has the channel; an empty array otherwise.
template <class T> MonoArray* ChannelToArray(const std::vector<T>& channel, MonoClass* elementClass)
{
    // The elements are handed over as they lie in memory, so elementClass must be the managed type
    // with the layout of T.
    return CreateManagedArray(channel.data(), channel.size(), elementClass);
}

MonoArray* IndicesToArray(const std::vector<uint32_t>& indices)
{
    // Scripts see int where the mesh holds uint32_t. Both are 4 bytes wide, and indices below 2^31
    // read the same in either type.
    return CreateManagedArray(indices.data(), indices.size(), mono_get_int32_class());
}

uint8_t ColorChannelToByte(float value)
{
    // Clamping comes before the conversion, because converting a float outside the range of
    // uint8_t is undefined. The added 0.5 turns truncation into rounding: 0.5 gives 127.5 + 0.5 =
    // 128, 1.0 gives 255.5 and so 255, and 1.5 is clamped to 255 too.
    const float clamped = std::min(std::max(value, 0.0f), 1.0f);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}
} // namespace

// Translates the managed array into native instances first and only then calls the combiner, so
// the combiner never deals with managed layouts. A null or empty array gives an empty list, and
// the combiner is still called.
static void OrvikEngine_Mesh_CombineMeshes(ScriptingObject* self, MonoArray* combine, mono_bool mergeSubMeshes,
                                           mono_bool useMatrices)
{
    Mesh* mesh = MeshOf(self);
    if (mesh == nullptr)
        return;
    const int count = Length(combine);
    std::vector<CombineInstance> instances(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // The element address is computed from the size given here, without a bounds check, so i
        // must stay below the count. The struct size has to be the real managed element size,
        // which the static_assert above pins.
        const ManagedCombineInstance& source = *static_cast<const ManagedCombineInstance*>(
            static_cast<void*>(mono_array_addr_with_size(combine, sizeof(ManagedCombineInstance), i)));
        // An element without a usable mesh keeps its place with a null mesh instead of being left
        // out, so positions in the native list still match the script's array. The combiner has to
        // cope with the null.
        instances[i].mesh = ScriptingObjectToNativeOrNull<Mesh>(source.mesh);
        instances[i].subMeshIndex = source.subMeshIndex;
        instances[i].transform = source.transform;
    }
    // mono_bool is an integer type, so both flags are compared with 0 to get a real bool.
    MeshCombiner::CombineMeshes(instances, *mesh, mergeSubMeshes != 0, useMatrices != 0);
}

// Null is returned just for a dead receiver. A sub-mesh that yields no indices gives an empty
// array.
static MonoArray* OrvikEngine_Mesh_GetTriangleStrip(ScriptingObject* self, int subMesh)
{
    Mesh* mesh = MeshOf(self);
    if (mesh == nullptr)
        return nullptr;
    std::vector<uint32_t> indices;
    mesh->GetTriangleStrip(indices, subMesh);
    return IndicesToArray(indices);
}

static MonoArray* OrvikEngine_Mesh_GetTriangles(ScriptingObject* self, int subMesh)
{
    Mesh* mesh = MeshOf(self);
    if (mesh == nullptr)
        return nullptr;
    // The mesh fills a local list, which is then copied into the managed array. Changes a script
    // makes to the array therefore do not reach the mesh until it is assigned back through a
    // setter.
    std::vector<uint32_t> indices;
    mesh->GetTriangles(indices, subMesh);
    return IndicesToArray(indices);
}

static void OrvikEngine_Mesh_INTERNAL_CALL_Clear(ScriptingObject* self)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->Clear();
}

static void OrvikEngine_Mesh_INTERNAL_CALL_Optimize(ScriptingObject* self)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->Optimize();
}

static void OrvikEngine_Mesh_INTERNAL_CALL_RecalculateBounds(ScriptingObject* self)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->RecalculateBounds();
}

static void OrvikEngine_Mesh_INTERNAL_CALL_RecalculateNormals(ScriptingObject* self)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->RecalculateNormals();
}

// The result goes through a pointer to the caller's storage. It is set to an empty box at the
// origin before the receiver is checked, so it holds a defined value even when the mesh is dead.
static void OrvikEngine_Mesh_INTERNAL_get_bounds(ScriptingObject* self, AABB* value)
{
    *value = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (Mesh* mesh = MeshOf(self))
        *value = mesh->m_LocalAABB;
}

static void OrvikEngine_Mesh_INTERNAL_set_bounds(ScriptingObject* self, const AABB* value)
{
    // Goes through SetBounds, although the getter reads m_LocalAABB directly, so that the mesh
    // takes part in the change.
    if (Mesh* mesh = MeshOf(self))
        mesh->SetBounds(*value);
}

// A run-time mesh with a fresh instance ID, connected to the new wrapper before its after-load.
static void OrvikEngine_Mesh_Internal_Create(ScriptingObject* wrapper)
{
    // The static_cast is not checked at run time. It holds because the class ID asked for is that
    // of Mesh, so the two must be changed together.
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    // The order matters: the mesh gets its default state, then its wrapper, and AfterLoad comes
    // last, when both are in place.
    mesh->Reset();
    ConnectScriptingObject(wrapper, mesh);
    mesh->AfterLoad(kAfterLoadMadeByCode);
}

static void OrvikEngine_Mesh_SetTriangleStrip(ScriptingObject* self, MonoArray* indices, int subMesh)
{
    // The last argument marks the indices as a strip; SetTriangles below makes the same call with
    // false. The managed ints are read as uint32_t without a check here, so -1 arrives as
    // 4294967295.
    if (Mesh* mesh = MeshOf(self))
        mesh->SetTriangles(Elements<uint32_t>(indices), Length(indices), subMesh, true);
}

static void OrvikEngine_Mesh_SetTriangles(ScriptingObject* self, MonoArray* indices, int subMesh)
{
    // Replaces the indices of one sub-mesh and leaves the number of sub-meshes to the caller,
    // unlike the triangles setter, which first sets it to 1.
    if (Mesh* mesh = MeshOf(self))
        mesh->SetTriangles(Elements<uint32_t>(indices), Length(indices), subMesh, false);
}

// Stores the indices without rebuilding the collision triangles.
static void OrvikEngine_Mesh_SetTrianglesDontRebuildCollisionTriangles(ScriptingObject* self, MonoArray* indices,
                                                                       mono_bool strip, int subMesh)
{
    // Calls SetSubMeshIndices directly, where the two setters above go through SetTriangles. The
    // strip choice travels as a flag bit instead of a bool, with 0 for a plain triangle list.
    if (Mesh* mesh = MeshOf(self))
        mesh->SetSubMeshIndices(Elements<uint32_t>(indices), Length(indices), subMesh,
                                strip != 0 ? Mesh::kIndicesAreStrip : 0);
}

static MonoArray* OrvikEngine_Mesh_get_bindposes(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    // The element class comes from the shared table of common classes, so no lookup by name is
    // needed on each call.
    return mesh != nullptr ? ChannelToArray(mesh->m_BindPose, GetCommonScriptingClasses().m_Matrix4x4) : nullptr;
}

static MonoArray* OrvikEngine_Mesh_get_boneWeights(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    return mesh != nullptr ? ChannelToArray(mesh->m_Skin, GetCommonScriptingClasses().m_BoneWeight) : nullptr;
}

static MonoArray* OrvikEngine_Mesh_get_colors(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    if (mesh == nullptr)
        return nullptr;
    // The mesh stores colours as bytes, so they need a float copy before they can become a managed
    // array. A mesh without colours gives an empty list and so an empty array.
    std::vector<ColorRGBAf> colors(mesh->m_Colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
    {
        const ColorRGBA32& source = mesh->m_Colors[i];
        // Dividing by 255 maps 0 to 0.0 and 255 to 1.0 exactly. Byte 128 becomes about 0.502,
        // which the setter's rounding turns back into 128, so reading and writing back unchanged
        // colours loses nothing.
        colors[i] = ColorRGBAf(source.r / 255.0f, source.g / 255.0f, source.b / 255.0f, source.a / 255.0f);
    }
    return ChannelToArray(colors, GetCommonScriptingClasses().m_Color);
}

static MonoArray* OrvikEngine_Mesh_get_normals(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    return mesh != nullptr ? ChannelToArray(mesh->m_Normals, GetCommonScriptingClasses().m_Vector3) : nullptr;
}

static int OrvikEngine_Mesh_get_subMeshCount(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    // The 0 for a dead receiver is just a filler, since the pending exception replaces it.
    return mesh != nullptr ? mesh->GetSubMeshCount() : 0;
}

static MonoArray* OrvikEngine_Mesh_get_tangents(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    return mesh != nullptr ? ChannelToArray(mesh->m_Tangents, GetCommonScriptingClasses().m_Vector4) : nullptr;
}

// Gathers the triangles of the whole mesh into one list, where GetTriangles reads a single
// sub-mesh. The division into sub-meshes cannot be recovered from the result.
static MonoArray* OrvikEngine_Mesh_get_triangles(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    if (mesh == nullptr)
        return nullptr;
    std::vector<uint32_t> indices;
    mesh->GetAllTriangles(indices);
    return IndicesToArray(indices);
}

static MonoArray* OrvikEngine_Mesh_get_uv(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    return mesh != nullptr ? ChannelToArray(mesh->m_UV, GetCommonScriptingClasses().m_Vector2) : nullptr;
}

// The script's uv2 is the engine's m_UV1, the second set counted from zero; uv is m_UV. The
// setters follow the same pairing.
static MonoArray* OrvikEngine_Mesh_get_uv2(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    return mesh != nullptr ? ChannelToArray(mesh->m_UV1, GetCommonScriptingClasses().m_Vector2) : nullptr;
}

static int OrvikEngine_Mesh_get_vertexCount(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    return mesh != nullptr ? mesh->GetVertexCount() : 0;
}

static MonoArray* OrvikEngine_Mesh_get_vertices(ScriptingObject* self)
{
    Mesh* mesh = MeshOf(self);
    return mesh != nullptr ? ChannelToArray(mesh->m_Vertices, GetCommonScriptingClasses().m_Vector3) : nullptr;
}

static void OrvikEngine_Mesh_set_bindposes(ScriptingObject* self, MonoArray* poses)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->SetBindposes(Elements<Matrix4x4f>(poses), Length(poses));
}

static void OrvikEngine_Mesh_set_boneWeights(ScriptingObject* self, MonoArray* weights)
{
    // BoneInfluence has to match the managed BoneWeight field for field, because the array is read
    // in place. The getter relies on the same match in the other direction.
    if (Mesh* mesh = MeshOf(self))
        mesh->SetBoneWeights(Elements<BoneInfluence>(weights), Length(weights));
}

static void OrvikEngine_Mesh_set_colors(ScriptingObject* self, MonoArray* colors)
{
    Mesh* mesh = MeshOf(self);
    if (mesh == nullptr)
        return;
    // For a null or empty array the count is 0 and source is null. The loop then does not run, so
    // the null pointer is never read.
    const int count = Length(colors);
    const ColorRGBAf* source = Elements<ColorRGBAf>(colors);
    std::vector<ColorRGBA32> converted(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        converted[i] = ColorRGBA32(ColorChannelToByte(source[i].r), ColorChannelToByte(source[i].g),
                                   ColorChannelToByte(source[i].b), ColorChannelToByte(source[i].a));
    // The pointer is into a local vector that is freed on return, so it is good only for the
    // length of this call.
    mesh->SetColors(converted.data(), count);
}

static void OrvikEngine_Mesh_set_normals(ScriptingObject* self, MonoArray* normals)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->SetNormals(Elements<Vector3f>(normals), Length(normals));
}

static void OrvikEngine_Mesh_set_subMeshCount(ScriptingObject* self, int count)
{
    // The count is passed on as the script gave it, including zero or a negative number. What to
    // do with such values is left to the mesh.
    if (Mesh* mesh = MeshOf(self))
        mesh->SetSubMeshCount(count);
}

static void OrvikEngine_Mesh_set_tangents(ScriptingObject* self, MonoArray* tangents)
{
    // Checked before the receiver, so a null array raises even when the mesh is dead too.
    // RaiseNullException leaves the exception pending and comes back, so the return is what keeps
    // the mesh untouched. An array that is empty but not null goes on as length 0.
    if (tangents == nullptr)
        return RaiseNullException();
    if (Mesh* mesh = MeshOf(self))
        mesh->SetTangents(Elements<Vector4f>(tangents), Length(tangents));
}

static void OrvikEngine_Mesh_set_triangles(ScriptingObject* self, MonoArray* indices)
{
    Mesh* mesh = MeshOf(self);
    if (mesh == nullptr)
        return;
    // The count is set first so that sub-mesh 0 exists and is the only one when the indices
    // arrive. A mesh with three sub-meshes ends up with one, so assigning the result of the
    // triangles getter back merges them all.
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(Elements<uint32_t>(indices), Length(indices), 0, false);
}

static void OrvikEngine_Mesh_set_uv(ScriptingObject* self, MonoArray* uv)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->SetUV(Elements<Vector2f>(uv), Length(uv));
}

static void OrvikEngine_Mesh_set_uv2(ScriptingObject* self, MonoArray* uv)
{
    if (Mesh* mesh = MeshOf(self))
        mesh->SetUV1(Elements<Vector2f>(uv), Length(uv));
}

// Follows the same order as the tangents setter: the null array is refused first, then the
// receiver is looked up.
static void OrvikEngine_Mesh_set_vertices(ScriptingObject* self, MonoArray* vertices)
{
    if (vertices == nullptr)
        return RaiseNullException();
    if (Mesh* mesh = MeshOf(self))
        mesh->SetVertices(Elements<Vector3f>(vertices), Length(vertices));
}

// The functions above are static and are referred to only here, so one without an entry cannot be
// reached from a script. A new call needs both the function and its line, in the same sorted
// order.
static const InternalCallEntry kMeshBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, CombineMeshes),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, GetTriangleStrip),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, GetTriangles),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, INTERNAL_CALL_Clear),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, INTERNAL_CALL_Optimize),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, INTERNAL_CALL_RecalculateBounds),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, INTERNAL_CALL_RecalculateNormals),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, INTERNAL_get_bounds),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, INTERNAL_set_bounds),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, Internal_Create),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, SetTriangleStrip),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, SetTriangles),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, SetTrianglesDontRebuildCollisionTriangles),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_bindposes),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_boneWeights),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_colors),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_normals),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_subMeshCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_tangents),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_triangles),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_uv),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_uv2),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_vertexCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, get_vertices),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_bindposes),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_boneWeights),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_colors),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_normals),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_subMeshCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_tangents),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_triangles),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_uv),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_uv2),
    ORVIK_INTERNAL_CALL(OrvikEngine, Mesh, set_vertices),
};

// A const at namespace scope is private to its source file unless an extern declaration comes
// first, so the table's header has to stay included for other files to link to it.
const InternalCallTable kMeshBindings = ORVIK_INTERNAL_CALL_TABLE(kMeshBindingsEntries);
