// ScriptingThread: attaching engine threads to the managed runtime. Any thread, each for itself.
#include "Runtime/Mono/ScriptingThread.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>

#include <cstddef>
#include <pthread.h>

// The collector's thread table. This runtime's collector build exports these without declaring
// them in a public header; the record layout below matches that build.
extern "C"
{
    void* GC_lookup_thread(pthread_t id);
    void GC_delete_thread(pthread_t id);
    void* GC_call_with_alloc_lock(void* (*function)(void*), void* data);
}

namespace
{
// The head of the collector's per-thread record, up to its flags.
struct CollectorThreadRecord
{
    CollectorThreadRecord* m_Next;
    pthread_t m_Id;
    void* m_StopInfo[3];
    short m_Flags;
};
static_assert(offsetof(CollectorThreadRecord, m_Flags) == 0x28, "the collector build's record layout");
const short kCollectorThreadFinished = 1;

// Runs under the collector's allocation lock.
void* ForgetFinishedCollectorRecords(void*)
{
    const pthread_t self = pthread_self();
    for (;;)
    {
        const CollectorThreadRecord* record = static_cast<const CollectorThreadRecord*>(GC_lookup_thread(self));
        if (record == nullptr || !pthread_equal(record->m_Id, self) || !(record->m_Flags & kCollectorThreadFinished))
            return nullptr;
        GC_delete_thread(self);
    }
}
} // namespace

void* GetCurrentScriptingDomain()
{
    // The root domain is a plain global, null until the runtime starts; the current domain is
    // thread-local state the runtime sets up at start, so it is read only after that.
    if (mono_get_root_domain() == nullptr)
        return nullptr;
    return mono_domain_get();
}

void* AttachScriptingThread(void* domain)
{
    if (domain == nullptr || mono_get_root_domain() == nullptr)
        return nullptr;
    // The runtime creates its own threads (script threads, the thread pool) through the
    // collector, which keeps a finished, joinable thread's record until the collector's join;
    // the runtime joins them with the plain join, so the records stay. The C library reuses the
    // thread id of a joined thread for the next one, and on that thread the collector would take
    // the stale record for a registration: it skips setting up the thread's allocation state and
    // the first managed allocation crashes. A finished record under our own id belongs to a dead
    // thread, so it goes before the thread registers.
    if (mono_domain_get() == nullptr)
        GC_call_with_alloc_lock(&ForgetFinishedCollectorRecords, nullptr);
    return mono_thread_attach(static_cast<MonoDomain*>(domain));
}

void DetachScriptingThread(void* thread)
{
    if (thread != nullptr)
        mono_thread_detach(static_cast<MonoThread*>(thread));
}
