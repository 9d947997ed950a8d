// The internal calls of OrvikEngine.MaterialPropertyBlock, sorted by method name.
//
// The managed block is a plain class whose first field, nativeBlock, holds the engine block it
// owns one reference of. DestroyBlock drops that reference and clears the field, so a second
// release does nothing and a later call raises System.NullReferenceException instead of
// touching freed memory. A block that is full drops further records without a word.
//
// Threads: main thread; DestroyBlock also from the finalizer thread (the block's count is
// guarded by its own mutex).
#include "Runtime/Export/MaterialPropertyBlockBindings.h"

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <mono/metadata/object.h>

#include <cstdint>

namespace
{
// The nativeBlock field: the managed class lays it first, right after the object header (the
// managed tests check the offset against the runtime's).
MaterialPropertyBlock** NativeBlockField(MonoObject* self)
{
    return reinterpret_cast<MaterialPropertyBlock**>(reinterpret_cast<uint8_t*>(self) + sizeof(MonoObject));
}

// The block of a live managed block; null, with the null-reference exception pending, for a
// released one.
MaterialPropertyBlock* Block(MonoObject* self)
{
    MaterialPropertyBlock** field = self != nullptr ? NativeBlockField(self) : nullptr;
    MaterialPropertyBlock* block = field != nullptr ? *field : nullptr;
    if (block == nullptr)
        RaiseNullException();
    return block;
}
} // namespace

static void OrvikEngine_MaterialPropertyBlock_AddFloat(MonoObject* self, int nameID, float value)
{
    if (MaterialPropertyBlock* block = Block(self))
        block->AddFloat(ShaderPropertyName(nameID), value);
}

static void OrvikEngine_MaterialPropertyBlock_Clear(MonoObject* self)
{
    if (MaterialPropertyBlock* block = Block(self))
        block->Clear();
}

static void OrvikEngine_MaterialPropertyBlock_DestroyBlock(MonoObject* self)
{
    MaterialPropertyBlock** field = self != nullptr ? NativeBlockField(self) : nullptr;
    if (field == nullptr || *field == nullptr)
        return;
    MaterialPropertyBlock* block = *field;
    *field = nullptr;
    block->Release();
}

static void OrvikEngine_MaterialPropertyBlock_INTERNAL_CALL_AddColor(MonoObject* self, int nameID,
                                                                     const ColorRGBAf* value)
{
    if (MaterialPropertyBlock* block = Block(self))
        block->AddColor(ShaderPropertyName(nameID), value->r, value->g, value->b, value->a);
}

static void OrvikEngine_MaterialPropertyBlock_INTERNAL_CALL_AddMatrix(MonoObject* self, int nameID,
                                                                      const Matrix4x4f* value)
{
    if (MaterialPropertyBlock* block = Block(self))
        block->AddMatrix(ShaderPropertyName(nameID), *value);
}

static void OrvikEngine_MaterialPropertyBlock_INTERNAL_CALL_AddVector(MonoObject* self, int nameID,
                                                                      const Vector4f* value)
{
    const float components[4] = {value->x, value->y, value->z, value->w};
    if (MaterialPropertyBlock* block = Block(self))
        block->AddVector(ShaderPropertyName(nameID), components);
}

// A second InitBlock on a live block releases the old one first.
static void OrvikEngine_MaterialPropertyBlock_InitBlock(MonoObject* self)
{
    MaterialPropertyBlock** field = self != nullptr ? NativeBlockField(self) : nullptr;
    if (field == nullptr)
        return RaiseNullException();
    if (*field != nullptr)
        (*field)->Release();
    *field = MaterialPropertyBlock::Create();
}

static const InternalCallEntry kMaterialPropertyBlockBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, MaterialPropertyBlock, AddFloat),
    ORVIK_INTERNAL_CALL(OrvikEngine, MaterialPropertyBlock, Clear),
    ORVIK_INTERNAL_CALL(OrvikEngine, MaterialPropertyBlock, DestroyBlock),
    ORVIK_INTERNAL_CALL(OrvikEngine, MaterialPropertyBlock, INTERNAL_CALL_AddColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, MaterialPropertyBlock, INTERNAL_CALL_AddMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, MaterialPropertyBlock, INTERNAL_CALL_AddVector),
    ORVIK_INTERNAL_CALL(OrvikEngine, MaterialPropertyBlock, InitBlock),
};

const InternalCallTable kMaterialPropertyBlockBindings =
    ORVIK_INTERNAL_CALL_TABLE(kMaterialPropertyBlockBindingsEntries);
