// The internal calls of OrvikEngine.BitStream, sorted by method name: the values a script's
// OnSerializeNetworkView packs, through the engine packer that the managed stream holds in its
// first field only during that call. Any call without a packer raises NullReferenceException
// with an empty message. Main thread (script code).
#include "Runtime/Export/BitStreamBindings.h"

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkViewID.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string>

namespace
{
BitstreamPacker* GetPacker(const void* self)
{
    BitstreamPacker* packer = nullptr;
    if (self != nullptr)
        std::memcpy(&packer, static_cast<const char*>(self) + kScriptingObjectHeaderSize, sizeof(packer));
    return packer;
}

void SetPacker(void* self, BitstreamPacker* packer)
{
    std::memcpy(static_cast<char*>(self) + kScriptingObjectHeaderSize, &packer, sizeof(packer));
}

// The packer of the stream, or null with the exception pending.
BitstreamPacker* PackerOf(ScriptingObject* self)
{
    BitstreamPacker* packer = GetPacker(self);
    if (packer == nullptr)
        RaiseNullException();
    return packer;
}
} // namespace

MonoObject* CreateScriptBitStream(BitstreamPacker& packer)
{
    MonoClass* klass = GetCommonScriptingClasses().m_BitStream;
    if (klass == nullptr)
        return nullptr;
    MonoObject* stream = mono_object_new(mono_domain_get(), klass);
    SetPacker(stream, &packer);
    return stream;
}

void DetachScriptBitStream(MonoObject* stream)
{
    if (stream != nullptr)
        SetPacker(stream, nullptr);
}

// Written as UTF-8; a read replaces the variable with a new string.
static void OrvikEngine_BitStream_Serialize(ScriptingObject* self, MonoString** value)
{
    BitstreamPacker* packer = PackerOf(self);
    if (packer == nullptr)
        return;
    std::string text = packer->IsWriting() ? ManagedStringToString(*value) : std::string();
    packer->Serialize(text);
    if (packer->IsReading())
        *value = CreateManagedStringFromString(text);
}

static void OrvikEngine_BitStream_INTERNAL_CALL_Serializen(ScriptingObject* self, NetworkViewID* value)
{
    if (BitstreamPacker* packer = PackerOf(self))
        packer->Serialize(*value);
}

static void OrvikEngine_BitStream_INTERNAL_CALL_Serializeq(ScriptingObject* self, Quaternionf* value, float maxDelta)
{
    if (BitstreamPacker* packer = PackerOf(self))
        packer->Serialize(*value, maxDelta);
}

static void OrvikEngine_BitStream_INTERNAL_CALL_Serializev(ScriptingObject* self, Vector3f* value, float maxDelta)
{
    if (BitstreamPacker* packer = PackerOf(self))
        packer->Serialize(*value, maxDelta);
}

// Non-zero is true; the variable then holds 0 or 1 (after a read, the bit read).
static void OrvikEngine_BitStream_Serializeb(ScriptingObject* self, int32_t* value)
{
    BitstreamPacker* packer = PackerOf(self);
    if (packer == nullptr)
        return;
    bool bit = *value != 0;
    packer->Serialize(bit);
    *value = bit ? 1 : 0;
}

// A managed char is 16 bits; only its low 8 go on the wire, and a read replaces only those.
static void OrvikEngine_BitStream_Serializec(ScriptingObject* self, uint16_t* value)
{
    BitstreamPacker* packer = PackerOf(self);
    if (packer == nullptr)
        return;
    char low = char(*value & 0xFF);
    packer->Serialize(low);
    *value = uint16_t((*value & 0xFF00) | uint8_t(low));
}

static void OrvikEngine_BitStream_Serializef(ScriptingObject* self, float* value, float maxDelta)
{
    if (BitstreamPacker* packer = PackerOf(self))
        packer->Serialize(*value, maxDelta);
}

static void OrvikEngine_BitStream_Serializei(ScriptingObject* self, int32_t* value)
{
    if (BitstreamPacker* packer = PackerOf(self))
        packer->Serialize(*value);
}

static void OrvikEngine_BitStream_Serializes(ScriptingObject* self, int16_t* value)
{
    if (BitstreamPacker* packer = PackerOf(self))
        packer->Serialize(*value);
}

static bool OrvikEngine_BitStream_get_isReading(ScriptingObject* self)
{
    BitstreamPacker* packer = PackerOf(self);
    return packer != nullptr && packer->IsReading();
}

static bool OrvikEngine_BitStream_get_isWriting(ScriptingObject* self)
{
    BitstreamPacker* packer = PackerOf(self);
    return packer != nullptr && packer->IsWriting();
}

static const InternalCallEntry kBitStreamBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, INTERNAL_CALL_Serializen),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, INTERNAL_CALL_Serializeq),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, INTERNAL_CALL_Serializev),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, Serialize),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, Serializeb),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, Serializec),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, Serializef),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, Serializei),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, Serializes),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, get_isReading),
    ORVIK_INTERNAL_CALL(OrvikEngine, BitStream, get_isWriting),
};

const InternalCallTable kBitStreamBindings = ORVIK_INTERNAL_CALL_TABLE(kBitStreamBindingsEntries);
