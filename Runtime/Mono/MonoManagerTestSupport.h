// Test support for the script manager and the wrappers: a script manager loaded from the test
// Data folder (ORVIK_TEST_HOST_DIR), a fixture for script behaviours over the fixture scripts
// (tests/managed/scripts), and a capture of log modes.
// orvik-mono-tests only (the runtime is running); main thread.
#pragma once

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tests/ConsoleCapture.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <set>
#include <string>
#include <vector>

const std::string kHostDataDir = ORVIK_TEST_HOST_DIR;

// The mode bits of every log entry while it lives.
class LogModeCapture
{
public:
    LogModeCapture()
    {
        Modes().clear();
        SetLogPreprocessHook(Record);
    }
    ~LogModeCapture() { SetLogPreprocessHook(nullptr); }
    std::vector<std::pair<std::string, int>> Take()
    {
        std::vector<std::pair<std::string, int>> modes;
        modes.swap(Modes());
        return modes;
    }

private:
    static void Record(const char* message, int mode) { Modes().emplace_back(message, mode); }
    static std::vector<std::pair<std::string, int>>& Modes()
    {
        static std::vector<std::pair<std::string, int>> s_Modes;
        return s_Modes;
    }
};

// A script manager over the test Data folder with the given assembly names, in the manager slot
// as the player's is and destroyed with the fixture; Load runs the player's load.
class HostManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        m_PreviousBaseDirectory = GetBaseDirectory();
        SetBaseDirectory(kHostDataDir);
    }
    void TearDown() override
    {
        if (m_Manager != nullptr)
            DestroyEngineObject(m_Manager);
        SetBaseDirectory(m_PreviousBaseDirectory);
    }

    MonoManager& MakeManager(const std::vector<std::string>& names)
    {
        if (m_Manager != nullptr)
            DestroyEngineObject(m_Manager);
        m_Manager =
            static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
        m_Manager->SetAssemblyNames(names);
        GetManagerContext().SetManager(ManagerContext::kMonoManager, m_Manager);
        return *m_Manager;
    }
    MonoManager& Load(const std::vector<std::string>& names)
    {
        MonoManager& manager = MakeManager(names);
        manager.AfterLoad(kAfterLoadDefault);
        return manager;
    }

    MonoManager* m_Manager = nullptr;
    std::string m_PreviousBaseDirectory;
};

// A script manager with the engine, editor and script fixture assemblies (namespace
// ScriptFixture) and fresh behaviour update lists. Tests opt into a delayed-call manager and a
// game clock they advance themselves; TearDown undoes both and frees what coroutines left, after
// the test fixture has destroyed its objects.
class ScriptFixtureTest : public HostManagerTest
{
protected:
    void SetUp() override
    {
        HostManagerTest::SetUp();
        GameObject::InitializeMessageIdentifiers();
        Load({"OrvikEngine.dll", "OrvikEditor.dll", "OrvikScriptFixture.dll"});
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
    }
    void TearDown() override
    {
        if (m_DelayedCalls != nullptr)
        {
            GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, nullptr);
            DestroyEngineObject(m_DelayedCalls);
            m_DelayedCalls = nullptr;
        }
        DrainCoroutineReleaseQueue();
        AsyncOperation::DrainMainThreadReleases();
        SetDelayedCallClock(nullptr);
        DestroyBehaviourManagers();
        CreateBehaviourManagers();
        HostManagerTest::TearDown();
    }

    // A test hook the fixture scripts declare as an internal call; registered once per process.
    static void AddFixtureInternalCall(const char* name, const void* function)
    {
        static std::set<std::string> s_Registered;
        if (s_Registered.insert(name).second)
            mono_add_internal_call(name, function);
    }

    // The delayed-call manager in its slot, as the player has one.
    void StartDelayedCalls()
    {
        m_DelayedCalls = static_cast<DelayedCallManager*>(
            CreateObjectFromClassId(kClassIDDelayedCallManager, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, m_DelayedCalls);
    }
    // Game time stands at zero until AdvanceClock moves it.
    void UseFixtureClock()
    {
        s_Clock = GameClockReading{0.0, 0};
        SetDelayedCallClock(&ReadClock);
    }
    static void AdvanceClock(double seconds)
    {
        ++s_Clock.m_FrameCount;
        s_Clock.m_Time += seconds;
    }
    // The queued calls and the update passes of one frame, in the player loop's order.
    void RunFrameUpdates()
    {
        m_DelayedCalls->Update(kDelayedCallFrameStart);
        GetFixedBehaviourManager().Update();
        m_DelayedCalls->Update(kDelayedCallFixedStep);
        GetBehaviourManager().Update();
        m_DelayedCalls->Update(kDelayedCallAfterUpdate);
        GetLateBehaviourManager().Update();
        m_DelayedCalls->Update(kDelayedCallAfterUpdate);
        m_DelayedCalls->Update(kDelayedCallEndOfFrame);
    }

    MonoClass* FixtureClass(const char* name)
    {
        return mono_class_from_name(m_Manager->GetAssemblyImage(kScriptFixtureAssembly), "ScriptFixture", name);
    }
    // A fixture script asset set up as the loader sets one up; the caller destroys it.
    MonoScript* MakeFixtureScript(const char* className)
    {
        MonoScript* script =
            static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
        script->SetName(className);
        script->SetClassName(className);
        script->SetNameSpace("ScriptFixture");
        script->SetAssemblyName("OrvikScriptFixture.dll");
        script->AfterLoad(kAfterLoadDefault);
        return script;
    }
    // A behaviour running `script` on the game object, not yet woken; the game object takes it along.
    static MonoBehaviour& AttachFixtureBehaviour(GameObject& gameObject, MonoScript& script)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(&script));
        gameObject.AttachComponent(*behaviour);
        return *behaviour;
    }
    // Calls a static method of a fixture class; fails the test when it is missing or throws.
    MonoObject* CallFixture(const char* className, const char* name, std::vector<void*> arguments)
    {
        return InvokeExpectingNoException(
            mono_class_get_method_from_name(FixtureClass(className), name, static_cast<int>(arguments.size())),
            nullptr, arguments.data(), std::string(className) + "." + name);
    }
    // What the fixture scripts appended to CallLog.s_Text since the last call.
    std::string TakeCallLog()
    {
        MonoClass* log = FixtureClass("CallLog");
        MonoClassField* field = mono_class_get_field_from_name(log, "s_Text");
        MonoVTable* vtable = mono_class_vtable(mono_domain_get(), log);
        MonoString* text = nullptr;
        mono_field_static_get_value(vtable, field, &text);
        std::string result = ManagedStringToString(text);
        mono_field_static_set_value(vtable, field, mono_string_new(mono_domain_get(), ""));
        return result;
    }
    static MonoString* NewText(const char* text) { return mono_string_new(mono_domain_get(), text); }

    static const int kScriptFixtureAssembly = 2;
    static inline GameClockReading s_Clock{};
    DelayedCallManager* m_DelayedCalls = nullptr;

private:
    static GameClockReading ReadClock() { return s_Clock; }
};
