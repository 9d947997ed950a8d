// The native-to-script message queue. Post and NativeSendMessage: any thread; SendMessage: main
// thread.
#include "Runtime/Misc/NativeMessageQueue.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <utility>

NativeArgument NativeArgument::FromString(const char* text)
{
    NativeArgument argument;
    argument.m_Type = kString;
    argument.m_IntValue = -1;
    argument.m_FloatValue = -1.0f;
    argument.m_StringValue = text != nullptr ? text : "";
    return argument;
}

NativeArgument NativeArgument::FromInt(int32_t value)
{
    NativeArgument argument;
    argument.m_Type = kInteger;
    argument.m_IntValue = value;
    return argument;
}

NativeArgument NativeArgument::FromFloat(float value)
{
    NativeArgument argument;
    argument.m_Type = kFloat;
    argument.m_FloatValue = value;
    return argument;
}

NativeArgument NativeArgument::FromArray(std::vector<NativeArgument> elements)
{
    NativeArgument argument;
    argument.m_Type = kArray;
    argument.m_ArrayValue = std::move(elements);
    return argument;
}

void NativeMessageQueue::Post(NativeMessage message)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

size_t NativeMessageQueue::GetMessageCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

void NativeMessageQueue::SendMessage(NativeMessageReceiver deliver)
{
    Mutex::AutoLock lock(m_Mutex);
    // A nested drain would deliver the messages already taken out of their slots a second time.
    if (m_IsSending)
        return;
    m_IsSending = true;
    // A receiver may queue more and so move the array: the count and the element are read again
    // after every delivery, and the message is taken out of its slot before it is delivered.
    for (size_t i = 0; i < m_Messages.size(); ++i)
    {
        const NativeMessage message = std::move(m_Messages[i]);
        Transform* transform = FindActiveTransformByPath(message.m_ObjectName.c_str());
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
        {
            ConsolePrintf("SendMessage: object %s not found!\n", message.m_ObjectName.c_str());
            continue;
        }
        if (!deliver(*gameObject, message.m_MethodName.c_str(), message.m_Argument))
            ConsolePrintf("SendMessage: object %s does not have receiver for function %s!\n",
                          message.m_ObjectName.c_str(), message.m_MethodName.c_str());
    }
    m_Messages.clear();
    m_IsSending = false;
}

NativeMessageQueue& GetNativeMessageQueue()
{
    // Senders on any thread may be first: the initialisation of a local static is thread-safe.
    static NativeMessageQueue* s_Queue = new NativeMessageQueue();
    return *s_Queue;
}

void NativeSendMessage(const char* objectName, const char* methodName, const char* argument)
{
    NativeMessage message;
    message.m_ObjectName = objectName != nullptr ? objectName : "";
    message.m_MethodName = methodName != nullptr ? methodName : "";
    message.m_Argument = NativeArgument::FromString(argument);
    GetNativeMessageQueue().Post(std::move(message));
}
