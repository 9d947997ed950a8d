// Tests of script assets: classification, the method table and its signature checks, against the
// script classes of tests/managed/scripts/ScriptFixture.cs; and text assets as scripts read them.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

namespace
{
// Runs the script asset code against a real script manager that has the engine, editor and fixture
// assemblies loaded. MakeScript creates an asset, gives it the names of a fixture class and
// resolves it; the tests then compare its type, method table, thunks and captured log with what
// that class should give. The text asset tests go the other way and let managed reader methods
// look at native objects. Both fixtures share the list of instance IDs that tear-down destroys.
const char* const kFixtureNamespace = "ScriptFixture";
// Position of OrvikScriptFixture.dll in the list SetUp loads (engine 0, editor 1, fixture 2);
// changing that order means changing this.
const int kFixtureAssembly = 2;

class MonoScriptTest : public HostManagerTest
{
protected:
    void SetUp() override
    {
        HostManagerTest::SetUp();
        // Tests index the method table by message ID, so the identifiers are initialized before
        // any script is resolved.
        GameObject::InitializeMessageIdentifiers();
        MonoManager& manager = Load({"OrvikEngine.dll", "OrvikEditor.dll", "OrvikScriptFixture.dll"});
        // A fatal failure in SetUp keeps the test body from running, so no test looks up classes
        // in a null image.
        ASSERT_NE(manager.GetAssemblyImage(kFixtureAssembly), nullptr);
    }
    void TearDown() override
    {
        // IDs rather than pointers are kept because a test may destroy a listed object itself, as
        // the lookup test does with its first script.
        for (int instanceID : m_Objects)
            DestroyEngineObject(LookupObjectByInstanceId(instanceID));
        HostManagerTest::TearDown();
    }

    // Null when the fixture assembly has no class of that name, as Mono's name lookup reports it.
    MonoClass* FixtureClass(const char* name)
    {
        return mono_class_from_name(m_Manager->GetAssemblyImage(kFixtureAssembly), kFixtureNamespace, name);
    }
    // A script asset of a fixture class, resolved as the script manager resolves it.
    MonoScript& MakeScript(const char* className, bool editorScript = false)
    {
        MonoScript* script =
            static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
        // Recorded before resolution, so that tear-down covers the object whatever the test does
        // next.
        m_Objects.push_back(script->GetInstanceID());
        script->SetClassName(className);
        script->SetNameSpace(kFixtureNamespace);
        script->SetAssemblyName("OrvikScriptFixture.dll");
        script->SetEditorScript(editorScript);
        // The names and the editor flag have to be set by now: resolution finds and classifies the
        // class from them. Signature errors are logged during this call, so a test that checks
        // them starts its capture first.
        script->AfterLoad(kAfterLoadDefault);
        return *script;
    }
    // Message entries follow the 19 fixed ones, so a message with ID 3 is at index 22.
    static int MessageEntry(const MessageIdentifier& message) { return kScriptMethodCount + message.m_MessageID; }
    // Names the class that declares the method, which tells an override from an inherited method.
    // A missing method gives "(none)", so the comparison fails readably instead of passing null to
    // Mono.
    static std::string DeclaringClass(MonoMethod* method)
    {
        return method != nullptr ? mono_class_get_name(mono_method_get_class(method)) : "(none)";
    }

    // Instance IDs destroyed at tear-down. A test that creates an object without the Make helpers
    // adds its ID here, and one that destroys a text asset early takes it out.
    std::vector<int> m_Objects;
};

TEST_F(MonoScriptTest, ScriptTypeFollowsTheClass)
{
    struct Case
    {
        const char* className;
        bool editorScript;
        ScriptType type;
    };
    const Case cases[] = {
        {"PlainStart", false, kScriptTypeMonoBehaviour},
        {"Settings", false, kScriptTypeScriptableObject},
        {"NotAScript", false, kScriptTypeNeither},
        {"PlainStart", true, kScriptTypeNeither}, // an editor script that is no scriptable object
        {"Settings", true, kScriptTypeEditorScriptableObject},
        {"Missing", false, kScriptTypeClassNotFound},
        {"AbstractBehaviour", false, kScriptTypeAbstract},
    };
    for (const Case& c : cases)
    {
        MonoScript& script = MakeScript(c.className, c.editorScript);
        EXPECT_EQ(script.GetScriptType(), c.type) << c.className << " " << c.editorScript;
        // Just these three types get a method table. "Missing", for example, is
        // kScriptTypeClassNotFound, so its table has to be empty.
        const bool usable = c.type == kScriptTypeMonoBehaviour || c.type == kScriptTypeScriptableObject ||
                            c.type == kScriptTypeEditorScriptableObject;
        EXPECT_EQ(script.GetMethods().empty(), !usable) << c.className;
    }
    // Never given AfterLoad, so it shows the type a script has before any resolution.
    MonoScript* fresh =
        static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(fresh->GetInstanceID());
    EXPECT_EQ(fresh->GetScriptType(), kScriptTypeNotInitialized);
}

TEST_F(MonoScriptTest, FixedEntriesKeepOnlyMethodsOfTheRightForm)
{
    LogModeCapture log;
    const MonoScript& coroutine = MakeScript("CoroutineStart");
    // A coroutine Start fills only the entry that allows both forms; the plain entry stays null. A
    // plain Start fills both entries with the same method.
    EXPECT_EQ(coroutine.GetMethods()[kScriptStartPlain], nullptr);
    EXPECT_NE(coroutine.GetMethods()[kScriptStart], nullptr);
    const MonoScript& plain = MakeScript("PlainStart");
    EXPECT_NE(plain.GetMethods()[kScriptStartPlain], nullptr);
    EXPECT_EQ(plain.GetMethods()[kScriptStartPlain], plain.GetMethods()[kScriptStart]);
    // Both forms of Start are legal, so nothing may have been logged up to here.
    EXPECT_EQ(log.Take(), (std::vector<std::pair<std::string, int>>{}));

    // The three scripts are made in the order of the messages expected below, since the log is
    // compared as a sequence.
    const MonoScript& withParameter = MakeScript("UpdateWithParameter");
    const MonoScript& coroutineUpdate = MakeScript("CoroutineUpdate");
    const MonoScript& renderImage = MakeScript("RenderImageWithOneParameter");
    EXPECT_EQ(withParameter.GetMethods()[kScriptUpdate], nullptr);
    EXPECT_EQ(coroutineUpdate.GetMethods()[kScriptUpdate], nullptr);
    EXPECT_EQ(renderImage.GetMethods()[kScriptOnRenderImage], nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::pair<std::string, int>>{
                              {"Script error: Update() can not take parameters.", 0x804},
                              {"Script error: Update() can not be a coroutine.", 0x804},
                              {"Script error: OnRenderImage.\nThe function must have exactly 2 parameters.\n"
                               "The function will be ignored.",
                               0x804},
                          }));
}

TEST_F(MonoScriptTest, MessageEntriesCheckTheParameter)
{
    struct Case
    {
        const char* className;
        // The table index and the name in the expected error both come from the identifier itself.
        const MessageIdentifier& message;
        bool kept;
        const char* error; // the middle line when dropped
    };
    const Case cases[] = {
        {"CollisionWithCollider", kOnCollisionEnter, false, "This message parameter has to be of type: Collision\n"},
        {"CollisionWithObject", kOnCollisionEnter, true, nullptr},
        {"TriggerWithComponent", kOnTriggerEnter, true, nullptr},
        {"TriggerWithRigidbody", kOnTriggerEnter, false, "This message parameter has to be of type: Collider\n"},
        {"PauseWithBool", kOnApplicationPause, true, nullptr},
        {"PauseWithInt", kOnApplicationPause, false, "This message parameter has to be of type: bool\n"},
    };
    // Without messages the table would end after the fixed entries and the indexing below would
    // run past it.
    ASSERT_GT(GetMessageHandler().GetMessageCount(), 0);
    for (const Case& c : cases)
    {
        // A new capture for each case, so that one case's errors don't count against the next.
        LogModeCapture log;
        const MonoScript& script = MakeScript(c.className);
        EXPECT_EQ(script.GetMethods()[MessageEntry(c.message)] != nullptr, c.kept) << c.className;
        // Stays empty for a kept method, so those cases also prove that a valid parameter logs
        // nothing.
        std::vector<std::pair<std::string, int>> expected;
        if (c.error != nullptr)
            expected.emplace_back(std::string("Script error: ") + c.message.m_Name + "\n" + c.error +
                                      "The message will be ignored.",
                                  0x804);
        EXPECT_EQ(log.Take(), expected) << c.className;
    }
}

TEST_F(MonoScriptTest, DerivedMethodsHideBaseMethodsAndStaticsAreIgnored)
{
    MonoScript& script = MakeScript("DerivedBehaviour");
    // Update comes from the derived class, which hides the base version, while Awake is found on
    // the base class.
    EXPECT_EQ(DeclaringClass(script.GetMethods()[kScriptUpdate]), "DerivedBehaviour");
    EXPECT_EQ(DeclaringClass(script.GetMethods()[kScriptAwake]), "BaseBehaviour");
    // The static FixedUpdate is missing from both the table and the name map, so neither way of
    // calling reaches it.
    EXPECT_EQ(script.GetMethods()[kScriptFixedUpdate], nullptr);
    EXPECT_EQ(script.FindMethod("FixedUpdate"), nullptr);
    // Per-frame entries get a direct thunk, made when first asked for.
    EXPECT_EQ(script.GetThunks()[kScriptUpdate], nullptr);
    // The first request makes the thunk and stores it: the entry read as null just above and holds
    // this same pointer afterwards.
    const ScriptMethodThunk thunk = script.GetThunk(kScriptUpdate);
    EXPECT_NE(thunk, nullptr);
    EXPECT_EQ(script.GetThunks()[kScriptUpdate], thunk);
    // An entry without a method yields null rather than a thunk.
    EXPECT_EQ(script.GetThunk(kScriptFixedUpdate), nullptr);
}

TEST_F(MonoScriptTest, ScriptLookupsFindByClassAndNameAndDropDeadReferences)
{
    MonoScript& first = MakeScript("PlainStart");
    MonoScript& second = MakeScript("Settings");
    m_Manager->RegisterScript(first.GetInstanceID());
    m_Manager->RegisterScript(second.GetInstanceID());
    EXPECT_EQ(m_Manager->FindScriptByClass(FixtureClass("Settings")), &second);
    EXPECT_EQ(m_Manager->FindScriptByClassName("PlainStart"), &first);
    // The manager still holds the ID of this script, so the lookups that follow meet a dead
    // reference.
    DestroyEngineObject(&first);
    EXPECT_EQ(m_Manager->FindScriptByClassName("Settings"), &second);
    EXPECT_EQ(m_Manager->FindScriptByClassName("PlainStart"), nullptr);
    // Two scripts were registered; the lookups have dropped the destroyed one, leaving "Settings".
    EXPECT_EQ(m_Manager->GetScripts().size(), 1u);

    // A class without a script gets one made for it, named by its full assembly name.
    MonoScript* made = CreateMonoScriptForClass(FixtureClass("CoroutineStart"));
    ASSERT_NE(made, nullptr);
    // CreateMonoScriptForClass made this object, not MakeScript, so it is listed by hand.
    m_Objects.push_back(made->GetInstanceID());
    EXPECT_EQ(made->GetFullClassName(), "ScriptFixture.CoroutineStart");
    // rfind from position 0 is a prefix test: the display name must start this way, but the
    // version itself is left open.
    EXPECT_EQ(made->GetAssemblyName().rfind("OrvikScriptFixture, Version=", 0), 0u) << made->GetAssemblyName();
    EXPECT_EQ(made->GetScriptType(), kScriptTypeMonoBehaviour);
    // Found without a RegisterScript call here, because creating the script also registers it.
    EXPECT_EQ(m_Manager->FindScriptByClass(FixtureClass("CoroutineStart")), made);
}

TEST_F(MonoScriptTest, AssemblyReloadResolvesEveryScriptAgain)
{
    MonoScript& script = MakeScript("PlainStart");
    MonoClass* before = script.GetClass();
    ASSERT_NE(before, nullptr);
    // Puts the script into the class-not-found state, so the type and table checked after the
    // reload can't be left over from the first resolution.
    script.Rebuild(nullptr);
    EXPECT_EQ(script.GetScriptType(), kScriptTypeClassNotFound);
    m_Manager->ReloadAssemblies(m_Manager->GetAvailableAssemblies());
    EXPECT_EQ(script.GetScriptType(), kScriptTypeMonoBehaviour);
    EXPECT_NE(script.GetMethods()[kScriptStart], nullptr);
}

// Adds text assets and calls to the static, one-parameter methods of the managed TextAssetReader.
class TextAssetTest : public MonoScriptTest
{
protected:
    TextAsset& MakeTextAsset(const std::string& bytes)
    {
        TextAsset* asset =
            static_cast<TextAsset*>(CreateObjectFromClassId(kClassIDTextAsset, 0, nullptr, kCreateObjectDefault));
        m_Objects.push_back(asset->GetInstanceID());
        asset->SetScript(bytes);
        return *asset;
    }
    MonoObject* Read(const char* reader, TextAsset& asset)
    {
        MonoClass* klass = FixtureClass("TextAssetReader");
        MonoMethod* method = mono_class_get_method_from_name(klass, reader, 1);
        // Mono takes a reference argument as the object pointer itself, not as a pointer to it.
        void* arguments[] = {ObjectToScriptingObject(&asset)};
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
        // EXPECT, because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(exception, nullptr) << reader;
        return result;
    }
    std::string Text(const char* reader, TextAsset& asset)
    {
        char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(Read(reader, asset)));
        std::string text(utf8);
        // The UTF-8 buffer belongs to the caller and is freed once its text is copied.
        mono_free(utf8);
        return text;
    }
    std::string Bytes(TextAsset& asset)
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(Read("Bytes", asset));
        // Built from address and length, so zero bytes inside the array survive.
        return std::string(mono_array_addr_with_size(array, 1, 0), mono_array_length(array));
    }
};

TEST_F(TextAssetTest, ScriptsReadTheTextAndEveryByte)
{
    struct Case
    {
        std::string stored;
        std::string text;
    };
    // The first literal is split so that the hex escape doesn't take in the following B, and its
    // length of 5 is given because the zero byte would otherwise end it. Of A, E9, B, 0, C the
    // text keeps "AB", while the byte array keeps all five.
    const Case cases[] = {
        {std::string("A\xE9"
                     "B\0C",
                     5),
         "AB"}, // not UTF-8: up to the zero byte, bytes above 126 left out
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        TextAsset& asset = MakeTextAsset(c.stored);
        EXPECT_EQ(asset.GetScriptText(), c.stored);
        EXPECT_EQ(Text("Text", asset), c.text);
        EXPECT_EQ(Text("Describe", asset), c.text);
        EXPECT_EQ(Bytes(asset), c.stored);
    }
}

TEST_F(TextAssetTest, DestroyedAssetRaisesNullReference)
{
    TextAsset& asset = MakeTextAsset("text");
    // The wrapper has to be fetched while the native asset still exists.
    MonoObject* wrapper = reinterpret_cast<MonoObject*>(ObjectToScriptingObject(&asset));
    // Removes the ID just added by MakeTextAsset, as the asset is destroyed here and not at
    // tear-down.
    m_Objects.pop_back();
    DestroyEngineObject(&asset);
    MonoMethod* method = mono_class_get_method_from_name(FixtureClass("TextAssetReader"), "Text", 1);
    void* arguments[] = {wrapper};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    // The reader catches the exception itself and returns its type name, so none may leave the
    // call.
    ASSERT_EQ(exception, nullptr);
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(result));
    EXPECT_STREQ(utf8, "NullReferenceException");
    mono_free(utf8);
}
} // namespace
