// MessageData: the argument of every message send. A parameter class ID says what the one
// pointer-sized word carries; the encodings are fixed so that handlers and the script bridge
// can read any payload without knowing the sender. Plain value; any thread.
#pragma once

#include <cstdint>
#include <cstring>

class Object;

// Parameter class IDs above every engine class ID. Below them a value names an engine class
// (1 GameObject, 2 Component, 56 Collider, ...) whose object the word points to; 0 = no data.
enum MessageParameterClass
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,                   // 32-bit integer or enumeration value
    kMessageParameterBool = 100001,                  // bool
    kMessageParameterFloat = 100002,                 // float
    kMessageParameterControllerColliderHit = 100003, // pointer to the character-controller hit record
    kMessageParameterCollision = 100004,             // pointer to the collision record
};

struct MessageData
{
    int m_ParameterClassId; // 0 = no payload
    intptr_t m_Data;        // object pointer, the value itself, or a record pointer

    MessageData() : m_ParameterClassId(kMessageParameterNone), m_Data(0) {}
    MessageData(int parameterClassId, intptr_t data) : m_ParameterClassId(parameterClassId), m_Data(data) {}

    static MessageData FromObject(Object* object, int classID)
    {
        return MessageData(classID, reinterpret_cast<intptr_t>(object));
    }
    static MessageData FromInt(int value) { return MessageData(kMessageParameterInt, value); }
    static MessageData FromBool(bool value) { return MessageData(kMessageParameterBool, value ? 1 : 0); }
    // The float's bit pattern sits in the low 32 bits of the word.
    static MessageData FromFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return MessageData(kMessageParameterFloat, static_cast<intptr_t>(bits));
    }
    static MessageData FromRecord(const void* record, int parameterClassId)
    {
        return MessageData(parameterClassId, reinterpret_cast<intptr_t>(record));
    }

    Object* GetObject() const { return reinterpret_cast<Object*>(m_Data); }
    int GetInt() const { return static_cast<int>(m_Data); }
    bool GetBool() const { return m_Data != 0; }
    float GetFloat() const
    {
        const uint32_t bits = static_cast<uint32_t>(m_Data);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    void* GetRecord() const { return reinterpret_cast<void*>(m_Data); }
};
