// Packed bit vectors and the rotation-curve codec: exact bit layouts, round trips, and records
// whose counts do not fit their data.
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// One expected encoding: the input values, the width chosen for them and the exact stream bytes.
struct PackedIntCase
{
    std::vector<uint32_t> values;
    int bitSize;
    std::vector<uint8_t> bytes;
};

// Serializes one packed vector into a fresh buffer and returns the raw bytes, so that tests can
// compare layout and padding. The reference is non-const because the Transfer members are not
// const.
template <class T> std::vector<uint8_t> WritePacked(T& value)
{
    std::vector<uint8_t> buffer;
    MemoryCacher cache(buffer, 0);
    BinaryWriteTransfer writer;
    writer.SetupWriting(cache);
    writer.Transfer(value, "value");
    EXPECT_TRUE(writer.CompleteWriting());
    return buffer;
}

// Reads a value back from a private copy of the bytes, which leaves the caller's buffer unchanged.
// EndReading has to report the full buffer size, so a record whose trailing padding is not
// consumed fails here.
template <class T> T ReadPacked(const std::vector<uint8_t>& bytes)
{
    T value;
    std::vector<uint8_t> buffer = bytes;
    MemoryCacher cache(buffer, static_cast<int>(buffer.size()));
    BinaryReadTransfer reader;
    reader.SetupReading(cache, 0, static_cast<int>(buffer.size()));
    reader.Transfer(value, "value");
    EXPECT_EQ(static_cast<int>(buffer.size()), reader.EndReading());
    return value;
}

RotationKey MakeRotationKey(float time, Quaternionf value, Quaternionf inSlope, Quaternionf outSlope)
{
    RotationKey key;
    key.time = time;
    key.value = value;
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}
} // namespace

TEST(PackedBitVectorTest, IntegersPackLeastSignificantBitFirstInTheFewestBits)
{
    // Row one: 1 + (2 << 2) + (3 << 4) = 0x39. Row two: 5 + (7 << 3) + (6 << 6) = 0x1BD, whose
    // ninth bit spills into a second byte. In the third row both later codes straddle bytes. Zeros
    // take no bits at all, and the 32-bit row checks the widest code.
    const PackedIntCase cases[] = {
        {{1, 2, 3}, 2, {0x39}},
        {{5, 7, 6}, 3, {0xBD, 0x01}},
        {{0, 50, 75}, 7, {0x00, 0xD9, 0x12}},
        {{0, 0, 0}, 0, {}},
        {{0xFFFFFFFFu, 1}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
        {{}, 0, {}},
    };
    for (const PackedIntCase& c : cases)
    {
        PackedIntVector packed;
        packed.EncodeInts(c.values.data(), static_cast<uint32_t>(c.values.size()));
        EXPECT_EQ(c.bitSize, packed.m_BitSize) << c.values.size();
        EXPECT_EQ(c.bytes, packed.m_Data) << c.values.size();
        ASSERT_TRUE(packed.IsConsistent());
        // DecodeInts writes m_NumItems values and takes no size, so the output is sized from the
        // vector. For the row of zeros the count alone brings three values back, as the data is
        // empty.
        std::vector<uint32_t> decoded(packed.m_NumItems);
        packed.DecodeInts(decoded.data());
        EXPECT_EQ(c.values, decoded);
    }

    // The 16-bit overloads have to yield the same byte as the first row above.
    const uint16_t narrow[] = {1, 2, 3};
    PackedIntVector packed;
    packed.EncodeInts(narrow, 3);
    EXPECT_EQ(std::vector<uint8_t>{0x39}, packed.m_Data);
    uint16_t decoded[3] = {};
    packed.DecodeInts(decoded);
    EXPECT_EQ(3, decoded[2]);
}

TEST(PackedBitVectorTest, QuaternionsDropTheLargestComponentAndRebuildIt)
{
    // As one little-endian word the result is 0 + (383 << 3) + (767 << 12) + (767 << 22) =
    // 0xBFEFFBF8, stored lowest byte first.
    const Quaternionf half(0.5f, 0.5f, 0.5f, 0.5f);
    PackedQuatVector packed;
    packed.EncodeQuaternions(&half, 1);
    // Ties keep x: header 0, then y in 9 bits (383), z and w in 10 bits (767).
    EXPECT_EQ((std::vector<uint8_t>{0xF8, 0xFB, 0xEF, 0xBF}), packed.m_Data);

    // All four have unit length, which rebuilding the dropped component relies on. Between them
    // they cover a tie, a negative y, a negative w with zeros elsewhere, and a negative z, where w
    // takes the 9-bit slot.
    const Quaternionf rotations[] = {half, Quaternionf(0.1f, -0.9f, 0.3f, 0.3f), Quaternionf(0, 0, 0, -1),
                                     Quaternionf(0.6f, 0.0f, -0.8f, 0.0f)};
    packed.EncodeQuaternions(rotations, 4);
    // The header of the second names y, negative; of the third w, negative.
    EXPECT_EQ(1u + 4u, packed.m_Data[4] & 7u);
    // Each quaternion fills exactly four bytes, so the second begins at byte 4 and the third at
    // byte 8, with the header in the low three bits.
    EXPECT_EQ(3u + 4u, packed.m_Data[8] & 7u);
    Quaternionf decoded[4];
    packed.DecodeQuaternions(decoded);
    for (int i = 0; i < 4; ++i)
    {
        // A 9-bit step is 2 / 511, about 0.004; the tolerance also leaves room for the error that
        // the rebuilt component collects from the other three.
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(rotations[i][j], decoded[i][j], 0.01f) << i << " " << j;
    }
}

TEST(PackedBitVectorTest, FloatsQuantizeOverTheirRange)
{
    // Start -1 and range 2 give t = 0, 0.5, 0.625 and 1. Times 255 that is 0, 127.5, 159.375 and
    // 255, truncated to the expected bytes.
    const float values[] = {-1.0f, 0.0f, 0.25f, 1.0f};
    PackedFloatVector packed;
    packed.EncodeFloats(values, 4, 8, false);
    EXPECT_EQ(8, packed.m_BitSize);
    EXPECT_EQ(-1.0f, packed.m_Start);
    EXPECT_EQ(2.0f, packed.m_Range);
    EXPECT_EQ((std::vector<uint8_t>{0, 127, 159, 255}), packed.m_Data);
    float decoded[4];
    packed.DecodeFloats(decoded);
    // Truncation loses less than one code step, which is 2 / 255 here.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(values[i], decoded[i], 2.0f / 255.0f);
    // Decoding from item 2 starts at bit 16 and has to give exactly the same floats as the full
    // decode.
    float tail[2];
    packed.DecodeFloats(tail, 2, 2);
    EXPECT_EQ(decoded[2], tail[0]);
    EXPECT_EQ(decoded[3], tail[1]);

    // Adjusting adds ceil(log2(range)) bits: 2 for a range of 4, minus 2 for a range of 0.25.
    const float wide[] = {0.0f, 4.0f};
    packed.EncodeFloats(wide, 2, 16, true);
    EXPECT_EQ(18, packed.m_BitSize);
    const float narrow[] = {0.0f, 0.25f};
    packed.EncodeFloats(narrow, 2, 16, true);
    EXPECT_EQ(14, packed.m_BitSize);

    // Equal values need no bits and all decode to the one value.
    const float equal[] = {0.75f, 0.75f, 0.75f};
    packed.EncodeFloats(equal, 3, 16, true);
    EXPECT_EQ(0, packed.m_BitSize);
    EXPECT_TRUE(packed.m_Data.empty());
    // Fills only three of the four floats. With no bits stored, the value comes from m_Start alone
    // and the empty data is not read.
    packed.DecodeFloats(decoded);
    EXPECT_EQ(0.75f, decoded[2]);

    // 32 bits: the top of the range is the largest code, not an overflow.
    packed.EncodeFloats(values, 4, 40, false);
    // The requested 40 bits are clamped to 32.
    EXPECT_EQ(32, packed.m_BitSize);
    // At 32 bits item 3 occupies bytes 12 to 15. Its value 1.0 is the maximum, so the code is
    // 0xFFFFFFFF.
    EXPECT_EQ(0xFF, packed.m_Data[12]);
    EXPECT_EQ(0xFF, packed.m_Data[15]);
}

TEST(PackedBitVectorTest, KindsSerializeTheirFieldsAligned)
{
    const uint32_t codes[] = {1, 2, 3};
    PackedIntVector ints;
    ints.EncodeInts(codes, 3);
    // Items, byte count, one byte and three pad bytes, the bit size and three pad bytes.
    std::vector<uint8_t> bytes = WritePacked(ints);
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 0, 0, 0x39, 0, 0, 0, 2, 0, 0, 0}), bytes);
    const PackedIntVector readInts = ReadPacked<PackedIntVector>(bytes);
    EXPECT_EQ(ints.m_Data, readInts.m_Data);
    EXPECT_EQ(2, readInts.m_BitSize);

    PackedFloatVector floats;
    const float values[] = {1.0f, 3.0f};
    floats.EncodeFloats(values, 2, 8, false);
    bytes = WritePacked(floats);
    // Count 4, range and start 8, byte count 4, two data bytes padded to 4, bit size padded to 4.
    EXPECT_EQ(4u + 8u + 4u + 4u + 4u, bytes.size());
    const PackedFloatVector readFloats = ReadPacked<PackedFloatVector>(bytes);
    EXPECT_EQ(2.0f, readFloats.m_Range);
    EXPECT_EQ(1.0f, readFloats.m_Start);
    EXPECT_EQ(floats.m_Data, readFloats.m_Data);

    PackedQuatVector quats;
    const Quaternionf q = Quaternionf::identity();
    quats.EncodeQuaternions(&q, 1);
    // Count, byte count and four data bytes; this kind has a fixed width and stores no bit size.
    EXPECT_EQ(12u, WritePacked(quats).size());
}

TEST(PackedBitVectorTest, ShortDataAndOversizedBitSizesAreNotConsistent)
{
    PackedIntVector ints;
    const uint32_t codes[] = {7, 7, 7};
    // Three codes of 3 bits take 9 bits, so two bytes.
    ints.EncodeInts(codes, 3);
    EXPECT_TRUE(ints.IsConsistent());
    ints.m_NumItems = 4; // 12 bits: still in the two bytes
    EXPECT_TRUE(ints.IsConsistent());
    // Six items need 18 bits, a third byte that is not there.
    ints.m_NumItems = 6;
    EXPECT_FALSE(ints.IsConsistent());
    // With no items any data is long enough, so only the limit on the bit size can reject this
    // one.
    ints.m_NumItems = 0;
    ints.m_BitSize = 33;
    EXPECT_FALSE(ints.IsConsistent());

    PackedQuatVector quats;
    quats.m_NumItems = 2;
    // Two quaternions need 8 bytes; one is missing.
    quats.m_Data.assign(7, 0);
    EXPECT_FALSE(quats.IsConsistent());
    PackedFloatVector floats;
    // The largest count at the largest width asks for 17179869180 bytes, compared with an empty
    // vector.
    floats.m_NumItems = 0xFFFFFFFFu;
    floats.m_BitSize = 32;
    EXPECT_FALSE(floats.IsConsistent());
}

TEST(CompressedAnimationCurveTest, TimesAreCentisecondStepsAndValuesRoundTrip)
{
    const Quaternionf slope(0.1f, -0.2f, 0.3f, 0.0f);
    RotationCurveKeys curve;
    // In centiseconds the keys lie at 0, 50 and 125. The stream holds the steps 0, 50 and 75, the
    // same bytes as the 7-bit row of the integer test; the largest step, not the largest time,
    // sets the width.
    curve.keys = {MakeRotationKey(0.0f, Quaternionf::identity(), slope, slope),
                  MakeRotationKey(0.5f, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), slope, slope),
                  MakeRotationKey(1.25f, Quaternionf(0, 0.6f, 0, 0.8f), slope, slope)};
    curve.preInfinity = 1;
    curve.postInfinity = 2;
    curve.path = "Hips/Spine";

    CompressedAnimationCurve packed;
    packed.EncodeRotationCurve(curve);
    EXPECT_EQ(7, packed.m_Times.m_BitSize);
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0xD9, 0x12}), packed.m_Times.m_Data);
    EXPECT_EQ(3u, packed.m_Values.m_NumItems);
    EXPECT_EQ(12u, packed.m_Slopes.m_NumItems); // in- and out-slopes agree: four per key

    RotationCurveKeys decoded;
    ASSERT_TRUE(packed.DecodeRotationCurve(decoded));
    ASSERT_EQ(3u, decoded.keys.size());
    EXPECT_EQ(0.0f, decoded.keys[0].time);
    // Times on whole centiseconds come back exactly, unlike the quantized values and slopes below.
    EXPECT_EQ(0.5f, decoded.keys[1].time);
    EXPECT_EQ(1.25f, decoded.keys[2].time);
    for (size_t i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_NEAR(curve.keys[i].value[j], decoded.keys[i].value[j], 0.01f);
            EXPECT_NEAR(slope[j], decoded.keys[i].inSlope[j], 0.01f);
        }
        // Exact equality, because one stored set of slopes serves both sides of the key.
        EXPECT_EQ(decoded.keys[i].inSlope, decoded.keys[i].outSlope);
    }
    EXPECT_EQ(1, decoded.preInfinity);
    EXPECT_EQ(2, decoded.postInfinity);
    EXPECT_EQ("Hips/Spine", decoded.path);

    // One key whose slopes differ stores every out-slope after every in-slope.
    curve.keys[1].outSlope = Quaternionf(0, 0, 0, 0.5f);
    packed.EncodeRotationCurve(curve);
    // Three keys times four components times two sides: a single differing key doubles the slopes
    // stored for the whole curve.
    EXPECT_EQ(24u, packed.m_Slopes.m_NumItems);
    ASSERT_TRUE(packed.DecodeRotationCurve(decoded));
    EXPECT_NEAR(0.5f, decoded.keys[1].outSlope.w, 0.02f);
    EXPECT_NEAR(0.0f, decoded.keys[1].inSlope.w, 0.02f);
}

TEST(CompressedAnimationCurveTest, KeysBeforeZeroComeBackShiftedToZero)
{
    const Quaternionf zero(0, 0, 0, 0);
    RotationCurveKeys curve;
    // The first key is stored as 0 and the second as a step of 75 centiseconds. The spacing
    // survives, but the curve's negative starting time does not.
    curve.keys = {MakeRotationKey(-0.5f, Quaternionf::identity(), zero, zero),
                  MakeRotationKey(0.25f, Quaternionf::identity(), zero, zero)};
    CompressedAnimationCurve packed;
    packed.EncodeRotationCurve(curve);
    RotationCurveKeys decoded;
    ASSERT_TRUE(packed.DecodeRotationCurve(decoded));
    EXPECT_EQ(0.0f, decoded.keys[0].time);
    EXPECT_EQ(0.75f, decoded.keys[1].time);
    // All slopes are equal, so their range is 0 and they decode exactly.
    EXPECT_EQ(0.0f, decoded.keys[1].inSlope.x);
}

TEST(CompressedAnimationCurveTest, RecordsWhoseCountsDisagreeDecodeToNoKeys)
{
    const Quaternionf zero(0, 0, 0, 0);
    RotationCurveKeys curve;
    curve.keys = {MakeRotationKey(0.0f, Quaternionf::identity(), zero, zero),
                  MakeRotationKey(1.0f, Quaternionf::identity(), zero, zero)};
    curve.path = "Root";
    CompressedAnimationCurve good;
    good.EncodeRotationCurve(curve);

    // Each copy breaks one rule: one value for two keys; 6 slope floats, neither 8 nor 16; a time
    // width above 32 bits; 5 value bytes where 8 are needed. The last has counts that agree with
    // each other, 1000, 1000 and 4000, but far too little data behind them.
    CompressedAnimationCurve fewerValues = good;
    fewerValues.m_Values.m_NumItems = 1;
    CompressedAnimationCurve oddSlopes = good;
    oddSlopes.m_Slopes.m_NumItems = 6;
    CompressedAnimationCurve wideTimes = good;
    wideTimes.m_Times.m_BitSize = 40;
    CompressedAnimationCurve shortValues = good;
    shortValues.m_Values.m_Data.resize(5);
    CompressedAnimationCurve moreTimes = good;
    moreTimes.m_Times.m_NumItems = 1000;
    moreTimes.m_Values.m_NumItems = 1000;
    moreTimes.m_Slopes.m_NumItems = 4000;
    for (const CompressedAnimationCurve* bad : {&fewerValues, &oddSlopes, &wideTimes, &shortValues, &moreTimes})
    {
        RotationCurveKeys decoded;
        // Keys placed beforehand show that a failed decode clears the output instead of leaving
        // old keys in it. The path is still delivered.
        decoded.keys.resize(3);
        EXPECT_FALSE(bad->DecodeRotationCurve(decoded));
        EXPECT_TRUE(decoded.keys.empty());
        EXPECT_EQ("Root", decoded.path);
    }
}

TEST(CompressedAnimationCurveTest, CodecEdgeCases)
{
    const Quaternionf zero(0, 0, 0, 0);
    RotationCurveKeys curve;
    // 0.007 seconds is less than one time step, and equal zero slopes exercise the zero range.
    curve.keys = {MakeRotationKey(0.007f, Quaternionf::identity(), zero, zero)};
    CompressedAnimationCurve packed;
    packed.EncodeRotationCurve(curve);
    // The identity: w dropped (header 3), x 255 in 9 bits, y and z 511 in 10 bits.
    EXPECT_EQ((std::vector<uint8_t>{0xFB, 0xF7, 0xDF, 0x7F}), packed.m_Values.m_Data);
    // Equal slopes: range 0, every slope decodes to the start.
    EXPECT_EQ(0.0f, packed.m_Slopes.m_Range);
    RotationCurveKeys decoded;
    ASSERT_TRUE(packed.DecodeRotationCurve(decoded));
    EXPECT_EQ(0.0f, decoded.keys[0].time); // 0.7 centiseconds truncate to 0
    // Zero lies between two codes and truncation takes the lower: 255 / 255.5 - 1 = -0.00196 in 9
    // bits, 511 / 511.5 - 1 = -0.00098 in 10 bits. The rebuilt w falls slightly below 1 as a
    // result.
    EXPECT_NEAR(-0.00196f, decoded.keys[0].value.x, 1e-5f);
    EXPECT_NEAR(-0.00098f, decoded.keys[0].value.y, 1e-5f);
    EXPECT_NEAR(-0.00098f, decoded.keys[0].value.z, 1e-5f);
    EXPECT_NEAR(0.999997f, decoded.keys[0].value.w, 1e-6f);
    EXPECT_EQ(0.0f, decoded.keys[0].inSlope.y);

    curve.keys[0].value = Quaternionf(0, 0, 0, -1);
    packed.EncodeRotationCurve(curve);
    // Header 3 + 4: w is dropped and negative. The sign has to survive decoding, although both
    // signs describe the same rotation.
    EXPECT_EQ(7u, packed.m_Values.m_Data[0] & 7u);
    ASSERT_TRUE(packed.DecodeRotationCurve(decoded));
    EXPECT_LT(decoded.keys[0].value.w, -0.99f);

    // No keys: nothing stored, the float range empty.
    curve.keys.clear();
    packed.EncodeRotationCurve(curve);
    EXPECT_EQ(0u, packed.m_Times.m_NumItems);
    // EncodeFloats leaves its initial infinities when the loop has no values: the start is the
    // untouched minimum, and the range is -infinity minus +infinity.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), packed.m_Slopes.m_Start);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), packed.m_Slopes.m_Range);
    ASSERT_TRUE(packed.DecodeRotationCurve(decoded));
    // The keys decoded earlier in this test must be gone.
    EXPECT_TRUE(decoded.keys.empty());

    // Times that do not fit 32 bits of centiseconds saturate instead of converting undefined.
    curve.keys = {MakeRotationKey(0.0f, Quaternionf::identity(), zero, zero),
                  MakeRotationKey(std::numeric_limits<float>::quiet_NaN(), Quaternionf::identity(), zero, zero),
                  MakeRotationKey(1e30f, Quaternionf::identity(), zero, zero)};
    packed.EncodeRotationCurve(curve);
    ASSERT_TRUE(packed.DecodeRotationCurve(decoded));
    // The NaN time becomes a step of 0, so the key stays at its predecessor's time.
    EXPECT_EQ(0.0f, decoded.keys[1].time);
    // 1e30 seconds saturates at the largest 32-bit step, 4294967295 centiseconds.
    EXPECT_EQ(static_cast<float>(4294967295.0 * 0.01), decoded.keys[2].time);
}
