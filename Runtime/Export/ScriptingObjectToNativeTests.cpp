// Tests of the wrapper layout and of unwrapping wrappers in bindings: cached pointers, objects
// found by ID, assets loaded again, destroyed objects and null references.
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The form for the object a method is called on. When the wrapper gives no object,
// ScriptingObjectToNative has already raised the managed exception, and native code still runs on
// to a return. The 0 is therefore only a filler: the script sees the exception, not the number.
int OrvikHostTests_Bindings_UnwrapInstanceID(ScriptingObject* self)
{
    EditorExtension* object = ScriptingObjectToNative<EditorExtension>(self);
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The form for an ordinary object argument: no object is a normal answer and nothing is raised.
// The -1 makes that case visible in the result, and the case table below expects it as "-1".
int OrvikHostTests_Bindings_UnwrapOrNullInstanceID(ScriptingObject* other)
{
    Object* object = ScriptingObjectToObjectOrNull(other);
    return object != nullptr ? object->GetInstanceID() : -1;
}

// Each entry gives namespace, class and method; the functions above carry the same three parts
// joined by underscores, so renaming one means renaming the other.
const InternalCallEntry kUnwrapCalls[] = {
    ORVIK_INTERNAL_CALL(OrvikHostTests, Bindings, UnwrapInstanceID),
    ORVIK_INTERNAL_CALL(OrvikHostTests, Bindings, UnwrapOrNullInstanceID),
};

// The runtime's object header on LP64: a vtable pointer and a lock word.
const int kObjectHeaderSize = 2 * static_cast<int>(sizeof(void*));

// The wrapper layout is shared by the whole process. The fixture points it at the FakeWrapper
// class for the length of one test and puts the earlier class back afterwards, so a test may break
// the layout without harming those that follow.
class ScriptingObjectToNativeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GetHostTestImage(), nullptr);
        RegisterEngineClassesForTests();
        // SetUp runs once per test, but the internal calls belong to the process, so the static
        // flag lets only the first run register them.
        static bool s_Registered = false;
        if (!s_Registered)
            RegisterInternalCallTable(ORVIK_INTERNAL_CALL_TABLE(kUnwrapCalls));
        s_Registered = true;
        // Has to be read before the next step replaces the layout; TearDown needs it to restore
        // the old one.
        m_SavedWrapperClass = GetScriptingWrapperLayout().m_WrapperClass;
        ASSERT_TRUE(SetupScriptingWrapperLayout(GetHostTestClass("OrvikHostTests", "FakeWrapper")));
    }
    void TearDown() override
    {
        // If no wrapper class was set before, the saved pointer is null, which the setup refuses
        // without logging.
        SetupScriptingWrapperLayout(m_SavedWrapperClass);
        for (int id : m_Loader.m_Loadable)
            DestroyEngineObject(LookupObjectByInstanceIdNoLock(id));
    }

    // A wrapper built by managed code, as the runtime lays it out.
    MonoObject* NewWrapper(int instanceID, const Object* cached)
    {
        // The managed side takes the pointer as a 64-bit integer. Mono expects value arguments by
        // address, so the array holds the addresses of the two locals, which stay alive until the
        // constructor has run.
        int64_t pointer = reinterpret_cast<intptr_t>(cached);
        void* arguments[] = {&instanceID, &pointer};
        return NewHostTestObjectWith("FakeWrapper", arguments, 2);
    }

    // Returns either the method's result or the text of the exception it threw, so both outcomes
    // can be compared as strings. A reference argument is passed as the object itself, not by
    // address, and may be null.
    std::string Call(const char* method, MonoObject* wrapper)
    {
        void* arguments[] = {wrapper};
        return CallHostTestString("Bindings", method, arguments, 1);
    }

    MonoClass* m_SavedWrapperClass = nullptr;
    // A member rather than a local of the test, so it still exists when TearDown walks its IDs to
    // destroy the objects that were loaded.
    RecordingLoader m_Loader;
};

TEST_F(ScriptingObjectToNativeTest, LayoutIsReadFromTheClassAndBadLayoutsAreRefused)
{
    const ScriptingWrapperLayout& layout = GetScriptingWrapperLayout();
    // Behind the object header; the runtime puts the reference field first.
    EXPECT_GE(layout.m_InstanceIDOffset, kObjectHeaderSize + 8);
    // With 8-byte pointers the header takes 16 bytes and the reference field 8 more, so neither
    // offset can be below 24.
    EXPECT_GE(layout.m_CachedPtrOffset, kObjectHeaderSize + 8);
    EXPECT_EQ(layout.m_CachedPtrOffset % static_cast<int>(sizeof(void*)), 0);

    // The offsets read back what managed code wrote.
    Object* object = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    MonoObject* wrapper = NewWrapper(1234, object);
    const ScriptingObject* scriptingObject = reinterpret_cast<const ScriptingObject*>(wrapper);
    EXPECT_EQ(GetScriptingObjectInstanceID(scriptingObject), 1234);
    EXPECT_EQ(GetScriptingObjectCachedPtr(scriptingObject), object);
    EXPECT_EQ(GetInstanceIDOfManagedObject(wrapper), 1234);
    // An object of a class that is not the wrapper class has no instance ID, and the expected
    // answer is 0.
    EXPECT_EQ(GetInstanceIDOfManagedObject(NewHostTestObject("Target")), 0);
    DestroyEngineObject(object);

    // The wrapper made above still holds 1234 and the old address in its fields. Reading 0 and
    // null from it after a refused setup thus shows that the layout itself was reset, not that the
    // object changed.
    for (const char* bad : {"WrongIDWrapper", "NoPointerWrapper"})
    {
        // A fresh capture for each class, so the count of one message applies to that class alone.
        LogCapture log;
        EXPECT_FALSE(SetupScriptingWrapperLayout(GetHostTestClass("OrvikHostTests", bad)));
        EXPECT_EQ(log.Take().size(), 1u) << bad;
        EXPECT_EQ(GetScriptingObjectInstanceID(scriptingObject), 0) << bad;
        EXPECT_EQ(GetScriptingObjectCachedPtr(scriptingObject), nullptr) << bad;
    }
    LogCapture log;
    // No class at all is refused too, but silently, unlike a class with the wrong fields.
    EXPECT_FALSE(SetupScriptingWrapperLayout(nullptr));
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(ScriptingObjectToNativeTest, ReceiverResolvesOrRaisesNullReferenceAndOtherArgumentsYieldNull)
{
    // The form in which Call hands back this exception; it lets the table hold IDs and exceptions
    // in one string column.
    const char* const kNullReference = "System.NullReferenceException||80004003";
    Object* live = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    const int liveID = live->GetInstanceID();
    Object* doomed = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    // Taken before the object is destroyed, since it cannot be asked afterwards. The ID then
    // stands for something that neither memory nor the loader can supply.
    const int doomedID = doomed->GetInstanceID();
    DestroyEngineObject(doomed);
    const int assetID = 20002; // an object of a serialized file, not in memory
    m_Loader.m_Loadable.insert(assetID);

    struct Case
    {
        const char* name;
        MonoObject* wrapper;
        std::string receiver; // what the call on the object answers
        std::string argument; // what an object argument yields (-1: null)
    };
    const Case cases[] = {
        {"null", nullptr, kNullReference, "-1"},
        // The cached pointer is trusted: the ID is not looked at.
        {"connected", NewWrapper(777, live), std::to_string(liveID), std::to_string(liveID)},
        {"found by ID", NewWrapper(liveID, nullptr), std::to_string(liveID), std::to_string(liveID)},
        {"destroyed", NewWrapper(doomedID, nullptr), kNullReference, "-1"},
        {"never existed", NewWrapper(0, nullptr), kNullReference, "-1"},
        {"unloaded asset", NewWrapper(assetID, nullptr), std::to_string(assetID), std::to_string(assetID)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Call("CallUnwrap", c.wrapper), c.receiver) << c.name;
        EXPECT_EQ(Call("CallUnwrapOrNull", c.wrapper), c.argument) << c.name;
    }
    // The asset is asked for twice, first as receiver and then as argument. The first call loads
    // it and the second finds it in memory by its ID, so one load is the expected total.
    EXPECT_EQ(m_Loader.m_LoadCalls.load(), 1);
    DestroyEngineObject(live);
}
} // namespace
