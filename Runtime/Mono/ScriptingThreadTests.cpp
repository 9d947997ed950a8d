// Tests of attaching engine threads to the managed runtime: after a script thread has run and
// been joined, new engine threads (which the C library may give that thread's id) attach,
// allocate managed objects and detach.
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingThread.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

extern "C" int GC_thread_is_registered();

namespace
{
struct AttachedRun
{
    bool m_HadStaleCollectorRecord = false;
    bool m_Attached = false;
    bool m_Allocated = false;
};

void* AttachAllocateAndDetach(void* userData)
{
    AttachedRun& run = *static_cast<AttachedRun*>(userData);
    // Nothing has registered this thread: a record now is one a dead thread left behind.
    run.m_HadStaleCollectorRecord = GC_thread_is_registered() != 0;
    void* thread = AttachScriptingThread(mono_get_root_domain());
    run.m_Attached = thread != nullptr && GetCurrentScriptingDomain() == mono_get_root_domain();
    if (run.m_Attached)
    {
        MonoDomain* domain = mono_domain_get();
        MonoArray* objects = mono_array_new(domain, mono_get_object_class(), 64);
        bool allocated = objects != nullptr;
        for (int i = 0; allocated && i < 64; ++i)
        {
            MonoObject* object = mono_object_new(domain, mono_get_object_class());
            allocated = object != nullptr;
            mono_array_setref(objects, i, object);
        }
        MonoString* text = mono_string_new(domain, "allocated on an engine thread");
        run.m_Allocated = allocated && text != nullptr && mono_string_length(text) == 29;
    }
    DetachScriptingThread(thread);
    return nullptr;
}

int RunAndJoinScriptThread()
{
    MonoMethod* method = GetHostTestMethod("ScriptThreads", "RunAndJoin", 0);
    EXPECT_NE(method, nullptr);
    if (method == nullptr)
        return 0;
    MonoObject* thrown = nullptr;
    MonoObject* runs = mono_runtime_invoke(method, nullptr, nullptr, &thrown);
    EXPECT_EQ(thrown, nullptr);
    return runs != nullptr && thrown == nullptr ? *static_cast<int*>(mono_object_unbox(runs)) : 0;
}
} // namespace

TEST(ScriptingThreadTest, EngineThreadsAttachAfterAScriptThreadEnded)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    const int runsBefore = RunAndJoinScriptThread();
    bool sawStaleRecord = false;
    // The default stack and the loading thread's smaller one; a thread reuses the id of a joined
    // thread whose cached stack fits it.
    for (size_t stackSize : {size_t(0), size_t(512 * 1024)})
    {
        for (int round = 0; round < 3; ++round)
        {
            ASSERT_GT(RunAndJoinScriptThread(), runsBefore);
            for (int i = 0; i < 3; ++i)
            {
                AttachedRun run;
                Thread thread;
                ASSERT_TRUE(thread.Run(&AttachAllocateAndDetach, &run, stackSize));
                thread.WaitForExit(false);
                EXPECT_TRUE(run.m_Attached) << "stack " << stackSize << ", round " << round << ", thread " << i;
                EXPECT_TRUE(run.m_Allocated) << "stack " << stackSize << ", round " << round << ", thread " << i;
                sawStaleRecord = sawStaleRecord || run.m_HadStaleCollectorRecord;
            }
        }
    }
    // Otherwise the fixture no longer gives an engine thread a joined script thread's id, and
    // this test checks nothing.
    EXPECT_TRUE(sawStaleRecord);
}
