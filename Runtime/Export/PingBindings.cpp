// The internal calls of OrvikEngine.Ping, sorted by method name. The managed object keeps the
// ping record's address in its first field and owns one reference of it; the manager's ping job
// owns another while it runs. DestroyPing gives the object's reference back and clears the field;
// from the finalizer thread the release waits in a queue for the main thread's drain, and
// shut-down releases what no finalizer gave back.
//
// Threads: main thread; DestroyPing also from the finalizer thread.
#include "Runtime/Export/PingBindings.h"

#include "Runtime/Export/NetworkBindingSupport.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Threads/HandleReferences.h"
#include "Runtime/Threads/MainThreadReleases.h"
#include "Runtime/Threads/Thread.h"

#include <cstring>

namespace
{
// Made on first use and never destroyed: finalizers may still run during static destruction.
HandleReferences<PingTime>& ScriptingReferences()
{
    static HandleReferences<PingTime>* s_References = new HandleReferences<PingTime>();
    return *s_References;
}

PingTime* GetPing(ScriptingObject* self)
{
    PingTime* ping = nullptr;
    if (self != nullptr)
        std::memcpy(&ping, reinterpret_cast<const char*>(self) + kScriptingObjectHeaderSize, sizeof(ping));
    return ping;
}

void SetPing(ScriptingObject* self, PingTime* ping)
{
    std::memcpy(reinterpret_cast<char*>(self) + kScriptingObjectHeaderSize, &ping, sizeof(ping));
}

void DrainPingReleases()
{
    ScriptingReferences().Drain();
}

void ReleasePingReferences()
{
    ScriptingReferences().ReleaseAll();
}
} // namespace

static void OrvikEngine_Ping_ctor(ScriptingObject* self, MonoString* address)
{
    PingTime* ping = new PingTime(ManagedStringToString(address));
    ScriptingReferences().Add(ping);
    SetPing(self, ping);
    if (NetworkManager* manager = GetScriptNetworkManager())
        manager->StartPing(ping);
}

static void OrvikEngine_Ping_DestroyPing(ScriptingObject* self)
{
    PingTime* ping = GetPing(self);
    if (ping == nullptr)
        return;
    SetPing(self, nullptr);
    if (!Thread::CurrentThreadIsMainThread())
        ScriptingReferences().QueueRelease(ping);
    else if (ScriptingReferences().Take(ping))
        ping->Release();
}

static bool OrvikEngine_Ping_get_isDone(ScriptingObject* self)
{
    PingTime* ping = GetPing(self);
    return ping != nullptr && ping->GetIsDone();
}

// After DestroyPing: the ping raises NullReferenceException.
static MonoString* OrvikEngine_Ping_get_ip(ScriptingObject* self)
{
    PingTime* ping = GetPing(self);
    if (ping == nullptr)
        return RaiseNullException(), nullptr;
    return CreateManagedStringFromString(ping->GetIP());
}

static int OrvikEngine_Ping_get_time(ScriptingObject* self)
{
    PingTime* ping = GetPing(self);
    if (ping == nullptr)
        return RaiseNullException(), 0;
    return ping->GetTime();
}

static const InternalCallEntry kPingBindingsEntries[] = {
    ORVIK_INTERNAL_CALL_CTOR(OrvikEngine, Ping),      ORVIK_INTERNAL_CALL(OrvikEngine, Ping, DestroyPing),
    ORVIK_INTERNAL_CALL(OrvikEngine, Ping, get_ip),   ORVIK_INTERNAL_CALL(OrvikEngine, Ping, get_isDone),
    ORVIK_INTERNAL_CALL(OrvikEngine, Ping, get_time),
};

namespace
{
void InstallPingHooks()
{
    RegisterMainThreadReleaseDrain(&DrainPingReleases);
    RegisterShutDownRelease(&ReleasePingReferences);
}
} // namespace

const InternalCallTable kPingBindings = ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kPingBindingsEntries, &InstallPingHooks);
