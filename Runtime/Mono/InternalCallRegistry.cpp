// The registration of the engine's internal-call tables. Main thread.
#include "Runtime/Mono/InternalCallRegistry.h"

#include "Runtime/Mono/ScriptingExceptions.h"

#include <mono/metadata/loader.h>

#include <new>

// Hands the binding tables to the Mono runtime and turns an escaped C++ exception into a managed
// one. RegisterKeptInternalCalls walks the kept list in order, and each table's install hook runs
// only after its entries are registered.
void RaiseEscapedInternalCallException(const std::exception* escaped, bool outOfMemory)
{
    // The exception's text is an argument of %s, so a percent sign in it is not read as a format.
    if (outOfMemory)
        RaiseOutOfMemoryException();
    else
        RaiseOrvikException("Internal error in the engine: %s", escaped != nullptr ? escaped->what() : "unknown");
}

void RegisterInternalCallTable(const InternalCallTable& table)
{
    for (size_t i = 0; i < table.count; ++i)
    {
        const InternalCallEntry& entry = table.entries[i];
        if (entry.raw)
            mono_dangerous_add_raw_internal_call(entry.name, entry.function);
        else
            mono_add_internal_call(entry.name, entry.function);
    }
    if (table.install != nullptr)
        table.install();
}

void RegisterKeptInternalCalls()
{
    size_t count = 0;
    const InternalCallTable* const* tables = GetKeptInternalCallTables(&count);
    for (size_t i = 0; i < count; ++i)
        RegisterInternalCallTable(*tables[i]);
}
