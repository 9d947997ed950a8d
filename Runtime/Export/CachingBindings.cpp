// The internal calls of OrvikEngine.Caching, sorted by method name: the download cache for
// scripts. Downloads are never cached on this platform, so the current cache never exists: its
// getters answer what a fresh cache would (ready, the longest delay, no space), the delay setter
// still checks the bound, and cleaning it answers false. The named caches on disk are listed and
// cleaned through the cache manager. Main thread (script code).
#include "Runtime/Export/CachingBindings.h"

#include "Runtime/Misc/CacheFolder.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

static mono_bool OrvikEngine_Caching_CleanCache()
{
    return false;
}

static mono_bool OrvikEngine_Caching_CleanNamedCache(MonoString* name)
{
    return GetCachingManager().CleanNamedCache(ManagedStringToString(name));
}

static mono_bool OrvikEngine_Caching_DeleteFromCache(MonoString*)
{
    return false;
}

static int OrvikEngine_Caching_GetVersionFromCache(MonoString*)
{
    return -1;
}

static mono_bool OrvikEngine_Caching_IsVersionCached(MonoString* url, int version)
{
    return GetCachingManager().IsVersionCached(ManagedStringToString(url), version);
}

static mono_bool OrvikEngine_Caching_get_enabled()
{
    return GetCachingManager().IsEnabled();
}

static int OrvikEngine_Caching_get_expirationDelay()
{
    return CacheFolder::kMaxExpirationDelay;
}

static MonoArray* OrvikEngine_Caching_get_index()
{
    MonoClass* klass = GetCommonScriptingClasses().m_CacheIndex;
    if (klass == nullptr || mono_class_array_element_size(klass) != int(sizeof(ManagedCacheIndex)))
    {
        ErrorString("Caching.index: OrvikEngine.CacheIndex is missing or not laid out as the engine expects");
        return nullptr;
    }
    const std::vector<CacheFolder*>& caches = GetCachingManager().GetCaches();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, caches.size());
    if (array == nullptr)
        return nullptr;
    for (size_t i = 0; i < caches.size(); ++i)
    {
        // The name is made after the array, straight into its slot: the collector never has to
        // find it in native memory.
        ManagedCacheIndex* element = reinterpret_cast<ManagedCacheIndex*>(
            mono_array_addr_with_size(array, int(sizeof(ManagedCacheIndex)), uintptr_t(i)));
        element->bytesUsed = int32_t(uint32_t(caches[i]->GetSpaceOccupied()));
        element->expires = caches[i]->GetExpiration();
        mono_gc_wbarrier_generic_store(
            &element->name, reinterpret_cast<MonoObject*>(CreateManagedStringFromString(caches[i]->GetName())));
    }
    return array;
}

static mono_bool OrvikEngine_Caching_get_ready()
{
    return true;
}

// A fresh cache has no space: every space query answers 0.
static int OrvikEngine_Caching_get_spaceAvailable()
{
    return 0;
}

static int64_t OrvikEngine_Caching_get_spaceFree()
{
    return 0;
}

static int64_t OrvikEngine_Caching_get_spaceOccupied()
{
    return 0;
}

static int OrvikEngine_Caching_get_spaceUsed()
{
    return 0;
}

static void OrvikEngine_Caching_set_enabled(mono_bool enabled)
{
    GetCachingManager().SetEnabled(enabled != 0);
}

static void OrvikEngine_Caching_set_expirationDelay(int seconds)
{
    // The fresh cache takes the value (logging a delay above the bound) and is gone again.
    CacheFolder().SetExpirationDelay(seconds);
}

static const InternalCallEntry kCachingBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, CleanCache),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, CleanNamedCache),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, DeleteFromCache),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, GetVersionFromCache),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, IsVersionCached),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_expirationDelay),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_index),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_ready),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_spaceAvailable),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_spaceFree),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_spaceOccupied),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, get_spaceUsed),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, set_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Caching, set_expirationDelay),
};

const InternalCallTable kCachingBindings = ORVIK_INTERNAL_CALL_TABLE(kCachingBindingsEntries);
