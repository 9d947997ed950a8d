// Message identifiers, forwarders and the class-by-message table.
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Checks message numbering, conflict reports, handler inheritance, the class-by-message table and
// the payload encodings. The built-in messages are compared with a table of expected rows. For the
// table tests a fixture numbers the messages and supplies one empty forwarder per class ID; a test
// fills some of them, calls Initialize, then reads bits or dispatches. The handlers only append to
// s_Calls, which shows who was called and with what. Numbering writes into process-wide
// identifiers, so those IDs outlive a single test.
struct BuiltInRow
{
    const char* m_Name;
    int m_MessageID;
    uint32_t m_Options;
    int m_ParameterClassId;
    const char* m_ScriptParameterName;
};

// Definition order; IDs by byte-wise name order.
const BuiltInRow kBuiltIns[] = {
    {"OnTriggerEnter", 33, 1, 56, nullptr},
    {"OnTriggerExit", 34, 1, 56, nullptr},
    {"OnTriggerStay", 35, 1, 56, nullptr},
    {"OnCollisionEnter", 6, 1, 100004, nullptr},
    {"OnCollisionExit", 7, 1, 100004, nullptr},
    {"OnCollisionStay", 8, 1, 100004, nullptr},
    {"OnJointBreak", 20, 1, 100002, nullptr},
    {"OnTransformChanged", 32, 0, 100000, nullptr},
    {"OnParticleCollision", 24, 1, 1, nullptr},
    {"OnDidModifyMeshValidity", 15, 0, 0, nullptr},
    {"OnDidModifyMeshDelete", 14, 0, 0, nullptr},
    {"OnDidModifyMeshBounds", 13, 0, 0, nullptr},
    {"OnDidModifyMesh", 12, 0, 0, nullptr},
    {"OnLayersChanged", 21, 0, 0, nullptr},
    {"OnDestroyedComponent", -1, 2, 0, nullptr},
    {"OnDidAddComponent", 11, 0, 2, nullptr},
    {"OnBecameVisible", 5, 1, 0, nullptr},
    {"OnBecameInvisible", 4, 1, 0, nullptr},
    {"OnWillRenderObject", 36, 5, 0, nullptr},
    {"OnPreCull", 28, 5, 0, nullptr},
    {"OnPostRender", 27, 5, 0, nullptr},
    {"OnPreRender", 29, 5, 0, nullptr},
    {"OnControllerColliderHit", 10, 1, 100003, nullptr},
    {"ForceRecreateCollider", 0, 0, 0, nullptr},
    {"ShiftLightmapIndex", 38, 1, 100000, nullptr},
    {"OnServerInitialized", 30, 1, 100000, "NetworkPlayer"},
    {"OnPlayerConnected", 25, 1, 100000, "NetworkPlayer"},
    {"OnConnectedToServer", 9, 1, 0, nullptr},
    {"OnPlayerDisconnected", 26, 1, 100000, "NetworkPlayer"},
    {"OnDisconnectedFromServer", 17, 1, 100000, "NetworkDisconnection"},
    {"OnFailedToConnect", 18, 1, 100000, "NetworkConnectionError"},
    {"OnFailedToConnectToMasterServer", 19, 1, 100000, "NetworkConnectionError"},
    {"OnDisconnectedFromMasterServer", 16, 1, 100000, "NetworkDisconnection"},
    {"OnMasterServerEvent", 23, 1, 100000, "MasterServerEvent"},
    {"OnLevelWasLoaded", 22, 1, 100000, nullptr},
    {"OnApplicationPause", 2, 1, 100001, nullptr},
    {"OnApplicationFocus", 1, 1, 100001, nullptr},
    {"OnApplicationQuit", 3, 1, 0, nullptr},
    {"OnTerrainChanged", 31, 1, 100000, "TerrainChangedFlags"},
    {"SetLightmapIndex", 37, 1, 100000, nullptr},
};

// Building a std::string from a null pointer is undefined, so null becomes a visible text.
// Comparing by text also lets two equal names at different addresses match.
std::string OrNull(const char* text)
{
    return text ? text : "(null)";
}
} // namespace

TEST(MessageIdentifier, BuiltInsAreListedInTableOrderAndNumberedByName)
{
    // A notification manager made by an earlier test may have numbered the notification.
    const int notificationID = kOnDestroyedComponent.m_MessageID;
    // The expected row holds -1, and InitializeMessageIdentifiers does not touch a name that is
    // missing from the component map, so an earlier number would remain and fail the comparison.
    kOnDestroyedComponent.m_MessageID = -1;
    MessageHandler handler;
    handler.InitializeMessageIdentifiers();
    const MessageIdentifierList& list = GetMessageIdentifierList();
    const size_t rowCount = sizeof(kBuiltIns) / sizeof(kBuiltIns[0]);
    ASSERT_EQ(40u, rowCount);
    // The process-wide list may be longer than the table; the loop compares only its first 40
    // entries, by position.
    ASSERT_GE(list.size(), rowCount);
    for (size_t i = 0; i < rowCount; ++i)
    {
        const BuiltInRow& row = kBuiltIns[i];
        const MessageIdentifier& listed = *list[i];
        SCOPED_TRACE(row.m_Name);
        EXPECT_STREQ(row.m_Name, listed.m_Name);
        EXPECT_EQ(row.m_MessageID, listed.m_MessageID);
        EXPECT_EQ(row.m_Options, listed.m_Options);
        EXPECT_EQ(row.m_ParameterClassId, listed.m_ParameterClassId);
        EXPECT_EQ(OrNull(row.m_ScriptParameterName), OrNull(listed.m_ScriptParameterName));
        // The notification row has -1 and therefore no record in the handler to compare with.
        if (row.m_MessageID >= 0)
        {
            const MessageIdentifier numbered = handler.GetMessageIdentifier(row.m_MessageID);
            EXPECT_STREQ(row.m_Name, numbered.m_Name);
            EXPECT_EQ(row.m_MessageID, numbered.m_MessageID);
            EXPECT_EQ(row.m_ParameterClassId, numbered.m_ParameterClassId);
        }
    }
    EXPECT_EQ(0, kForceRecreateCollider.m_MessageID);
    EXPECT_EQ(38, kShiftLightmapIndex.m_MessageID);
    EXPECT_EQ(-1, kOnDestroyedComponent.m_MessageID);
    // 40 rows less the one notification leave 39 component messages, numbered 0 to 38.
    EXPECT_EQ(39, handler.GetMessageCount());

    // 39 is the first ID past the end and must give the unnamed record instead of reading beyond
    // the vector.
    const MessageIdentifier beyond = handler.GetMessageIdentifier(39);
    EXPECT_STREQ("", beyond.m_Name);
    EXPECT_EQ(-1, beyond.m_MessageID);
    EXPECT_EQ(-1, handler.GetMessageIdentifier(-1).m_MessageID);
    // Puts back the number found at the start, for whoever relies on it later in the same process.
    kOnDestroyedComponent.m_MessageID = notificationID;
}

// Defines one message twice with an unrelated one in between. The first definition is the same in
// each case, and only the second varies, so the logged text and the kept record show how a
// conflict is settled.
TEST(MessageIdentifier, MapKeepsTheFirstDefinitionAndLogsEachKindOfConflictOnce)
{
    struct Case
    {
        const char* m_Title;
        uint32_t m_Options;
        int m_ParameterClassId;
        const char* m_ScriptParameterName;
        // Expected log texts in the order they must appear; empty when the definitions agree.
        std::vector<std::string> m_Expected;
    };
    const std::string definitions = "There are conflicting definitions of the message: OnLayersChanged. The parameter "
                                    "of one message has to be the same across all definitions of that message.";
    const std::string options = "There are conflicting options of the message: OnLayersChanged";
    const Case cases[] = {
        {"same definition", 0, 0, nullptr, {}},
        {"other options", MessageIdentifier::kSendToScripts, 0, nullptr, {options}},
        {"other parameter", 0, kMessageParameterInt, nullptr, {definitions}},
        {"other script type", 0, 0, "NetworkPlayer", {definitions}},
        {"other parameter and options",
         MessageIdentifier::kSendToScripts,
         kMessageParameterBool,
         nullptr,
         {definitions, options}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Title);
        MessageIdentifier first("OnLayersChanged", 0, kMessageParameterNone, nullptr, MessageIdentifier::Unlisted());
        MessageIdentifier second("OnLayersChanged", c.m_Options, c.m_ParameterClassId, c.m_ScriptParameterName,
                                 MessageIdentifier::Unlisted());
        MessageIdentifier other("OnApplicationQuit", 1, kMessageParameterNone, nullptr, MessageIdentifier::Unlisted());
        // The conflicting pair is not adjacent, so the conflict has to be found by name and not by
        // comparing neighbours.
        const MessageIdentifierList list = {&first, &other, &second};

        LogCapture capture;
        MessageIdentifierMap map;
        BuildMessageIdentifierMap(list, map, false);
        // Compares the whole sequence: a difference in both parameter and options must log the
        // definitions text first and the options text second, each once.
        EXPECT_EQ(c.m_Expected, capture.Take());
        // Three identifiers but two names, so the second definition must not add an entry.
        ASSERT_EQ(2u, map.size());
        EXPECT_EQ("OnApplicationQuit", map.begin()->first); // byte-wise name order
        // Options, parameter class and script type must still be those of the first definition;
        // merging the second one in would change at least one of them in the conflicting cases.
        const MessageIdentifier& kept = map.at("OnLayersChanged");
        EXPECT_EQ(0u, kept.m_Options);
        EXPECT_EQ(kMessageParameterNone, kept.m_ParameterClassId);
        EXPECT_EQ(nullptr, kept.m_ScriptParameterName);
    }
}

// Gives a notification and a component message the same name but different parameters. The flag
// passed to BuildMessageIdentifierMap selects which kind is mapped, so the two must never meet as
// a conflict.
TEST(MessageIdentifier, NotificationAndComponentMessagesAreMappedApart)
{
    MessageIdentifier notification("OnLayersChanged", MessageIdentifier::kNotification, kMessageParameterInt, nullptr,
                                   MessageIdentifier::Unlisted());
    MessageIdentifier component("OnLayersChanged", 0, kMessageParameterNone, nullptr, MessageIdentifier::Unlisted());
    const MessageIdentifierList list = {&notification, &component};
    LogCapture capture;
    MessageIdentifierMap map;
    BuildMessageIdentifierMap(list, map, true);
    ASSERT_EQ(1u, map.size());
    EXPECT_EQ(kMessageParameterInt, map.at("OnLayersChanged").m_ParameterClassId);
    // The same map is passed again on purpose: had the notification's record been left in it, the
    // parameter class below would still be the integer one.
    BuildMessageIdentifierMap(list, map, false);
    ASSERT_EQ(1u, map.size());
    EXPECT_EQ(kMessageParameterNone, map.at("OnLayersChanged").m_ParameterClassId);
    // Covers both builds above; integer against no parameter would have been logged as a conflict
    // if the kinds were compared with each other.
    EXPECT_TRUE(capture.Take().empty());

    // This overload takes no list. Of the identifiers it finds, OnDestroyedComponent must be the
    // only notification.
    BuildMessageIdentifierMap(map, true); // the process-wide list
    ASSERT_EQ(1u, map.size());
    EXPECT_EQ("OnDestroyedComponent", map.begin()->first);
}

namespace
{
// One recorded delivery. It copies the payload's class and word, so a test can inspect them after
// the handler has returned.
struct Call
{
    std::string m_Handler;
    Object* m_Receiver;
    int m_MessageID;
    int m_ParameterClassId;
    intptr_t m_Data;
};
// Handlers are plain function pointers without a context argument, so they need a global to record
// into. A test that counts calls has to start with it empty.
std::vector<Call> s_Calls;

// Each Tag yields a separate function with its own address, so the recorded name tells which
// registration was reached: RecordingHandler<2> records "handler2".
template <int Tag> void RecordingHandler(Object* receiver, int messageID, const MessageData& data)
{
    s_Calls.push_back(Call{"handler" + std::to_string(Tag), receiver, messageID, data.m_ParameterClassId, data.m_Data});
}

void RecordingCatchAll(Object* receiver, int messageID, const MessageData& data)
{
    s_Calls.push_back(Call{"catch-all", receiver, messageID, data.m_ParameterClassId, data.m_Data});
}

// Stands in for a script that defines only OnApplicationQuit.
bool ScriptDefinesOnlyQuit(Object* receiver, int messageID, const MessageData& data)
{
    EXPECT_EQ(kMessageParameterNone, data.m_ParameterClassId); // asked with an empty payload
    // Reads the ID at call time, so the answer is right only once the messages have been numbered.
    return messageID == kOnApplicationQuit.m_MessageID;
}

// A made-up address that serves only as an identity. It is passed on and compared, never
// dereferenced, so no real object is needed.
Object* const kReceiver = reinterpret_cast<Object*>(0x1000);

// Supplies a numbered handler and a forwarder for each class ID. The table itself is not built
// here: each test registers its handlers first and then calls Initialize, which takes a copy, so
// changes made to m_Forwarders afterwards have no effect on the table.
class MessageTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        // Has to precede the test body, which registers handlers under the IDs written here.
        m_Handler.InitializeMessageIdentifiers();
        // The index is the class ID, so valid classes run from 0 to kMaxClassID - 1.
        m_Forwarders.resize(kMaxClassID);
    }

    // Collects the IDs whose table bit is set for the class. They come out in ascending order, so
    // expected lists must be written in ID order too.
    std::vector<int> MessagesOf(int classID) const
    {
        std::vector<int> messages;
        for (int messageID = 0; messageID < m_Handler.GetMessageCount(); ++messageID)
        {
            if (m_Handler.HasMessageCallback(classID, messageID))
                messages.push_back(messageID);
        }
        return messages;
    }

    MessageHandler m_Handler;
    std::vector<MessageForwarder> m_Forwarders;
};
} // namespace

TEST_F(MessageTableTest, InheritedHandlersSetTheDerivedClassBitsAndOwnHandlersWin)
{
    const int recreate = kForceRecreateCollider.m_MessageID;
    const int layers = kOnLayersChanged.m_MessageID;
    m_Forwarders[kClassIDCollider].SetHandler(recreate, &RecordingHandler<1>, kMessageParameterNone);
    m_Forwarders[kClassIDCollider].SetHandler(layers, &RecordingHandler<2>, kMessageParameterNone);
    m_Forwarders[kClassIDMeshCollider].SetHandler(layers, &RecordingHandler<3>, kMessageParameterNone);
    // The box collider has no handlers and takes both from the collider. The mesh collider already
    // has one for layers, so only the empty slot for recreate is filled.
    m_Forwarders[kClassIDBoxCollider].AddBaseHandlers(m_Forwarders[kClassIDCollider]);
    m_Forwarders[kClassIDMeshCollider].AddBaseHandlers(m_Forwarders[kClassIDCollider]);
    m_Handler.Initialize(m_Forwarders);

    // Ascending, as MessagesOf returns them: recreate is 0 and layers is 21.
    const std::vector<int> both = {recreate, layers};
    EXPECT_EQ(both, MessagesOf(kClassIDBoxCollider));
    EXPECT_EQ(both, MessagesOf(kClassIDMeshCollider));
    // Handlers are copied only into the forwarder on which AddBaseHandlers was called, so
    // Component gains nothing from Collider.
    EXPECT_TRUE(MessagesOf(kClassIDComponent).empty());
    EXPECT_TRUE(MessagesOf(kClassIDSphereCollider).empty()); // a sibling inherits nothing

    // The handler was registered with parameter class 0, yet the integer payload must reach it
    // unchanged; Dispatch does not compare the two.
    m_Handler.Dispatch(kReceiver, kClassIDBoxCollider, layers, MessageData::FromInt(7));
    m_Handler.Dispatch(kReceiver, kClassIDMeshCollider, layers, MessageData());
    m_Handler.Dispatch(kReceiver, kClassIDMeshCollider, recreate, MessageData());
    ASSERT_EQ(3u, s_Calls.size());
    EXPECT_EQ("handler2", s_Calls[0].m_Handler);
    EXPECT_EQ(kReceiver, s_Calls[0].m_Receiver);
    EXPECT_EQ(layers, s_Calls[0].m_MessageID);
    EXPECT_EQ(kMessageParameterInt, s_Calls[0].m_ParameterClassId);
    EXPECT_EQ(7, s_Calls[0].m_Data);
    // The mesh collider's own handler answers for layers, while the next call falls to the one
    // inherited from the collider.
    EXPECT_EQ("handler3", s_Calls[1].m_Handler);
    EXPECT_EQ("handler1", s_Calls[2].m_Handler);
}

TEST_F(MessageTableTest, CatchAllCoversExactlyTheScriptMessagesAndAsksItsCheck)
{
    m_Forwarders[kClassIDMonoBehaviour].SetCatchAll(&RecordingCatchAll, &ScriptDefinesOnlyQuit);
    m_Handler.Initialize(m_Forwarders);

    // Derives the expected IDs from the identifiers' options, independently of the table, so both
    // ways of finding script messages can be compared.
    std::vector<int> scriptMessages;
    for (int messageID = 0; messageID < m_Handler.GetMessageCount(); ++messageID)
    {
        if (m_Handler.GetMessageIdentifier(messageID).HasOption(MessageIdentifier::kSendToScripts))
            scriptMessages.push_back(messageID);
    }
    // 31 of the 39 component messages carry the script option.
    EXPECT_EQ(31u, scriptMessages.size());
    // The bits must cover all 31 even though the check accepts only one message, because
    // Initialize has no object to ask about.
    EXPECT_EQ(scriptMessages, MessagesOf(kClassIDMonoBehaviour));

    EXPECT_TRUE(m_Handler.WillHandle(kReceiver, kClassIDMonoBehaviour, kOnApplicationQuit.m_MessageID));
    // Pause goes to scripts, so the check is asked and refuses it. OnLayersChanged below lacks the
    // script option and is turned down before the check is reached.
    EXPECT_FALSE(m_Handler.WillHandle(kReceiver, kClassIDMonoBehaviour, kOnApplicationPause.m_MessageID));
    EXPECT_FALSE(m_Handler.WillHandle(kReceiver, kClassIDMonoBehaviour, kOnLayersChanged.m_MessageID));

    // The check has just refused this message, but Dispatch calls the catch-all without asking it
    // again.
    m_Handler.Dispatch(kReceiver, kClassIDMonoBehaviour, kOnApplicationPause.m_MessageID, MessageData::FromBool(true));
    ASSERT_EQ(1u, s_Calls.size());
    EXPECT_EQ("catch-all", s_Calls[0].m_Handler);
    EXPECT_EQ(kOnApplicationPause.m_MessageID, s_Calls[0].m_MessageID);
    EXPECT_EQ(kMessageParameterBool, s_Calls[0].m_ParameterClassId);
    EXPECT_EQ(1, s_Calls[0].m_Data);
}

TEST_F(MessageTableTest, HandlerWithAnotherParameterClassIsLoggedAndDisabled)
{
    MessageForwarder& box = m_Forwarders[kClassIDBoxCollider];
    // The message carries a Collider (56) and the handler asks for a Component (2). The test is
    // plain equality and takes no account of inheritance, so this handler is rejected.
    box.SetHandler(kOnTriggerEnter.m_MessageID, &RecordingHandler<1>, kClassIDComponent);
    box.SetHandler(kOnTriggerExit.m_MessageID, &RecordingHandler<2>, kMessageParameterNone); // any
    box.SetHandler(kOnTriggerStay.m_MessageID, &RecordingHandler<3>, kClassIDCollider);

    LogCapture capture;
    m_Handler.Initialize(m_Forwarders);
    const std::vector<LogCapture::Entry> entries = capture.TakeEntries();
    // One entry only: neither the handler with parameter class 0 nor the exact match may log
    // anything.
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("The message: OnTriggerEnter in the class with classID: 65 uses a parameter type that is different "
              "from the message's parameter type: 2 != 56.",
              entries[0].message);
    EXPECT_EQ(kLogTypeError, entries[0].type);
    // The rejected message is absent, while the class's other two handlers keep their bits; one
    // mismatch does not disable the whole class.
    const std::vector<int> accepted = {kOnTriggerExit.m_MessageID, kOnTriggerStay.m_MessageID};
    EXPECT_EQ(accepted, MessagesOf(kClassIDBoxCollider));
}

TEST_F(MessageTableTest, LookupsOutsideTheTableAnswerNo)
{
    EXPECT_FALSE(m_Handler.HasMessageCallback(kClassIDBoxCollider, 0)); // before Initialize
    m_Forwarders[kClassIDBoxCollider].SetHandler(0, &RecordingHandler<1>, kMessageParameterNone);
    m_Handler.Initialize(m_Forwarders);
    EXPECT_TRUE(m_Handler.HasMessageCallback(kClassIDBoxCollider, 0));
    // Cast to unsigned, -1 becomes the largest value, so the single upper-bound comparison rejects
    // negative IDs as well.
    EXPECT_FALSE(m_Handler.HasMessageCallback(kClassIDBoxCollider, -1));
    EXPECT_FALSE(m_Handler.HasMessageCallback(kClassIDBoxCollider, 39));
    EXPECT_FALSE(m_Handler.HasMessageCallback(-1, 0));
    EXPECT_FALSE(m_Handler.HasMessageCallback(kMaxClassID, 0));
    // WillHandle indexes the forwarder and identifier vectors, so it must turn these IDs away
    // before it reads either.
    EXPECT_FALSE(m_Handler.WillHandle(kReceiver, kMaxClassID, 0));
    EXPECT_FALSE(m_Handler.WillHandle(kReceiver, kClassIDBoxCollider, 39));
}

TEST(MessageForwarder, ArraysGrowOnDemandAndUnstoredIdsHaveNoHandler)
{
    MessageHandler handler;
    // Needed only for the records fetched below; the forwarder is used directly, without a table.
    handler.InitializeMessageIdentifiers();
    MessageForwarder forwarder;
    EXPECT_EQ(0, forwarder.GetParameterClassId(5));
    forwarder.SetHandler(5, &RecordingHandler<1>, kMessageParameterFloat);
    // ID 2 lies inside the 6 slots made for ID 5, so nothing is resized and the earlier entry must
    // survive.
    forwarder.SetHandler(2, &RecordingHandler<2>, kClassIDGameObject);
    EXPECT_EQ(kMessageParameterFloat, forwarder.GetParameterClassId(5));
    EXPECT_EQ(kClassIDGameObject, forwarder.GetParameterClassId(2));
    // Slot 3 exists but was only filled in by the resize, while 6 and -1 lie outside the arrays;
    // all three must answer 0.
    EXPECT_EQ(0, forwarder.GetParameterClassId(3));
    EXPECT_EQ(0, forwarder.GetParameterClassId(6));
    EXPECT_EQ(0, forwarder.GetParameterClassId(-1));

    const MessageIdentifier at3 = handler.GetMessageIdentifier(3);
    const MessageIdentifier at5 = handler.GetMessageIdentifier(5);
    EXPECT_TRUE(forwarder.HasHandler(at5));
    // ID 3 is OnApplicationQuit, which goes to scripts, but without a catch-all that option does
    // not count.
    EXPECT_FALSE(forwarder.HasHandler(at3));
    EXPECT_FALSE(forwarder.WillHandle(kReceiver, at3));

    s_Calls.clear();
    forwarder.Invoke(kReceiver, 3, MessageData()); // no handler, no catch-all: nothing happens
    EXPECT_TRUE(s_Calls.empty());

    LogCapture capture;
    forwarder.SetHandler(-1, &RecordingHandler<3>, kMessageParameterNone); // an unnumbered message
    EXPECT_EQ(std::vector<std::string>{"A message handler was registered for an unnumbered message (ID -1)"},
              capture.Take());
    // The refused registration must leave slot 0 as it was.
    EXPECT_EQ(0, forwarder.GetParameterClassId(0));

    MessageForwarder derived;
    // Starts from an empty forwarder, so the arrays must first grow to the base's 6 slots before
    // anything is copied.
    derived.AddBaseHandlers(forwarder);
    EXPECT_EQ(kMessageParameterFloat, derived.GetParameterClassId(5));
}

TEST(MessageData, PayloadsRoundTripThroughTheWord)
{
    // A negative value covers the sign: the word is wider than int on 64-bit platforms, and
    // narrowing it again must give -3.
    EXPECT_EQ(-3, MessageData::FromInt(-3).GetInt());
    EXPECT_TRUE(MessageData::FromBool(true).GetBool());
    EXPECT_FALSE(MessageData::FromBool(false).GetBool());
    // The value is negative, so the top bit of its 32-bit pattern is set. The bits are copied and
    // not converted, which is why exact equality can be expected.
    EXPECT_EQ(-2.5f, MessageData::FromFloat(-2.5f).GetFloat());
    EXPECT_EQ(kMessageParameterFloat, MessageData::FromFloat(1.0f).m_ParameterClassId);
    int record = 0;
    // The caller names the record's class; FromRecord stores it beside the pointer without
    // verifying that they belong together.
    const MessageData collision = MessageData::FromRecord(&record, kMessageParameterCollision);
    EXPECT_EQ(&record, collision.GetRecord());
    EXPECT_EQ(kMessageParameterCollision, collision.m_ParameterClassId);
    const MessageData object = MessageData::FromObject(kReceiver, kClassIDComponent);
    EXPECT_EQ(kReceiver, object.GetObject());
    EXPECT_EQ(kClassIDComponent, object.m_ParameterClassId);
}
