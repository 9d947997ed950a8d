// Tests of the script behaviour life cycle against the scripts of
// tests/managed/scripts/ScriptFixture.cs, which append each call to CallLog.s_Text.
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

namespace
{
const char* const kFixtureNamespace = "ScriptFixture";

void TestHooks_DestroyImmediate(ScriptingObject* target)
{
    DestroyObjectImmediate(ScriptingObjectToObjectOrNull(target));
}

class MonoBehaviourTest : public HostManagerTest
{
protected:
    void SetUp() override
    {
        HostManagerTest::SetUp();
        static bool s_HookRegistered = false;
        if (!s_HookRegistered)
        {
            mono_add_internal_call("ScriptFixture.TestHooks::DestroyImmediate",
                                   reinterpret_cast<const void*>(&TestHooks_DestroyImmediate));
            s_HookRegistered = true;
        }
        GameObject::InitializeMessageIdentifiers();
        Load({"OrvikEngine.dll", "OrvikEditor.dll", "OrvikScriptFixture.dll"});
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
        m_DelayedCalls = static_cast<DelayedCallManager*>(
            CreateObjectFromClassId(kClassIDDelayedCallManager, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, m_DelayedCalls);
        TakeCalls();
    }
    void TearDown() override
    {
        for (int instanceID : m_Objects)
        {
            if (Object* object = LookupObjectByInstanceId(instanceID))
                DestroyEngineObject(object);
        }
        GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, nullptr);
        DestroyEngineObject(m_DelayedCalls);
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
        HostManagerTest::TearDown();
    }

    MonoClass* FixtureClass(const char* name)
    {
        return mono_class_from_name(m_Manager->GetAssemblyImage(2), kFixtureNamespace, name);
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
        MonoScript* script =
            static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), script->GetInstanceID());
        script->SetName(className);
        script->SetClassName(className);
        script->SetNameSpace(kFixtureNamespace);
        script->SetAssemblyName("OrvikScriptFixture.dll");
        script->AfterLoad(0);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), behaviour->GetInstanceID());
        behaviour->SetScript(PPtr<MonoScript>(script));
        gameObject.AttachComponent(*behaviour);
        return *behaviour;
    }
    // The game object's components finish loading as the loader finishes them: the game object
    // is active and each component's after-load hook runs.
    void FinishLoading(GameObject& gameObject, std::vector<MonoBehaviour*> behaviours)
    {
        gameObject.SetActiveFlagInternal(true);
        for (MonoBehaviour* behaviour : behaviours)
            behaviour->AfterLoad(1);
    }
    // One frame as the player loop runs it: the queued calls, a fixed step, the updates.
    void Frame()
    {
        m_DelayedCalls->Update(kDelayedCallFrameStart);
        GetFixedBehaviourManager().Update();
        GetBehaviourManager().Update();
        GetLateBehaviourManager().Update();
    }
    MonoClassField* LogField() { return mono_class_get_field_from_name(FixtureClass("CallLog"), "s_Text"); }
    std::string TakeCalls()
    {
        MonoVTable* vtable = mono_class_vtable(mono_domain_get(), FixtureClass("CallLog"));
        MonoString* text = nullptr;
        mono_field_static_get_value(vtable, LogField(), &text);
        char* utf8 = text != nullptr ? mono_string_to_utf8(text) : nullptr;
        std::string result = utf8 != nullptr ? utf8 : "";
        mono_free(utf8);
        MonoString* empty = mono_string_new(mono_domain_get(), "");
        mono_field_static_set_value(vtable, LogField(), empty);
        return result;
    }
    MonoObject* CallHook(const char* name, std::vector<void*> arguments)
    {
        MonoMethod* method =
            mono_class_get_method_from_name(FixtureClass("TestHooks"), name, static_cast<int>(arguments.size()));
        MonoObject* thrown = nullptr;
        MonoObject* result = mono_runtime_invoke(method, nullptr, arguments.data(), &thrown);
        EXPECT_EQ(thrown, nullptr) << name;
        return result;
    }

    DelayedCallManager* m_DelayedCalls = nullptr;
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
    EXPECT_EQ(TakeCalls(), "A.Awake;A.OnEnable;");
    Frame();
    EXPECT_EQ(TakeCalls(), "B.Awake;A.Start;B.Start;A.FixedUpdate;A.Update;B.Update;A.LateUpdate;");
    Frame();
    EXPECT_EQ(TakeCalls(), "A.FixedUpdate;A.Update;B.Update;A.LateUpdate;");
    EXPECT_TRUE(a.DidStart());
}

TEST_F(MonoBehaviourTest, DisableBeforeAwakeAndToggleWithinAFrame)
{
    GameObject& gameObject = MakeGameObject(false);
    MonoBehaviour& b = MakeBehaviour(gameObject, "LifeCycleWithoutOnEnable");
    FinishLoading(gameObject, {&b});
    b.SetEnabled(false);
    EXPECT_EQ(TakeCalls(), ""); // no OnDisable before Awake

    // Added to an active game object: Awake and OnEnable at once.
    MonoBehaviour& a = MakeBehaviour(gameObject, "LifeCycle");
    a.SetEnabled(false);
    a.SetEnabled(true);
    Frame();
    EXPECT_EQ(TakeCalls(), "A.Awake;A.OnEnable;A.OnDisable;A.OnEnable;B.Awake;A.Start;A.FixedUpdate;A.Update;"
                           "A.LateUpdate;");
}

TEST_F(MonoBehaviourTest, InactiveGameObjectGetsAwakeWhenActivated)
{
    GameObject& gameObject = MakeGameObject(false);
    MakeBehaviour(gameObject, "LifeCycle");
    Frame();
    EXPECT_EQ(TakeCalls(), "");
    gameObject.Activate();
    EXPECT_EQ(TakeCalls(), "A.Awake;A.OnEnable;");
    Frame();
    EXPECT_EQ(TakeCalls(), "A.Start;A.FixedUpdate;A.Update;A.LateUpdate;");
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

    MonoBehaviour* missing =
        static_cast<MonoBehaviour*>(CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
    m_Objects.insert(m_Objects.begin(), missing->GetInstanceID());
    GameObject& inactive = MakeGameObject(false);
    inactive.AttachComponent(*missing);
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
    EXPECT_EQ(TakeCalls(), "T.Update;T.Update;");
    int exceptions = 0;
    for (const std::string& message : log.Take())
        exceptions += message.find("InvalidOperationException: update failed") != std::string::npos;
    EXPECT_EQ(exceptions, 2);
}

TEST_F(MonoBehaviourTest, DestroyImmediateFromOnDestroyIsRefusedWithoutRecursing)
{
    LogModeCapture log;
    GameObject& gameObject = MakeGameObject(true);
    MonoBehaviour& behaviour = MakeBehaviour(gameObject, "DestroysItselfOnDestroy");
    const int instanceID = behaviour.GetInstanceID();
    Frame();
    DestroyObjectImmediate(&behaviour);
    EXPECT_EQ(TakeCalls(), "D.Awake;D.OnDestroy;");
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
    TakeCalls();
    MonoBoolean no = 0;
    CallHook("SetEnabled", {a.GetInstance(), &no});
    EXPECT_FALSE(a.GetEnabled());
    EXPECT_FALSE(a.IsAddedToManager());
    EXPECT_EQ(TakeCalls(), "A.OnDisable;");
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
} // namespace
