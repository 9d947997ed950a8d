// The internal calls of OrvikEngine.Material, sorted by method name. Main thread (script code).
//
// A dead receiver raises System.NullReferenceException as the call returns. Property names
// become IDs through ScriptingStringToPropertyID. SetPass records the applied pass for the
// immediate draws (GraphicsScriptingState.h).
#include "Runtime/Export/MaterialBindings.h"

#include "Runtime/Export/GraphicsScriptingState.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Export/ScriptingPropertyName.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/object.h>

namespace
{
// Resolves the receiver. Calls below test the result before they convert a property name or touch
// an argument, so with a dead receiver nothing else happens and getters return a fixed fallback.
Material* MaterialOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Material>(self);
}

// Materials that scripts make outlive level loads, as assets do.
void KeepAcrossLoads(Object* object)
{
    // Marks the object only while the world is playing. The null test comes first because
    // DontDestroyOnLoad takes a reference.
    if (object != nullptr && IsWorldPlaying())
        DontDestroyOnLoad(*object);
}

// Last step of the three Internal_Create calls: ties the new native material to the managed object
// the script is constructing. If no material was made, the wrapper stays unconnected.
void ConnectMade(ScriptingObject* wrapper, Material* material)
{
    if (material == nullptr)
        return;
    KeepAcrossLoads(material);
    ConnectScriptingObject(wrapper, material);
}
} // namespace

static void OrvikEngine_Material_CopyPropertiesFromMaterial(ScriptingObject* self, ScriptingObject* source)
{
    Material* material = MaterialOf(self);
    if (material == nullptr)
        return;
    // The source is resolved with the OrNull variant, so a null or dead source ends in a logged
    // error and not in an exception as a dead receiver does. The target keeps its properties in
    // that case.
    Material* from = ScriptingObjectToNativeOrNull<Material>(source);
    if (from == nullptr)
        return LogGraphicsBindingError("Trying to copy properties from null material.");
    material->CopyPropertiesFromMaterial(*from);
}

static float OrvikEngine_Material_GetFloat(ScriptingObject* self, MonoString* name)
{
    Material* material = MaterialOf(self);
    // The name becomes an ID only after the receiver has proved live.
    return material != nullptr ? material->GetFloat(ScriptingStringToPropertyID(name)) : 0.0f;
}

// 64 bytes come back through the caller's memory, as the runtime passes them.
static Matrix4x4f OrvikEngine_Material_GetMatrix(ScriptingObject* self, MonoString* name)
{
    Material* material = MaterialOf(self);
    // The fallback is the identity, not a zero matrix, so a script that goes on to use it gets a
    // transform that changes nothing.
    if (material == nullptr)
        return Matrix4x4f().SetIdentity();
    return material->GetMatrix(ScriptingStringToPropertyID(name));
}

static MonoString* OrvikEngine_Material_GetTag(ScriptingObject* self, MonoString* tag, mono_bool searchFallbacks,
                                               MonoString* defaultValue)
{
    Material* material = MaterialOf(self);
    // A dead receiver returns null. A live one always goes through the conversion below, and
    // defaultValue is passed to GetTag as the fallback answer.
    if (material == nullptr)
        return nullptr;
    const std::string value =
        material->GetTag(ManagedStringToString(tag), searchFallbacks != 0, ManagedStringToString(defaultValue));
    return CreateManagedStringFromString(value);
}

static ScriptingObject* OrvikEngine_Material_GetTexture(ScriptingObject* self, MonoString* name)
{
    Material* material = MaterialOf(self);
    // The texture is returned as its managed wrapper; a dead material gives null without any
    // lookup.
    return material != nullptr ? ObjectToScriptingObject(material->GetTexture(ScriptingStringToPropertyID(name)))
                               : nullptr;
}

static mono_bool OrvikEngine_Material_HasProperty(ScriptingObject* self, MonoString* name)
{
    Material* material = MaterialOf(self);
    return material != nullptr && material->HasProperty(ScriptingStringToPropertyID(name));
}

static void OrvikEngine_Material_INTERNAL_CALL_GetColor(ScriptingObject* self, MonoString* name, ColorRGBAf* value)
{
    *value = ColorRGBAf(0, 0, 0, 0);
    // The output was cleared to transparent black first, so the caller's memory holds a defined
    // colour even when the receiver is dead.
    if (Material* material = MaterialOf(self))
        *value = material->GetColor(ScriptingStringToPropertyID(name));
}

static void OrvikEngine_Material_INTERNAL_CALL_SetColor(ScriptingObject* self, MonoString* name,
                                                        const ColorRGBAf* value)
{
    // The colour is read through the pointer only for a live material.
    if (Material* material = MaterialOf(self))
        material->SetColor(ScriptingStringToPropertyID(name), *value);
}

static void OrvikEngine_Material_INTERNAL_CALL_SetMatrix(ScriptingObject* self, MonoString* name,
                                                         const Matrix4x4f* value)
{
    if (Material* material = MaterialOf(self))
        material->SetMatrix(ScriptingStringToPropertyID(name), *value);
}

static void OrvikEngine_Material_INTERNAL_CALL_SetTextureOffset(ScriptingObject* self, MonoString* name,
                                                                const Vector2f* value)
{
    // Material takes the offset as two floats, so the vector is split here; the scale call below
    // does the same.
    if (Material* material = MaterialOf(self))
        material->SetTextureOffset(ScriptingStringToPropertyID(name), value->x, value->y);
}

static void OrvikEngine_Material_INTERNAL_CALL_SetTextureScale(ScriptingObject* self, MonoString* name,
                                                               const Vector2f* value)
{
    if (Material* material = MaterialOf(self))
        material->SetTextureScale(ScriptingStringToPropertyID(name), value->x, value->y);
}

static void OrvikEngine_Material_Internal_CreateWithMaterial(ScriptingObject* wrapper, ScriptingObject* source)
{
    // The source is required and resolved with the raising variant. With a dead one no material is
    // made and the wrapper stays unconnected.
    Material* from = ScriptingObjectToNative<Material>(source);
    if (from == nullptr)
        return;
    ConnectMade(wrapper, Material::CreateWithMaterial(*from, 0));
}

static void OrvikEngine_Material_Internal_CreateWithShader(ScriptingObject* wrapper, ScriptingObject* shaderWrapper)
{
    Shader* shader = ScriptingObjectToNative<Shader>(shaderWrapper);
    if (shader == nullptr)
        return;
    // The result is not tested here because ConnectMade accepts null.
    ConnectMade(wrapper, Material::CreateFromShader(shader, 0));
}

// The text is required: null raises before anything is made.
static void OrvikEngine_Material_Internal_CreateWithString(ScriptingObject* wrapper, MonoString* contents)
{
    if (contents == nullptr)
        return RaiseNullExceptionFormat("The shader text of a new material is null.");
    Material* material = Material::CreateFromShaderText(ManagedStringToString(contents), 0);
    // The shader made from the text has to be kept as well; otherwise a level load could remove it
    // while the kept material still refers to it. Null is tested here because the material is
    // dereferenced before ConnectMade gets to check it.
    if (material != nullptr)
        KeepAcrossLoads(material->GetShaderPPtr());
    ConnectMade(wrapper, material);
}

static void OrvikEngine_Material_Internal_GetTextureOffset(ScriptingObject* self, MonoString* name, Vector2f* value)
{
    *value = Vector2f(0, 0);
    // As in GetColor, the output is set before the receiver is resolved, so a dead one yields (0,
    // 0). The pivot and scale calls follow the same pattern, which means a dead receiver reads as
    // scale 0, not 1.
    if (Material* material = MaterialOf(self))
        *value = material->GetTextureOffset(ScriptingStringToPropertyID(name));
}

static void OrvikEngine_Material_Internal_GetTexturePivot(ScriptingObject* self, MonoString* name, Vector2f* value)
{
    *value = Vector2f(0, 0);
    if (Material* material = MaterialOf(self))
        *value = material->GetTexturePivot(ScriptingStringToPropertyID(name));
}

static void OrvikEngine_Material_Internal_GetTextureScale(ScriptingObject* self, MonoString* name, Vector2f* value)
{
    *value = Vector2f(0, 0);
    if (Material* material = MaterialOf(self))
        *value = material->GetTextureScale(ScriptingStringToPropertyID(name));
}

static void OrvikEngine_Material_Lerp(ScriptingObject* self, ScriptingObject* start, ScriptingObject* end, float t)
{
    // All three materials are required. They are resolved in the order target, start, end, and the
    // first dead one ends the call, so nothing is blended from a partial set.
    Material* material = MaterialOf(self);
    if (material == nullptr)
        return;
    Material* from = ScriptingObjectToNative<Material>(start);
    if (from == nullptr)
        return;
    Material* to = ScriptingObjectToNative<Material>(end);
    if (to == nullptr)
        return;
    // The sheets are built in the order start, end, target.
    from->GetProperties();
    to->GetProperties();
    // The result goes into the receiver; from and to are only the two ends. t is passed on without
    // clamping here.
    material->Lerp(*from, *to, t);
}

static mono_bool OrvikEngine_Material_SetPass(ScriptingObject* self, int pass)
{
    Material* material = MaterialOf(self);
    if (material == nullptr)
        return false;
    // Valid passes run from 0 to passCount - 1. With 2 passes, 0 and 1 go on while 2 and -1 are
    // refused; with none, every index is refused.
    const int passCount = material->GetShaderPassCount();
    if (pass < 0 || pass >= passCount)
    {
        LogGraphicsBindingError(
            FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid "
                         "passes.",
                         pass, material->GetName(), passCount));
        // Leaves before SetCurrentPass, so the pass recorded earlier stays in force for immediate
        // draws.
        return false;
    }
    // A pass switched off for the current quality also returns false with the record untouched,
    // but logs nothing, as it is not a script error.
    if (!IsPassEnabledForQuality(pass, *material))
        return false;
    // Taken before the pass is applied, so the record names the shader the material had on entry.
    const PPtr<Shader> shader = material->GetShaderPPtr();
    const ChannelAssigns* channels = material->SetPass(pass);
    // Recorded even when SetPass gave no channels. Unlike the refusals above, a failed apply
    // therefore replaces the earlier record, with null channels.
    SetCurrentPass(shader, channels);
    // The script's true or false says whether the apply produced channels, which is what a caller
    // should test before drawing.
    return channels != nullptr;
}

static void OrvikEngine_Material_SetFloat(ScriptingObject* self, MonoString* name, float value)
{
    if (Material* material = MaterialOf(self))
        material->SetFloat(ScriptingStringToPropertyID(name), value);
}

// Anything but a live texture sets no texture.
static void OrvikEngine_Material_SetTexture(ScriptingObject* self, MonoString* name, ScriptingObject* texture)
{
    // The OrNull variant is used because null is a legal argument here, not an error to raise.
    if (Material* material = MaterialOf(self))
        material->SetTexture(ScriptingStringToPropertyID(name), ScriptingObjectToNativeOrNull<Texture>(texture));
}

static int OrvikEngine_Material_get_passCount(ScriptingObject* self)
{
    Material* material = MaterialOf(self);
    // This is the same count that SetPass checks its index against, so a script can loop from 0 up
    // to this value. A dead material answers 0 and such a loop does not run.
    return material != nullptr ? material->GetShaderPassCount() : 0;
}

static int OrvikEngine_Material_get_renderQueue(ScriptingObject* self)
{
    Material* material = MaterialOf(self);
    return material != nullptr ? material->GetRenderQueue() : 0;
}

static ScriptingObject* OrvikEngine_Material_get_shader(ScriptingObject* self)
{
    Material* material = MaterialOf(self);
    // The shader comes back as its managed wrapper, or null when the material is dead.
    return material != nullptr ? ObjectToScriptingObject(material->GetShader()) : nullptr;
}

// The queue becomes the material's own (bit 31): shader changes no longer move it.
static void OrvikEngine_Material_set_renderQueue(ScriptingObject* self, int queue)
{
    if (Material* material = MaterialOf(self))
        material->SetCustomRenderQueue(queue);
}

static void OrvikEngine_Material_set_shader(ScriptingObject* self, ScriptingObject* shader)
{
    // A null or dead shader does not raise: it reaches SetShader as null.
    if (Material* material = MaterialOf(self))
        material->SetShader(ScriptingObjectToNativeOrNull<Shader>(shader));
}

// Ordinal order of names: INTERNAL_ comes before Internal_, because capital N sorts before small
// n, and get_ and set_ come last. The functions above do not follow it exactly, since SetPass is
// defined before SetFloat, so place a new entry by its name and not by its definition.
static const InternalCallEntry kMaterialBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, CopyPropertiesFromMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, GetFloat),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, GetMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, GetTag),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, GetTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, HasProperty),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, INTERNAL_CALL_GetColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, INTERNAL_CALL_SetColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, INTERNAL_CALL_SetMatrix),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, INTERNAL_CALL_SetTextureOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, INTERNAL_CALL_SetTextureScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, Internal_CreateWithMaterial),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, Internal_CreateWithShader),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, Internal_CreateWithString),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, Internal_GetTextureOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, Internal_GetTexturePivot),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, Internal_GetTextureScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, Lerp),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, SetFloat),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, SetPass),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, SetTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, get_passCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, get_renderQueue),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, get_shader),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, set_renderQueue),
    ORVIK_INTERNAL_CALL(OrvikEngine, Material, set_shader),
};

// Takes the whole array above, so adding or removing an entry there is enough and no count has to
// be kept by hand here.
const InternalCallTable kMaterialBindings = ORVIK_INTERNAL_CALL_TABLE(kMaterialBindingsEntries);
