// The internal calls of OrvikEngine.Resources, sorted by method name: assets of the resource
// container by path (lower-cased; equal paths in container order) filtered by a managed type,
// built-in resources, every live object of a type, and the unused-asset unload. A game-object entry also answers for
// its component of the asked type. Following an entry loads its asset. Main thread (script code).
#include "Runtime/Export/ResourcesBindings.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Export/AsyncOperationBindings.h"
#include "Runtime/Export/ScriptingAssetLookup.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
// Entry paths inside the folder: the match ends at the path's end or at a "/"; "" takes all.
bool PathHasFolderPrefix(const std::string& entryPath, const std::string& folder)
{
    if (folder.empty())
        return true;
    if (entryPath.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        if (ToLowerChar(entryPath[i]) != ToLowerChar(folder[i]))
            return false;
    }
    return entryPath.size() == folder.size() || entryPath[folder.size()] == '/' || folder.back() == '/';
}
} // namespace

static MonoArray* OrvikEngine_Resources_FindObjectsOfTypeAll(MonoObject* type)
{
    return FindAllObjectsOfType(type, kFindAll);
}

static MonoObject* OrvikEngine_Resources_GetBuiltinResource(MonoObject* type, MonoString* path)
{
    return reinterpret_cast<MonoObject*>(ResourcesGetBuiltinResource(type, path));
}

static MonoObject* OrvikEngine_Resources_Load(MonoString* path, MonoObject* type)
{
    MonoClass* klass = ReflectionTypeToClass(type);
    if (klass == nullptr)
        return RaiseNullException(), nullptr;
    const ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    const ResourceManager::Range range = resources->GetPathRange(ToLowerString(ManagedStringToString(path)));
    for (ResourceManager::Container::const_iterator entry = range.first; entry != range.second; ++entry)
    {
        if (MonoObject* asset = ManagedAssetOfType(entry->second, klass, type))
            return asset;
    }
    return nullptr;
}

static MonoArray* OrvikEngine_Resources_LoadAll(MonoString* path, MonoObject* type)
{
    MonoClass* klass = ReflectionTypeToClass(type);
    if (klass == nullptr)
        return RaiseNullException(), nullptr;
    std::vector<int> collected;
    if (const ResourceManager* resources = GetResourceManager())
    {
        const std::string folder = ToLowerString(ManagedStringToString(path));
        for (const ResourceManager::Container::value_type& entry : resources->GetContainer())
        {
            if (!PathHasFolderPrefix(entry.first, folder))
                continue;
            CollectAssetsOfType(entry.second, klass, type, collected);
        }
    }
    return InstanceIDsToScriptingArray(collected);
}

// Asset paths belong to the editor's project: the player has none.
static MonoObject* OrvikEngine_Resources_LoadAssetAtPath(MonoString*, MonoObject*)
{
    return nullptr;
}

static ScriptingObject* OrvikEngine_Resources_UnloadUnusedAssets()
{
    return NewScriptingAsyncOperation(NewUnloadUnusedAssetsOperation());
}

static const InternalCallEntry kResourcesBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, FindObjectsOfTypeAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, GetBuiltinResource),
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, Load),
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, LoadAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, LoadAssetAtPath),
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, UnloadUnusedAssets),
};

const InternalCallTable kResourcesBindings = ORVIK_INTERNAL_CALL_TABLE(kResourcesBindingsEntries);
