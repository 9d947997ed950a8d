// Tests of coroutines that wait for asynchronous operations, download requests and the on-screen
// keyboard, and of coroutine handles finalized while frames run, against the scripts of
// tests/managed/scripts/CoroutineWaitFixture.cs.
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/AsyncOperationBindings.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/OnScreenKeyboard.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingThread.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char kOperationTwiceText[] = "This asynchronous operation is already being yielded from another coroutine. An "
                                   "asynchronous operation can only be yielded once.";

// An operation the test finishes, completed the way the preload manager completes its own.
class StandInOperation : public AsyncOperation
{
public:
    explicit StandInOperation(int* deleted) : m_Deleted(deleted) {}
    bool IsDone() override { return m_Done; }
    float GetProgress() override { return m_Done ? 1.0f : 0.25f; }
    int GetPriority() override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }
    void Complete()
    {
        m_Done = true;
        InvokeCoroutine();
    }

protected:
    ~StandInOperation() override { ++*m_Deleted; }

private:
    int* m_Deleted;
    bool m_Done = false;
    int m_Priority = 0;
};

// A download request the test finishes, counting its references, and a keyboard flag.
class StandInRequest : public WWW
{
public:
    ~StandInRequest() override {}
    void Retain() override { ++m_References; }
    void Release() override { --m_References; }
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() override { return nullptr; }
    size_t GetSize() override { return 0; }
    size_t GetPartialSize() override { return 0; }
    float GetETA() override { return 0.0f; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    bool IsDone() override { return m_Done; }
    float GetProgress() override { return 0.0f; }
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override { return nullptr; }
    const std::string& GetUrl() override { return m_Url; }
    bool HasDownloaded() override { return m_Done; }
    bool WaitForWebStream() override { return true; }
    int GetType() override { return kPlainRequest; }

    bool m_Done = false;
    int m_References = 0;
    std::string m_Url;
};
// The keyboard object's native pointer: any set one makes it live.
int s_KeyboardRecord = 0;

class CoroutineWaitTest : public ScriptFixtureTest
{
protected:
    void SetUp() override
    {
        ScriptFixtureTest::SetUp();
        StartDelayedCalls();
        UseFixtureClock();
        MonoScript* script = CreateMonoScriptForClass(FixtureClass("Waiter"));
        m_Script = script->GetInstanceID();
        m_GameObject = CreateGameObject("Waiting", {});
        std::string error;
        m_Waiter = static_cast<MonoBehaviour*>(AddComponent(*m_GameObject, kClassIDMonoBehaviour, script, &error));
        ASSERT_NE(m_Waiter, nullptr) << error;
        TakeCallLog();
    }
    void TearDown() override
    {
        HideKeyboardIfCreated();
        DestroyObjectImmediate(m_GameObject);
        DestroyEngineObject(LookupObjectByInstanceId(m_Script));
        ScriptFixtureTest::TearDown();
    }

    MonoObject* Hook(const char* name, std::vector<void*> arguments)
    {
        return CallFixture("WaitHooks", name, std::move(arguments));
    }
    void Wait(MonoObject* awaited, const char* tag) { Hook("Start", {m_Waiter->GetInstance(), awaited, NewText(tag)}); }
    // What the handle's finalizer does, called now; the handle then holds nothing, so its
    // finalizer, whenever the collector runs it, gives nothing back.
    void DestroyHandle(MonoObject* handle)
    {
        MonoClass* klass = GetCommonScriptingClasses().m_AsyncOperation;
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(mono_class_get_method_from_name(klass, "InternalDestroy", 0), handle, nullptr, &thrown);
        EXPECT_EQ(thrown, nullptr);
        void* none = nullptr;
        mono_field_set_value(handle, mono_class_get_field_from_name(klass, "m_Ptr"), &none);
    }

    // One frame as the player loop runs it, with what each step logged: the preloading step,
    // then the updates and the queue passes.
    struct FrameCalls
    {
        std::string m_Preloading;
        std::string m_Rest;
    };
    FrameCalls Frame()
    {
        AdvanceClock(0.02);
        DrainCoroutineReleaseQueue();
        AsyncOperation::DrainMainThreadReleases();
        FrameCalls calls;
        GetPreloadManager().UpdatePreloading();
        calls.m_Preloading = TakeCallLog();
        RunFrameUpdates();
        calls.m_Rest = TakeCallLog();
        return calls;
    }

    GameObject* m_GameObject = nullptr;
    MonoBehaviour* m_Waiter = nullptr;
    int m_Script = 0;
};

TEST_F(CoroutineWaitTest, UnloadResumesInThePreloadingStepAndASecondYielderTheNextFrame)
{
    LogCapture log;
    Hook("UnloadTwice", {m_Waiter->GetInstance()});
    EXPECT_EQ(TakeCallLog(), "first waits;second waits;");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{kOperationTwiceText}));

    FrameCalls first = Frame();
    EXPECT_EQ(first.m_Rest.find("second resumed"), first.m_Rest.find("U;") + 2) << first.m_Rest;
    // The unload finishes on the loading thread's schedule: the first frame or a later one, but
    // always in that frame's preloading step.
    bool resumed = first.m_Preloading == "first resumed;";
    EXPECT_TRUE(resumed || first.m_Preloading.empty()) << first.m_Preloading;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            if (resumed)
                return true;
            FrameCalls calls = Frame();
            EXPECT_EQ(calls.m_Rest, "U;");
            resumed = calls.m_Preloading == "first resumed;";
            EXPECT_TRUE(resumed || calls.m_Preloading.empty()) << calls.m_Preloading;
            return resumed;
        }));
    EXPECT_EQ(m_Waiter->GetCoroutineCount(), 0u);
    EXPECT_EQ(log.Take(), std::vector<std::string>());
}

TEST_F(CoroutineWaitTest, OperationHandleAccessorsAndItsOneReference)
{
    int deleted = 0;
    StandInOperation* operation = new StandInOperation(&deleted);
    operation->Retain(); // the test's own
    MonoObject* handle = reinterpret_cast<MonoObject*>(NewScriptingAsyncOperation(operation));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(HostTestString(Hook("Describe", {handle})), "False 0.25 0");
    int priority = 3;
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(Hook("SetPriority", {handle, &priority}))), 3);
    operation->Complete();
    EXPECT_EQ(HostTestString(Hook("Describe", {handle})), "True 1 3");
    EXPECT_EQ(operation->GetRetainCount(), 2);

    // The finalizer only queues the handle's reference; the main thread gives it back.
    DestroyHandle(handle);
    EXPECT_EQ(operation->GetRetainCount(), 2);
    AsyncOperation::DrainMainThreadReleases();
    EXPECT_EQ(operation->GetRetainCount(), 1);
    operation->Release();
    EXPECT_EQ(deleted, 1);
}

TEST_F(CoroutineWaitTest, StoppedWaiterIsNeverResumedAndItsRecordIsFreedOnce)
{
    int deleted = 0;
    StandInOperation* operation = new StandInOperation(&deleted);
    operation->Retain();
    MonoObject* handle = reinterpret_cast<MonoObject*>(NewScriptingAsyncOperation(operation));
    Wait(handle, "stopped");
    EXPECT_EQ(operation->GetRetainCount(), 3); // test, handle, waiting record
    m_Waiter->StopAllCoroutines();
    EXPECT_EQ(operation->GetRetainCount(), 2);
    EXPECT_FALSE(operation->HasCoroutineCallback());
    EXPECT_EQ(TakeCallLog(), "stopped waits;");
    operation->Complete();
    EXPECT_EQ(Frame().m_Rest, "U;");

    // The operation is free for a new waiter, which resumes at completion, inside it.
    StandInOperation* second = new StandInOperation(&deleted);
    MonoObject* secondHandle = reinterpret_cast<MonoObject*>(NewScriptingAsyncOperation(second));
    second->Retain();
    Wait(secondHandle, "waiting");
    Wait(handle, "finished");
    EXPECT_EQ(TakeCallLog(), "waiting waits;finished waits;");
    second->Complete();
    EXPECT_EQ(TakeCallLog(), "waiting resumed;");
    EXPECT_EQ(Frame().m_Rest, "U;finished resumed;");
    EXPECT_EQ(second->GetRetainCount(), 2);

    // A waiter whose behaviour is destroyed is stopped with it.
    StandInOperation* third = new StandInOperation(&deleted);
    third->Retain();
    MonoObject* thirdHandle = reinterpret_cast<MonoObject*>(NewScriptingAsyncOperation(third));
    Wait(thirdHandle, "destroyed");
    DestroyObjectImmediate(m_Waiter);
    third->Complete();
    EXPECT_EQ(TakeCallLog(), "destroyed waits;");
    EXPECT_EQ(third->GetRetainCount(), 2);

    for (MonoObject* each : {handle, secondHandle, thirdHandle})
        DestroyHandle(each);
    AsyncOperation::DrainMainThreadReleases();
    for (StandInOperation* each : {operation, second, third})
        each->Release();
    EXPECT_EQ(deleted, 3);
}

TEST_F(CoroutineWaitTest, RequestAndKeyboardWaitsPollOncePerFrame)
{
    CommonScriptingClasses& classes = GetCommonScriptingClasses();
    MonoClass* engineRequest = classes.m_WWW;
    MonoClass* engineKeyboard = classes.m_iPhoneKeyboard;
    StandInRequest request;
    void* requestAddress = &request;
    MonoObject* requestObject = Hook("Request", {&requestAddress});
    void* keyboardAddress = &s_KeyboardRecord;
    MonoObject* keyboardObject = Hook("Keyboard", {&keyboardAddress});

    // A keyboard yielded while closed resumes at the next frame's poll.
    classes.m_WWW = FixtureClass("StandInRequest");
    classes.m_iPhoneKeyboard = FixtureClass("StandInKeyboard");
    Wait(keyboardObject, "keyboard");
    EXPECT_EQ(TakeCallLog(), "keyboard waits;");
    EXPECT_EQ(Frame().m_Rest, "U;keyboard resumed;");

    // A request done already when yielded resumes in the next frame's pass, not at once.
    request.m_Done = true;
    Wait(requestObject, "request");
    EXPECT_EQ(TakeCallLog(), "request waits;");
    EXPECT_EQ(request.m_References, 1);
    EXPECT_EQ(Frame().m_Rest, "U;request resumed;");
    EXPECT_EQ(request.m_References, 0);

    request.m_Done = false;
    ShowKeyboard(KeyboardParameters());
    Wait(requestObject, "request");
    Wait(keyboardObject, "keyboard");
    EXPECT_EQ(request.m_References, 1);
    EXPECT_EQ(TakeCallLog(), "request waits;keyboard waits;");
    EXPECT_EQ(Frame().m_Rest, "U;");
    EXPECT_EQ(Frame().m_Rest, "U;");
    request.m_Done = true;
    EXPECT_EQ(Frame().m_Rest, "U;request resumed;");
    EXPECT_EQ(request.m_References, 0);
    HideKeyboard();
    EXPECT_EQ(Frame().m_Rest, "U;keyboard resumed;");
    EXPECT_EQ(m_Waiter->GetCoroutineCount(), 0u);

    // Stopping removes the polls and gives their references back.
    request.m_Done = false;
    ShowKeyboard(KeyboardParameters());
    Wait(requestObject, "request");
    Wait(keyboardObject, "keyboard");
    m_Waiter->StopAllCoroutines();
    EXPECT_EQ(request.m_References, 0);
    request.m_Done = true;
    HideKeyboard();
    EXPECT_EQ(TakeCallLog(), "request waits;keyboard waits;");
    EXPECT_EQ(Frame().m_Rest, "U;");

    // An engine keyboard object without a native keyboard record waits a frame.
    classes.m_WWW = engineRequest;
    classes.m_iPhoneKeyboard = engineKeyboard;
    Wait(Hook("EngineKeyboard", {}), "engine keyboard");
    EXPECT_EQ(Frame().m_Rest, "U;engine keyboard resumed;");
}

TEST_F(CoroutineWaitTest, HandlesFinalizedDuringFramesFreeEachRecordOnceOnTheMainThread)
{
    const int kCount = 100000;
    LogCapture log;
    int count = kCount;
    Hook("StartForgotten", {m_Waiter->GetInstance(), &count});
    ASSERT_EQ(m_Waiter->GetCoroutineCount(), static_cast<size_t>(kCount));
    Frame();

    // The finalizer thread releases the handles while frames run; halfway the coroutines are
    // stopped, so some records go before their handles and some after.
    Hook("Collect", {});
    std::atomic<bool> finalized(false);
    std::thread waiter(
        [&finalized]
        {
            void* thread = AttachScriptingThread(mono_get_root_domain());
            MonoClass* hooks = mono_class_from_name(GetMonoManager().GetAssemblyImage(2), "ScriptFixture", "WaitHooks");
            mono_runtime_invoke(mono_class_get_method_from_name(hooks, "WaitForFinalizers", 0), nullptr, nullptr,
                                nullptr);
            DetachScriptingThread(thread);
            finalized = true;
        });
    int frames = 0;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            Frame();
            if (++frames == 2)
                m_Waiter->StopAllCoroutines();
            return finalized.load();
        }));
    waiter.join();
    Frame();
    m_Waiter->StopAllCoroutines();
    EXPECT_EQ(m_Waiter->GetCoroutineCount(), 0u);
    DrainCoroutineReleaseQueue();
    for (const std::string& line : log.Take())
        EXPECT_EQ(line.find("Assertion failed"), std::string::npos) << line;
}
} // namespace
