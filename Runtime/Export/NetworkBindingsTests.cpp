// Tests of the network classes' internal calls where the engine's side shows what they did: the
// RPC buffer after RemoveRPCs, the GUID a text connects to, the connection tester's address and
// cached result, and a host list of two hosts made managed.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Export/MasterServerBindings.h"
#include "Runtime/Mono/ScriptingHostTestSupport.h"
#include "Runtime/Mono/ScriptingImages.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

namespace
{
// Outside services that only record what the manager asks of them.
class RecordingServices : public NetworkOutsideServices
{
public:
    // Claims no packet: the answer is kNotMine whatever arrives, so a test never depends on these
    // services consuming one.
    PacketOutcome HandlePacket(NetworkManager&, RakNet::Packet&, uint8_t) override { return PacketOutcome::kNotMine; }
    // Keeps only the 64-bit value of the GUID and answers 0 without connecting anywhere. The GUID
    // test reads the recorded values back to see what number a text was turned into.
    int32_t ConnectViaNat(NetworkManager&, const RakNet::RakNetGUID& server, int32_t, const std::string&) override
    {
        m_Guids.push_back(server.g);
        return 0;
    }
    void ConnTesterAddressChanged(NetworkManager&) override { ++m_TesterChanges; }

    // One entry for each ConnectViaNat call, in call order, zeros included. gtest builds a new
    // fixture for each test, so the list starts empty every time.
    std::vector<uint64_t> m_Guids;
    int m_TesterChanges = 0;
};

// A network manager in its slot for the test, with recording services.
class NetworkBindingsTest : public testing::Test
{
protected:
    // Puts a fresh manager in the global slot, because the internal calls find their manager there
    // and take none as an argument. The previous occupant is read before the slot is overwritten,
    // so that TearDown can put it back.
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        ASSERT_NE(GetHostTestImage(), nullptr);
        m_Previous = GetManagerContext().GetManager(ManagerContext::kNetworkManager);
        m_Manager = ObjectDynamicCast<NetworkManager>(
            CreateObjectFromClassId(kClassIDNetworkManager, 0, nullptr, kCreateObjectDefault));
        // The recorder is attached before the manager becomes reachable through the slot, so no
        // script call can find the manager without it.
        m_Manager->SetOutsideServices(&m_Services);
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, m_Manager);
    }
    void TearDown() override
    {
        // The order matters: the slot first stops pointing at the test's manager, then the manager
        // lets go of m_Services, which belongs to the fixture, and only then is it destroyed.
        // Destroying it earlier would leave the slot holding a dead pointer.
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, m_Previous);
        m_Manager->SetOutsideServices(nullptr);
        DestroyEngineObject(m_Manager);
    }

    // Calls a static member of OrvikEngine.Network by its managed signature ("RemoveRPCs(NetworkPlayer)").
    MonoObject* CallNetwork(const char* signature, std::vector<void*> arguments)
    {
        MonoClass* network = mono_class_from_name(GetEngineScriptingImage(), "OrvikEngine", "Network");
        // The parameter types in the signature pick the overload, which a lookup by name alone
        // could not do for the two forms of RemoveRPCs. The description must include the
        // namespace, as the true passed to mono_method_desc_new says.
        const std::string full = std::string("OrvikEngine.Network:") + signature;
        MonoMethodDesc* description = mono_method_desc_new(full.c_str(), true);
        MonoMethod* method = mono_method_desc_search_in_class(description, network);
        mono_method_desc_free(description);
        // The arguments follow Mono's invoke convention: a value type goes in as the address of
        // its value, such as &player, while a string goes in as the MonoString pointer itself.
        return InvokeExpectingNoException(method, nullptr, arguments.data(), full);
    }

    GameManager* m_Previous = nullptr;
    NetworkManager* m_Manager = nullptr;
    RecordingServices m_Services;
};

TEST_F(NetworkBindingsTest, RemovingAPlayersRPCsTakesThemFromEveryGroup)
{
    RakNet::BitStream parameters;
    // Player 3 has calls in groups 0 and 31 and player 4 has one in group 5, so a removal that
    // looked at a single group would leave more than "C" behind.
    m_Manager->AddRPCToBuffer("A", 3, NetworkViewID(), 0, parameters);
    m_Manager->AddRPCToBuffer("B", 3, NetworkViewID(), 31, parameters);
    m_Manager->AddRPCToBuffer("C", 4, NetworkViewID(), 5, parameters);
    // The address of this integer is passed as the NetworkPlayer value, which relies on the
    // managed struct being a single 32-bit player number.
    int32_t player = 3;
    CallNetwork("RemoveRPCs(OrvikEngine.NetworkPlayer)", {&player});
    // ASSERT and not EXPECT, since the next line indexes element 0 and must not run on an empty
    // buffer.
    ASSERT_EQ(1u, m_Manager->GetBufferedRPCs().size());
    EXPECT_EQ("C", m_Manager->GetBufferedRPCs()[0].name);

    // One group only.
    m_Manager->AddRPCToBuffer("D", 4, NetworkViewID(), 6, parameters);
    player = 4;
    int32_t group = 5;
    // Both remaining calls belong to player 4, "C" in group 5 and "D" in group 6, so only the
    // group argument can explain why "D" survives.
    CallNetwork("RemoveRPCs(OrvikEngine.NetworkPlayer,int)", {&player, &group});
    ASSERT_EQ(1u, m_Manager->GetBufferedRPCs().size());
    EXPECT_EQ("D", m_Manager->GetBufferedRPCs()[0].name);
}

TEST_F(NetworkBindingsTest, AGuidTextIsReadAsAnUnsignedDecimalUpToTheFirstOtherCharacter)
{
    // The first text is 2^64 - 1, the largest value a uint64_t holds, which a signed parse could
    // not return. "123abc" stops at the "a" and gives 123; "abc" has no leading digit and still
    // connects, with 0.
    for (const char* text : {"18446744073709551615", "123abc", "abc", ""})
        CallNetwork("Connect(string)", {CreateManagedString(text)});
    // Comparing the whole vector also checks that each text led to exactly one connection attempt,
    // in order.
    EXPECT_EQ((std::vector<uint64_t>{18446744073709551615ull, 123, 0, 0}), m_Services.m_Guids);
}

TEST_F(NetworkBindingsTest, ANewTesterPortKeepsTheAddressAndForgetsTheCachedResult)
{
    RakNet::SystemAddress tester;
    ASSERT_TRUE(tester.SetBinaryAddress("10.4.5.6"));
    tester.port = 7000;
    m_Manager->SetConnTesterAddress(tester);
    // Any result other than -1 would do here; it only has to differ from the value expected after
    // the reset.
    m_Manager->SetTestResult(2);
    // Taken after the set-up calls, so that the final check counts only the notification caused by
    // the port setter.
    const int changes = m_Services.m_TesterChanges;

    int32_t port = 7001;
    // A property setter is an ordinary method named set_ plus the property, here with one
    // parameter. The temporary vector lives until the end of the full expression, so its data
    // outlasts the invoke.
    mono_runtime_invoke(
        mono_class_get_method_from_name(mono_class_from_name(GetEngineScriptingImage(), "OrvikEngine", "Network"),
                                        "set_connectionTesterPort", 1),
        nullptr, std::vector<void*>{&port}.data(), nullptr);
    EXPECT_EQ("10.4.5.6", m_Manager->GetConnTesterAddress().ToString(false));
    EXPECT_EQ(7001, m_Manager->GetConnTesterAddress().port);
    EXPECT_EQ(-1, m_Manager->GetTestResult());
    EXPECT_EQ(changes + 1, m_Services.m_TesterChanges);
}

std::string FieldText(MonoObject* object, const char* field)
{
    MonoString* text = nullptr;
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), field), &text);
    return ManagedStringToString(text);
}

// mono_field_get_value copies as many bytes as the field is wide. Starting from 0 keeps the upper
// bytes zero when the field is narrower than an int; a field wider than four bytes must not be
// read this way.
int32_t FieldInt(MonoObject* object, const char* field)
{
    int32_t value = 0;
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), field), &value);
    return value;
}

// Needs no manager in the slot, because the hosts are handed straight to CreateManagedHostList.
TEST(NetworkHostListBindings, EveryHostAndItsAddressesBecomeManaged)
{
    ASSERT_NE(GetHostTestImage(), nullptr);
    EXPECT_EQ(0u, GetManagedArrayLength(CreateManagedHostList({})));

    HostData host;
    host.useNat = 1;
    host.gameType = "Race";
    host.gameName = "Stadium";
    host.connectedPlayers = 2;
    host.playerLimit = 8;
    host.IP = {"10.0.0.1", "192.168.1.2"};
    host.port = 25000;
    host.passwordProtected = true;
    // Bytes outside ASCII, so the comparison below shows that the text survives the conversion to
    // a managed string and back.
    host.comment = "\xC3\xA9t\xC3\xA9";
    host.guid = "42";
    HostData other;
    other.gameName = "Other";
    MonoArray* list = CreateManagedHostList({host, other});
    ASSERT_EQ(2u, GetManagedArrayLength(list));
    MonoObject* first = GetManagedArrayData<MonoObject*>(list)[0];
    EXPECT_EQ(1, FieldInt(first, "m_Nat"));
    EXPECT_EQ("Race", FieldText(first, "m_GameType"));
    EXPECT_EQ("Stadium", FieldText(first, "m_GameName"));
    EXPECT_EQ(2, FieldInt(first, "m_ConnectedPlayers"));
    EXPECT_EQ(8, FieldInt(first, "m_PlayerLimit"));
    EXPECT_EQ(25000, FieldInt(first, "m_Port"));
    EXPECT_EQ(1, FieldInt(first, "m_PasswordProtected"));
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", FieldText(first, "m_Comment"));
    EXPECT_EQ("42", FieldText(first, "m_GUID"));
    MonoArray* addresses = nullptr;
    mono_field_get_value(first, mono_class_get_field_from_name(mono_object_get_class(first), "m_IP"), &addresses);
    // Guards the read of element 1 below. The second address is the one compared, which would
    // catch a conversion that repeated the first.
    ASSERT_EQ(2u, GetManagedArrayLength(addresses));
    EXPECT_EQ("192.168.1.2", ManagedStringToString(GetManagedArrayData<MonoString*>(addresses)[1]));
    EXPECT_EQ("Other", FieldText(GetManagedArrayData<MonoObject*>(list)[1], "m_GameName"));
}
} // namespace
