// MessageForwarder: one class's handlers. Main thread.
#include "Runtime/BaseClasses/MessageForwarder.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>

// Keeps one class's handlers in two parallel arrays indexed by message ID, one for the function
// and one for the parameter class it expects, with an optional catch-all behind them. Registration
// and inheritance fill the arrays; HasHandler answers for the class as a whole, WillHandle for one
// object, and Invoke makes the call. AddBaseHandlers copies what the base holds at that moment, so
// a base has to be filled before its derived classes inherit from it.
void MessageForwarder::SetHandler(int messageID, MessageCallback handler, int parameterClassId)
{
    // A negative ID means the message was never numbered: registration ran before engine start
    // numbered the identifiers, or the message is a notification.
    if (messageID < 0)
    {
        AssertString("A message handler was registered for an unnumbered message (ID " + std::to_string(messageID) +
                     ")");
        return;
    }
    if (m_Handlers.size() < static_cast<size_t>(messageID) + 1)
    {
        // Registering message 5 in an empty forwarder makes both arrays 6 long; slots 0 to 4 stay
        // null with parameter class 0.
        m_Handlers.resize(messageID + 1, nullptr);
        m_ParameterClasses.resize(messageID + 1, kMessageParameterNone);
    }
    m_Handlers[messageID] = handler;
    m_ParameterClasses[messageID] = parameterClassId;
}

void MessageForwarder::SetCatchAll(MessageCallback handler, MessageCanHandleCallback check)
{
    m_CatchAll = handler;
    m_CatchAllCheck = check;
}

MessageCallback MessageForwarder::GetHandler(int messageID) const
{
    if (messageID < 0 || static_cast<size_t>(messageID) >= m_Handlers.size())
        return nullptr;
    return m_Handlers[messageID];
}

int MessageForwarder::GetParameterClassId(int messageID) const
{
    if (messageID < 0 || static_cast<size_t>(messageID) >= m_ParameterClasses.size())
        return kMessageParameterNone;
    return m_ParameterClasses[messageID];
}

bool MessageForwarder::HasHandler(const MessageIdentifier& identifier) const
{
    if (GetHandler(identifier.m_MessageID))
        return true;
    // No object is known here, so the catch-all's check is not asked; the answer covers the class,
    // not one instance.
    return m_CatchAll && identifier.HasOption(MessageIdentifier::kSendToScripts);
}

bool MessageForwarder::WillHandle(Object* receiver, const MessageIdentifier& identifier) const
{
    if (GetHandler(identifier.m_MessageID))
        return true;
    if (!m_CatchAll || !identifier.HasOption(MessageIdentifier::kSendToScripts))
        return false;
    // A catch-all registered without a check accepts everything it is offered.
    return m_CatchAllCheck == nullptr || m_CatchAllCheck(receiver, identifier.m_MessageID, MessageData());
}

void MessageForwarder::Invoke(Object* receiver, int messageID, const MessageData& data) const
{
    MessageCallback handler = GetHandler(messageID);
    // Neither the script option nor the check is tested on this path; a caller who needs them
    // applied asks HasHandler or WillHandle beforehand.
    if (!handler)
        handler = m_CatchAll;
    if (handler)
        handler(receiver, messageID, data);
}

void MessageForwarder::AddBaseHandlers(const MessageForwarder& base)
{
    if (m_Handlers.size() < base.m_Handlers.size())
    {
        m_Handlers.resize(base.m_Handlers.size(), nullptr);
        m_ParameterClasses.resize(base.m_Handlers.size(), kMessageParameterNone);
    }
    for (size_t messageID = 0; messageID < base.m_Handlers.size(); ++messageID)
    {
        if (m_Handlers[messageID] == nullptr)
        {
            // Handler and parameter class move as a pair, otherwise MessageHandler::Initialize
            // would compare the wrong class with the message's.
            m_Handlers[messageID] = base.m_Handlers[messageID];
            m_ParameterClasses[messageID] = base.m_ParameterClasses[messageID];
        }
    }
    if (m_CatchAll == nullptr)
    {
        m_CatchAll = base.m_CatchAll;
        m_CatchAllCheck = base.m_CatchAllCheck;
    }
}
