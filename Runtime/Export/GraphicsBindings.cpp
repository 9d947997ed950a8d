// The internal calls of OrvikEngine.Graphics, sorted by method name: meshes drawn now or queued
// for one frame, screen-space textures, blits and the fixed-function lights. The argument records
// are read in place, in the runtime's 64-bit layouts (the layout test checks them).
#include "Runtime/Export/GraphicsBindings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Export/GraphicsScriptingState.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <mono/metadata/object.h>

#include <cstddef>
#include <vector>

namespace
{
// The managed records: references are pointers, so every later field moves past its 32-bit slot.
struct DrawMeshHeader
{
    // Four 8-byte references fill bytes 0 to 31, then layer sits at 32 and submeshIndex at 36,
    // making 40 bytes. The order must follow the managed record, since nothing is converted on the
    // way in.
    MonoObject* properties;
    MonoObject* material;
    MonoObject* mesh;
    MonoObject* camera;
    int layer;
    int submeshIndex;
};

// The rotation's 16 bytes start at 40 and the position's 12 at 56, ending at 68. Alignment to the
// 8-byte references rounds the size up to 72.
struct DrawMeshTRArguments
{
    DrawMeshHeader header;
    Quaternionf rotation;
    Vector3f position;
};
// These checks stop the build when a field is added, moved or resized, where the code would
// otherwise read the wrong bytes of a managed record.
static_assert(offsetof(DrawMeshTRArguments, header.layer) == 32, "layer after four references");
static_assert(offsetof(DrawMeshTRArguments, rotation) == 40, "rotation after the sub-mesh index");
static_assert(offsetof(DrawMeshTRArguments, position) == 56, "position after the rotation");
static_assert(sizeof(DrawMeshTRArguments) == 72, "the runtime pads the record to 8 bytes");

// Same header, then sixteen floats: 40 + 64 = 104, already a multiple of 8, so there is no tail
// padding.
struct DrawMeshMatrixArguments
{
    DrawMeshHeader header;
    Matrix4x4f matrix;
};
static_assert(offsetof(DrawMeshMatrixArguments, matrix) == 40, "matrix after the sub-mesh index");
static_assert(sizeof(DrawMeshMatrixArguments) == 104, "header and matrix");

// The colour ends at byte 60, and the compiler inserts 4 bytes so that the material reference
// starts at 64. The other fields follow each other without gaps.
struct DrawTextureArguments
{
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int leftBorder;
    int rightBorder;
    int topBorder;
    int bottomBorder;
    ColorRGBA32 color;
    MonoObject* material;
};
static_assert(offsetof(DrawTextureArguments, texture) == 16, "texture after the screen rectangle");
static_assert(offsetof(DrawTextureArguments, sourceRect) == 24, "source rectangle after the texture");
static_assert(offsetof(DrawTextureArguments, leftBorder) == 40, "borders after the source rectangle");
static_assert(offsetof(DrawTextureArguments, color) == 56, "colour after the borders");
static_assert(offsetof(DrawTextureArguments, material) == 64, "material after the colour");
static_assert(sizeof(DrawTextureArguments) == 72, "the runtime pads the record to 8 bytes");

// Only renames the pointer type, so that references taken from the records fit the unwrap
// functions.
ScriptingObject* AsScripting(MonoObject* object)
{
    return reinterpret_cast<ScriptingObject*>(object);
}

// The engine block behind a managed MaterialPropertyBlock: its first field, right after the
// object header; null for a released block.
const MaterialPropertyBlock* NativeBlock(MonoObject* block)
{
    // A call without a property block is normal, and the null is passed on to the renderer as it
    // is.
    if (block == nullptr)
        return nullptr;
    // In Mono's 64-bit layout the object header is two pointers, so the engine pointer is read at
    // byte 16. The managed class must keep that pointer as its first field.
    return *reinterpret_cast<MaterialPropertyBlock* const*>(reinterpret_cast<const uint8_t*>(block) +
                                                            sizeof(MonoObject));
}

// Queues a one-frame renderer; the block's contents are copied now.
void QueueMesh(const DrawMeshHeader& header, const Matrix4x4f& matrix, bool castShadows, bool receiveShadows)
{
    // All three references are unwrapped without raising, so null or dead ones arrive as null
    // pointers in the calls below and script gets no exception from here.
    Camera* camera = ScriptingObjectToNativeOrNull<Camera>(AsScripting(header.camera));
    Mesh* mesh = ScriptingObjectToNativeOrNull<Mesh>(AsScripting(header.mesh));
    Material* material = ScriptingObjectToNativeOrNull<Material>(AsScripting(header.material));
    IntermediateRenderer* renderer =
        IntermediateRenderer::Create(matrix, mesh, PPtr<Material>(material), header.layer, castShadows, receiveShadows,
                                     header.submeshIndex, NativeBlock(header.properties));
    // The camera is given when the renderer is queued and is not part of the renderer's creation.
    AddIntermediateRenderer(renderer, camera);
}
} // namespace

// Neither texture is required at this level: a null or dead source or destination is handed to
// BlitCopy as null.
static void OrvikEngine_Graphics_Blit(ScriptingObject* source, ScriptingObject* destination)
{
    Graphics::BlitCopy(ScriptingObjectToNativeOrNull<Texture>(source),
                       ScriptingObjectToNativeOrNull<RenderTexture>(destination));
}

static void OrvikEngine_Graphics_DrawTexture(const DrawTextureArguments* arguments)
{
    // The record is only read during this call. Texture and material are unwrapped without
    // raising; the rectangles, borders and colour are used exactly as script wrote them.
    DrawGUITexture(arguments->screenRect, ScriptingObjectToNativeOrNull<Texture>(AsScripting(arguments->texture)),
                   arguments->sourceRect, arguments->leftBorder, arguments->rightBorder, arguments->topBorder,
                   arguments->bottomBorder, arguments->color,
                   ScriptingObjectToNativeOrNull<Material>(AsScripting(arguments->material)));
}

static void OrvikEngine_Graphics_INTERNAL_CALL_Internal_DrawMeshNow1(ScriptingObject* mesh, const Vector3f* position,
                                                                     const Quaternionf* rotation, int materialIndex)
{
    // Immediate drawing uses whatever pass script set last. The check comes before the mesh is
    // unwrapped, so without a pass the error is logged and even a dead mesh raises nothing.
    if (GetCurrentPassShader() == nullptr)
        return LogGraphicsBindingError("DrawMesh requires material.SetPass before!");
    // Unlike the queued calls, this uses the raising unwrap, so a null or dead mesh becomes an
    // exception in script and nothing is drawn.
    if (Mesh* drawn = ScriptingObjectToNative<Mesh>(mesh))
        DrawMeshNow(GetCurrentPassChannels(), *drawn, *position, *rotation, materialIndex);
}

// The matrix form of the call above, with the same order of checks; only the placement of the mesh
// differs.
static void OrvikEngine_Graphics_INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingObject* mesh, const Matrix4x4f* matrix,
                                                                     int materialIndex)
{
    if (GetCurrentPassShader() == nullptr)
        return LogGraphicsBindingError("DrawMesh requires material.SetPass before!");
    if (Mesh* drawn = ScriptingObjectToNative<Mesh>(mesh))
        DrawMeshNow(GetCurrentPassChannels(), *drawn, *matrix, materialIndex);
}

static void OrvikEngine_Graphics_Internal_BlitMaterial(ScriptingObject* source, ScriptingObject* destination,
                                                       ScriptingObject* material, int pass)
{
    Material* blitMaterial = ScriptingObjectToNativeOrNull<Material>(material);
    // A missing material is logged as an error and the blit is skipped, so the destination is not
    // touched. Source and destination may still be null.
    if (blitMaterial == nullptr)
        return LogGraphicsBindingError("Graphics.Blit: material is null");
    Graphics::Blit(ScriptingObjectToNativeOrNull<Texture>(source),
                   ScriptingObjectToNativeOrNull<RenderTexture>(destination), blitMaterial, pass);
}

static void OrvikEngine_Graphics_Internal_BlitMultiTap(ScriptingObject* source, ScriptingObject* destination,
                                                       ScriptingObject* material, MonoArray* offsets)
{
    Material* blitMaterial = ScriptingObjectToNativeOrNull<Material>(material);
    if (blitMaterial == nullptr)
        return LogGraphicsBindingError("Graphics.BlitMultiTap: material is null");
    // A null array counts as length 0. The data pointer is taken only for a non-empty array, so
    // null and empty offsets both reach BlitMultiTap as count 0 with a null pointer.
    const size_t count = GetManagedArrayLengthOrZero(offsets);
    Graphics::BlitMultiTap(ScriptingObjectToNativeOrNull<Texture>(source),
                           ScriptingObjectToNativeOrNull<RenderTexture>(destination), blitMaterial,
                           static_cast<int>(count), count != 0 ? GetManagedArrayData<Vector2f>(offsets) : nullptr);
}

// Passes the matrix from the record straight to QueueMesh; Internal_DrawMeshTR builds one first
// and then takes the same path.
static void OrvikEngine_Graphics_Internal_DrawMeshMatrix(const DrawMeshMatrixArguments* arguments,
                                                         mono_bool castShadows, mono_bool receiveShadows)
{
    QueueMesh(arguments->header, arguments->matrix, castShadows != 0, receiveShadows != 0);
}

static void OrvikEngine_Graphics_Internal_DrawMeshTR(const DrawMeshTRArguments* arguments, mono_bool castShadows,
                                                     mono_bool receiveShadows)
{
    Matrix4x4f matrix;
    // Built from translation and rotation alone. A mesh that needs scaling has to come through the
    // matrix form.
    matrix.SetTR(arguments->position, arguments->rotation);
    QueueMesh(arguments->header, matrix, castShadows != 0, receiveShadows != 0);
}

// Half the ambient colour, then the lights in order as device lights 0, 1, 2...; elements that
// are null, dead or not lights are left out (the device's light setup reads every entry).
static void OrvikEngine_Graphics_SetupVertexLights(MonoArray* lights)
{
    // A null array gives 0, so the loop is skipped, yet the ambient colour and an empty light list
    // are still applied.
    const size_t count = GetManagedArrayLengthOrZero(lights);
    std::vector<const Light*> resolved;
    resolved.reserve(count);
    // Leaving out entries closes the gaps: for light A, null, light B the result is A as device
    // light 0 and B as 1, with a count of 2. Device numbers can thus differ from array positions.
    for (size_t i = 0; i < count; ++i)
        if (const Light* light = ObjectDynamicCast<Light>(
                ScriptingObjectToObjectOrNull(AsScripting(mono_array_get(lights, MonoObject*, i)))))
            resolved.push_back(light);
    // Without render settings the ambient step is skipped, but the lights are still set up.
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    LightManager::SetupVertexLights(static_cast<int>(resolved.size()), resolved.data());
}

// Sorted by byte value like the other tables, which puts INTERNAL_CALL_ names before Internal_
// ones.
static const InternalCallEntry kGraphicsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, Blit),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, DrawTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, INTERNAL_CALL_Internal_DrawMeshNow1),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, INTERNAL_CALL_Internal_DrawMeshNow2),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, Internal_BlitMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, Internal_BlitMultiTap),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, Internal_DrawMeshMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, Internal_DrawMeshTR),
    ORVIK_INTERNAL_CALL(OrvikEngine, Graphics, SetupVertexLights),
};

const InternalCallTable kGraphicsBindings = ORVIK_INTERNAL_CALL_TABLE(kGraphicsBindingsEntries);
