// The vertex transform of dynamic batching: every strided routine and the plain strided loop
// write exactly the bytes of the per-channel loop, at the packed size of their form.
#include "Runtime/Filters/Mesh/TransformVertices.h"
#include "Runtime/GfxDevice/VertexBufferData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Compares the strided routines byte for byte with the per-channel loop on generated vertices,
// then holds that loop to values worked out by hand, since agreement alone would not show that
// both are right. A channel mask drives the comparisons: FormChannels derives it from a table and
// an index, InterleavedVertices lays out the input for it, and PerChannelOutput produces the
// expected bytes. Output buffers of the comparison tests are filled with this sentinel beforehand,
// so a write past the packed size shows as a changed byte.
constexpr uint8_t kTransformSentinel = 0xCD;

Matrix4x4f TransformTestMatrix()
{
    Matrix4x4f matrix;
    // The rotation and the unequal scales fill the upper 3x3 with values that do not multiply
    // exactly, so a changed order of additions can show in the last bits. The translation tells
    // points from directions.
    matrix.SetTRS(Vector3f(1.25f, -3.5f, 7.0f), Quaternionf(0.2f, -0.4f, 0.1f, 0.886f), Vector3f(1.7f, 0.3f, -2.1f));
    return matrix;
}

// Interleaved vertices of the given channels, each vertex followed by 4 bytes of padding so that
// the stride is never the packed size; values that expose any change of summation order.
struct InterleavedVertices
{
    std::vector<uint8_t> bytes;
    // Byte offset of each channel within a vertex, or -1 when the mask leaves it out.
    int offsets[kChannelCount];
    int stride = 0;

    // stride serves as the running offset while the channels are laid out. Position, colour and
    // uv0 get offsets 0, 12 and 16, and the stride ends at 24 + 4 = 28.
    InterleavedVertices(int channelMask, int count)
    {
        for (int channel = 0; channel < kChannelCount; ++channel)
        {
            offsets[channel] = (channelMask & (1 << channel)) ? stride : -1;
            if (channelMask & (1 << channel))
                stride += GetChannelByteSize(channel);
        }
        stride += 4;
        // One byte in front: nothing is aligned.
        bytes.resize(1 + static_cast<size_t>(stride) * count);
        // The fixed seed makes every run see the same data, and unsigned arithmetic wraps without
        // undefined behaviour. The stride is a multiple of 4, so the loop fills the buffer to its
        // last byte, padding included.
        uint32_t state = 12345u;
        for (size_t i = 1; i + 4 <= bytes.size(); i += 4)
        {
            state = state * 1664525u + 1013904223u;
            // The shift leaves 24 bits, so the integer lies between -8388608 and 8388607 and
            // converts to float exactly. The division then gives inexact values within about 2221
            // of zero. Colours and UV sets receive such bit patterns too, which does no harm
            // because they are only copied.
            const float value = static_cast<float>(static_cast<int>(state >> 8) - (1 << 23)) / 3777.0f;
            std::memcpy(&bytes[i], &value, 4);
        }
    }
    const void* Channel(int channel) const
    {
        // An absent channel gives null, which is how the functions under test are told that it is
        // missing. The 1 skips the byte in front.
        return offsets[channel] < 0 ? nullptr : bytes.data() + 1 + offsets[channel];
    }
};

int PackedSize(int channelMask)
{
    int size = 0;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (channelMask & (1 << channel))
            size += GetChannelByteSize(channel);
    return size;
}

// The per-channel loop over the same vertices, read at the interleaved stride.
std::vector<uint8_t> PerChannelOutput(const InterleavedVertices& source, int channelMask, int count)
{
    const void* sources[kChannelCount];
    int strides[kChannelCount];
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        sources[channel] = source.Channel(channel);
        strides[channel] = source.stride;
    }
    // The size is exact, so expected.size() can serve as the limit beyond which the tests look for
    // sentinels.
    std::vector<uint8_t> out(static_cast<size_t>(PackedSize(channelMask)) * count);
    TransformVerticesChannels(sources, strides, channelMask, out.data(), TransformTestMatrix(), count, false);
    return out;
}

// The channels of form (0 XYZ, 1 XYZN, 2 XYZNT) and copied-word count N.
int FormChannels(int form, int words)
{
    int mask = kChannelMaskVertex;
    if (form >= 1)
        mask |= kChannelMaskNormal;
    if (form == 2)
        mask |= kChannelMaskTangent;
    // Bit 0 of the count is the colour and the rest is UV sets: 3 is colour and uv0, 4 is both
    // sets, 5 is all three.
    if (words & 1)
        mask |= kChannelMaskColor;
    if (words >= 2)
        mask |= kChannelMaskTexCoord0;
    if (words >= 4)
        mask |= kChannelMaskTexCoord1;
    return mask;
}
} // namespace

TEST(TransformVertices, EveryStridedRoutineWritesThePerChannelBytesAtItsPackedSize)
{
    const Matrix4x4f matrix = TransformTestMatrix();
    const int count = 5;
    for (int form = 0; form < 3; ++form)
    {
        for (int words = 0; words <= 5; ++words)
        {
            const int mask = FormChannels(form, words);
            // The size is worked out from the form alone and compared with the sum over the mask.
            // The test stops on a mismatch, as the later buffer sizes rest on it.
            const int packed = (form == 0 ? 12 : form == 1 ? 24 : 40) + 4 * words;
            ASSERT_EQ(packed, PackedSize(mask));
            const InterleavedVertices source(mask, count);
            const std::vector<uint8_t> expected = PerChannelOutput(source, mask, count);

            // Through the table, unaligned destination, sentinel after the last vertex.
            std::vector<uint8_t> out(1 + expected.size() + 16, kTransformSentinel);
            const uint8_t* position = static_cast<const uint8_t*>(source.Channel(kChannelVertex));
            // The position is the first channel, so this is exactly the end of the source buffer.
            const uint8_t* end = position + source.stride * count;
            // This is the same choice the chooser makes. For N = 0 it is null, which the routine
            // does not read.
            const void* copied = source.Channel(kChannelColor)       ? source.Channel(kChannelColor)
                                 : source.Channel(kChannelTexCoord0) ? source.Channel(kChannelTexCoord0)
                                                                     : source.Channel(kChannelTexCoord1);
            if (form == 2)
                kTransformVerticesStridedXYZNT[words](position, end, copied, matrix, &out[1], source.stride,
                                                      source.Channel(kChannelTangent));
            else
                (form == 0 ? kTransformVerticesStridedXYZ : kTransformVerticesStridedXYZN)[words](
                    position, end, copied, matrix, &out[1], source.stride);
            // Comparing bytes is stricter than comparing floats: it also tells 0 from -0.
            EXPECT_EQ(0, std::memcmp(expected.data(), &out[1], expected.size())) << "form " << form << " N " << words;
            EXPECT_EQ(kTransformSentinel, out[0]);
            // The 16 spare bytes are enough to catch a four-float store that should have been
            // three.
            for (size_t i = 1 + expected.size(); i < out.size(); ++i)
                ASSERT_EQ(kTransformSentinel, out[i]) << "form " << form << " N " << words << " wrote past its size";

            // And through the chooser.
            std::vector<uint8_t> chosen(expected.size() + 16, kTransformSentinel);
            // These layouts are contiguous with the normal after the position, so the chooser goes
            // through the same tables and must give the same bytes.
            TransformVerticesStrided(source.Channel(kChannelVertex), source.Channel(kChannelNormal),
                                     source.Channel(kChannelColor), source.Channel(kChannelTexCoord0),
                                     source.Channel(kChannelTexCoord1), source.Channel(kChannelTangent), chosen.data(),
                                     matrix, count, source.stride);
            EXPECT_EQ(0, std::memcmp(expected.data(), chosen.data(), expected.size()))
                << "form " << form << " N " << words;
            EXPECT_EQ(kTransformSentinel, chosen[expected.size()]);
        }
    }
}

TEST(TransformVertices, XYZNWithColourAndOneUVSetWrites36BytesAVertex)
{
    const int mask = kChannelMaskVertex | kChannelMaskNormal | kChannelMaskColor | kChannelMaskTexCoord0;
    const InterleavedVertices source(mask, 3);
    std::vector<uint8_t> out(3 * 36 + 8, kTransformSentinel);
    const uint8_t* position = static_cast<const uint8_t*>(source.Channel(kChannelVertex));
    // Called by its exported name, which also checks that the name stands for this form and N = 3:
    // 12 + 12 + 4 + 8 = 36 bytes.
    s_TransformVertices_Strided_XYZN_3_NEON(position, position + 3 * source.stride, source.Channel(kChannelColor),
                                            TransformTestMatrix(), out.data(), source.stride);
    // The last byte written is the top byte of a float. The sentinel there would mean a magnitude
    // above a hundred million, far outside the generated range, so finding it would mean the byte
    // was not written.
    EXPECT_NE(kTransformSentinel, out[3 * 36 - 1]);
    EXPECT_EQ(kTransformSentinel, out[3 * 36]);
    // The colour of vertex 1 lands at 36 + 24, copied unchanged.
    EXPECT_EQ(
        0, std::memcmp(&out[36 + 24], static_cast<const uint8_t*>(source.Channel(kChannelColor)) + source.stride, 4));
}

TEST(TransformVertices, LayoutsWithoutARoutineTakeThePlainLoopAndNothingIsWrittenForNoVertices)
{
    // Colour and uv1 without uv0 (copied words not contiguous), and a tangent without a normal.
    const int masks[] = {kChannelMaskVertex | kChannelMaskColor | kChannelMaskTexCoord1,
                         kChannelMaskVertex | kChannelMaskNormal | kChannelMaskColor | kChannelMaskTexCoord1,
                         kChannelMaskVertex | kChannelMaskTangent | kChannelMaskTexCoord0};
    // Layouts refused by the chooser must still come out packed like the others, with no gap for
    // the channels they lack.
    for (int mask : masks)
    {
        const InterleavedVertices source(mask, 4);
        const std::vector<uint8_t> expected = PerChannelOutput(source, mask, 4);
        std::vector<uint8_t> out(expected.size() + 4, kTransformSentinel);
        TransformVerticesStrided(source.Channel(kChannelVertex), source.Channel(kChannelNormal),
                                 source.Channel(kChannelColor), source.Channel(kChannelTexCoord0),
                                 source.Channel(kChannelTexCoord1), source.Channel(kChannelTangent), out.data(),
                                 TransformTestMatrix(), 4, source.stride);
        EXPECT_EQ(0, std::memcmp(expected.data(), out.data(), expected.size())) << "mask " << mask;
        EXPECT_EQ(kTransformSentinel, out[expected.size()]) << "mask " << mask;

        // With a count of 0 the chooser returns before it looks at the layout, so valid pointers
        // must make no difference.
        std::vector<uint8_t> untouched(8, kTransformSentinel);
        TransformVerticesStrided(source.Channel(kChannelVertex), source.Channel(kChannelNormal),
                                 source.Channel(kChannelColor), source.Channel(kChannelTexCoord0),
                                 source.Channel(kChannelTexCoord1), source.Channel(kChannelTangent), untouched.data(),
                                 TransformTestMatrix(), 0, source.stride);
        EXPECT_EQ(std::vector<uint8_t>(8, kTransformSentinel), untouched);
    }
}

TEST(TransformVertices, ThePerChannelLoopMovesPointsTurnsDirectionsAndCopiesTheRest)
{
    Matrix4x4f matrix;
    // No rotation, a scale of 2 and a translation of (1, 2, 3): the point (1, 1, 1) becomes (3, 4,
    // 5), while the normal (0, 1, 0) becomes (0, 2, 0) without the translation.
    matrix.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
    const Vector3f position(1, 1, 1), normal(0, 1, 0);
    const uint8_t color[4] = {10, 20, 30, 40};
    const float tangent[4] = {1, 0, 0, -1};
    const void* sources[kChannelCount] = {&position, &normal, color, nullptr, nullptr, tangent};
    // All strides are 0, so the loop falls back to the packed channel sizes.
    const int strides[kChannelCount] = {};
    // uv0 is asked for but absent: its 8 bytes are zeros and the tangent stays in place.
    const int mask =
        kChannelMaskVertex | kChannelMaskNormal | kChannelMaskColor | kChannelMaskTexCoord0 | kChannelMaskTangent;
    // 12 + 12 + 4 + 8 + 16 bytes for the five channels asked for.
    uint8_t out[52];
    TransformVerticesChannels(sources, strides, mask, out, matrix, 1, true);
    float floats[3];
    std::memcpy(floats, out, 12);
    EXPECT_EQ(3.0f, floats[0]);
    EXPECT_EQ(4.0f, floats[1]);
    EXPECT_EQ(5.0f, floats[2]);
    std::memcpy(floats, out + 12, 12);
    EXPECT_EQ(2.0f, floats[1]); // scaled, not renormalised
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 40}), std::vector<uint8_t>(out + 24, out + 28)); // swapped
    EXPECT_EQ(std::vector<uint8_t>(8, 0), std::vector<uint8_t>(out + 28, out + 36));
    float tangentOut[4];
    // The tangent starts at 12 + 12 + 4 + 8 = 36. Its x is doubled by the scale, while w stays -1
    // because it is copied.
    std::memcpy(tangentOut, out + 36, 16);
    EXPECT_EQ(2.0f, tangentOut[0]);
    EXPECT_EQ(-1.0f, tangentOut[3]);
}
