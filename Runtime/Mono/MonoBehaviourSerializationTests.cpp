// Tests of script field serialization against the scripts of
// tests/managed/serialize/SerializeFixture.cs: the type tree of every field kind against a
// committed golden file, write-read-write round trips, exact bytes, nesting depth, references,
// the guards against damaged input, and cloning.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Instantiate.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Mono/ScriptingThread.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/TypeTreeText.h"
#include "tests/Deadline.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/ConsoleCapture.h"
#include "tests/fuzz/ScriptFieldFuzzClasses.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Sends managed script objects through the serializer and compares what comes out: type trees as
// text, buffers byte by byte, field values read through Mono, and captured console text. A typical
// test makes a script and a behaviour of it, writes the behaviour to a buffer, reads that buffer
// into a behaviour that has no script yet, and inspects the second managed instance. The fixture
// records instance IDs of what it makes, and teardown destroys them in list order, so a behaviour
// has to stand before its script. One test writes real files instead and loads them on a second
// thread while the main thread integrates the results. Two tests compare with committed files,
// which they rewrite first when ORVIK_UPDATE_GOLDEN is set.
struct LoadRequest
{
    std::string m_Path;
    void* m_Domain; // captured on the main thread
};

// Thread entry point of the level test. The test's main thread keeps calling
// IntegrateThreadedObjects while this runs, the counterpart of the wait below. The thread stays
// attached to the scripting domain across both the load and the wait, and detaches last.
void* LoadOnLoadingThread(void* userData)
{
    const LoadRequest& request = *static_cast<LoadRequest*>(userData);
    // The preload manager's thread is attached to the runtime the same way.
    void* attached = AttachScriptingThread(request.m_Domain);
    // EXPECT and not ASSERT: gtest's fatal form returns without a value, which does not compile in
    // a function returning void*, and an early return would also skip the detach.
    EXPECT_EQ(0, GetPersistentManager().LoadFileCompletelyThreaded(request.m_Path, nullptr, nullptr, -1, true));
    GetPersistentManager().WaitForThreadedIntegration();
    DetachScriptingThread(attached);
    return nullptr;
}

const char* const kNamespace = "SerializeFixture";
// Points into the source tree, so that an update run rewrites the committed file itself.
const std::string kGoldenPath = std::string(ORVIK_SOURCE_DIR) + "/tests/managed/serialize/AllKindsTypeTree.txt";

// Tests look at the tail because a behaviour's script fields follow its engine fields, which hold
// instance IDs that differ from run to run. The size check comes first: with a shorter buffer,
// end() minus the suffix size would lie before begin().
bool EndsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& suffix)
{
    return bytes.size() >= suffix.size() && std::equal(suffix.begin(), suffix.end(), bytes.end() - suffix.size());
}

class ScriptFieldSerializationTest : public HostManagerTest
{
protected:
    void SetUp() override
    {
        HostManagerTest::SetUp();
        Load({"OrvikEngine.dll", "OrvikEditor.dll", "OrvikSerializeFixture.dll"});
    }
    // Works from IDs and not pointers, because a test may already have destroyed an object; its
    // lookup then gives null and it is skipped. The host goes down last, since the behaviours
    // still hold managed instances until they are destroyed.
    void TearDown() override
    {
        for (int instanceID : m_Objects)
        {
            if (Object* object = LookupObjectByInstanceId(instanceID))
            {
                // A game object takes its components along.
                if (object->IsDerivedFrom(kClassIDGameObject))
                    DestroyObjectImmediate(object);
                else
                    DestroyEngineObject(object);
            }
        }
        HostManagerTest::TearDown();
    }

    // The cast is unchecked, so classID must be the class ID of T. The ID goes to the front of the
    // list, which makes teardown run newest first: a script made before its behaviour is destroyed
    // after it.
    template <class T> T& Make(int classID)
    {
        T* object = static_cast<T*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        m_Objects.insert(m_Objects.begin(), object->GetInstanceID());
        return *object;
    }
    // Each call makes a new MonoScript, even for a class name used before. The names are set
    // before AfterLoad so that the hook finds them in place.
    MonoScript& Script(const char* className)
    {
        MonoScript& script = Make<MonoScript>(kClassIDMonoScript);
        script.SetName(className);
        script.SetClassName(className);
        script.SetNameSpace(kNamespace);
        script.SetAssemblyName("OrvikSerializeFixture.dll");
        script.AfterLoad(kAfterLoadDefault);
        return script;
    }
    MonoBehaviour& Behaviour(const char* className) { return Behaviour(Script(className)); }
    // Taking the script itself lets two behaviours share one MonoScript, as the level test needs.
    // The script's name was set to its class name, so a failure here shows which class gave no
    // instance.
    MonoBehaviour& Behaviour(MonoScript& script)
    {
        const char* className = script.GetName();
        MonoBehaviour& behaviour = Make<MonoBehaviour>(kClassIDMonoBehaviour);
        behaviour.SetScript(PPtr<MonoScript>(&script));
        EXPECT_NE(behaviour.GetInstance(), nullptr) << className;
        return behaviour;
    }
    // A behaviour without an instance yet, whose script is the given one's: what a read fills.
    MonoBehaviour& Fresh() { return Make<MonoBehaviour>(kClassIDMonoBehaviour); }

    // For reference fields: Mono copies the field's value to the given address, here one object
    // pointer. A missing field fails the test and gives null, the same result as a field that
    // holds null.
    MonoObject* Field(MonoBehaviour& behaviour, const char* name)
    {
        MonoObject* instance = behaviour.GetInstance();
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
        EXPECT_NE(field, nullptr) << name;
        MonoObject* value = nullptr;
        if (field != nullptr)
            mono_field_get_value(instance, field, &value);
        return value;
    }
    // For fields one byte wide. It gives the stored byte itself, so a managed bool holding 5 would
    // be told apart from one holding 1.
    uint8_t ByteField(MonoBehaviour& behaviour, const char* name)
    {
        MonoObject* instance = behaviour.GetInstance();
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
        uint8_t value = 0;
        mono_field_get_value(instance, field, &value);
        return value;
    }
    // Calls a method without parameters. Passing an address for the exception makes Mono hand a
    // managed exception back there, where it becomes a test failure. Some callers want the side
    // effect and drop the string, as with FillValues.
    std::string CallString(MonoBehaviour& behaviour, const char* method)
    {
        MonoObject* instance = behaviour.GetInstance();
        MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(instance), method, 0);
        EXPECT_NE(found, nullptr) << method;
        if (found == nullptr)
            return std::string();
        MonoObject* thrown = nullptr;
        MonoObject* result = mono_runtime_invoke(found, instance, nullptr, &thrown);
        EXPECT_EQ(thrown, nullptr) << method;
        return HostTestString(result);
    }
    // For a reference field Mono expects the object pointer itself as the value, not the address
    // of a variable holding it.
    void SetField(MonoBehaviour& behaviour, const char* name, void* value)
    {
        MonoObject* instance = behaviour.GetInstance();
        mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), value);
    }
    // The managed Fill takes the engine object's wrapper first and the other behaviour's instance
    // second. A failing ASSERT here leaves this helper but not the calling test.
    void Fill(MonoBehaviour& behaviour, Object& engine, MonoBehaviour& script)
    {
        MonoObject* instance = behaviour.GetInstance();
        MonoMethod* fill = mono_class_get_method_from_name(mono_object_get_class(instance), "Fill", 2);
        void* arguments[] = {ObjectToScriptingObject(&engine), script.GetInstance()};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(fill, instance, arguments, &thrown);
        ASSERT_EQ(thrown, nullptr);
    }
    // With the default options, references are written as instance IDs, so the bytes mean
    // something only within this run and while the referenced objects live.
    std::vector<uint8_t> Write(Object& object)
    {
        std::vector<uint8_t> bytes;
        WriteObjectToBuffer(object, bytes);
        return bytes;
    }

    // Instance IDs in the order in which TearDown destroys them. Make inserts at the front; tests
    // append what should go later, such as a game object or the script of loaded behaviours.
    std::vector<int> m_Objects;
};

TEST_F(ScriptFieldSerializationTest, TypeTreeOfEveryFieldKindMatchesTheGoldenFile)
{
    // Takes the message that AllKinds causes in each transfer through its enum over short.
    ConsoleCapture console;
    MonoBehaviour& behaviour = Behaviour("AllKinds");
    TypeTree tree;
    GenerateTypeTree(behaviour, tree, 0);
    const std::string text = TypeTreeText(tree);
    // The temporary stream is flushed and closed at the end of the statement, before the file is
    // opened for reading. An update run therefore compares the text with itself and passes. Binary
    // mode on both sides keeps line ends unchanged.
    if (std::getenv("ORVIK_UPDATE_GOLDEN") != nullptr)
        std::ofstream(kGoldenPath, std::ios::binary) << text;
    std::ifstream golden(kGoldenPath, std::ios::binary);
    ASSERT_TRUE(golden.good()) << kGoldenPath;
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(text, expected.str());

    // The type-tree pass leaves every nested object, list and curve in place.
    for (const char* name : {"inner", "intList", "curve", "innerList"})
        EXPECT_NE(Field(behaviour, name), nullptr) << name;
}

TEST_F(ScriptFieldSerializationTest, PrivateFieldsNeedTheMarkerOfTheirOwnClass)
{
    TypeTree tree;
    GenerateTypeTree(Behaviour("PrivateMarked"), tree, 0);
    EXPECT_NE(FindTypeTreeChildByPath(tree, "kept"), nullptr);
    EXPECT_NE(FindTypeTreeChildByPath(tree, "guarded"), nullptr);
    // AllKinds' base class declares a private field; the marker of neither class covers it.
    TypeTree allKinds;
    GenerateTypeTree(Behaviour("AllKinds"), allKinds, 0);
    EXPECT_EQ(FindTypeTreeChildByPath(allKinds, "baseHidden"), nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(allKinds, "hidden"), nullptr);
    // The counterpart to the two null checks: they would also pass on an empty tree.
    EXPECT_NE(FindTypeTreeChildByPath(allKinds, "shown"), nullptr);
}

TEST_F(ScriptFieldSerializationTest, WriteReadWriteIsByteIdenticalAndMakesNewObjects)
{
    Transform& engine = Make<Transform>(kClassIDTransform);
    MonoBehaviour& target = Behaviour("Target");
    MonoBehaviour& source = Behaviour("AllKinds");
    Fill(source, engine, target);
    const std::vector<uint8_t> first = Write(source);

    MonoBehaviour& copy = Fresh();
    // Starts after the first write, so it holds the messages of the read and the later writes, not
    // those of writing the source above.
    ConsoleCapture console;
    ReadObjectFromBuffer(copy, first);
    ASSERT_NE(copy.GetInstance(), nullptr);
    EXPECT_EQ(Write(copy), first);
    EXPECT_EQ(CallString(copy, "Describe"), CallString(source, "Describe"));
    EXPECT_EQ(CallString(copy, "ListState"), "2/2");
    for (const char* name : {"inner", "intList", "innerList", "inners", "curve", "ints"})
    {
        EXPECT_NE(Field(copy, name), nullptr) << name;
        // Equal bytes would also result if the copy pointed at the source's own nested objects;
        // different addresses rule that out.
        EXPECT_NE(Field(copy, name), Field(source, name)) << name;
    }
    // Only the enum over short among the skipped kinds is reported, by each transfer.
    for (const ConsoleCapture::Entry& entry : console.TakeEntries())
        EXPECT_EQ(entry.text.rfind("Unsupported enum type: shortKind\n", 0), 0u) << entry.text;
}

TEST_F(ScriptFieldSerializationTest, ReadsReplaceValueArraysAndKeepNestedArraysOfTheSameLength)
{
    MonoBehaviour& source = Behaviour("AllKinds");
    CallString(source, "FillValues");
    const std::vector<uint8_t> bytes = Write(source);
    MonoBehaviour& copy = Fresh();
    ReadObjectFromBuffer(copy, bytes);
    // Remembers the objects made by the first read. The second read meets arrays of matching
    // length, and comparing addresses afterwards shows which were replaced and which were filled
    // in place.
    MonoObject* ints = Field(copy, "ints");
    MonoObject* strings = Field(copy, "strings");
    MonoObject* inners = Field(copy, "inners");
    MonoObject* firstInner = mono_array_get(reinterpret_cast<MonoArray*>(inners), MonoObject*, 0);
    ReadObjectFromBuffer(copy, bytes);
    EXPECT_NE(Field(copy, "ints"), ints);
    EXPECT_NE(Field(copy, "strings"), strings);
    EXPECT_EQ(Field(copy, "inners"), inners);
    EXPECT_EQ(mono_array_get(reinterpret_cast<MonoArray*>(Field(copy, "inners")), MonoObject*, 0), firstInner);
    // Elements that were reused must carry nothing over that changes the output.
    EXPECT_EQ(Write(copy), bytes);
}

TEST_F(ScriptFieldSerializationTest, ExactBytes)
{
    struct Case
    {
        const char* className;
        std::vector<uint8_t> bytes;
    };
    // Values are little-endian. A bool takes one byte and three of padding, so the int 7 starts at
    // offset 4. The list is its count 3 and then three ints, 16 bytes in all. A null string is
    // written as length 0.
    const Case cases[] = {
        {"BoolThenInt", {1, 0, 0, 0, 7, 0, 0, 0}},
        {"IntList", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
        {"NullString", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> written = Write(Behaviour(c.className));
        EXPECT_TRUE(EndsWith(written, c.bytes)) << c.className;
    }

    // Row by row: element (0, 1) is the second float.
    std::vector<uint8_t> matrix = Write(Behaviour("MatrixField"));
    ASSERT_GE(matrix.size(), 64u);
    float second = 0;
    // Sixteen floats make the last 64 bytes. Offset 4 within them is the second float; written
    // column by column, element (1, 0) would stand there instead.
    std::memcpy(&second, &matrix[matrix.size() - 64 + 4], 4);
    EXPECT_EQ(second, 2.0f);

    // A list read back holds exactly its elements.
    MonoBehaviour& list = Behaviour("IntList");
    MonoBehaviour& copy = Fresh();
    ReadObjectFromBuffer(copy, Write(list));
    EXPECT_EQ(CallString(copy, "State"), "3/3/123");
}

TEST_F(ScriptFieldSerializationTest, NestingStopsQuietlyBelowDepthSeven)
{
    ConsoleCapture console;
    TypeTree tree;
    GenerateTypeTree(Behaviour("DepthChain"), tree, 0);
    // root is depth 1; each "child" one deeper.
    std::string path = "root";
    // Six steps are added to the root at depth 1, so the path ends at depth 7.
    for (int depth = 1; depth < 7; ++depth)
        path += ".child";
    const TypeTree* depth7 = FindTypeTreeChildByPath(tree, path);
    ASSERT_NE(depth7, nullptr);
    std::vector<std::string> names;
    for (const TypeTree& child : depth7->m_Children)
        names.push_back(child.m_Name);
    // The node at depth 7 is still complete, and its nested field gets a node of its own at depth
    // 8.
    EXPECT_EQ(names, (std::vector<std::string>{"before", "child", "after"}));
    const TypeTree* depth8 = FindTypeTreeChildByPath(tree, path + ".child");
    ASSERT_NE(depth8, nullptr);
    // At depth 8 the field ahead of the nested one remains, but the nested field and the one that
    // follows it are both gone.
    ASSERT_EQ(depth8->m_Children.size(), 1u);
    EXPECT_EQ(depth8->m_Children.front().m_Name, "before");
    EXPECT_TRUE(console.TakeEntries().empty());
}

TEST_F(ScriptFieldSerializationTest, EnumsOverShortAreReportedAndSkipped)
{
    ConsoleCapture console;
    std::vector<uint8_t> bytes = Write(Behaviour("ShortEnums"));
    // Three 4-byte values stand back to back, so the skipped enum fields leave neither data nor
    // padding between them.
    EXPECT_TRUE(EndsWith(bytes, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    std::vector<ConsoleCapture::Entry> entries = console.TakeEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The reported file and line belong to the compared text, so a change of the reported position
    // breaks this test even if the message stays the same. The two entries name different lines.
    EXPECT_EQ(entries[0].text, "Unsupported enum type: single\n \n(Filename: Runtime/Mono/MonoBehaviourSerialization "
                               "Line: 881)\n\n");
    EXPECT_EQ(entries[1].text, "Unsupported enum type: many\n \n(Filename: Runtime/Mono/MonoBehaviourSerialization "
                               "Line: 986)\n\n");
}

TEST_F(ScriptFieldSerializationTest, ReferencesOfTheWrongClassOrToDestroyedObjectsReadNull)
{
    MonoBehaviour& foo = Behaviour("Foo");
    MonoBehaviour& other = Behaviour("Foo");
    MonoBehaviour& bar = Behaviour("Bar");
    MonoObject* instance = foo.GetInstance();
    MonoClass* klass = mono_object_get_class(instance);
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "other"), other.GetInstance());
    // The element class is that of the Foo instance, and the array holds one element. Together
    // with the field set above, the other behaviour's ID then appears twice in the bytes.
    MonoArray* others = mono_array_new(mono_domain_get(), klass, 1);
    mono_array_setref(others, 0, other.GetInstance());
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "others"), others);
    std::vector<uint8_t> bytes = Write(foo);

    // The same bytes naming a Bar: the field and the element read null, with one warning each.
    std::vector<uint8_t> wrongClass = bytes;
    const int otherID = other.GetInstanceID();
    const int barID = bar.GetInstanceID();
    int replaced = 0;
    // Steps by four because the references lie on 4-byte boundaries in the buffer.
    for (size_t i = 0; i + 4 <= wrongClass.size(); i += 4)
    {
        if (std::memcmp(&wrongClass[i], &otherID, 4) == 0)
        {
            std::memcpy(&wrongClass[i], &barID, 4);
            ++replaced;
        }
    }
    // One hit for the field and one for the array element. Another count would mean that the ID
    // matched unrelated data or that a reference was not written as expected.
    ASSERT_EQ(replaced, 2);
    {
        ConsoleCapture console;
        MonoBehaviour& copy = Fresh();
        ReadObjectFromBuffer(copy, wrongClass);
        EXPECT_EQ(Field(copy, "other"), nullptr);
        MonoArray* read = reinterpret_cast<MonoArray*>(Field(copy, "others"));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(mono_array_length(read), 1u);
        EXPECT_EQ(mono_array_get(read, MonoObject*, 0), nullptr);
        EXPECT_EQ(console.TakeEntries().size(), 2u);
    }

    // The unchanged bytes as a control: the nulls above come from the wrong class and not from
    // reading references as such.
    MonoBehaviour& intact = Fresh();
    ReadObjectFromBuffer(intact, bytes);
    EXPECT_EQ(Field(intact, "other"), other.GetInstance());

    // The bytes still name this ID, which no longer finds an object. The ID also stays in
    // m_Objects, where teardown skips it.
    DestroyEngineObject(&other);
    MonoBehaviour& afterDestroy = Fresh();
    ReadObjectFromBuffer(afterDestroy, bytes);
    EXPECT_EQ(Field(afterDestroy, "other"), nullptr);

    // A null reference is written as instance ID 0.
    MonoBehaviour& empty = Behaviour("Foo");
    std::vector<uint8_t> nullBytes = Write(empty);
    EXPECT_TRUE(EndsWith(nullBytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ScriptFieldSerializationTest, DamagedBytesAreContained)
{
    MonoBehaviour& source = Behaviour("Nested");
    std::vector<uint8_t> bytes = Write(source);
    // flag (1 byte + padding), then the count of the (empty) nested array.
    ASSERT_GE(bytes.size(), 8u);
    // Both offsets count from the end, past engine fields of whatever length. In a buffer of 40
    // bytes the flag is at 32, its padding at 33 to 35 and the count at 36.
    const size_t flagAt = bytes.size() - 8;
    const size_t countAt = bytes.size() - 4;

    std::vector<uint8_t> nonzeroBool = bytes;
    nonzeroBool[flagAt] = 5;
    MonoBehaviour& boolCopy = Fresh();
    ReadObjectFromBuffer(boolCopy, nonzeroBool);
    // The byte 5 has to arrive as 1, since the raw stored byte is compared here.
    EXPECT_EQ(ByteField(boolCopy, "flag"), 1);

    // The count is the last value in the buffer, so a million elements have no data behind them.
    // -1 covers the sign: taken as unsigned it would be 4294967295.
    for (int32_t count : {1000000, -1})
    {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(&damaged[countAt], &count, 4);
        // A new capture for each count, so that a message about the first cannot satisfy the check
        // for the second.
        ConsoleCapture console;
        MonoBehaviour& copy = Fresh();
        ReadObjectFromBuffer(copy, damaged);
        EXPECT_FALSE(console.TakeEntries().empty()) << count;
        MonoArray* inners = reinterpret_cast<MonoArray*>(Field(copy, "inners"));
        EXPECT_TRUE(inners == nullptr || mono_array_length(inners) == 0) << count;
    }
}

TEST_F(ScriptFieldSerializationTest, ReleasingTheScriptDetachesItsBehaviours)
{
    MonoBehaviour& behaviour = Behaviour("SmallBehaviour");
    // Kept because the behaviour gives up its pointer on release, while the managed object itself
    // is still examined below.
    MonoObject* instance = behaviour.GetInstance();
    ReleaseScriptInstancesOf(*behaviour.GetScript());
    EXPECT_EQ(behaviour.GetInstance(), nullptr);
    EXPECT_EQ(behaviour.GetClass(), nullptr);
    // The managed side is detached too: script code that still holds this object finds neither an
    // ID nor a native pointer in it.
    EXPECT_EQ(GetScriptingObjectInstanceID(reinterpret_cast<ScriptingObject*>(instance)), 0);
    EXPECT_EQ(GetScriptingObjectCachedPtr(reinterpret_cast<ScriptingObject*>(instance)), nullptr);
}
TEST_F(ScriptFieldSerializationTest, ClonesReferTheirOwnHierarchyAndOwnTheirNestedObjects)
{
    GameObject& outside = *CreateGameObject("Outside", {"Transform"});
    GameObject& source = *CreateGameObject("Source", {"Transform"});
    m_Objects.push_back(outside.GetInstanceID());
    m_Objects.push_back(source.GetInstanceID());
    MonoBehaviour& behaviour = Behaviour("CloneSource");
    // Once attached, the behaviour is destroyed along with its game object. Left in the list,
    // where it stands in front, it would be destroyed on its own while still attached.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), behaviour.GetInstanceID()));
    source.AttachComponent(behaviour);
    MonoObject* instance = behaviour.GetInstance();
    MonoClass* klass = mono_object_get_class(instance);
    Transform* sourceTransform = static_cast<Transform*>(source.FindComponentDerivedFrom(kClassIDTransform));
    Transform* outsideTransform = static_cast<Transform*>(outside.FindComponentDerivedFrom(kClassIDTransform));
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "self"),
                         ObjectToScriptingObject(sourceTransform));
    mono_field_set_value(instance, mono_class_get_field_from_name(klass, "outside"),
                         ObjectToScriptingObject(outsideTransform));

    GameObject* clone = ObjectDynamicCast<GameObject>(CloneObject(source));
    ASSERT_NE(clone, nullptr);
    m_Objects.push_back(clone->GetInstanceID());
    MonoBehaviour* cloned = static_cast<MonoBehaviour*>(clone->FindComponentDerivedFrom(kClassIDMonoBehaviour));
    ASSERT_NE(cloned, nullptr);
    ASSERT_NE(cloned->GetInstance(), nullptr);
    EXPECT_NE(cloned->GetInstance(), instance);
    // A reference into the cloned hierarchy must lead to the clone's own transform, while the one
    // to the outside object below stays as it was.
    EXPECT_EQ(Field(*cloned, "self"), reinterpret_cast<MonoObject*>(
                                          ObjectToScriptingObject(clone->FindComponentDerivedFrom(kClassIDTransform))));
    EXPECT_EQ(Field(*cloned, "outside"), reinterpret_cast<MonoObject*>(ObjectToScriptingObject(outsideTransform)));
    for (const char* name : {"inner", "list"})
    {
        EXPECT_NE(Field(*cloned, name), nullptr) << name;
        EXPECT_NE(Field(*cloned, name), Field(behaviour, name)) << name;
    }
}

TEST_F(ScriptFieldSerializationTest, LevelReadOnTheLoadingThreadResolvesItsOwnAndSharedReferences)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/orvik-scriptfields-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string shared = JoinPath(folder, "sharedassets0.assets");
    const std::string level = JoinPath(folder, "level1");
    PathNamePersistentManager manager(0, 2);
    {
        MonoScript& script = Script("Foo");
        TextAsset& text = Make<TextAsset>(kClassIDTextAsset);
        MonoBehaviour& first = Behaviour(script);
        MonoBehaviour& second = Behaviour(script);
        SetField(first, "other", second.GetInstance());
        SetField(first, "text", ObjectToScriptingObject(&text));
        // Objects of both files are registered before either file is written, so a reference can
        // be expressed by file and ID whichever file is written first. The IDs must agree with
        // those in the table below.
        manager.MakeObjectPersistent(script.GetInstanceID(), shared, 1);
        manager.MakeObjectPersistent(text.GetInstanceID(), shared, 2);
        manager.MakeObjectPersistent(first.GetInstanceID(), level, 1);
        manager.MakeObjectPersistent(second.GetInstanceID(), level, 2);
        const std::vector<std::pair<std::string, std::vector<std::pair<int, Object*>>>> files = {
            {shared, {{1, &script}, {2, &text}}}, {level, {{1, &first}, {2, &second}}}};
        for (const auto& file : files)
        {
            SerializedFileWriter writer;
            PersistentManager::WriteFileScope scope(manager, file.first);
            std::vector<uint8_t> bytes;
            for (const std::pair<int, Object*>& entry : file.second)
            {
                // References are written in terms of files here; instance IDs would mean nothing
                // once these objects are destroyed.
                WriteObjectToBuffer(*entry.second, bytes, kOptionFileReferences);
                writer.AddObject(entry.first, entry.second->GetInstanceClassID(), bytes.data(), bytes.size());
            }
            // Read after the objects are written, when the scope has collected the other files
            // they refer to. The level refers to the shared file for its script and its text
            // asset.
            for (const ExternalReference& reference : scope.GetExternalReferences())
                writer.AddExternalReference(reference);
            ASSERT_TRUE(writer.WriteToFile(file.first));
        }
        // The mappings and then the originals are removed, so that the load has to build objects
        // from the files and cannot find the live ones. Behaviours go before their script.
        manager.ForgetObjectsOfFile(level);
        manager.ForgetObjectsOfFile(shared);
        for (Object* object : std::vector<Object*>{&first, &second, &text, &script})
            DestroyEngineObject(object);
    }

    // The loader follows references only within the data folder.
    SetBaseDirectory(folder);
    InstallSerializedObjectCreation();
    ConsoleCapture console;
    // Lives on this stack frame while the thread reads it through a pointer, so the frame must
    // outlast the thread.
    LoadRequest request = {level, GetCurrentScriptingDomain()};
    Thread loader;
    ASSERT_TRUE(loader.Run(&LoadOnLoadingThread, &request));
    const Deadline deadline;
    // Both conditions are needed: a loader that has ended may leave objects queued, and an empty
    // queue may still be filled by a running loader. The loader works through
    // GetPersistentManager, which has to be this manager for the loop to finish its load.
    while (loader.IsRunning() || manager.HasThreadedObjectsToIntegrate())
    {
        ASSERT_FALSE(deadline.HasPassed());
        manager.IntegrateThreadedObjects(0.01f);
    }
    loader.WaitForExit(false);

    std::vector<Object*> behaviours;
    Object::FindObjectsOfClass(kClassIDMonoBehaviour, &behaviours);
    MonoBehaviour* first = nullptr;
    MonoBehaviour* second = nullptr;
    for (Object* object : behaviours)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
        m_Objects.push_back(behaviour.GetInstanceID());
        // Instances cannot be told apart by ID after loading. The first one was given a value in
        // its field "other" and the second was not, so that field decides which pointer is set.
        if (behaviour.GetInstance() != nullptr)
            (Field(behaviour, "other") != nullptr ? first : second) = &behaviour;
    }
    for (const ConsoleCapture::Entry& entry : console.TakeEntries())
        ADD_FAILURE() << entry.text;
    // Undoes InstallSerializedObjectCreation, so that later tests do not run with the hook.
    SerializedFile::SetCreateAndTransferObject(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Appended after the behaviours found above, so teardown destroys the script after them.
    m_Objects.push_back(first->GetScriptInstanceID());
    EXPECT_EQ(Field(*first, "other"), second->GetInstance());
    MonoObject* text = Field(*first, "text");
    ASSERT_NE(text, nullptr);
    Object* asset = ScriptingObjectToObjectOrNull(reinterpret_cast<ScriptingObject*>(text));
    ASSERT_NE(asset, nullptr);
    m_Objects.push_back(asset->GetInstanceID());
    EXPECT_EQ(asset->GetInstanceClassID(), kClassIDTextAsset);
    std::string command = "rm -rf '" + folder + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
}

// The fuzz corpus seed: one object per fuzzed script class, holding the script fields of a
// behaviour of that class (values only: instance IDs would change from run to run).
TEST_F(ScriptFieldSerializationTest, TheFuzzSeedHoldsTheFieldsOfEveryFuzzedClass)
{
    const std::string path = std::string(ORVIK_SOURCE_DIR) + "/tests/fuzz/corpus/serializedfile/script-fields";
    // A behaviour without a script writes its engine fields alone. Their size is where the script
    // fields begin in the buffers below, which holds as long as that part has the same length for
    // each behaviour.
    const size_t engineFields = Write(Fresh()).size();
    SerializedFileWriter writer;
    // IDs run from 1 in the order of the class list, so reordering that list changes the seed.
    int pathID = 1;
    for (const char* className : kScriptFieldFuzzClasses)
    {
        MonoBehaviour& behaviour = Behaviour(className);
        // FillValues and not Fill, which takes an engine object and a script and would put their
        // instance IDs into the seed.
        if (std::strcmp(className, "AllKinds") == 0)
            CallString(behaviour, "FillValues");
        const std::vector<uint8_t> bytes = Write(behaviour);
        ASSERT_GE(bytes.size(), engineFields);
        writer.AddObject(pathID++, kClassIDMonoBehaviour, bytes.data() + engineFields, bytes.size() - engineFields);
    }
    std::vector<uint8_t> seed;
    ASSERT_TRUE(writer.WriteToMemory(seed));
    // As with the golden file, an update run writes the seed first and then compares it with
    // itself.
    if (std::getenv("ORVIK_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(seed.data()), seed.size());
    std::ifstream committed(path, std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty vector, and the comparison below
    // fails.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(committed)), std::istreambuf_iterator<char>());
    // Compared as a bool so that a failure prints the hint and not the contents of both buffers.
    EXPECT_TRUE(bytes == seed) << "regenerate with ORVIK_UPDATE_GOLDEN=1";
}
} // namespace
