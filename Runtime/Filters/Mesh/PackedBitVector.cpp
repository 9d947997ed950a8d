// Bit-packed arrays: the bit stream and the three encoders and decoders.
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// 2^b - 1 for b in 0..32, without overflowing at 32.
uint32_t MaxCode(int bitSize)
{
    // Shifting a 32-bit value by 32 is undefined, so the full width is answered separately. 0 bits
    // give 0 and 10 bits give 1023.
    return bitSize >= 32 ? 0xFFFFFFFFu : (1u << bitSize) - 1u;
}

// Bits needed for the value: ceil(log2(value + 1)), exact for 2^32 - 1 too.
int BitsFor(uint32_t value)
{
    // __builtin_clz is undefined for 0, hence the separate case. 75 has 25 leading zeros and needs
    // 7 bits.
    return value == 0 ? 0 : 32 - __builtin_clz(value);
}

// Bits of the quaternion component j when `dropped` is left out.
int QuaternionComponentBits(int j, int dropped)
{
    // With the 3-bit header the widths add up to 3 + 9 + 10 + 10 = 32. The index wraps: when w (3)
    // is dropped, x (0) gets the 9 bits.
    return j == (dropped + 1) % 4 ? 9 : 10;
}
} // namespace

void PackedBitVector::Allocate(uint32_t items, int bitSize)
{
    m_NumItems = items;
    // The zero fill is required because WriteBits only ORs bits in; assign also discards what an
    // earlier encoding left.
    m_Data.assign(static_cast<size_t>(ByteCountFor(items, bitSize)), 0);
}

// Each pass fills what is left of the current byte. Writing 50 in 7 bits at position 7 puts its
// lowest bit into bit 7 of byte 0 and the other six, 25, at the bottom of byte 1. Bits of the code
// above bitSize are dropped, and a size of 0 writes nothing. Allocate must have made room first.
void PackedBitVector::WriteBits(uint64_t& bitPosition, uint32_t code, int bitSize)
{
    int written = 0;
    while (written < bitSize)
    {
        const size_t byte = static_cast<size_t>(bitPosition >> 3);
        const int shift = static_cast<int>(bitPosition & 7);
        const int take = std::min(8 - shift, bitSize - written);
        const uint32_t bits = (code >> written) & ((1u << take) - 1u);
        m_Data[byte] = static_cast<uint8_t>(m_Data[byte] | (bits << shift));
        written += take;
        bitPosition += static_cast<uint64_t>(take);
    }
}

// Mirror of WriteBits, gathering the pieces from the low end up. There is no bounds check here:
// HoldsItems has to be true for the stream beforehand. A size of 0 gives 0 without touching
// m_Data.
uint32_t PackedBitVector::ReadBits(uint64_t& bitPosition, int bitSize) const
{
    uint32_t code = 0;
    int read = 0;
    while (read < bitSize)
    {
        const size_t byte = static_cast<size_t>(bitPosition >> 3);
        const int shift = static_cast<int>(bitPosition & 7);
        const int take = std::min(8 - shift, bitSize - read);
        const uint32_t bits = (static_cast<uint32_t>(m_Data[byte]) >> shift) & ((1u << take) - 1u);
        code |= bits << read;
        read += take;
        bitPosition += static_cast<uint64_t>(take);
    }
    return code;
}

bool PackedBitVector::HoldsItems(int bitSize) const
{
    // The product is formed in 64 bits, so a huge item count cannot wrap to a small size. Surplus
    // bytes are accepted.
    return m_Data.size() >= ByteCountFor(m_NumItems, bitSize);
}

void PackedFloatVector::EncodeFloats(const float* values, uint32_t count, int bitSize, bool adjustToRange)
{
    // With no values these infinities stay, giving a start of +infinity and a range of -infinity.
    // A NaN loses both comparisons and does not affect the range.
    float maxValue = -std::numeric_limits<float>::infinity();
    float minValue = std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < count; ++i)
    {
        maxValue = std::max(maxValue, values[i]);
        minValue = std::min(minValue, values[i]);
    }
    m_Range = maxValue - minValue;
    m_Start = minValue;

    if (adjustToRange)
    {
        // A range of 0 (or none at all) needs no bits; a range below 1 needs fewer.
        if (m_Range > 0.0f && std::isfinite(m_Range))
            bitSize += static_cast<int>(std::ceil(std::log2(m_Range)));
        else
            bitSize = 0;
    }
    // Codes are 32-bit, so a wider request is cut to 32, and a narrow range cannot push the size
    // below 0.
    bitSize = std::clamp(bitSize, 0, 32);
    m_BitSize = static_cast<uint8_t>(bitSize);
    Allocate(count, bitSize);

    const uint32_t maxCode = MaxCode(bitSize);
    const float scale = static_cast<float>(maxCode);
    // Infinite for a zero range; 0 times it is the NaN handled in the loop.
    const float inverseRange = 1.0f / m_Range;
    uint64_t bitPosition = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        float t = (values[i] - m_Start) * inverseRange;
        if (!(t >= 0.0f)) // also a NaN from a zero range
            t = 0.0f;
        else if (t > 1.0f)
            t = 1.0f;
        // 2^32 - 1 rounds up to 2^32 in float: the top of the range is the largest code.
        const float scaled = t * scale;
        // Codes truncate: 0 in the range [-1, 1] at 8 bits is 127.5 and becomes 127. The
        // comparison comes before the cast because converting 2^32 to uint32_t is undefined. The
        // min covers sizes such as 25, where 2^25 - 1 also rounds up to 2^25 in float.
        const uint32_t code = scaled >= 4294967296.0f ? maxCode : std::min(maxCode, static_cast<uint32_t>(scaled));
        WriteBits(bitPosition, code, bitSize);
    }
}

void PackedFloatVector::DecodeFloats(float* out, uint32_t first, int64_t count) const
{
    // The end is clamped to the stored items, so a count past them decodes fewer values.
    const uint64_t end = count < 0 ? m_NumItems : std::min<uint64_t>(m_NumItems, first + static_cast<uint64_t>(count));
    // With 0 bits the divisor below would be 0 and the result 0 / 0, so the start value is
    // returned without reading the stream.
    if (m_Range == 0.0f || m_BitSize == 0)
    {
        for (uint64_t i = first; i < end; ++i)
            *out++ = m_Start;
        return;
    }
    // Codes per unit of value: a range of 2 at 8 bits gives 127.5, so code 127 from a start of -1
    // decodes to about -0.004.
    const float divisor = (1.0f / m_Range) * static_cast<float>(MaxCode(m_BitSize));
    // Fixed-size items allow starting anywhere; the product is 64-bit because it counts bits.
    uint64_t bitPosition = static_cast<uint64_t>(first) * m_BitSize;
    for (uint64_t i = first; i < end; ++i)
        *out++ = static_cast<float>(ReadBits(bitPosition, m_BitSize)) / divisor + m_Start;
}

void PackedIntVector::EncodeInts(const uint32_t* values, uint32_t count)
{
    uint32_t maxValue = 0;
    for (uint32_t i = 0; i < count; ++i)
        maxValue = std::max(maxValue, values[i]);
    // The largest value must be known before writing, since one width serves the whole array.
    const int bitSize = BitsFor(maxValue);
    m_BitSize = static_cast<uint8_t>(bitSize);
    Allocate(count, bitSize);
    uint64_t bitPosition = 0;
    for (uint32_t i = 0; i < count; ++i)
        WriteBits(bitPosition, values[i], bitSize);
}

void PackedIntVector::EncodeInts(const uint16_t* values, uint32_t count)
{
    // Widening first lets both overloads share one path; the bytes depend on the values, not on
    // the input type.
    std::vector<uint32_t> wide(values, values + count);
    EncodeInts(wide.data(), count);
}

void PackedIntVector::DecodeInts(uint32_t* out) const
{
    uint64_t bitPosition = 0;
    for (uint32_t i = 0; i < m_NumItems; ++i)
        out[i] = ReadBits(bitPosition, m_BitSize);
}

void PackedIntVector::DecodeInts(uint16_t* out) const
{
    uint64_t bitPosition = 0;
    // A code wider than 16 bits keeps its low 16 bits.
    for (uint32_t i = 0; i < m_NumItems; ++i)
        out[i] = static_cast<uint16_t>(ReadBits(bitPosition, m_BitSize));
}

void PackedQuatVector::EncodeQuaternions(const Quaternionf* values, uint32_t count)
{
    Allocate(count, 32);
    uint64_t bitPosition = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Quaternionf& q = values[i];
        int dropped = 0;
        for (int j = 1; j < 4; ++j)
        {
            // The strict comparison is what keeps the earlier component on a tie.
            if (std::fabs(q[j]) > std::fabs(q[dropped]))
                dropped = j;
        }
        // The sign is stored because the square root used in decoding yields only a magnitude. A
        // dropped y of -0.9 gives 1 + 4 = 5.
        const uint32_t header = static_cast<uint32_t>(dropped) + (q[dropped] < 0.0f ? 4u : 0u);
        WriteBits(bitPosition, header, 3);
        for (int j = 0; j < 4; ++j)
        {
            if (j == dropped)
                continue;
            const int bits = QuaternionComponentBits(j, dropped);
            // Maps [-1, 1] to [0, 1], clamping whatever lies outside. 0.5 becomes 0.75, and 0.75 *
            // 511 = 383.25 is stored as 383.
            const float t = std::clamp((q[j] + 1.0f) * 0.5f, 0.0f, 1.0f);
            WriteBits(bitPosition, static_cast<uint32_t>(t * static_cast<float>(MaxCode(bits))), bits);
        }
    }
}

void PackedQuatVector::DecodeQuaternions(Quaternionf* out) const
{
    uint64_t bitPosition = 0;
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const uint32_t header = ReadBits(bitPosition, 3);
        const int dropped = static_cast<int>(header & 3);
        Quaternionf q(0.0f, 0.0f, 0.0f, 0.0f);
        float sum = 0.0f;
        // Must visit the components in the encoder's order with the same widths, or the following
        // reads are misaligned.
        for (int j = 0; j < 4; ++j)
        {
            if (j == dropped)
                continue;
            const int bits = QuaternionComponentBits(j, dropped);
            const uint32_t code = ReadBits(bitPosition, bits);
            // Inverse of the encoder's mapping: 383 / 255.5 - 1 is about 0.499, slightly low
            // because the code was truncated.
            q[j] = static_cast<float>(code / (static_cast<double>(MaxCode(bits)) * 0.5) - 1.0);
            sum += q[j] * q[j];
        }
        // Codes from a file may describe more than a unit: the dropped component is then 0.
        const float rest = std::sqrt(std::max(0.0f, 1.0f - sum));
        q[dropped] = (header & 4) != 0 ? -rest : rest;
        out[i] = q;
    }
}
