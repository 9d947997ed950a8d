// The internal calls of OrvikEngine.TextAsset, sorted by method name. Main thread (script code).
// A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/TextAssetBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

static MonoArray* OrvikEngine_TextAsset_get_bytes(ScriptingObject* self)
{
    TextAsset* asset = ScriptingObjectToNative<TextAsset>(self);
    if (asset == nullptr)
        return nullptr; // the null-reference exception is pending
    const std::string& bytes = asset->GetScriptText();
    return CreateManagedArray(bytes.data(), bytes.size(), mono_get_byte_class());
}

static MonoString* OrvikEngine_TextAsset_get_text(ScriptingObject* self)
{
    TextAsset* asset = ScriptingObjectToNative<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    return CreateManagedStringFromString(asset->GetTextForScripts());
}

static const InternalCallEntry kTextAssetBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, TextAsset, get_bytes),
    ORVIK_INTERNAL_CALL(OrvikEngine, TextAsset, get_text),
};

const InternalCallTable kTextAssetBindings = ORVIK_INTERNAL_CALL_TABLE(kTextAssetBindingsEntries);
