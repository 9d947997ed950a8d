// The internal calls of OrvikEngine.AssetBundle, sorted by method name: assets of the bundle by
// name (lower-cased; equal names in container order) filtered by a managed type, the main asset,
// background loads answered as AssetBundleRequest handles, and unloading. A dead bundle raises
// System.NullReferenceException as the call returns; so does a null type, first. Main thread.
#include "Runtime/Export/AssetBundleBindings.h"

#include "Runtime/Export/AsyncOperationBindings.h"
#include "Runtime/Export/ScriptingAssetLookup.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <vector>

namespace
{
// A new AssetBundleRequest: the operation (taking over the caller's reference), then the bundle,
// the name and the type it was asked for. Null, the reference released, when it cannot be made.
MonoObject* NewAssetBundleRequest(AsyncOperation* operation, ScriptingObject* bundle, MonoString* name,
                                  MonoObject* type)
{
    // The class comes from the common scripting classes and may be null, so every step down to the
    // check tolerates a null class and one test covers all the failures.
    MonoClass* klass = GetCommonScriptingClasses().m_AssetBundleRequest;
    MonoObject* request = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    // The managed fields are found by name, so renaming one of them in the managed class makes the
    // lookup fail and each background load answer null.
    MonoClassField* bundleField = klass != nullptr ? mono_class_get_field_from_name(klass, "m_AssetBundle") : nullptr;
    MonoClassField* pathField = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Path") : nullptr;
    MonoClassField* typeField = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Type") : nullptr;
    // All lookups are checked before the operation is stored. A request object that was created
    // but lacks a field keeps the zeroed memory of mono_object_new, so it never holds the
    // reference that is released here.
    if (request == nullptr || bundleField == nullptr || pathField == nullptr || typeField == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    // The address goes into the first field after the object header, which is where
    // GetAsyncOperationOf reads it. That lets the AsyncOperation calls, such as isDone and
    // InternalDestroy, work on a request too.
    std::memcpy(reinterpret_cast<char*>(request) + kScriptingObjectHeaderSize, &operation, sizeof(operation));
    // Records the reference now owned by the handle, so that shut-down can release it if the
    // finalizer has not.
    AsyncOperation::AddScriptingReference(operation);
    // For a reference field Mono takes the object pointer itself as the value, not the address of
    // a variable holding it.
    mono_field_set_value(request, bundleField, bundle);
    mono_field_set_value(request, pathField, name);
    mono_field_set_value(request, typeField, type);
    return request;
}
} // namespace

static int OrvikEngine_AssetBundle_Contains(ScriptingObject* self, MonoString* name)
{
    AssetBundle* bundle = ScriptingObjectToNative<AssetBundle>(self);
    if (bundle == nullptr)
        return false;
    // The range is half open, so equal ends mean that no entry has this name.
    const AssetBundle::Range range = bundle->GetPathRange(ManagedStringToString(name));
    return range.first != range.second;
}

static MonoObject* OrvikEngine_AssetBundle_Load(ScriptingObject* self, MonoString* name, MonoObject* type)
{
    MonoClass* klass = ReflectionTypeToClass(type);
    // The comma expression sets the exception and then yields the null to return; the bundle is
    // not looked at in this case.
    if (klass == nullptr)
        return RaiseNullException(), nullptr;
    AssetBundle* bundle = ScriptingObjectToNative<AssetBundle>(self);
    if (bundle == nullptr)
        return nullptr;
    const AssetBundle::Range range = bundle->GetPathRange(ManagedStringToString(name));
    // Several assets may share a name, so the type decides between them. If the first of two
    // entries does not fit the type, the loop goes on and returns the second; if both fit, the
    // first wins.
    for (AssetBundle::Container::const_iterator entry = range.first; entry != range.second; ++entry)
    {
        if (MonoObject* asset = ManagedAssetOfType(entry->second.asset, klass, type))
            return asset;
    }
    return nullptr;
}

static MonoArray* OrvikEngine_AssetBundle_LoadAll(ScriptingObject* self, MonoObject* type)
{
    MonoClass* klass = ReflectionTypeToClass(type);
    if (klass == nullptr)
        return RaiseNullException(), nullptr;
    AssetBundle* bundle = ScriptingObjectToNative<AssetBundle>(self);
    if (bundle == nullptr)
        return nullptr;
    std::vector<int> collected;
    // One vector gathers the results over the whole container, in container order. An asset listed
    // under two names is handed to the collector twice.
    for (const AssetBundle::Container::value_type& entry : bundle->GetContainer())
        CollectAssetsOfType(entry.second.asset, klass, type, collected);
    // With no match the vector is empty and is still converted, unlike the plain null of a dead
    // bundle.
    return InstanceIDsToScriptingArray(collected);
}

static MonoObject* OrvikEngine_AssetBundle_LoadAsync(ScriptingObject* self, MonoString* name, MonoObject* type)
{
    AssetBundle* bundle = ScriptingObjectToNative<AssetBundle>(self);
    if (bundle == nullptr)
        return nullptr;
    // The reference of the new operation passes straight to the request, which also covers the
    // failure path. The type plays no part in starting the load; it is only stored in the request
    // with the bundle and the name.
    return NewAssetBundleRequest(LoadAssetBundleAsync(*bundle, ManagedStringToString(name)), self, name, type);
}

static void OrvikEngine_AssetBundle_Unload(ScriptingObject* self, int unloadAllLoadedObjects)
{
    if (AssetBundle* bundle = ScriptingObjectToNative<AssetBundle>(self))
        bundle->Unload(unloadAllLoadedObjects != 0);
}

static MonoObject* OrvikEngine_AssetBundle_get_mainAsset(ScriptingObject* self)
{
    AssetBundle* bundle = ScriptingObjectToNative<AssetBundle>(self);
    if (bundle == nullptr)
        return nullptr;
    // The main asset is returned without a type filter, unlike the assets found by Load.
    return ManagedObjectOf(bundle->GetMainAsset().asset);
}

// The functions above are static, so this table is their only way out to script code. Capitals
// sort before small letters, which puts get_mainAsset after Unload.
static const InternalCallEntry kAssetBundleBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AssetBundle, Contains),
    ORVIK_INTERNAL_CALL(OrvikEngine, AssetBundle, Load),
    ORVIK_INTERNAL_CALL(OrvikEngine, AssetBundle, LoadAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, AssetBundle, LoadAsync),
    ORVIK_INTERNAL_CALL(OrvikEngine, AssetBundle, Unload),
    ORVIK_INTERNAL_CALL(OrvikEngine, AssetBundle, get_mainAsset),
};

const InternalCallTable kAssetBundleBindings = ORVIK_INTERNAL_CALL_TABLE(kAssetBundleBindingsEntries);
