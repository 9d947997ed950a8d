// The internal calls of OrvikEngine.Caching. Registered at runtime start-up through the list in
// Runtime/Export/BindingTables.cpp. Main thread (script code).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

#include <cstdint>

typedef struct _MonoString MonoString;

// A managed OrvikEngine.CacheIndex as the runtime lays it out on 64-bit: the name reference,
// then the low 32 bits of the occupied bytes and the expiry (seconds since 1970).
struct ManagedCacheIndex
{
    MonoString* name;
    int32_t bytesUsed;
    int32_t expires;
};
static_assert(sizeof(ManagedCacheIndex) == 16 && sizeof(void*) == 8, "CacheIndex is 16 bytes on LP64");

extern const InternalCallTable kCachingBindings;
