// ScriptingThread: attaching engine threads to the managed runtime.
#include "Runtime/Mono/ScriptingThread.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>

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
    return mono_thread_attach(static_cast<MonoDomain*>(domain));
}

void DetachScriptingThread(void* thread)
{
    if (thread != nullptr)
        mono_thread_detach(static_cast<MonoThread*>(thread));
}
