// Tests of the network code's script side over the fixture scripts (tests/managed/scripts/
// NetworkFixture.cs), called as the network views call their hooks: RPC arguments of every type
// packed and invoked, the sender's and the receiver's refusals, crafted and cut-short arguments,
// two scripts with one method, coroutines, the RPC-name report, state packed by a script, and the
// calls a joined peer crafts.
#include "External/netkit/BitStream.h"
#include "External/netkit/StringCompressor.h"
#include "Runtime/Export/NetworkScriptCalls.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"

#include <gtest/gtest.h>
#include <mono/metadata/mono-gc.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The console entries that contain the text, and all of them for a failure message.
int CountEntries(ConsoleCapture& console, const std::string& text, std::string& all)
{
    // Counts entries, not occurrences: an entry that holds the text twice adds one. The entries
    // are appended to the string the caller passes, so a failed expectation can print what was
    // logged instead.
    int count = 0;
    for (const std::string& entry : console.Take())
    {
        all += entry;
        count += entry.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Counts without overlap, because the search resumes behind the match: "aa" occurs once in "aaa".
// The part must not be empty, or the search would find the same position again and never end.
size_t CountOccurrencesOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class NetworkScriptCallsTest : public ScriptFixtureTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the objects and managed values made below need its script runtime.
        ScriptFixtureTest::SetUp();
        InstallNetworkScriptHooks();
        StartDelayedCalls();
        m_GameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        m_GameObject->SetName("Probe");
        m_GameObject->Activate();
        // The view stays detached from the game object here. The hooks take both as separate
        // arguments, so the direct tests need no attachment; the joined-peer tests attach it
        // themselves.
        m_View =
            static_cast<NetworkView*>(CreateObjectFromClassId(kClassIDNetworkView, 0, nullptr, kCreateObjectDefault));
        // Taking the log also empties it, so whatever the set-up has logged can't show up in a
        // test's first expectation.
        TakeCallLog();
    }
    void TearDown() override
    {
        // The behaviours before their game object and their scripts.
        for (MonoBehaviour* behaviour : m_Behaviours)
            DestroyEngineObject(behaviour);
        DestroyEngineObject(m_View);
        DestroyEngineObject(m_GameObject);
        for (MonoScript* script : m_Scripts)
            DestroyEngineObject(script);
        ScriptFixtureTest::TearDown();
    }

    // Makes a new script object on each call, even for a class already added, so one test can hold
    // two behaviours of one class. The order of the calls matters: with two scripts that share a
    // method, the one added first runs it.
    MonoBehaviour& AddScript(const char* className)
    {
        MonoScript* script = MakeFixtureScript(className);
        m_Scripts.push_back(script);
        MonoBehaviour& behaviour = AttachFixtureBehaviour(*m_GameObject, *script);
        behaviour.AfterLoad(kAfterLoadFromFile);
        // Remembered for TearDown, which destroys the behaviours ahead of the scripts they were
        // made from.
        m_Behaviours.push_back(&behaviour);
        return behaviour;
    }

    // A managed argument array.
    struct Arguments
    {
        // In parameter order; a null entry stands for a null argument. The adding methods return
        // the object itself, so a whole list can be built inside one call expression.
        std::vector<MonoObject*> values;
        Arguments& Int(int32_t value) { return Box(mono_get_int32_class(), &value); }
        Arguments& Float(float value) { return Box(mono_get_single_class(), &value); }
        Arguments& Double(double value) { return Box(mono_get_double_class(), &value); }
        Arguments& Long(int64_t value) { return Box(mono_get_int64_class(), &value); }
        Arguments& Bool(bool value)
        {
            // A managed Boolean is one byte, so the value is boxed from a byte that is exactly 0
            // or 1.
            uint8_t byte = value ? 1 : 0;
            return Box(mono_get_boolean_class(), &byte);
        }
        Arguments& Text(const std::string& text)
        {
            values.push_back(reinterpret_cast<MonoObject*>(CreateManagedStringFromString(text)));
            return *this;
        }
        Arguments& Null()
        {
            values.push_back(nullptr);
            return *this;
        }
        Arguments& Bytes(const std::vector<uint8_t>& bytes)
        {
            values.push_back(
                reinterpret_cast<MonoObject*>(CreateManagedArray(bytes.data(), bytes.size(), mono_get_byte_class())));
            return *this;
        }
        // Boxing copies the value, so the pointer may be to a local. It must point to at least as
        // many bytes as the class holds: three floats for a Vector3, four for a Quaternion. The
        // class given here is the type that the sender compares with the declaration.
        Arguments& Box(MonoClass* klass, const void* value)
        {
            values.push_back(mono_value_box(mono_domain_get(), klass, const_cast<void*>(value)));
            return *this;
        }
        // Builds a fresh object array on each call. The elements go in through mono_array_setref
        // because the collector has to be told of references stored in the managed heap.
        MonoArray* Array() const
        {
            MonoArray* array = mono_array_new(mono_domain_get(), mono_get_object_class(), values.size());
            for (size_t i = 0; i < values.size(); ++i)
                mono_array_setref(array, i, values[i]);
            return array;
        }
    };

    bool Pack(const char* name, const Arguments& arguments, RakNet::BitStream& stream)
    {
        return PackScriptRPCArguments(*m_GameObject, name, stream, arguments.Array(), *m_View);
    }
    bool Invoke(const char* name, RakNet::BitStream& stream, RakNet::Time timestamp = 0)
    {
        // Reading starts at the first bit whatever was read before, so one stream can serve
        // several calls, as the crafted stream for 'Unmarked' and 'Missing' does.
        stream.ResetReadPointer();
        // No real peer sends here. The unassigned address reaches the script as player -1, which
        // the test of the info parameter expects.
        return InvokeScriptRPC(*m_GameObject, name, stream, RakNet::UNASSIGNED_SYSTEM_ADDRESS, NetworkViewID(),
                               timestamp, *m_View);
    }

    GameObject* m_GameObject = nullptr;
    NetworkView* m_View = nullptr;
    std::vector<MonoScript*> m_Scripts;
    std::vector<MonoBehaviour*> m_Behaviours;
};

TEST_F(NetworkScriptCallsTest, EverySupportedTypeArrivesAsSent)
{
    AddScript("RPCTarget");
    Arguments arguments;
    // NetworkPlayer is boxed straight from its 32-bit ID, so 3 prints as "3" in the log.
    int32_t player = 3;
    NetworkViewID viewID;
    viewID.m_ID = 7;
    const float vector[] = {1.0f, 2.5f, -3.0f};
    const float rotation[] = {0.0f, 0.5f, 0.0f, 1.0f};
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // The text is given as UTF-8 bytes: two accented letters of two bytes each around a "t". It
    // shows that characters outside ASCII survive the compression and both conversions.
    arguments.Bool(true).Int(-42).Float(1.5f).Text("\xC3\xA9t\xC3\xA9");
    arguments.Box(common.m_NetworkPlayer, &player).Box(common.m_NetworkViewID, &viewID);
    arguments.Box(common.m_Vector3, vector).Box(common.m_Quaternion, rotation).Bytes({1, 2, 255});
    RakNet::BitStream stream;
    ASSERT_TRUE(Pack("Every", arguments, stream));
    ASSERT_TRUE(Invoke("Every", stream));
    EXPECT_EQ("Every True -42 1.5 \xC3\xA9t\xC3\xA9 3 AllocatedID: 7 1,2.5,-3 0,0.5,0,1 01-02-FF;", TakeCallLog());
    // The reader must use up exactly what the sender wrote. A leftover would mean that the two
    // sides disagree on the size of a type, which would shift the arguments after it.
    EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
}

TEST_F(NetworkScriptCallsTest, AnInfoParameterIsFilledOnArrivalAndNeverSent)
{
    AddScript("RPCTarget");
    RakNet::BitStream stream;
    ASSERT_TRUE(Pack("WithInfo", Arguments().Int(5), stream));
    // The 32 bits are the int alone. The sender was also given just one argument, so the info
    // parameter doesn't count towards the expected number.
    EXPECT_EQ(32u, stream.GetNumberOfBitsUsed());
    // The timestamp is in milliseconds and the script sees seconds: 2500 arrives as 2.5.
    ASSERT_TRUE(Invoke("WithInfo", stream, 2500));
    EXPECT_EQ("WithInfo 5 from -1 at 2.5;", TakeCallLog());
}

TEST_F(NetworkScriptCallsTest, TheSenderRefusesArgumentsThatDoNotMatchAndSendsNothing)
{
    AddScript("RPCTarget");
    struct Case
    {
        const char* method;
        Arguments arguments;
        const char* error;
    };
    // Each case breaks one rule. Types must match exactly, so a Double is not narrowed to a
    // Single, and a null is refused with its own message. 'Wide' gets the Int64 it declares and
    // still fails, because the type has no wire form.
    const std::vector<Case> cases = {
        {"Real", Arguments().Double(1.0),
         "Sending RPC failed because 'Real' parameter 0 didn't match the RPC declaration. Expected 'Single' but got "
         "'Double'"},
        {"Real", Arguments().Null(), "Sending RPC failed because 'Real' parameter 0 was null"},
        {"Real", Arguments(),
         "Sending RPC 'Real' failed because the number of supplied parameters doesn't match the rpc declaration. "
         "Expected 1 but got 0 parameters."},
        {"Real", Arguments().Float(1.0f).Float(2.0f),
         "Sending RPC 'Real' failed because the number of supplied parameters doesn't match the rpc declaration. "
         "Expected 1 but got 2 parameters."},
        {"Wide", Arguments().Long(1), "Sending RPC failed because 'Wide' parameter 0 (Int64) is not supported."},
        {"Unmarked", Arguments().Int(1),
         "RPC call failed because the function 'Unmarked' in 'RPCTarget' does not have the RPC attribute. You need to "
         "add the RPC attribute in front of the function declaration"},
        {"Missing", Arguments(),
         "RPC call failed because the function 'Missing' does not exist in the any script attached to'Probe'"},
        {"Words", Arguments().Text(std::string(4096, 'x')),
         "Strings sent via RPC calls may not be larger than 4096 UTF8 characters"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        // A new stream for each case, so the zero bits expected below prove that this refusal
        // wrote nothing, not even the start of an argument.
        RakNet::BitStream stream;
        EXPECT_FALSE(Pack(c.method, c.arguments, stream)) << c.error;
        EXPECT_EQ(0u, stream.GetNumberOfBitsUsed()) << c.error;
        std::string all;
        EXPECT_EQ(1, CountEntries(console, c.error, all)) << all;
    }
    // The other side of the limit: 4095 bytes pass and arrive whole, while the 4096 in the last
    // case above are refused.
    RakNet::BitStream longest;
    EXPECT_TRUE(Pack("Words", Arguments().Text(std::string(4095, 'x')), longest));
    ASSERT_TRUE(Invoke("Words", longest));
    EXPECT_EQ("Words 4095;", TakeCallLog());
}

TEST_F(NetworkScriptCallsTest, TheReceiverRefusesCraftedCallsWithOneLineAndInvokesNothing)
{
    AddScript("RPCTarget");
    const std::string mismatch =
        "Failed to invoke arriving RPC method because the parameters didn't match the function "
        "declaration.";
    RakNet::BitStream cutText;
    ASSERT_TRUE(Pack("Words", Arguments().Text("a text the sender meant whole"), cutText));
    // Keeps the first half of the packed bytes, so the text breaks off before its end.
    RakNet::BitStream cutTextShort(cutText.GetData(), cutText.GetNumberOfBytesUsed() / 2);

    RakNet::BitStream hugeBytes; // claims 2^31 - 1 bytes and carries three
    hugeBytes.WriteTyped<int32_t>(0x7FFFFFFF);
    hugeBytes.Write("abc", 3);
    // Three bits are too few for the 32 of the float that 'Real' reads.
    RakNet::BitStream threeBits;
    threeBits.Write1();
    threeBits.Write0();
    threeBits.Write1();
    // Carries all 64 bits of the value, so the refusal comes from the parameter's type and not
    // from missing data.
    RakNet::BitStream wide;
    wide.WriteTyped<int64_t>(1);
    // A well-formed int, so what fails is the method: once for the missing attribute and once for
    // the unknown name.
    RakNet::BitStream unmarked;
    unmarked.WriteTyped<int32_t>(1);

    struct Case
    {
        const char* method;
        // Points to the streams above, which have to outlive the table.
        RakNet::BitStream* stream;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Words", &cutTextShort, mismatch + " 'Words' of 'RPCTarget'."},
        {"Bytes", &hugeBytes, mismatch + " 'Bytes' of 'RPCTarget'."},
        {"Real", &threeBits, mismatch + " 'Real' of 'RPCTarget'."},
        {"Wide", &wide, mismatch + " 'Wide' of 'RPCTarget'."},
        {"Unmarked", &unmarked,
         "RPC call failed because the function 'Unmarked' in 'RPCTarget' does not have the RPC attribute."},
        {"Missing", &unmarked,
         "RPC call failed because the function 'Missing' does not exist in any script attached "
         "to'Probe'"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        // The crafted length asks for almost 2 GiB. A receiver that allocated the array before
        // comparing the length with the packet would grow the heap far beyond the 16 MiB (2^24
        // bytes) allowed below.
        const int64_t heapBefore = mono_gc_get_heap_size();
        EXPECT_FALSE(Invoke(c.method, *c.stream)) << c.error;
        // Nothing is allocated for a length the packet cannot hold.
        EXPECT_LT(mono_gc_get_heap_size() - heapBefore, int64_t(1) << 24) << c.error;
        std::string all;
        EXPECT_EQ(1, CountEntries(console, c.error, all)) << all;
        EXPECT_EQ("", TakeCallLog()) << c.error;
    }
}

TEST_F(NetworkScriptCallsTest, TwoScriptsWithTheMethodGetItWrittenOnceAndTheFirstRunsIt)
{
    AddScript("RPCTarget");
    AddScript("RPCSecond");
    RakNet::BitStream stream;
    ASSERT_TRUE(Pack("Shared", Arguments().Int(5), stream));
    // One int's worth of bits: the second script with the method adds no second copy of the
    // arguments.
    EXPECT_EQ(32u, stream.GetNumberOfBitsUsed());
    ASSERT_TRUE(Invoke("Shared", stream));
    EXPECT_EQ("first 5;", TakeCallLog());

    // The second script's declaration is checked too.
    ConsoleCapture console;
    RakNet::BitStream refused;
    EXPECT_FALSE(Pack("Shared", Arguments().Float(1.0f), refused));
    std::string all;
    EXPECT_EQ(1, CountEntries(console, "'Shared' parameter 0 didn't match", all)) << all;
}

TEST_F(NetworkScriptCallsTest, AnEnumeratorBecomesACoroutineAndAnEmptyByteArrayArrivesEmpty)
{
    MonoBehaviour& behaviour = AddScript("RPCTarget");
    RakNet::BitStream later;
    ASSERT_TRUE(Pack("Later", Arguments().Int(4), later));
    ASSERT_TRUE(Invoke("Later", later));
    // The log already holds the line when the invocation returns, so the coroutine's first part
    // runs at once. The count below shows that the rest is still pending.
    EXPECT_EQ("Later 4;", TakeCallLog());
    EXPECT_EQ(1u, behaviour.GetCoroutineCount());

    RakNet::BitStream empty;
    ASSERT_TRUE(Pack("Bytes", Arguments().Bytes({}), empty));
    // Just the length, which is zero. An empty array is therefore a valid argument, unlike a null
    // one.
    EXPECT_EQ(32u, empty.GetNumberOfBitsUsed());
    ASSERT_TRUE(Invoke("Bytes", empty));
    EXPECT_EQ("Bytes 0;", TakeCallLog());
}

TEST_F(NetworkScriptCallsTest, TheScriptCacheReportsOnlyRPCAttributedMethods)
{
    AddScript("RPCTarget");
    const std::vector<std::string>& names = NetworkView::GetRegisteredRPCNames();
    // Looks names up one at a time instead of comparing the whole list, so further names in it
    // don't disturb the test.
    auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(has("Every"));
    EXPECT_TRUE(has("Shared"));
    EXPECT_TRUE(has("Later"));
    EXPECT_FALSE(has("Unmarked"));
}

class ScriptStateTest : public NetworkScriptCallsTest
{
protected:
    // For a value type the pointer is to the value; for a reference type it is the object itself,
    // as mono_field_set_value wants it. That is why the numbers are passed by address and the
    // string directly. The name must be a field of the script's class.
    void SetField(MonoBehaviour& behaviour, const char* name, const void* value)
    {
        MonoClassField* field = mono_class_get_field_from_name(behaviour.GetClass(), name);
        mono_field_set_value(behaviour.GetInstance(), field, const_cast<void*>(value));
    }
    // Packs the script's state and tells whether it counts as changed. The record collects the
    // packed state for use as a later reference; without a reference there is nothing to compare
    // with. This overload hides the base fixture's Pack for RPC arguments.
    bool Pack(MonoBehaviour& behaviour, RakNet::BitStream& stream, std::vector<uint8_t>* record = nullptr,
              const std::vector<uint8_t>* reference = nullptr)
    {
        BitstreamPacker packer(stream, record, reference != nullptr ? reference->data() : nullptr,
                               reference != nullptr ? int32_t(reference->size()) : 0, false);
        SerializeScriptState(behaviour, packer, NetworkMessageInfo());
        return packer.HasChanged();
    }
};

TEST_F(ScriptStateTest, AScriptPacksAndReadsItsStateOnlyDuringTheCall)
{
    MonoBehaviour& sender = AddScript("StateScript");
    int32_t number = 42;
    float real = 2.5f;
    SetField(sender, "m_Number", &number);
    SetField(sender, "m_Real", &real);
    SetField(sender, "m_Text", CreateManagedString("hi"));
    RakNet::BitStream stream;
    // Without a reference the state counts as changed and is written in full.
    EXPECT_TRUE(Pack(sender, stream));
    EXPECT_EQ("Serialize writing 42 2.5 hi;", TakeCallLog());

    // A second behaviour with its fields untouched, so the values it logs can only have come from
    // the stream.
    MonoBehaviour& receiver = AddScript("StateScript");
    // The last argument turns the packer round to reading. The stream has only been written so
    // far, so reading begins at its start.
    BitstreamPacker reader(stream, nullptr, nullptr, 0, true);
    SerializeScriptState(receiver, reader, NetworkMessageInfo());
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ("Serialize reading 42 2.5 hi;", TakeCallLog());

    // The fixture script kept the BitStream it was handed. This has to follow the calls above,
    // which gave it one: once they have returned, using the kept object raises the exception
    // instead of reaching a packer that no longer exists.
    EXPECT_EQ("NullReferenceException ''", HostTestString(CallFixture("StateScript", "UseKeptStream", {})));
}

TEST_F(ScriptStateTest, AnInactiveScriptPacksNothing)
{
    MonoBehaviour& script = AddScript("StateScript");
    // The script itself stays attached; only its game object is inactive. The empty log below
    // shows that OnSerializeNetworkView isn't even called.
    m_GameObject->Deactivate(DeactivateMode::kByScript);
    RakNet::BitStream stream;
    EXPECT_FALSE(Pack(script, stream));
    EXPECT_EQ(0u, stream.GetNumberOfBitsUsed());
    EXPECT_EQ("", TakeCallLog());
}

TEST_F(ScriptStateTest, ScriptFloatsAreSentOnceTheyMoveByTheDefaultTolerance)
{
    MonoBehaviour& script = AddScript("StateScript");
    float real = 1.0f;
    SetField(script, "m_Real", &real);
    std::vector<uint8_t> reference;
    RakNet::BitStream first;
    // The first pack's record becomes the reference for both later ones.
    Pack(script, first, &reference);

    std::vector<uint8_t> record;
    // Moves by about 0.000005, which is within the tolerance, so nothing counts as changed.
    real = 1.000005f;
    SetField(script, "m_Real", &real);
    RakNet::BitStream small;
    EXPECT_FALSE(Pack(script, small, &record, &reference));

    // The record starts empty again while the reference stays the first state. The next value is
    // thus measured from 1.0, a move of about 0.00002, and not from the small step before it.
    record.clear();
    real = 1.00002f;
    SetField(script, "m_Real", &real);
    RakNet::BitStream large;
    EXPECT_TRUE(Pack(script, large, &record, &reference));
}

TEST_F(ScriptStateTest, TheRawBoolCallSendsSevenAsTrueAndLeavesOne)
{
    MonoBehaviour& script = AddScript("RawBoolScript");
    RakNet::BitStream stream;
    Pack(script, stream);
    EXPECT_EQ("Serializeb 1;", TakeCallLog());
    // Seven needs three bits as a number. A single bit shows that it was reduced to a truth value
    // before writing, and the logged 1 shows that the script's own variable was set to the same
    // form.
    ASSERT_EQ(1u, stream.GetNumberOfBitsUsed());
    bool bit = false;
    ASSERT_TRUE(stream.ReadBit(bit));
    EXPECT_TRUE(bit);
}
// A peer joined to a server whose view's game object runs the fixture scripts, sending calls it
// crafted: each refused call gives one line and runs nothing, and the view still takes good calls.
class JoinedPeerRPCTest : public NetworkScriptCallsTest, protected LoopbackNetwork
{
protected:
    void SetUp() override
    {
        NetworkScriptCallsTest::SetUp();
        // The engine's network messages are dropped, so they can't add calls or log lines to the
        // counts made here.
        SetNetworkMessageSinkForTests(&IgnoreBroadcast);
        m_Server = NewManager();
        // The manager is made current before the server starts and the view gets its ID, so both
        // happen with it in place.
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, m_Server);
        StartServer();
        // An arriving call names only the view. The attachment leads from there to the game object
        // whose scripts are searched.
        m_GameObject->AttachComponent(*m_View);
        m_ViewID.m_ID = 1;
        m_ViewID.m_Type = 1;
        m_View->SetViewID(m_ViewID);
        AddScript("RPCTarget");
        AddScript("RPCSecond");
    }
    void TearDown() override
    {
        // The view and scripts go while the manager is still current. The manager is then taken
        // out of the context before it is destroyed, so the context never holds a dead pointer.
        NetworkScriptCallsTest::TearDown();
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, nullptr);
        DestroyManagers();
        SetNetworkMessageSinkForTests(nullptr);
    }
    static void IgnoreBroadcast(const char*, bool, int) {}

    // A call of the view in mode "server" with crafted argument bytes.
    RakNet::BitStream Call(const std::function<void(RakNet::BitStream&)>& arguments)
    {
        RakNet::BitStream stream;
        // The order is the wire order: view ID, three mode bits, then arguments. The bits follow
        // each other without padding, so the arguments don't begin on a byte boundary.
        m_ViewID.Write(stream);
        const unsigned char mode = 0;
        // The last argument marks the bits as right-aligned: the low three bits of the byte are
        // the ones written.
        stream.WriteBits(&mode, 3, true);
        arguments(stream);
        return stream;
    }

    NetworkViewID m_ViewID;
};

TEST_F(JoinedPeerRPCTest, CraftedCallsGiveOneLineEachAndChangeNothing)
{
    ScriptedKitPeer peer(*this);
    peer.JoinServer(m_Port);
    const std::string mismatch =
        "Failed to invoke arriving RPC method because the parameters didn't match the function "
        "declaration.";
    // The third case captures this stream by reference and reads it when the call is built, so it
    // must live as long as the table.
    RakNet::BitStream text;
    RakNet::StringCompressor::Instance().EncodeString("a text the sender meant whole", 4096, text);
    struct Case
    {
        const char* name;
        std::function<void(RakNet::BitStream&)> arguments;
        std::string line;
    };
    // The first call is well formed but names a method without the attribute. The others name RPC
    // methods with arguments that can't be read: an int in place of a text, the first four bytes
    // of a longer text, and a length far beyond the three bytes that follow.
    const std::vector<Case> cases = {
        {"Plain", [](RakNet::BitStream& s) { s.WriteTyped<int32_t>(1); },
         "the function 'Plain' in 'RPCTarget' does not have the RPC attribute"},
        {"Words", [](RakNet::BitStream& s) { s.WriteTyped<int32_t>(5); }, mismatch + " 'Words' of 'RPCTarget'."},
        {"Words", [&](RakNet::BitStream& s) { s.Write(reinterpret_cast<const char*>(text.GetData()), 4); },
         mismatch + " 'Words' of 'RPCTarget'."},
        {"Bytes",
         [](RakNet::BitStream& s)
         {
             s.WriteTyped<int32_t>(0x7FFFFFFF);
             s.Write("abc", 3);
         },
         mismatch + " 'Bytes' of 'RPCTarget'."},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        RakNet::BitStream call = Call(c.arguments);
        peer.SendRPC(c.name, call);
        // The call has to travel to the server and be handled before the console and the call log
        // are looked at.
        ASSERT_TRUE(peer.Settle());
        std::string all;
        EXPECT_EQ(1, CountEntries(console, c.line, all)) << all;
        // One log entry in all: each ends with its source.
        EXPECT_EQ(1u, CountOccurrencesOf(all, "(Filename: ")) << all;
        EXPECT_EQ("", TakeCallLog()) << c.line;
    }
    // The same peer, still joined after its refused calls, sends a valid one. The leftovers of a
    // refused call must not spoil the reading of the next.
    RakNet::BitStream good = Call([](RakNet::BitStream& s) { s.WriteTyped<float>(2.5f); });
    peer.SendRPC("Real", good);
    ASSERT_TRUE(peer.Settle());
    EXPECT_EQ("Real 2.5;", TakeCallLog());
}
} // namespace
