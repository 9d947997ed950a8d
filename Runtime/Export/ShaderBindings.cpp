// The internal calls of OrvikEngine.Shader, sorted by method name. Main thread (script code).
//
// A dead receiver raises System.NullReferenceException as the call returns. The static global
// calls write the global property sheet that every material's lookups fall back to, and the
// global keyword mask.
#include "Runtime/Export/ShaderBindings.h"

#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Export/ScriptingPropertyName.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"

#include <mono/metadata/object.h>

// Turns the text into a keyword through GetShaderKeyword, then clears it in the global set.
// EnableKeyword uses the same conversion, so equal text switches the same keyword on and off.
static void OrvikEngine_Shader_DisableKeyword(MonoString* keyword)
{
    GetShaderKeywordSet().Disable(GetShaderKeyword(ManagedStringToString(keyword)));
}

static void OrvikEngine_Shader_EnableKeyword(MonoString* keyword)
{
    GetShaderKeywordSet().Enable(GetShaderKeyword(ManagedStringToString(keyword)));
}

// The result is wrapped without a check here; a name that matches no shader relies on
// ObjectToScriptingObject turning null into a null reference.
static ScriptingObject* OrvikEngine_Shader_Find(MonoString* name)
{
    return ObjectToScriptingObject(GetScriptMapper().LookupShader(ManagedStringToString(name)));
}

// Asks the builtin resources, limited to the Shader class, and not the script mapper that Find
// uses, so the two calls can answer differently for one name.
static ScriptingObject* OrvikEngine_Shader_FindBuiltin(MonoString* name)
{
    return ObjectToScriptingObject(
        GetBuiltinResourceManager().GetResource(Shader::kClassID, ManagedStringToString(name)));
}

// The struct arrives by pointer. The colour is stored as a plain vector in the order r, g, b, a,
// with no conversion on the way: opaque red goes in as 1, 0, 0, 1.
static void OrvikEngine_Shader_INTERNAL_CALL_SetGlobalColor(MonoString* name, const ColorRGBAf* value)
{
    GetGlobalProperties()->SetVector(ScriptingStringToPropertyID(name), value->r, value->g, value->b, value->a);
}

static void OrvikEngine_Shader_INTERNAL_CALL_SetGlobalMatrix(MonoString* name, const Matrix4x4f* value)
{
    GetGlobalProperties()->SetMatrix(ScriptingStringToPropertyID(name), *value);
}

// Hands the bare index to the script. A null name gives -1, and a name not seen before is
// registered by the call.
static int OrvikEngine_Shader_PropertyToID(MonoString* name)
{
    return ScriptingStringToPropertyID(name).index;
}

static void OrvikEngine_Shader_SetGlobalFloat(MonoString* name, float value)
{
    GetGlobalProperties()->SetFloat(ScriptingStringToPropertyID(name), value);
}

// Applies only to a texture property the global sheet already has.
static void OrvikEngine_Shader_SetGlobalTexGenMode(MonoString* name, int mode)
{
    if (ShaderLang::TexEnv* texEnv = GetGlobalProperties()->GetTexEnv(ScriptingStringToPropertyID(name)))
        texEnv->SetTexGen(mode);
}

// A null or dead texture raises and leaves the sheet as it was.
static void OrvikEngine_Shader_SetGlobalTexture(MonoString* name, ScriptingObject* texture)
{
    // The exception does not unwind native code, so the early return is what keeps a null out of
    // the sheet. Resolving the texture before the name also means that a failed call registers no
    // new property name.
    Texture* value = ScriptingObjectToNative<Texture>(texture);
    if (value == nullptr)
        return;
    GetGlobalProperties()->SetTexture(ScriptingStringToPropertyID(name), value);
}

// Stores the index of the matrix property in the texture's entry, not its text. The texture name
// is converted in any case, but the matrix name only when the global sheet has that texture;
// otherwise the call does nothing.
static void OrvikEngine_Shader_SetGlobalTextureMatrixName(MonoString* textureName, MonoString* matrixName)
{
    if (ShaderLang::TexEnv* texEnv = GetGlobalProperties()->GetTexEnv(ScriptingStringToPropertyID(textureName)))
        texEnv->SetMatrixName(ScriptingStringToPropertyID(matrixName).index);
}

// A static property: there is no receiver to resolve, so nothing here can raise for a dead object.
static int OrvikEngine_Shader_get_globalMaximumLOD()
{
    return Shader::GetGlobalMaximumLOD();
}

// For a dead receiver the test yields false without touching the shader; the script gets the
// exception instead of that value.
static mono_bool OrvikEngine_Shader_get_isSupported(ScriptingObject* self)
{
    Shader* shader = ScriptingObjectToNative<Shader>(self);
    return shader != nullptr && shader->IsSupported();
}

// The 0 only fills the return value while the exception is pending; it does not describe a
// shader's limit. The render queue getter below does the same.
static int OrvikEngine_Shader_get_maximumLOD(ScriptingObject* self)
{
    Shader* shader = ScriptingObjectToNative<Shader>(self);
    return shader != nullptr ? shader->GetMaximumLOD() : 0;
}

static int OrvikEngine_Shader_get_renderQueue(ScriptingObject* self)
{
    Shader* shader = ScriptingObjectToNative<Shader>(self);
    return shader != nullptr ? shader->GetRenderQueue() : 0;
}

static void OrvikEngine_Shader_set_globalMaximumLOD(int lod)
{
    Shader::SetGlobalMaximumLOD(lod);
}

// With a dead receiver the exception is already raised and the value is dropped.
static void OrvikEngine_Shader_set_maximumLOD(ScriptingObject* self, int lod)
{
    if (Shader* shader = ScriptingObjectToNative<Shader>(self))
        shader->SetMaximumLOD(lod);
}

// Sorted by character code, so capitals come before lower case and SetGlobalTexture stands ahead
// of get_isSupported. New entries should keep that order.
static const InternalCallEntry kShaderBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, DisableKeyword),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, EnableKeyword),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, Find),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, FindBuiltin),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, INTERNAL_CALL_SetGlobalColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, INTERNAL_CALL_SetGlobalMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, PropertyToID),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, SetGlobalFloat),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, SetGlobalTexGenMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, SetGlobalTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, SetGlobalTextureMatrixName),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, get_globalMaximumLOD),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, get_isSupported),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, get_maximumLOD),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, get_renderQueue),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, set_globalMaximumLOD),
    ORVIK_INTERNAL_CALL(OrvikEngine, Shader, set_maximumLOD),
};

const InternalCallTable kShaderBindings = ORVIK_INTERNAL_CALL_TABLE(kShaderBindingsEntries);
