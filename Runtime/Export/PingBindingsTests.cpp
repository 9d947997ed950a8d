// The script Ping's record given back by the collector: the finalizer thread only queues the
// release, and the main thread's next drain frees the record.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Threads/MainThreadReleases.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

namespace
{
// Pings nothing references once this returns (kept out of the caller's frame, so that no stale
// slot there keeps one alive).
__attribute__((noinline)) void MakeUnreferencedPings(MonoClass* pingClass, int count)
{
    MonoMethod* constructor = mono_class_get_method_from_name(pingClass, ".ctor", 1);
    for (int i = 0; i < count; ++i)
    {
        MonoObject* ping = mono_object_new(mono_domain_get(), pingClass);
        void* arguments[] = {mono_string_new(mono_domain_get(), "127.0.0.1")};
        InvokeExpectingNoException(constructor, ping, arguments, "Ping(string)");
    }
}

void CollectAndRunFinalizers()
{
    mono_gc_collect(mono_gc_max_generation());
    MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
    InvokeExpectingNoException(mono_class_get_method_from_name(gc, "WaitForPendingFinalizers", 0), nullptr, nullptr,
                               "GC.WaitForPendingFinalizers");
}

TEST(PingBindings, ACollectedPingIsFreedByTheMainThreadsNextDrain)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    MonoClass* pingClass = mono_class_from_name(GetEngineScriptingImage(), "OrvikEngine", "Ping");
    ASSERT_NE(pingClass, nullptr);
    // No manager: no ping job holds a reference of its own.
    GameManager* previous = GetManagerContext().GetManager(ManagerContext::kNetworkManager);
    GetManagerContext().SetManager(ManagerContext::kNetworkManager, nullptr);
    DrainMainThreadReleases();
    const int32_t before = PingTime::GetLiveCount();
    const int kPings = 32;
    MakeUnreferencedPings(pingClass, kPings);
    EXPECT_EQ(PingTime::GetLiveCount(), before + kPings);

    CollectAndRunFinalizers();
    EXPECT_EQ(PingTime::GetLiveCount(), before + kPings); // nothing freed on the finalizer thread
    DrainMainThreadReleases();
    // The collector may keep a few that a stale stack slot still points at, never all.
    EXPECT_LT(PingTime::GetLiveCount(), before + kPings);
    GetManagerContext().SetManager(ManagerContext::kNetworkManager, previous);
}
} // namespace
