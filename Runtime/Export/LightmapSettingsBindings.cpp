// The internal calls of OrvikEngine.LightmapSettings, sorted by method name: the level's lightmap
// pairs and mode. LightmapData crosses as a managed object whose two Texture2D fields are found by
// name at their runtime offsets.
#include "Runtime/Export/LightmapSettingsBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
// The handles needed to read or build a managed LightmapData. A field handle can be set only when
// klass is, so a non-null field also proves that the class was found.
struct LightmapDataClass
{
    MonoClass* klass = nullptr;
    MonoClassField* lightmap = nullptr;
    MonoClassField* indirectLightmap = nullptr;
};

// The managed class and its fields; null members when the engine image lacks them.
LightmapDataClass GetLightmapDataClass()
{
    LightmapDataClass result;
    MonoImage* image = GetEngineScriptingImage();
    result.klass = image != nullptr ? mono_class_from_name(image, "OrvikEngine", "LightmapData") : nullptr;
    if (result.klass != nullptr)
    {
        // The lookup goes by the managed field's exact name. Renaming either field in the script
        // class leaves its handle null here, and both lightmap list calls then give up.
        result.lightmap = mono_class_get_field_from_name(result.klass, "m_Lightmap");
        result.indirectLightmap = mono_class_get_field_from_name(result.klass, "m_IndirectLightmap");
    }
    return result;
}

// Reads a reference field of a managed object. The object must be non-null and of the class the
// field came from, and the field must hold a reference, because the runtime writes one pointer
// into the local.
ScriptingObject* FieldObject(MonoObject* object, MonoClassField* field)
{
    MonoObject* value = nullptr;
    mono_field_get_value(object, field, &value);
    return reinterpret_cast<ScriptingObject*>(value);
}

// 0 for null, dead or not a Texture2D.
int TextureInstanceID(ScriptingObject* texture)
{
    Texture2D* resolved = ScriptingObjectToNativeOrNull<Texture2D>(texture);
    return resolved != nullptr ? resolved->GetInstanceID() : 0;
}
} // namespace

static MonoArray* OrvikEngine_LightmapSettings_get_lightmaps()
{
    const LightmapDataClass managed = GetLightmapDataClass();
    LightmapSettings* settings = GetLightmapSettingsPtr();
    // All three handles are required before anything is allocated. A missing class or field
    // returns null, while missing settings still give an array, of length 0.
    if (managed.klass == nullptr || managed.lightmap == nullptr || managed.indirectLightmap == nullptr)
        return nullptr;
    // Stands in when there are no settings. It has to live as long as the function, since the
    // reference below may bind to it.
    const std::vector<LightmapData> empty;
    const std::vector<LightmapData>& lightmaps = settings != nullptr ? settings->GetLightmaps() : empty;
    MonoArray* array = mono_array_new(mono_domain_get(), managed.klass, lightmaps.size());
    for (size_t i = 0; i < lightmaps.size(); ++i)
    {
        // mono_object_new allocates without running a constructor, so the two fields are set
        // straight after.
        MonoObject* element = mono_object_new(mono_domain_get(), managed.klass);
        // For a field of reference type Mono takes the object pointer itself as the value, not the
        // address of a variable holding it.
        mono_field_set_value(element, managed.lightmap,
                             ObjectToScriptingObject(static_cast<Texture2D*>(lightmaps[i].m_Lightmap)));
        mono_field_set_value(element, managed.indirectLightmap,
                             ObjectToScriptingObject(static_cast<Texture2D*>(lightmaps[i].m_IndirectLightmap)));
        mono_array_setref(array, i, element);
    }
    return array;
}

static int OrvikEngine_LightmapSettings_get_lightmapsMode()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightmapsMode() : 0;
}

// Every element is checked before anything is stored: a null array or element raises and keeps
// the old list.
static void OrvikEngine_LightmapSettings_set_lightmaps(MonoArray* lightmaps)
{
    // An array of length 0 is allowed and goes on to store an empty list; only a null array is
    // refused.
    if (lightmaps == nullptr)
        return RaiseNullException();
    const LightmapDataClass managed = GetLightmapDataClass();
    // klass needs no test of its own, because the field handles stay null without it.
    if (managed.lightmap == nullptr || managed.indirectLightmap == nullptr)
        return RaiseNullException();
    const size_t count = GetManagedArrayLength(lightmaps);
    // Sized up front so that record i belongs to array element i. The old list is not touched
    // while this one is being filled.
    std::vector<LightmapData> records(count);
    for (size_t i = 0; i < count; ++i)
    {
        MonoObject* element = mono_array_get(lightmaps, MonoObject*, i);
        // With three elements and a null at index 1, the call leaves here on the second round: the
        // record already converted goes away with the local vector and SetLightmaps is not
        // reached.
        if (element == nullptr)
            return RaiseNullException();
        // Only instance IDs are kept, not pointers. A null or dead texture becomes ID 0 and is
        // accepted, unlike a null element.
        records[i].m_Lightmap.SetInstanceID(TextureInstanceID(FieldObject(element, managed.lightmap)));
        records[i].m_IndirectLightmap.SetInstanceID(TextureInstanceID(FieldObject(element, managed.indirectLightmap)));
    }
    // Without settings the checks above still run and can raise, but a valid list is then dropped.
    if (LightmapSettings* settings = GetLightmapSettingsPtr())
        settings->SetLightmaps(records);
}

// The mode is handed on as given, with no check of its value here.
static void OrvikEngine_LightmapSettings_set_lightmapsMode(int mode)
{
    if (LightmapSettings* settings = GetLightmapSettingsPtr())
        settings->SetLightmapsMode(mode);
}

static const InternalCallEntry kLightmapSettingsBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, LightmapSettings, get_lightmaps),
    ORVIK_INTERNAL_CALL(OrvikEngine, LightmapSettings, get_lightmapsMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, LightmapSettings, set_lightmaps),
    ORVIK_INTERNAL_CALL(OrvikEngine, LightmapSettings, set_lightmapsMode),
};

const InternalCallTable kLightmapSettingsBindings = ORVIK_INTERNAL_CALL_TABLE(kLightmapSettingsBindingsEntries);
