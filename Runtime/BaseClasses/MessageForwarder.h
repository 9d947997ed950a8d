// MessageForwarder: the message handlers of one class, indexed by message ID, with the
// parameter class each handler expects, plus an optional catch-all (script behaviours). Classes
// fill their forwarder during class initialisation; the MessageHandler keeps a copy per class.
// Main thread.
#pragma once

#include "Runtime/BaseClasses/MessageData.h"

#include <vector>

class Object;
class MessageIdentifier;

// A handler receives the object the message is delivered to, the message ID and the payload.
typedef void (*MessageCallback)(Object* receiver, int messageID, const MessageData& data);
// Whether the catch-all handles a message for this object (asked with an empty payload).
typedef bool (*MessageCanHandleCallback)(Object* receiver, int messageID, const MessageData& data);

class MessageForwarder
{
public:
    MessageForwarder() : m_CatchAll(nullptr), m_CatchAllCheck(nullptr) {}

    // Stores the handler of a numbered message (ID 0 or above) and the parameter class it
    // expects (0 = any), growing the arrays as needed.
    void SetHandler(int messageID, MessageCallback handler, int parameterClassId);
    // The handler for every message without one of its own, and its check.
    void SetCatchAll(MessageCallback handler, MessageCanHandleCallback check);

    // The parameter class stored for the message; 0 beyond the arrays.
    int GetParameterClassId(int messageID) const;
    // A handler is stored for the message, or a catch-all exists and the message goes to scripts.
    bool HasHandler(const MessageIdentifier& identifier) const;
    // As HasHandler, but a catch-all asks its check about this object.
    bool WillHandle(Object* receiver, const MessageIdentifier& identifier) const;
    // Calls the message's handler, else the catch-all; nothing when neither exists.
    void Invoke(Object* receiver, int messageID, const MessageData& data) const;
    // Inherits from a base class: every message without a handler here takes the base's handler
    // and parameter class; a missing catch-all takes the base's.
    void AddBaseHandlers(const MessageForwarder& base);

private:
    MessageCallback GetHandler(int messageID) const;

    std::vector<MessageCallback> m_Handlers; // by message ID; null = none
    std::vector<int> m_ParameterClasses;     // by message ID; same length as m_Handlers
    MessageCallback m_CatchAll;
    MessageCanHandleCallback m_CatchAllCheck;
};
