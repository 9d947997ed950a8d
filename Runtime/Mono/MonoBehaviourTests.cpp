// Tests of the script behaviour life cycle against the scripts of
// tests/managed/scripts/ScriptFixture.cs, which append each call to CallLog.s_Text.
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourGUI.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace
{
void TestHooks_DestroyImmediate(ScriptingObject* target)
{
    DestroyObjectImmediate(ScriptingObjectToObjectOrNull(target));
}

class MonoBehaviourTest : public ScriptFixtureTest
{
protected:
    void SetUp() override
    {
        AddFixtureInternalCall("ScriptFixture.TestHooks::DestroyImmediate",
                               reinterpret_cast<const void*>(&TestHooks_DestroyImmediate));
        ScriptFixtureTest::SetUp();
        StartDelayedCalls();
        TakeCallLog();
    }
    void TearDown() override
    {
        for (int instanceID : m_Objects)
        {
            if (Object* object = LookupObjectByInstanceId(instanceID))
                DestroyEngineObject(object);
        }
        ScriptFixtureTest::TearDown();
    }

    GameObject& MakeGameObject(bool active)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        if (active)
            gameObject->Activate();
        m_Objects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // A behaviour of a fixture script on the game object, set up as the loader sets one up.
    MonoBehaviour& MakeBehaviour(GameObject& gameObject, const char* className)
    {
        MonoScript* script = MakeFixtureScript(className);
        m_Objects.insert(m_Objects.begin(), script->GetInstanceID());
        MonoBehaviour& behaviour = AttachFixtureBehaviour(gameObject, *script);
        m_Objects.insert(m_Objects.begin(), behaviour.GetInstanceID());
        return behaviour;
    }
    // The game object's components finish loading as the loader finishes them: the game object
    // is active and each component's after-load hook runs.
    void FinishLoading(GameObject& gameObject, std::vector<MonoBehaviour*> behaviours)
    {
        gameObject.SetActiveFlagInternal(true);
        for (MonoBehaviour* behaviour : behaviours)
            behaviour->AfterLoad(kAfterLoadFromFile);
    }
    // One frame as the player loop runs it: the queued calls, a fixed step, the updates.
    void Frame()
    {
        m_DelayedCalls->Update(kDelayedCallFrameStart);
        GetFixedBehaviourManager().Update();
        GetBehaviourManager().Update();
        GetLateBehaviourManager().Update();
    }
    MonoObject* CallHook(const char* name, std::vector<void*> arguments)
    {
        return CallFixture("TestHooks", name, std::move(arguments));
    }

    std::vector<int> m_Objects;
};

TEST_F(MonoBehaviourTest, AwakeOnEnableAndStartRunInTheirOrder)
{
    GameObject& gameObject = MakeGameObject(false);
    MonoBehaviour& a = MakeBehaviour(gameObject, "LifeCycle");
    MonoBehaviour& b = MakeBehaviour(gameObject, "LifeCycleWithoutOnEnable");
    FinishLoading(gameObject, {&a, &b});
    // With OnEnable: Awake and OnEnable at enabling. Without: Awake waits in the queue, ahead of
    // every Start.
    EXPECT_EQ(TakeCallLog(), "A.Awake;A.OnEnable;");
    Frame();
    EXPECT_EQ(TakeCallLog(), "B.Awake;A.Start;B.Start;A.FixedUpdate;A.Update;B.Update;A.LateUpdate;");
    Frame();
    EXPECT_EQ(TakeCallLog(), "A.FixedUpdate;A.Update;B.Update;A.LateUpdate;");
    EXPECT_TRUE(a.DidStart());
}

TEST_F(MonoBehaviourTest, DisableBeforeAwakeAndToggleWithinAFrame)
{
    GameObject& gameObject = MakeGameObject(false);
    MonoBehaviour& b = MakeBehaviour(gameObject, "LifeCycleWithoutOnEnable");
    FinishLoading(gameObject, {&b});
    b.SetEnabled(false);
    EXPECT_EQ(TakeCallLog(), ""); // no OnDisable before Awake

    // Added to an active game object: Awake and OnEnable at once.
    MonoBehaviour& a = MakeBehaviour(gameObject, "LifeCycle");
    a.SetEnabled(false);
    a.SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeCallLog(), "A.Awake;A.OnEnable;A.OnDisable;A.OnEnable;B.Awake;A.Start;A.FixedUpdate;A.Update;"
                             "A.LateUpdate;");
}

TEST_F(MonoBehaviourTest, InactiveGameObjectGetsAwakeWhenActivated)
{
    GameObject& gameObject = MakeGameObject(false);
    MakeBehaviour(gameObject, "LifeCycle");
    Frame();
    EXPECT_EQ(TakeCallLog(), "");
    gameObject.Activate();
    EXPECT_EQ(TakeCallLog(), "A.Awake;A.OnEnable;");
    Frame();
    EXPECT_EQ(TakeCallLog(), "A.Start;A.FixedUpdate;A.Update;A.LateUpdate;");
}

TEST_F(MonoBehaviourTest, UnusableScriptWarnsOnceAndIsNeverCalled)
{
    LogModeCapture log;
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& behaviour = MakeBehaviour(gameObject, "AbstractBehaviour");
    Frame();
    Frame();
    EXPECT_EQ(behaviour.GetInstance(), nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::pair<std::string, int>>{
                              {"The class in script file named 'AbstractBehaviour' is abstract. Change script to be "
                               "not abstract!",
                               0x200}}));

    // Made without a script: warned once, when made, not again when its game object wakes.
    GameObject& inactive = MakeGameObject(false);
    Component* missing = ProduceComponent(inactive, kClassIDMonoBehaviour, nullptr);
    ASSERT_NE(missing, nullptr);
    m_Objects.insert(m_Objects.begin(), missing->GetInstanceID());
    inactive.Activate();
    EXPECT_EQ(log.Take(), (std::vector<std::pair<std::string, int>>{
                              {"The referenced script on this Behaviour is missing!", 0x200}}));
}

TEST_F(MonoBehaviourTest, ThrowingUpdateIsLoggedEveryFrameAndStillCalled)
{
    LogCapture log;
    GameObject& gameObject = MakeGameObject(true);
    MakeBehaviour(gameObject, "ThrowingUpdate");
    Frame();
    Frame();
    EXPECT_EQ(TakeCallLog(), "T.Update;T.Update;");
    int exceptions = 0;
    for (const std::string& message : log.Take())
        exceptions += message.find("InvalidOperationException: update failed") != std::string::npos;
    EXPECT_EQ(exceptions, 2);
}

TEST_F(MonoBehaviourTest, UpdateCallsDeclineToTheGeneralChecks)
{
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& value = MakeBehaviour(gameObject, "ValueUpdate");
    MonoBehaviour& plain = MakeBehaviour(gameObject, "LifeCycleWithoutOnEnable");
    // A kept Update without a direct thunk is still called, in list order. A thunk is made by
    // the first call that can use one.
    ASSERT_EQ(value.GetScript()->GetThunk(kScriptUpdate), nullptr);
    ASSERT_EQ(plain.GetScript()->GetThunks()[kScriptUpdate], nullptr);
    Frame();
    EXPECT_NE(plain.GetScript()->GetThunks()[kScriptUpdate], nullptr);
    EXPECT_EQ(value.GetScript()->GetThunks()[kScriptUpdate], nullptr);
    Frame();
    EXPECT_EQ(TakeCallLog(), "B.Awake;B.Start;V.Update;B.Update;V.Update;B.Update;");

    // Listed behaviours of a game object whose flag reads inactive are skipped, thunk or not.
    gameObject.SetActiveFlagInternal(false);
    Frame();
    EXPECT_EQ(TakeCallLog(), "");
    gameObject.SetActiveFlagInternal(true);
    Frame();
    EXPECT_EQ(TakeCallLog(), "V.Update;B.Update;");

    // Re-read state leaves the game object link holding an ID until it is next resolved.
    MonoBehaviour& listed = MakeBehaviour(gameObject, "LifeCycle");
    Frame();
    TakeCallLog();
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(listed, bytes);
    ReadObjectFromBuffer(listed, bytes);
    ASSERT_FALSE(listed.IsGameObjectResolved());
    Frame();
    EXPECT_EQ(TakeCallLog(), "A.FixedUpdate;V.Update;B.Update;A.Update;A.LateUpdate;");
    EXPECT_EQ(listed.GetGameObjectPtr(), &gameObject);
}

TEST_F(MonoBehaviourTest, DestroyImmediateFromOnDestroyIsRefusedWithoutRecursing)
{
    LogModeCapture log;
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& behaviour = MakeBehaviour(gameObject, "DestroysItselfOnDestroy");
    const int instanceID = behaviour.GetInstanceID();
    Frame();
    DestroyObjectImmediate(&behaviour);
    EXPECT_EQ(TakeCallLog(), "D.Awake;D.OnDestroy;");
    EXPECT_EQ(LookupObjectByInstanceId(instanceID), nullptr);
    int refusals = 0;
    for (const auto& entry : log.Take())
        refusals += entry.first ==
                    "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour";
    EXPECT_EQ(refusals, 1);
}

TEST_F(MonoBehaviourTest, EnabledAndGUILayoutThroughTheBindings)
{
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& a = MakeBehaviour(gameObject, "LifeCycle");
    TakeCallLog();
    MonoBoolean no = 0;
    CallHook("SetEnabled", {a.GetInstance(), &no});
    EXPECT_FALSE(a.GetEnabled());
    EXPECT_FALSE(a.IsAddedToManager());
    EXPECT_EQ(TakeCallLog(), "A.OnDisable;");
    MonoObject* enabled = CallHook("GetEnabled", {a.GetInstance()});
    EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(enabled)));
    MonoBoolean yes = 1;
    MonoObject* layout = CallHook("SetAndGetUseGUILayout", {a.GetInstance(), &yes});
    EXPECT_TRUE(*static_cast<MonoBoolean*>(mono_object_unbox(layout)));
    CallHook("SetAndGetUseGUILayout", {a.GetInstance(), &no});
    EXPECT_FALSE(a.GetUseGUILayout());
}

TEST_F(MonoBehaviourTest, AssemblyReloadGivesBehavioursNewInstances)
{
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& a = MakeBehaviour(gameObject, "LifeCycle");
    MonoObject* before = a.GetInstance();
    m_Manager->ReloadAssemblies(m_Manager->GetAvailableAssemblies());
    EXPECT_NE(a.GetInstance(), nullptr);
    EXPECT_NE(a.GetInstance(), before);
    EXPECT_TRUE(a.IsInstanceAlive());
}

// Coroutines, stepped by a full frame of queue passes on a test clock: one fixed step of 0.02 s
// per frame.
class CoroutineTest : public MonoBehaviourTest
{
protected:
    void SetUp() override
    {
        MonoBehaviourTest::SetUp();
        UseFixtureClock();
    }

    void FullFrame(double seconds = 0.02)
    {
        AdvanceClock(seconds);
        DrainCoroutineReleaseQueue();
        RunFrameUpdates();
    }
    MonoObject* Hook(const char* name, std::vector<void*> arguments)
    {
        return CallFixture("CoroutineHooks", name, std::move(arguments));
    }
    void Start(MonoBehaviour& host, const char* which) { Hook("Start", {host.GetInstance(), NewText(which)}); }
};

TEST_F(CoroutineTest, YieldTableResumesInItsPasses)
{
    GameObject& gameObject = MakeGameObject(true);
    MakeBehaviour(gameObject, "YieldTable");
    std::vector<std::string> frames;
    for (int i = 0; i < 8; ++i)
    {
        FullFrame();
        frames.push_back(TakeCallLog());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "start;F;U;L;", "F;U;null;L;", "F;U;L;", "F;U;L;", "F;U;seconds;L;",
                          "F;fixed;U;L;end;inner;", "F;U;inner resumed;after inner;L;", "F;U;L;"}));
}

TEST_F(CoroutineTest, StartingStoppingAndWaiting)
{
    LogModeCapture log;
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& host = MakeBehaviour(gameObject, "CoroutineHost");
    FullFrame();
    TakeCallLog();

    // Finishing without a wait: no handle, no record.
    MonoObject* isNull = Hook("StartNeverIsNull", {host.GetInstance()});
    EXPECT_TRUE(*static_cast<MonoBoolean*>(mono_object_unbox(isNull)));
    EXPECT_EQ(host.GetCoroutineCount(), 0u);
    EXPECT_EQ(TakeCallLog(), "never;");

    // By name, with an argument; stopping one name leaves the other.
    Hook("StartByName", {host.GetInstance(), NewText("A"), nullptr});
    Hook("StartByName", {host.GetInstance(), NewText("B"), nullptr});
    Hook("StartByName", {host.GetInstance(), NewText("Tagged"), NewText("t")});
    EXPECT_EQ(TakeCallLog(), "A;B;t;");
    Hook("Stop", {host.GetInstance(), NewText("A")});
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "B;t again;");

    // Not yet resumed in the frame that yielded, also for 0 seconds; anything else waits a frame.
    Start(host, "ZeroSeconds");
    Start(host, "YieldsNumber");
    EXPECT_EQ(TakeCallLog(), "");
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "B;zero;number;");

    // A throwing MoveNext is logged and ends the coroutine.
    Start(host, "Throws");
    FullFrame();
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "T;B;B;");
    EXPECT_EQ(host.GetCoroutineCount(), 1u); // B

    // A second waiter on one coroutine logs and never resumes.
    log.Take();
    Start(host, "TwoWaiters");
    EXPECT_EQ(log.Take(), (std::vector<std::pair<std::string, int>>{
                              {"Another coroutine is already waiting for this coroutine!\nCurrently only one "
                               "coroutine can wait for another coroutine!",
                               kLogModeLog}}));
    FullFrame();
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "once;B;once done;first;B;");

    // Waiting for a finished coroutine resumes within the same step.
    Start(host, "Hold");
    FullFrame();
    TakeCallLog();
    Start(host, "WaitHeld");
    EXPECT_EQ(TakeCallLog(), "waited;");
    Hook("DropHeld", {});

    // All stop on deactivation, and an inactive game object starts none.
    gameObject.Deactivate(DeactivateMode::kByScript);
    EXPECT_EQ(host.GetCoroutineCount(), 0u);
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "");
    log.Take();
    Hook("StartByName", {host.GetInstance(), NewText("A"), nullptr});
    EXPECT_EQ(log.Take(), (std::vector<std::pair<std::string, int>>{
                              {"Coroutine 'A' couldn't be started because the the game object '' is inactive!",
                               kLogModeError}}));
}

TEST_F(CoroutineTest, FinalizedHandlesFreeTheirRecordsOnTheMainThread)
{
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& host = MakeBehaviour(gameObject, "CoroutineHost");
    int count = 2000;
    Hook("StartForgotten", {host.GetInstance(), &count});
    EXPECT_EQ(host.GetCoroutineCount(), 2000u);
    // The first handles are finalized while their coroutines wait; the second batch after its
    // coroutines were stopped.
    FullFrame();
    Hook("CollectAndFinalize", {});
    FullFrame();
    EXPECT_EQ(host.GetCoroutineCount(), 2000u);
    Hook("StartForgotten", {host.GetInstance(), &count});
    host.StopAllCoroutines();
    EXPECT_EQ(host.GetCoroutineCount(), 0u);
    Hook("CollectAndFinalize", {});
    DrainCoroutineReleaseQueue();
}

TEST_F(CoroutineTest, ReloadingOrDestroyingTheBehaviourStopsItsCoroutines)
{
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& host = MakeBehaviour(gameObject, "CoroutineHost");
    Hook("StartByName", {host.GetInstance(), NewText("B"), nullptr});
    m_Manager->ReloadAssemblies(m_Manager->GetAvailableAssemblies());
    EXPECT_EQ(host.GetCoroutineCount(), 0u);
    FullFrame();
    TakeCallLog(); // the reload made a new call log

    Hook("StartByName", {host.GetInstance(), NewText("A"), nullptr});
    Start(host, "Hold");
    DestroyObjectImmediate(&host);
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "A;once;");
    Hook("DropHeld", {});
    Hook("CollectAndFinalize", {});
}

TEST_F(CoroutineTest, InvokeRatesRepeatsAndCancelling)
{
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& host = MakeBehaviour(gameObject, "InvokeHost");
    auto call = [&](const char* name, std::vector<void*> arguments)
    { return CallFixture("InvokeHooks", name, std::move(arguments)); };
    auto repeat = [&](const char* name, float delay, float rate) {
        return HostTestString(call("Repeat", {host.GetInstance(), NewText(name), &delay, &rate}));
    };
    auto isInvoking = [&](const char* name)
    {
        return *static_cast<MonoBoolean*>(
                   mono_object_unbox(call("IsInvoking", {host.GetInstance(), name ? NewText(name) : nullptr}))) != 0;
    };
    FullFrame();
    TakeCallLog();

    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (float rate : {-1.0f, kNaN, 0.000001f})
        EXPECT_EQ(repeat("a", 0.0f, rate), "Invoke repeat rate has to be larger than 0.00001F)") << rate;
    EXPECT_FALSE(isInvoking(nullptr));

    // Rate 0: once.
    EXPECT_EQ(repeat("b", 0.0f, 0.0f), "");
    FullFrame();
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "b;");

    // Delay 0: once in the first frame (not caught up from a second ago), then every 0.5 s.
    s_Clock.m_Time = 0.0; // exact binary times from here on
    EXPECT_EQ(repeat("a", 0.0f, 0.5f), "");
    std::vector<std::string> frames;
    for (int i = 0; i < 9; ++i)
    {
        FullFrame(0.125);
        frames.push_back(TakeCallLog());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"a;", "", "", "", "a;", "", "", "", "a;"}));

    // Cancelling one name keeps the other.
    EXPECT_EQ(repeat("b", 0.125f, 0.125f), "");
    FullFrame(0.125);
    EXPECT_EQ(TakeCallLog(), "b;");
    call("Cancel", {host.GetInstance(), NewText("a")});
    EXPECT_FALSE(isInvoking("a"));
    EXPECT_TRUE(isInvoking("b"));
    FullFrame(0.125);
    EXPECT_EQ(TakeCallLog(), "b;");
    call("CancelAll", {host.GetInstance()});
    EXPECT_FALSE(isInvoking(nullptr));

    // Invoked with delay 0 from Update: runs in the pass after Update of that frame.
    call("InvokeInUpdate", {host.GetInstance()});
    FullFrame();
    EXPECT_EQ(TakeCallLog(), "U;a;");
}

} // namespace

// Behaviours with OnRenderImage join their camera's filter chain by component index while enabled
// and get both textures' wrappers; an exception is logged and the chain goes on.
TEST_F(MonoBehaviourTest, RenderImageBehavioursJoinTheirCameraByComponentIndex)
{
    GameObject& gameObject = MakeGameObject(false);
    Camera* camera = static_cast<Camera*>(CreateObjectFromClassId(kClassIDCamera, 0, nullptr, kCreateObjectDefault));
    gameObject.AttachComponent(*camera);
    m_Objects.push_back(camera->GetInstanceID());
    MonoBehaviour& first = MakeBehaviour(gameObject, "RenderImageFirst");
    MonoBehaviour& second = MakeBehaviour(gameObject, "RenderImageSecond");
    GameObject& noCamera = MakeGameObject(false);
    MonoBehaviour& elsewhere = MakeBehaviour(noCamera, "RenderImageFirst");
    FinishLoading(gameObject, {&first, &second});
    FinishLoading(noCamera, {&elsewhere});
    // Re-enabled last, still run first: the order is the component index, not the arrival.
    first.SetEnabled(false);
    first.SetEnabled(true);
    const std::vector<ImageFilter>& filters = camera->GetImageFilters().GetFilters();
    ASSERT_EQ(2u, filters.size());
    EXPECT_EQ(&first, filters[0].m_Object);
    EXPECT_EQ(&second, filters[1].m_Object);

    RenderTexture* textures[2];
    for (RenderTexture*& texture : textures)
    {
        texture = static_cast<RenderTexture*>(
            CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
        m_Objects.push_back(texture->GetInstanceID());
    }
    LogCapture log;
    TakeCallLog();
    filters[0].m_Render(filters[0].m_Object, textures[0], textures[1]);
    filters[1].m_Render(filters[1].m_Object, textures[1], nullptr);
    EXPECT_EQ(TakeCallLog(), "first " + std::to_string(textures[0]->GetInstanceID()) + " " +
                                 std::to_string(textures[1]->GetInstanceID()) + ";second " +
                                 std::to_string(textures[1]->GetInstanceID()) + " 0;");
    int exceptions = 0;
    for (const std::string& message : log.Take())
        exceptions += message.find("InvalidOperationException: effect failed") != std::string::npos;
    EXPECT_EQ(exceptions, 1);

    second.SetEnabled(false);
    ASSERT_EQ(1u, filters.size());
    EXPECT_EQ(&first, filters[0].m_Object);
    gameObject.Deactivate(DeactivateMode::kByScript);
    EXPECT_TRUE(filters.empty());
}

namespace
{
// The GUI router for one test, entering managed code as the player's does.
struct ScopedGUIRouter
{
    ScopedGUIRouter()
    {
        InitGUIEventRouter();
        GetGUIEventRouter()->SetDispatcher(&GetMonoGUIDispatcher());
    }
    ~ScopedGUIRouter() { CleanupGUIEventRouter(); }
    GUIEventRouter& operator*() const { return *GetGUIEventRouter(); }
};

InputEvent GUIEvent(int type, int modifiers)
{
    InputEvent event;
    event.m_Type = type;
    event.m_Modifiers = modifiers;
    return event;
}
} // namespace

TEST_F(MonoBehaviourTest, GUIBehavioursJoinTheRouterWhileEnabledAndRunPasses)
{
    ScopedGUIRouter router;
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& behaviour = MakeBehaviour(gameObject, "GUIPasses");
    MonoBehaviour& plain = MakeBehaviour(gameObject, "LifeCycle");
    EXPECT_TRUE(behaviour.GetGUINode().IsInList());
    EXPECT_FALSE(plain.GetGUINode().IsInList());
    behaviour.SetEnabled(false);
    EXPECT_FALSE(behaviour.GetGUINode().IsInList());
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.GetGUINode().IsInList());
    TakeCallLog();

    LogCapture log;
    // Same IDs pass after pass; Control consumes, Alt exits cleanly, Shift is a real error.
    EXPECT_FALSE(behaviour.DoGUI(GUIEvent(InputEvent::kRepaint, 0), 0, 0, 0, 0));
    EXPECT_FALSE(behaviour.DoGUI(GUIEvent(InputEvent::kRepaint, 0), 0, 0, 0, 0));
    EXPECT_TRUE(behaviour.DoGUI(GUIEvent(InputEvent::kMouseDown, 2), 0, 0, 0, 0));
    EXPECT_FALSE(behaviour.DoGUI(GUIEvent(InputEvent::kRepaint, 4), 0, 0, 0, 0));
    EXPECT_EQ(log.Take(), std::vector<std::string>());
    EXPECT_FALSE(behaviour.DoGUI(GUIEvent(InputEvent::kRepaint, 1), 0, 0, 0, 0));
    const std::vector<std::string> errors = log.Take();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GUI fault"), std::string::npos) << errors[0];
    EXPECT_EQ(TakeCallLog(), "OnGUI 7 id;OnGUI 7 id;OnGUI 0 id;OnGUI 7 id;OnGUI 7 id;");

    // Routed: a layout pass then the event itself, the behaviour using layout.
    InputEvent down = GUIEvent(InputEvent::kMouseDown, 0);
    (*router).DoGUIEvent(down, true);
    EXPECT_EQ(TakeCallLog(), "OnGUI 8 id;OnGUI 0 id;");

    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), behaviour.GetInstanceID()));
    DestroyObjectImmediate(&behaviour);
    (*router).DoGUIEvent(down, true);
    EXPECT_EQ(TakeCallLog(), "");
}
