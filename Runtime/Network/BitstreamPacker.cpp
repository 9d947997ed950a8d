/*
 * Moves values to or from a bit stream, either whole or as changes against a reference record. In
 * delta mode a typed value takes its slot from the reference, goes through the stream, and is
 * appended to the new record in the same layout. Both peers must therefore serialize the same
 * types in the same order, or the slots no longer line up. Failures accumulate in m_IsOk without
 * stopping later calls, and m_IsDifferent tells a writer that something worth sending was written.
 */
#include "Runtime/Network/BitstreamPacker.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/StringCompressor.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The reference position after skipping count bytes, kept in range so a hostile length word
// cannot wrap it round into the reference again.
int32_t AdvanceReferencePosition(int32_t position, int64_t count)
{
    // The sum is made in 64 bits: position 8 plus a count of 2147483647 exceeds the 32-bit range
    // and is held at 2147483647.
    const int64_t next = static_cast<int64_t>(position) + count;
    return next > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(next);
}

// The form of a view ID inside a record, copied bytewise in and out.
struct RecordedViewID
{
    int32_t prefix;
    uint32_t id;
    uint32_t type;
};
static_assert(sizeof(RecordedViewID) == 12, "a view ID takes 12 bytes of a record");
} // namespace

// Without reference data the size is forced to zero, so references read as zero or empty. The
// reference bytes are used in place and must stay alive while the packer is in use.
BitstreamPacker::BitstreamPacker(RakNet::BitStream& stream, std::vector<uint8_t>* newRecord,
                                 const uint8_t* referenceData, int32_t referenceSize, bool reading)
    : m_Stream(stream), m_ReferenceData(referenceData), m_ReferenceSize(referenceData ? referenceSize : 0),
      m_NewRecord(newRecord), m_IsReading(reading)
{
}

template <class T> T BitstreamPacker::ReadReference()
{
    T value;
    std::memset(&value, 0, sizeof(T));
    // A value that does not fit completely reads as zero, and the position advances all the same.
    // With 6 bytes of reference, an int32 at 4 would end at 8, so it gives 0 and the position
    // becomes 8.
    if (m_ReferencePosition >= 0 &&
        static_cast<int64_t>(m_ReferencePosition) + static_cast<int64_t>(sizeof(T)) <= m_ReferenceSize)
        std::memcpy(&value, m_ReferenceData + m_ReferencePosition, sizeof(T));
    m_ReferencePosition = AdvanceReferencePosition(m_ReferencePosition, sizeof(T));
    return value;
}

std::string BitstreamPacker::ReadReferenceText()
{
    if (m_ReferencePosition < 0 || static_cast<int64_t>(m_ReferencePosition) + 4 > m_ReferenceSize)
        return std::string();
    int32_t length = 0;
    std::memcpy(&length, m_ReferenceData + m_ReferencePosition, 4);
    const int64_t start = static_cast<int64_t>(m_ReferencePosition) + 4;
    // The position moves by the claimed length before that length is checked. In a 10-byte
    // reference, a length of 100 at position 0 moves it to 104, so this text is empty and later
    // references fall past the end.
    m_ReferencePosition =
        AdvanceReferencePosition(m_ReferencePosition, 4 + static_cast<int64_t>(length < 0 ? 0 : length));
    if (length < 0 || start + length > m_ReferenceSize)
        return std::string();
    return std::string(reinterpret_cast<const char*>(m_ReferenceData + start), static_cast<size_t>(length));
}

// Needs a record to append to, so callers reach it in delta mode only.
void BitstreamPacker::AppendRecord(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_NewRecord->insert(m_NewRecord->end(), bytes, bytes + size);
    m_NewRecordSize += static_cast<int32_t>(size);
}

// A 4-byte length followed by the bytes without a terminator, the layout ReadReferenceText
// expects.
void BitstreamPacker::AppendRecordText(const std::string& text)
{
    const int32_t length = static_cast<int32_t>(text.size());
    AppendRecord(length);
    AppendRecord(text.data(), text.size());
}

// A failed read returns false and marks the packer as failed; callers then fall back to the
// reference value.
bool BitstreamPacker::ReadChangedBit(bool& changed)
{
    changed = false;
    if (m_Stream.ReadBit(changed))
        return true;
    m_IsOk = false;
    return false;
}

// 8-, 16- and 32-bit integers: whole, in network byte order.
template <class T> void BitstreamPacker::SerializeWhole(T& value)
{
    if (!IsDelta())
    {
        // The read stands before m_IsOk in the condition so that it still runs after an earlier
        // failure, while that failure is kept.
        if (m_IsReading)
            m_IsOk = m_Stream.ReadTyped(value) && m_IsOk;
        else
        {
            m_Stream.WriteTyped(value);
            m_IsDifferent = true;
        }
        return;
    }
    // Taken before the direction is chosen, so reader and writer both step over this slot.
    const T reference = ReadReference<T>();
    if (m_IsReading)
    {
        bool changed = false;
        if (!ReadChangedBit(changed) || !changed)
            value = reference;
        else if (!m_Stream.ReadTyped(value))
        {
            m_IsOk = false;
            value = reference;
        }
        // Appended even after a failed read, which keeps the slots of the following values in
        // place.
        AppendRecord(value);
        return;
    }
    // With a reference of 5, a value of 5 costs a single 0 bit, while 7 costs a 1 bit plus the
    // whole integer.
    if (value != reference)
    {
        m_Stream.Write1();
        m_Stream.WriteTyped(value);
        AppendRecord(value);
        m_IsDifferent = true;
    }
    else
    {
        m_Stream.Write0();
        AppendRecord(reference);
    }
}

// A bool has no separate changed bit, as that would cost as much as the value itself. The
// reference serves to detect a difference when writing and as the starting value when reading.
void BitstreamPacker::Serialize(bool& value)
{
    const uint8_t reference = IsDelta() ? ReadReference<uint8_t>() : 0;
    if (m_IsReading)
    {
        bool bit = reference != 0;
        if (!m_Stream.ReadBit(bit))
            m_IsOk = false;
        value = bit;
    }
    else
    {
        m_Stream.WriteBit(value);
        if (!IsDelta() || value != (reference != 0))
            m_IsDifferent = true;
    }
    if (IsDelta())
        AppendRecord(static_cast<uint8_t>(value ? 1 : 0));
}

void BitstreamPacker::Serialize(char& value)
{
    SerializeWhole(value);
}

void BitstreamPacker::Serialize(int16_t& value)
{
    SerializeWhole(value);
}

void BitstreamPacker::Serialize(int32_t& value)
{
    SerializeWhole(value);
}

// The tolerance applies to delta writes alone. With a maxDelta of 0 even an equal value is sent,
// because 0 is not below 0.
void BitstreamPacker::Serialize(float& value, float maxDelta)
{
    if (!IsDelta())
    {
        SerializeWhole(value);
        return;
    }
    const float reference = ReadReference<float>();
    if (m_IsReading)
    {
        bool changed = false;
        if (!ReadChangedBit(changed) || !changed)
            value = reference;
        else if (!m_Stream.ReadTyped(value))
        {
            m_IsOk = false;
            value = reference;
        }
        AppendRecord(value);
        return;
    }
    // The record keeps the last value sent, so a slow drift goes out once it reaches the
    // tolerance. NaN never compares below it and is always sent.
    if (std::fabs(value - reference) < maxDelta)
    {
        m_Stream.Write0();
        // Storing the reference, not the current value, lets drift add up: with a tolerance of 0.1
        // and a reference of 1.0, 1.06 is held back and a later 1.12 is sent.
        AppendRecord(reference);
    }
    else
    {
        m_Stream.Write1();
        m_Stream.WriteTyped(value);
        AppendRecord(value);
        m_IsDifferent = true;
    }
}

// Components are judged separately, so a move along x resends x and costs one bit each for y and
// z.
void BitstreamPacker::Serialize(Vector3f& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

// The tolerance is per component, not an angle, and nothing is normalised after reading.
void BitstreamPacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void BitstreamPacker::Serialize(NetworkViewID& value)
{
    if (!IsDelta())
    {
        if (m_IsReading)
            m_IsOk = value.Read(m_Stream) && m_IsOk;
        else
        {
            // An ID that fits no compact form writes nothing: the stream is unusable from here on.
            m_IsOk = value.Write(m_Stream) && m_IsOk;
            m_IsDifferent = true;
        }
        return;
    }
    const RecordedViewID packed = ReadReference<RecordedViewID>();
    NetworkViewID reference;
    reference.m_LevelPrefix = packed.prefix;
    reference.m_ID = packed.id;
    reference.m_Type = packed.type;
    // Points at the ID that ends up in the record: the reference unless a new ID is read or a
    // differing one is written.
    const NetworkViewID* result = &reference;
    if (m_IsReading)
    {
        bool changed = false;
        if (ReadChangedBit(changed) && changed)
        {
            if (value.Read(m_Stream))
                result = &value;
            else
                m_IsOk = false;
        }
    }
    else if (value != reference)
    {
        m_Stream.Write1();
        m_IsOk = value.Write(m_Stream) && m_IsOk;
        m_IsDifferent = true;
        result = &value;
    }
    else
        m_Stream.Write0();
    // After a failed read this puts the reference back over whatever the attempt left in value.
    if (m_IsReading)
        value = *result;
    const RecordedViewID out = {result->m_LevelPrefix, result->m_ID, result->m_Type};
    AppendRecord(out);
}

void BitstreamPacker::Serialize(std::string& value)
{
    const RakNet::StringCompressor& compressor = RakNet::StringCompressor::Instance();
    if (!IsDelta())
    {
        if (m_IsReading)
        {
            // A text that cannot be decoded reads as empty and fails the read: a cut-off text
            // must not pass as a complete (shorter) one.
            if (!compressor.DecodeString(value, kMaxTextLength, m_Stream))
                m_IsOk = false;
        }
        else
        {
            compressor.EncodeString(value, kMaxTextLength, m_Stream);
            m_IsDifferent = true;
        }
        return;
    }
    const std::string reference = ReadReferenceText();
    if (m_IsReading)
    {
        bool changed = false;
        if (!ReadChangedBit(changed) || !changed)
            value = reference;
        else if (!compressor.DecodeString(value, kMaxTextLength, m_Stream))
        {
            m_IsOk = false;
            value = reference;
        }
        AppendRecordText(value);
        return;
    }
    // The record holds the text as sent, so both peers' records stay identical for long texts.
    const std::string sent = value.size() > kMaxTextLength ? value.substr(0, kMaxTextLength) : value;
    // The shortened text is compared, so a change beyond kMaxTextLength counts as no change and
    // costs one bit.
    if (sent != reference)
    {
        m_Stream.Write1();
        compressor.EncodeString(sent, kMaxTextLength, m_Stream);
        m_IsDifferent = true;
        AppendRecordText(sent);
    }
    else
    {
        m_Stream.Write0();
        AppendRecordText(reference);
    }
}

// Raw bytes bypass the reference and the record even in delta mode, and the length is not sent, so
// both peers must already agree on it.
void BitstreamPacker::Serialize(char* buffer, int32_t length)
{
    if (length <= 0)
    {
        // A length of zero does nothing, while a negative one marks the packer as failed; neither
        // touches the stream.
        m_IsOk = length == 0 && m_IsOk;
        return;
    }
    if (m_IsReading)
    {
        if (!m_Stream.Read(buffer, static_cast<uint32_t>(length)))
            m_IsOk = false;
    }
    else
    {
        m_Stream.Write(buffer, static_cast<uint32_t>(length));
        m_IsDifferent = true;
    }
}
