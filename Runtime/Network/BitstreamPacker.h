// BitstreamPacker: the one object through which state synchronization, script serialization and
// RPC arguments read or write values. Without a new record it packs plainly; with one it
// delta-compresses against the previous state's record, so an unchanged value costs one bit.
// Lives on the stack for one pack or unpack; the caller owns the stream and both records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RakNet
{
class BitStream;
}
struct NetworkViewID;
struct Vector3f;
struct Quaternionf;

class BitstreamPacker
{
public:
    // Longest text packed; longer texts are cut to it.
    static const uint32_t kMaxTextLength = 4096;

    // newRecord null: plain mode. Otherwise delta mode against the reference, which may be empty
    // (it then reads as zeros and empty texts).
    BitstreamPacker(RakNet::BitStream& stream, std::vector<uint8_t>* newRecord, const uint8_t* referenceData,
                    int32_t referenceSize, bool reading);

    void Serialize(bool& value);
    void Serialize(char& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    void Serialize(NetworkViewID& value);
    void Serialize(std::string& value);
    // The bytes as they are; the caller carries the length. Never delta-compressed.
    void Serialize(char* buffer, int32_t length);

    bool IsReading() const { return m_IsReading; }
    bool IsWriting() const { return !m_IsReading; }
    // A value went out that the receiver did not already have (always, once written plainly).
    bool HasChanged() const { return m_IsDifferent; }
    // Cleared by a read that ran past the end of the stream or could not be decoded, and by a
    // value that could not be written (a view ID that fits no compact form): such a stream
    // must not be sent.
    bool IsOk() const { return m_IsOk; }
    int32_t GetNewRecordSize() const { return m_NewRecordSize; }
    RakNet::BitStream& GetStream() { return m_Stream; }

private:
    bool IsDelta() const { return m_NewRecord != nullptr; }
    template <class T> T ReadReference();
    std::string ReadReferenceText();
    void AppendRecord(const void* data, size_t size);
    template <class T> void AppendRecord(const T& value) { AppendRecord(&value, sizeof(T)); }
    void AppendRecordText(const std::string& text);
    template <class T> void SerializeWhole(T& value);
    // Delta mode: the changed bit; false (clearing ok) when the stream ended.
    bool ReadChangedBit(bool& changed);

    RakNet::BitStream& m_Stream;
    int32_t m_ReferencePosition = 0;
    const uint8_t* m_ReferenceData;
    int32_t m_ReferenceSize;
    std::vector<uint8_t>* m_NewRecord;
    int32_t m_NewRecordSize = 0;
    bool m_IsDifferent = false;
    bool m_IsReading;
    bool m_IsOk = true;
};
