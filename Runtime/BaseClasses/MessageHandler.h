// MessageHandler: numbers the component messages and keeps the class-by-message table that
// says which classes handle which messages, so a send tests one bit per component before it
// resolves or calls anything. One process-wide instance (GetMessageHandler).
//
// Threads: numbering (engine start without graphics) and Initialize (engine start with
// graphics) run once on the main thread before any send; sends read it on the main thread.
#pragma once

#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/MessageForwarder.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

#include <map>
#include <string>
#include <vector>

class MessageHandler
{
public:
    MessageHandler() : m_ClassCount(0), m_MessageCount(0) {}

    // Numbers the component messages of the process-wide list 0, 1, ... in name order and
    // writes each number into every listed identifier of that name. Notification messages
    // keep -1 here (the notification manager numbers them).
    void InitializeMessageIdentifiers();

    // Builds the class-by-message table from one forwarder per class ID (index = class ID).
    // A handler whose parameter class is neither 0 nor the message's logs "The message: %s in
    // the class with classID: %d uses a parameter type that is different from the message's
    // parameter type: %d != %d." and its bit stays 0.
    void Initialize(const std::vector<MessageForwarder>& forwarders);

    // The table bit: the class handles the message. False for IDs outside the table (including
    // everything before Initialize).
    bool HasMessageCallback(int classID, int messageID) const
    {
        const unsigned classIndex = static_cast<unsigned>(classID);
        const unsigned messageIndex = static_cast<unsigned>(messageID);
        if (classIndex >= m_ClassCount || messageIndex >= m_MessageCount)
            return false;
        return m_SupportedMessages.Test(classIndex + static_cast<size_t>(messageIndex) * m_ClassCount);
    }
    // The class's forwarder asked about this object (a script behaviour's catch-all accepts
    // only messages its script defines). False for IDs outside the table.
    bool WillHandle(Object* receiver, int classID, int messageID) const;
    // Calls the class's handler for the message on the object. Callers test the bit first.
    void Dispatch(Object* receiver, int classID, int messageID, const MessageData& data) const;

    // A copy of the numbered record; an ID that is not numbered gives an unnamed record ("",
    // ID -1, no parameter, no options).
    MessageIdentifier GetMessageIdentifier(int messageID) const;
    // Delivery switch per class and message: a switched-off pair is dropped at delivery, while the
    // table bit (and the message masks objects cached from it) stay as they are. Pairs outside the
    // table are ignored.
    void SetMessageDeliveryEnabled(int classID, int messageID, bool enabled);
    bool IsMessageDeliveryEnabled(int classID, int messageID) const;
    int GetMessageCount() const { return static_cast<int>(m_MessageIdentifiers.size()); }
    int GetClassCount() const { return static_cast<int>(m_ClassCount); }

private:
    bool IsInTable(int classID, int messageID) const
    {
        return static_cast<unsigned>(classID) < m_ClassCount && static_cast<unsigned>(messageID) < m_MessageCount;
    }

    DynamicBitSet m_SupportedMessages; // bit [class ID + message ID * class count]
    std::vector<MessageForwarder> m_Forwarders;
    std::vector<uint8_t> m_DeliveryDisabled; // same indexing as the table; empty while all deliver
    unsigned m_DisabledCount = 0;
    unsigned m_ClassCount;
    unsigned m_MessageCount;
    std::vector<MessageIdentifier> m_MessageIdentifiers; // by message ID
    std::map<std::string, int> m_MessageNameToId;
};

// The process-wide handler.
MessageHandler& GetMessageHandler();
