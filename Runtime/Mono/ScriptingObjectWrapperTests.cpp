// Tests of the managed wrappers of engine objects, checked from managed code: the test script
// assembly (tests/managed/ManagerTests.cs) receives the wrappers the engine made.
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Checks managed wrappers from both sides of the boundary. The fixture loads the engine, editor
// and test assemblies; the tests then make or load engine objects, ask for their wrappers and hand
// these to static managed methods, comparing what scripts see with the native instance ID, cached
// pointer and handle. Objects made through MakeObject are remembered by instance ID and destroyed
// before the base fixture is torn down.
class WrapperTest : public HostManagerTest
{
protected:
    void SetUp() override
    {
        HostManagerTest::SetUp();
        // Index 2 is the third file of the list, so the order of the names matters here.
        m_Checks =
            mono_class_from_name(Load({"OrvikEngine.dll", "OrvikEditor.dll", "OrvikManagerTests.dll"}).GetAssemblyImage(2),
                                 "OrvikManagerTests", "WrapperChecks");
        // A fatal failure in SetUp keeps the test body from running, so Call never looks up a
        // method in a null class.
        ASSERT_NE(m_Checks, nullptr);
    }
    void TearDown() override
    {
        // Each ID is looked up afresh, because a stored pointer would dangle once a test has
        // destroyed its object.
        for (int instanceID : m_Objects)
            DestroyEngineObject(LookupObjectByInstanceId(instanceID));
        HostManagerTest::TearDown();
    }

    // A run-time object, destroyed with the fixture unless a test destroyed it before.
    Object* MakeObject()
    {
        Object* object = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    void Destroy(Object* object) { DestroyEngineObject(object); }

    // Calls a static method of WrapperChecks; fails the test when it throws.
    MonoObject* Call(const char* name, std::vector<void*> arguments)
    {
        // The argument count selects the overload. Managed references are passed as the object
        // pointers themselves, so a wrapper goes in unchanged and nullptr arrives as a null
        // reference.
        return InvokeExpectingNoException(
            mono_class_get_method_from_name(m_Checks, name, static_cast<int>(arguments.size())), nullptr,
            arguments.data(), name);
    }
    bool CallBool(const char* name, std::vector<void*> arguments)
    {
        MonoObject* result = Call(name, arguments);
        // A boxed System.Boolean holds one byte.
        return result != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
    }
    std::string CallString(const char* name, std::vector<void*> arguments)
    {
        return HostTestString(Call(name, arguments));
    }

    MonoClass* m_Checks = nullptr;
    std::vector<int> m_Objects;
};

TEST_F(WrapperTest, ClassTableEntryOfScriptBehavioursIsTheManagedMonoBehaviour)
{
    MonoClass* klass = m_Manager->GetClassForClassID(kClassIDMonoBehaviour);
    ASSERT_NE(klass, nullptr);
    // Managed code cannot receive a MonoClass pointer, so the class travels as its System.Type
    // object.
    MonoReflectionType* type = mono_type_get_object(mono_domain_get(), mono_class_get_type(klass));
    EXPECT_TRUE(CallBool("IsMonoBehaviourType", {type}));
}

TEST_F(WrapperTest, ManagerWrapperIsAnEngineObjectConnectedOnce)
{
    ScriptingObject* wrapper = ObjectToScriptingObject(m_Manager);
    ASSERT_NE(wrapper, nullptr);
    // Compares the exact class, so a wrapper of a derived class would fail here.
    EXPECT_EQ(mono_object_get_class(reinterpret_cast<MonoObject*>(wrapper)), GetCommonScriptingClasses().m_Object);
    EXPECT_TRUE(CallBool("IsEngineObject", {wrapper}));
    EXPECT_EQ(GetScriptingObjectInstanceID(wrapper), m_Manager->GetInstanceID());
    EXPECT_EQ(GetScriptingObjectCachedPtr(wrapper), m_Manager);

    ScriptingObject* again = ObjectToScriptingObject(m_Manager);
    EXPECT_TRUE(CallBool("SameReference", {wrapper, again}));
    // The class ID need not fit the object, since it plays no part in the result.
    EXPECT_EQ(ComponentToScriptingObject(m_Manager, kClassIDComponent), wrapper);
    EXPECT_EQ(InstanceIDToScriptingObject(m_Manager->GetInstanceID(), false), wrapper);
    // The managed check answers "name:" plus the name when the getter returns, and the exception's
    // type, a colon and its message when it throws.
    EXPECT_EQ(CallString("NameOrException", {wrapper}), "name:MonoManager");
}

TEST_F(WrapperTest, NoWrapperForNullOrIdZero)
{
    EXPECT_EQ(ObjectToScriptingObject(nullptr), nullptr);
    EXPECT_EQ(InstanceIDToScriptingObject(0, false), nullptr);
    // Unlike 0, this ID has to be resolved before it turns out to name nothing.
    EXPECT_EQ(InstanceIDToScriptingObject(-999998, false), nullptr);
}

TEST_F(WrapperTest, DestroyedObjectsWrapperIsNullToScriptsAndUnequalToLiveOnes)
{
    Object* doomed = MakeObject();
    Object* live = MakeObject();
    ScriptingObject* dead = ObjectToScriptingObject(doomed);
    ScriptingObject* alive = ObjectToScriptingObject(live);
    // Read now, because the object's memory must not be touched after Destroy.
    const int deadID = doomed->GetInstanceID();
    ASSERT_NE(dead, nullptr);
    EXPECT_FALSE(CallBool("EqualsNull", {dead}));
    EXPECT_TRUE(CallBool("IsTrue", {dead}));

    Destroy(doomed);
    EXPECT_EQ(GetScriptingObjectCachedPtr(dead), nullptr);
    // Disconnecting clears only the pointer. The ID stays, and it is what a later dereference
    // starts from; here it resolves to nothing, so the wrapper counts as null.
    EXPECT_EQ(GetScriptingObjectInstanceID(dead), deadID);
    EXPECT_TRUE(CallBool("EqualsNull", {dead}));
    EXPECT_FALSE(CallBool("IsTrue", {dead}));
    EXPECT_TRUE(CallBool("AreEqual", {dead, nullptr}));
    EXPECT_TRUE(CallBool("AreEqual", {nullptr, dead}));
    // One null side against a live side: the IDs are not what decides this case.
    EXPECT_FALSE(CallBool("AreEqual", {dead, alive}));
    EXPECT_TRUE(CallBool("AreUnequal", {alive, dead}));
    EXPECT_TRUE(CallBool("AreEqual", {alive, alive}));
    EXPECT_FALSE(CallBool("AreEqual", {alive, nullptr}));
    // Equals with anything that is not an engine object compares with null.
    MonoString* text = mono_string_new(mono_domain_get(), "text");
    // The string counts as null, so the dead wrapper equals it and the live one below does not.
    EXPECT_TRUE(CallBool("EqualsObject", {dead, text}));
    EXPECT_FALSE(CallBool("EqualsObject", {alive, text}));
}

TEST_F(WrapperTest, CallOnDestroyedReceiverRaisesNullReferenceWithEmptyMessage)
{
    Object* doomed = MakeObject();
    ScriptingObject* wrapper = ObjectToScriptingObject(doomed);
    Destroy(doomed);
    // The whole string is compared: nothing after the colon means an empty message.
    EXPECT_EQ(CallString("NameOrException", {wrapper}), "System.NullReferenceException:");
    // A null reference fails in the runtime's own check, before the engine is reached.
    EXPECT_EQ(CallString("NameOrException", {nullptr}).find("System.NullReferenceException:"), 0u);
}

TEST_F(WrapperTest, UnloadedAssetsWrapperLoadsItAgain)
{
    RecordingLoader loader;
    const int assetID = AllocateFileInstanceId();
    loader.m_Loadable.insert(assetID);
    // The first load: dereferencing an ID that is not in memory asks the loader for it.
    Object* asset = DereferenceInstanceId(assetID);
    ASSERT_NE(asset, nullptr);
    ScriptingObject* wrapper = ObjectToScriptingObject(asset);
    // Still one load, so making the wrapper read nothing from the file again.
    ASSERT_EQ(loader.m_LoadCalls, 1);

    // Unloaded, not forgotten: the file still provides the ID.
    DestroyObjectLocked(asset);
    // Has to be checked before the name is asked for, because that call brings the object back.
    EXPECT_EQ(GetScriptingObjectCachedPtr(wrapper), nullptr);
    // Reading the name finds no cached pointer, dereferences the ID and so raises the load count
    // from 1 to 2. The reloaded object has an empty name, hence no exception and nothing after the
    // colon.
    EXPECT_EQ(CallString("NameOrException", {wrapper}), "name:");
    EXPECT_EQ(loader.m_LoadCalls, 2);
    Object* reloaded = LookupObjectByInstanceId(assetID);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_FALSE(CallBool("EqualsNull", {wrapper}));
    // The new object gets its own wrapper; both stand for the same ID.
    ScriptingObject* fresh = ObjectToScriptingObject(reloaded);
    EXPECT_NE(fresh, wrapper);
    EXPECT_TRUE(CallBool("AreEqual", {fresh, wrapper}));
    // The loader made this object, so it is not in m_Objects and TearDown would not destroy it.
    DestroyObjectLocked(reloaded);
}

TEST_F(WrapperTest, ReloadingAssembliesDisconnectsEveryWrapper)
{
    Object* object = MakeObject();
    ScriptingObject* before = ObjectToScriptingObject(object);
    // Reloads the same list of assemblies: the engine object survives, while its link to the old
    // wrapper is cut on both sides.
    m_Manager->ReloadAssemblies(m_Manager->GetAvailableAssemblies());
    EXPECT_EQ(GetScriptingObjectCachedPtr(before), nullptr);
    EXPECT_EQ(object->GetCachedScriptingObject(), nullptr);
    EXPECT_EQ(object->GetScriptHandle(), 0u);
    ScriptingObject* after = ObjectToScriptingObject(object);
    EXPECT_NE(after, before);
    // Two different managed objects with the same instance ID are equal to scripts.
    EXPECT_TRUE(CallBool("AreEqual", {after, before}));
}

TEST_F(WrapperTest, UnusedAssetCollectionKeepsObjectsWhoseWrappersScriptsHold)
{
    Object* held = MakeObject();
    ScriptingObject* wrapper = ObjectToScriptingObject(held);
    const int heldID = held->GetInstanceID();
    // From here on a managed reference is what keeps the object in use.
    Call("Hold", {wrapper});
    {
        ConsoleCapture quiet;
        GarbageCollectSharedAssets();
    }
    // Let go before the ASSERT below, whose failure would leave the test at once.
    Call("Hold", {nullptr});
    // Nothing else references the object: the managed heap kept it, and it got its wrapper back.
    ASSERT_EQ(LookupObjectByInstanceId(heldID), held);
    EXPECT_EQ(held->GetCachedScriptingObject(), wrapper);
    // A nonzero handle shows that the object pins its wrapper again after the collection.
    EXPECT_NE(held->GetScriptHandle(), 0u);
    EXPECT_EQ(ObjectToScriptingObject(held), wrapper);
    EXPECT_EQ(LookupObjectByInstanceId(m_Manager->GetInstanceID()), m_Manager);
}

TEST_F(WrapperTest, TrackedReferenceKeepsOneWrapperUntilTheRecordGoes)
{
    MonoClass* stateClass = GetCommonScriptingClasses().m_AnimationState;
    ASSERT_NE(stateClass, nullptr);
    TrackedReference record;
    EXPECT_EQ(TrackedReferenceToScriptingObject(nullptr, stateClass), nullptr);
    MonoObject* wrapper = TrackedReferenceToScriptingObject(&record, stateClass);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(mono_object_get_class(wrapper), stateClass);
    EXPECT_EQ(reinterpret_cast<TrackedReferenceObject*>(wrapper)->m_Ptr, &record);
    // The second request finds the live target through the record's handle instead of making
    // another instance.
    EXPECT_EQ(TrackedReferenceToScriptingObject(&record, stateClass), wrapper);

    // Has to come before the record leaves scope, since the wrapper points at this local variable.
    ReleaseTrackedReference(&record);
    EXPECT_EQ(record.m_ScriptHandle, 0u);
    EXPECT_EQ(reinterpret_cast<TrackedReferenceObject*>(wrapper)->m_Ptr, nullptr);
}
} // namespace
