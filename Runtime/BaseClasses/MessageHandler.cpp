// MessageHandler: message numbering and the class-by-message table. Main thread.
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>

// Numbers the component messages, builds one bit per class and message from the forwarders, and
// routes a delivery to the receiver's class. The order of calls matters: numbering writes the IDs
// that handlers are registered under, the filled forwarders then go to Initialize, and only after
// that do table lookups and Dispatch find anything. Table, delivery switches and range check share
// the class and message counts that Initialize sets.
void MessageHandler::InitializeMessageIdentifiers()
{
    MessageIdentifierMap identifiers;
    BuildMessageIdentifierMap(identifiers, false);

    m_MessageIdentifiers.clear();
    m_MessageNameToId.clear();
    m_MessageIdentifiers.reserve(identifiers.size());
    int messageID = 0;
    // The map iterates in name order, so a record's position in m_MessageIdentifiers equals its ID
    // and later lookups index it directly.
    for (MessageIdentifierMap::value_type& entry : identifiers)
    {
        m_MessageNameToId[entry.first] = messageID;
        m_MessageIdentifiers.push_back(entry.second);
        m_MessageIdentifiers.back().m_MessageID = messageID;
        ++messageID;
    }

    // The map holds one record per name, while several listed identifiers may share that name;
    // each of them gets the same number. Names absent from the map keep the ID they had.
    for (MessageIdentifier* identifier : GetMessageIdentifierList())
    {
        std::map<std::string, int>::const_iterator found = m_MessageNameToId.find(identifier->m_Name);
        if (found != m_MessageNameToId.end())
            identifier->m_MessageID = found->second;
    }
}

void MessageHandler::Initialize(const std::vector<MessageForwarder>& forwarders)
{
    m_Forwarders = forwarders;
    m_ClassCount = static_cast<unsigned>(m_Forwarders.size());
    m_MessageCount = static_cast<unsigned>(m_MessageNameToId.size());
    m_DeliveryDisabled.clear();
    m_DisabledCount = 0;

    // Emptying first makes all bits newly added ones, so none set by an earlier Initialize
    // survives.
    m_SupportedMessages.Resize(0);
    m_SupportedMessages.Resize(static_cast<size_t>(m_ClassCount) * m_MessageCount, false);

    for (unsigned classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageForwarder& forwarder = m_Forwarders[classID];
        for (unsigned messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageIdentifier& identifier = m_MessageIdentifiers[messageID];
            if (!forwarder.HasHandler(identifier))
                continue;
            const int parameterClassId = forwarder.GetParameterClassId(messageID);
            // A class that gets here through its catch-all alone has parameter class 0 for the
            // message and passes.
            if (parameterClassId != kMessageParameterNone && parameterClassId != identifier.m_ParameterClassId)
            {
                char text[512];
                std::snprintf(text, sizeof(text),
                              "The message: %s in the class with classID: %d uses a parameter type that is different "
                              "from the message's parameter type: %d != %d.",
                              identifier.m_Name, static_cast<int>(classID), parameterClassId,
                              identifier.m_ParameterClassId);
                ErrorString(text);
                continue;
            }
            // Bits are grouped by message: with 3 classes, class 1 and message 2 give bit 1 + 2 *
            // 3 = 7.
            m_SupportedMessages.Set(classID + static_cast<size_t>(messageID) * m_ClassCount);
        }
    }
}

bool MessageHandler::WillHandle(Object* receiver, int classID, int messageID) const
{
    if (!IsInTable(classID, messageID))
        return false;
    return m_Forwarders[classID].WillHandle(receiver, m_MessageIdentifiers[messageID]);
}

void MessageHandler::Dispatch(Object* receiver, int classID, int messageID, const MessageData& data) const
{
    if (!IsInTable(classID, messageID))
    {
        AssertString("Dispatch of message " + std::to_string(messageID) + " to class " + std::to_string(classID) +
                     " outside the message table");
        return;
    }
    // The count spares the lookup while no pair is switched off.
    if (m_DisabledCount != 0 && !IsMessageDeliveryEnabled(classID, messageID))
        return;
    m_Forwarders[classID].Invoke(receiver, messageID, data);
}

void MessageHandler::SetMessageDeliveryEnabled(int classID, int messageID, bool enabled)
{
    if (!IsInTable(classID, messageID))
        return;
    if (m_DeliveryDisabled.empty())
    {
        if (enabled)
            return;
        m_DeliveryDisabled.assign(static_cast<size_t>(m_ClassCount) * m_MessageCount, 0);
    }
    uint8_t& disabled = m_DeliveryDisabled[classID + static_cast<size_t>(messageID) * m_ClassCount];
    // A repeated call with the same state stops here, so m_DisabledCount stays equal to the number
    // of 1 entries.
    if (disabled == (enabled ? 0 : 1))
        return;
    disabled = enabled ? 0 : 1;
    // The count is unsigned; adding -1 wraps round to the value one lower, and the return above
    // keeps it from passing below 0.
    m_DisabledCount += enabled ? -1 : 1;
}

bool MessageHandler::IsMessageDeliveryEnabled(int classID, int messageID) const
{
    if (m_DeliveryDisabled.empty() || !IsInTable(classID, messageID))
        return true;
    return m_DeliveryDisabled[classID + static_cast<size_t>(messageID) * m_ClassCount] == 0;
}

MessageIdentifier MessageHandler::GetMessageIdentifier(int messageID) const
{
    if (messageID < 0 || static_cast<size_t>(messageID) >= m_MessageIdentifiers.size())
        return MessageIdentifier("", 0, kMessageParameterNone, nullptr, MessageIdentifier::Unlisted());
    return m_MessageIdentifiers[messageID];
}

MessageHandler& GetMessageHandler()
{
    static MessageHandler s_Handler;
    return s_Handler;
}
