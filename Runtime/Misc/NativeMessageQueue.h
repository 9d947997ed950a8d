// NativeMessageQueue: messages from native code to scripts. Code that runs on other threads, or
// must not call scripts directly (the game-service client and its delegates), queues a target game
// object by name, a method name and one argument; the player loop delivers the queue once per
// frame on the main thread to the scripts of the named game object.
//
// Threads: NativeSendMessage and Post from any thread; SendMessage on the main thread only. One
// recursive mutex guards the queue; the drain holds it while it delivers, so a receiver on the
// main thread may queue more (delivered in the same drain) while other senders wait.
#pragma once

#include "Runtime/Threads/Mutex.h"

#include <cstdint>
#include <string>
#include <vector>

// One argument: nothing, an integer, a float, a string or an array of arguments. Copies are deep.
struct NativeArgument
{
    enum Type
    {
        kNone = 1,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5, // any other type converts to null
    };

    int32_t m_Type;
    int32_t m_IntValue;
    float m_FloatValue;
    std::string m_StringValue;
    std::vector<NativeArgument> m_ArrayValue;

    NativeArgument() : m_Type(kNone), m_IntValue(0), m_FloatValue(0.0f) {}
    // A string argument; its number fields hold -1 and are never delivered.
    static NativeArgument FromString(const char* text);
    static NativeArgument FromInt(int32_t value);
    static NativeArgument FromFloat(float value);
    static NativeArgument FromArray(std::vector<NativeArgument> elements);
};

struct NativeMessage
{
    std::string m_ObjectName; // a null name is kept as ""
    std::string m_MethodName;
    NativeArgument m_Argument;
};

class GameObject;

// Hands one message to the scripts of the game object; false when no script has the method. The
// scripting host's SendNativeMessageToScripts converts the argument to a managed object.
typedef bool (*NativeMessageReceiver)(GameObject& gameObject, const char* methodName, const NativeArgument& argument);

class NativeMessageQueue
{
public:
    // Appends the message under the lock. Any thread.
    void Post(NativeMessage message);
    // The drain: each message in arrival order goes to the scripts of the active game object
    // found by its name (a path as FindActiveTransformByPath reads it), through `deliver`. An
    // unknown object or a method no script has prints one console line. Messages queued by
    // receivers meanwhile go out in this drain too; a drain asked for by a receiver does nothing
    // (the running one delivers). Main thread.
    void SendMessage(NativeMessageReceiver deliver);
    size_t GetMessageCount();

private:
    Mutex m_Mutex;
    std::vector<NativeMessage> m_Messages; // arrival order; the capacity is kept between drains
    bool m_IsSending = false;              // under m_Mutex
};

// The process-wide queue, made on first use by whichever thread comes first; it lives until the
// process ends.
NativeMessageQueue& GetNativeMessageQueue();

// Queues a message with a string argument (null strings count as empty). Any thread.
void NativeSendMessage(const char* objectName, const char* methodName, const char* argument);
