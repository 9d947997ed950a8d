// The registration tables of the engine's internal calls: the native functions that managed
// code reaches by name ("Namespace.Class::Method"). Each binding unit defines one table with
// ORVIK_INTERNAL_CALL entries; Runtime/Export/BindingTables.cpp lists every table in one place, and
// RegisterKeptInternalCalls hands them all to the runtime at start-up. Main thread, after the
// root domain exists.
#pragma once

#include <cstddef>
#include <exception>
#include <new>

struct InternalCallEntry
{
    const char* name; // "Namespace.Class::Method", the method name as the managed class declares it
    const void* function;
    // Registered without the runtime's wrapper state switch (≈ 3 ns instead of ≈ 8 ns a call).
    // Only for calls that never block, allocate, log, call scripts or raise.
    bool raw = false;
};

struct InternalCallTable
{
    const InternalCallEntry* entries;
    size_t count;
    // Run once the entries are registered: what else the managed class needs of the engine
    // (a coroutine yield handler, a release queue drained by the frame). May be null.
    void (*install)() = nullptr;
};

// A C++ exception must never leave an internal call: the managed frames above it cannot be
// unwound by it, and the process would abort. Bindings bound what scripts may ask for; this is the
// last line behind them. The escaped exception becomes a pending managed one (bad_alloc:
// System.OutOfMemoryException; anything else: OrvikEngine.OrvikException), and the call returns
// a zero value, which the runtime discards when it throws.
void RaiseEscapedInternalCallException(const std::exception* escaped, bool outOfMemory);

template <typename Function, Function function> struct InternalCallGuard;

template <typename Result, typename... Arguments, Result (*function)(Arguments...)>
struct InternalCallGuard<Result (*)(Arguments...), function>
{
    static Result Call(Arguments... arguments) noexcept
    {
        try
        {
            return function(arguments...);
        }
        catch (const std::bad_alloc& escaped)
        {
            RaiseEscapedInternalCallException(&escaped, true);
        }
        catch (const std::exception& escaped)
        {
            RaiseEscapedInternalCallException(&escaped, false);
        }
        catch (...)
        {
            RaiseEscapedInternalCallException(nullptr, false);
        }
        return Result();
    }
};

#define ORVIK_GUARDED_INTERNAL_CALL(function)                                                                          \
    reinterpret_cast<const void*>(&InternalCallGuard<decltype(&function), &function>::Call)

// One entry from (namespace, class, method): the registered name and the native function
// Namespace_Class_Method are made from the same tokens, so they cannot drift apart. The runtime
// gets the function behind the guard above.
#define ORVIK_INTERNAL_CALL(ns, klass, method)                                                                         \
    InternalCallEntry                                                                                                  \
    {                                                                                                                  \
#ns "." #klass "::" #method, ORVIK_GUARDED_INTERNAL_CALL(ns##_##klass##_##method)                              \
    }

// The entry of a managed constructor ("Namespace.Class::.ctor", a name no token can spell) and
// its native function Namespace_Class_ctor.
#define ORVIK_INTERNAL_CALL_CTOR(ns, klass)                                                                            \
    InternalCallEntry                                                                                                  \
    {                                                                                                                  \
#ns "." #klass "::.ctor", ORVIK_GUARDED_INTERNAL_CALL(ns##_##klass##_ctor)                                     \
    }

// The same entry registered raw: for hot calls that only read engine state or compute. They
// allocate nothing, so they need no guard (and a raw call could not raise from one).
#define ORVIK_INTERNAL_CALL_RAW(ns, klass, method)                                                                     \
    InternalCallEntry                                                                                                  \
    {                                                                                                                  \
#ns "." #klass "::" #method, reinterpret_cast < const void*>(&ns##_##klass##_##method), true                   \
    }

#define ORVIK_INTERNAL_CALL_TABLE(entries)                                                                             \
    InternalCallTable                                                                                                  \
    {                                                                                                                  \
        entries, sizeof(entries) / sizeof(entries[0])                                                                  \
    }

// A table whose class also installs hooks of its own when it is registered.
#define ORVIK_INTERNAL_CALL_TABLE_INSTALLING(entries, install)                                                         \
    InternalCallTable                                                                                                  \
    {                                                                                                                  \
        entries, sizeof(entries) / sizeof(entries[0]), install                                                         \
    }

// Registers every entry of one table with the runtime, then runs its install hook.
void RegisterInternalCallTable(const InternalCallTable& table);

// Registers every table of the kept-call list.
void RegisterKeptInternalCalls();

// The kept-call list in registration order; *count receives the number of tables. The list of
// every binding table lives with the bindings (Runtime/Export/BindingTables.cpp).
const InternalCallTable* const* GetKeptInternalCallTables(size_t* count);
