// Tests of the keyframe curve: evaluation and its caches against a plain Hermite reference, key
// editing, tangents, key interpolation, frame cropping, loop frames, component curves, and the
// serialized form (with keys borrowed from a resource image).
#include "Runtime/Animation/AnimationCurve.h"

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace
{
const float kCurveInf = std::numeric_limits<float>::infinity();

// Writes the infinity codes straight to the fields, since the setters take wrap modes and would
// turn an unknown code such as 7 or 9 into clamp. No cache reset is needed: nothing has been
// evaluated yet.
AnimationCurve<float> CurveOf(std::vector<Keyframe<float>> keys, int pre = kInfinityClamp, int post = kInfinityClamp)
{
    AnimationCurve<float> curve;
    curve.SetKeys(keys.data(), static_cast<int>(keys.size()));
    curve.m_PreInfinity = pre;
    curve.m_PostInfinity = post;
    return curve;
}

Keyframe<float> FloatKey(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe<float> key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Binary search and the Hermite basis, with no cache.
float ReferenceValue(const std::vector<Keyframe<float>>& keys, float t)
{
    // The two exits keep the scan below in bounds: with t strictly between the end times, some
    // segment satisfies its condition before i + 1 runs past the last key.
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    size_t i = 0;
    while (!(keys[i].time <= t && t < keys[i + 1].time))
        ++i;
    const Keyframe<float>& l = keys[i];
    const Keyframe<float>& r = keys[i + 1];
    // The basis is worked in double, so the reference adds little rounding error of its own to the
    // tolerances used by the tests.
    const double dx = r.time - l.time;
    const double u = (t - l.time) / dx;
    const double u2 = u * u, u3 = u2 * u;
    return static_cast<float>(l.value * (2 * u3 - 3 * u2 + 1) + l.outSlope * dx * (u3 - 2 * u2 + u) +
                              r.inSlope * dx * (u3 - u2) + r.value * (-2 * u3 + 3 * u2));
}

std::vector<uint8_t> WriteCurve(AnimationCurve<float>& curve)
{
    std::vector<uint8_t> buffer;
    MemoryCacher cache(buffer, 0);
    BinaryWriteTransfer writer;
    writer.SetupWriting(cache);
    curve.Transfer(writer);
    EXPECT_TRUE(writer.CompleteWriting());
    return buffer;
}
} // namespace

TEST(AnimationCurveEvaluate, EmptyAndOneKeyCurvesIgnoreTheirCodes)
{
    // 0, 1 and 2 are the named codes and 7 is an unknown one. A single key spans zero time, so
    // wrapping it would divide by a zero period; its value has to be returned before any wrapping.
    for (int code : {0, 1, 2, 7})
    {
        AnimationCurve<float> empty = CurveOf({}, code, code);
        EXPECT_EQ(0.0f, empty.Evaluate(-3.0f));
        AnimationCurve<float> one = CurveOf({FloatKey(1.0f, 4.5f, 2.0f, 2.0f)}, code, code);
        for (float t : {-100.0f, 1.0f, 1.5f, 1e6f})
            EXPECT_EQ(4.5f, one.Evaluate(t)) << "code " << code << " t " << t;
    }
}

TEST(AnimationCurveEvaluate, InfinityCodesAtAndBeyondTheEnds)
{
    // The keys are 1, 3, 5 at times 0, 1, 2, so the period is 2. At t = 3 repeat gives 3 − 2·1 = 1
    // and ping-pong 2 − |3 − 2| = 1, both the middle key. At t = 4 ping-pong gives 2 − |0 − 2| =
    // 0, the first key.
    struct Case
    {
        int post;
        float t;
        float expected;
    } cases[] = {
        {kInfinityRepeat, 2.0f, 1.0f},   // at the last key repeat gives the first value
        {kInfinityPingPong, 2.0f, 5.0f}, // ping-pong and clamp the last
        {kInfinityClamp, 2.0f, 5.0f},    {kInfinityClamp, 50.0f, 5.0f},
        {kInfinityRepeat, 3.0f, 3.0f},                    // one period on: the middle key
        {kInfinityPingPong, 3.0f, 3.0f},                  // back down to the middle key
        {kInfinityPingPong, 4.0f, 1.0f}, {9, 3.0f, 3.0f}, // unknown codes repeat
    };
    for (const Case& c : cases)
    {
        // A new curve for each case keeps a segment cached under one code from answering for
        // another.
        AnimationCurve<float> curve =
            CurveOf({FloatKey(0.0f, 1.0f), FloatKey(1.0f, 3.0f), FloatKey(2.0f, 5.0f)}, kInfinityClamp, c.post);
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5f) << "post " << c.post << " t " << c.t;
        // A second call (through the cache when there is one) agrees.
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5f) << "post " << c.post << " t " << c.t;
    }
}

TEST(AnimationCurveEvaluate, MatchesThePlainHermiteInsideAndRepeatsOutside)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    std::vector<Keyframe<float>> keys;
    float time = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        keys.push_back(FloatKey(time, value(random), value(random), value(random)));
        // Each gap is between 0.1 and about 1.1 s, so times rise strictly and stay far above the
        // minimum segment width, which would change the shape.
        time += 0.1f + std::fabs(value(random)) * 0.2f;
    }
    AnimationCurve<float> curve = CurveOf(keys, kInfinityRepeat, kInfinityRepeat);
    const float first = keys.front().time, last = keys.back().time, period = last - first;
    for (int i = 0; i <= 400; ++i)
    {
        const float t = first + period * static_cast<float>(i) / 400.0f;
        // Repeat gives the first value at the last key's time.
        const float inside = t == last ? first : t;
        EXPECT_NEAR(ReferenceValue(keys, inside), curve.Evaluate(t), 2e-3f) << t;
        // The clamped evaluation is compared at t itself: it holds the last value at the last key,
        // where the repeating one has already returned to the first.
        EXPECT_NEAR(ReferenceValue(keys, t), curve.EvaluateClamped(t), 2e-3f) << t;
        // One period later and one before.
        EXPECT_NEAR(ReferenceValue(keys, inside), curve.Evaluate(t + period), 5e-3f) << t;
        // The tolerance is wider one period away, because adding the period and wrapping it off
        // again rounds the time twice.
        EXPECT_NEAR(ReferenceValue(keys, inside), curve.Evaluate(t - period), 5e-3f) << t;
    }
}

TEST(AnimationCurveEvaluate, OnlyPlusInfinitySlopesStep)
{
    // An infinite leaving slope on the left key holds that key's value, 1, through the segment;
    // 0.99 checks that it holds almost to the next key.
    AnimationCurve<float> stepped = CurveOf({FloatKey(0.0f, 1.0f, 0.0f, kCurveInf), FloatKey(1.0f, 3.0f)});
    EXPECT_EQ(1.0f, stepped.Evaluate(0.5f));
    EXPECT_EQ(1.0f, stepped.EvaluateClamped(0.99f));
    // Here the infinity is on the arriving slope of the right key, and it is still the left value
    // that is held.
    AnimationCurve<float> arriving = CurveOf({FloatKey(0.0f, 1.0f), FloatKey(1.0f, 3.0f, kCurveInf, 0.0f)});
    EXPECT_EQ(1.0f, arriving.Evaluate(0.5f));
    // Negative infinity goes through the cubic as an ordinary number. The assertion asks just for
    // something other than the held 1, which an infinite or NaN result also meets.
    AnimationCurve<float> negative = CurveOf({FloatKey(0.0f, 1.0f, 0.0f, -kCurveInf), FloatKey(1.0f, 3.0f)});
    EXPECT_NE(1.0f, negative.Evaluate(0.5f));

    // Vector3f steps per component, quaternions as a whole.
    AnimationCurve<Vector3f> vectors;
    Keyframe<Vector3f> a(0.0f, Vector3f(0, 0, 0)), b(1.0f, Vector3f(2, 2, 2));
    // Only y is stepped, so it stays at 0 while x, with zero slopes, reaches the midpoint 1 of its
    // way from 0 to 2.
    a.outSlope.y = kCurveInf;
    vectors.AddKey(a);
    vectors.AddKey(b);
    const Vector3f v = vectors.EvaluateClamped(0.5f);
    EXPECT_EQ(0.0f, v.y);
    EXPECT_FLOAT_EQ(1.0f, v.x);
    AnimationCurve<Quaternionf> rotations;
    Keyframe<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1)), q1(1.0f, Quaternionf(1, 0, 0, 0));
    // z is 0 in both keys, so the effect shows in the others: x stays 0 and w stays 1 because one
    // stepped component holds the entire quaternion.
    q1.inSlope.z = kCurveInf;
    rotations.AddKey(q0);
    rotations.AddKey(q1);
    const Quaternionf q = rotations.EvaluateClamped(0.5f);
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(1.0f, q.w);
    // The interpolated key: whole value, slopes per component.
    const Keyframe<Quaternionf> mid = InterpolateKey(q0, q1, 0.5f);
    EXPECT_EQ(1.0f, mid.value.w);
    EXPECT_EQ(kCurveInf, mid.inSlope.z);
    EXPECT_NE(kCurveInf, mid.inSlope.x);
}

TEST(AnimationCurveEvaluate, CloseKeysUseTheMinimumWidthButCacheTheirRealInterval)
{
    AnimationCurve<float> curve = CurveOf({FloatKey(0.0f, 0.0f), FloatKey(0.00005f, 1.0f)});
    // Coefficients over a width of 0.0001: at x = 0.000025, u = 0.25 of that width.
    const float dx = 0.0001f, dy = 1.0f, inverseSquare = 1.0f / (dx * dx);
    // With zero slopes c0 = −2·dy/dx³ and c1 = 3·dy/dx², so at u = 0.25 the value is 0.1875 −
    // 0.03125 = 0.15625; the real width would give u = 0.5 and 0.5. The comparison is exact, so
    // the order of operations here matters as well as the formula.
    const float c0 = ((0.0f - dy - dy) * inverseSquare) / dx, c1 = (dy + dy + dy) * inverseSquare;
    const float x = 0.000025f;
    EXPECT_EQ(((c0 * x + c1) * x + 0.0f) * x + 0.0f, curve.Evaluate(x));
    // Past the second key (inside 0.0001) the clamp holds: the cache ended at the real key.
    EXPECT_EQ(1.0f, curve.Evaluate(0.00008f));
}

TEST(AnimationCurveEvaluate, ClampedCacheBelowTheFirstKeyCoversAThousandSeconds)
{
    AnimationCurve<float> curve = CurveOf({FloatKey(0.0f, 2.0f), FloatKey(1.0f, 4.0f)});
    EXPECT_EQ(2.0f, curve.EvaluateClamped(-5.0f));
    // Change the key behind the cache's back: a hit keeps the cached value.
    curve.GetKey(0).value = 7.0f;
    // The miss at −5 cached a constant segment reaching back to −1005. −1004 lies inside and
    // returns the old 2; −1006 lies outside, so the next line refills the cache and sees the
    // edited 7.
    EXPECT_EQ(2.0f, curve.EvaluateClamped(-5.0f - 999.0f));
    EXPECT_EQ(7.0f, curve.EvaluateClamped(-5.0f - 1001.0f));
    // At the last key: the one-point segment [last, last) is cached and never hit.
    EXPECT_EQ(4.0f, curve.EvaluateClamped(1.0f));
    // The segment's end is exclusive, so an interval that starts and ends at the last key contains
    // no time. The edit therefore shows at once, unlike the one below the first key.
    curve.GetKey(1).value = 9.0f;
    EXPECT_EQ(9.0f, curve.EvaluateClamped(1.0f));
    EXPECT_EQ(9.0f, curve.EvaluateClamped(1e9f));
}

TEST(AnimationCurveEditing, InfinitySettersStoreCodesAndReportWrapModes)
{
    // Each row is the wrap mode set, the code stored and the mode reported. Modes 0 and 1 do not
    // survive the round trip: they are stored as clamp and come back as 8.
    struct Case
    {
        int mode;
        int stored;
        int reported;
    } cases[] = {{8, 2, 8}, {1, 2, 8}, {0, 2, 8}, {2, 1, 2}, {4, 0, 4}};
    for (const Case& c : cases)
    {
        AnimationCurve<float> curve;
        curve.SetPostInfinity(c.mode);
        curve.SetPreInfinity(c.mode);
        EXPECT_EQ(c.stored, curve.m_PostInfinity);
        EXPECT_EQ(c.stored, curve.m_PreInfinity);
        EXPECT_EQ(c.reported, curve.GetPostInfinity());
    }
    AnimationCurve<float> unknown = CurveOf({}, 5, 5);
    EXPECT_EQ(8, unknown.GetPreInfinity());
}

TEST(AnimationCurveEditing, DuplicateKeysAreRefusedAndStillResetTheCaches)
{
    AnimationCurve<float> curve = CurveOf({FloatKey(0.0f, 0.0f), FloatKey(1.0f, 1.0f)});
    // Fills the cache, so that the edit on the next line stays hidden until something resets it.
    // Reading 5 after the refused insertion shows that the refusal did.
    EXPECT_EQ(0.0f, curve.Evaluate(0.0f));
    curve.GetKey(0).value = 5.0f;
    EXPECT_EQ(-1, curve.AddKey(FloatKey(0.0f, 3.0f)));
    EXPECT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(5.0f, curve.Evaluate(0.0f));
    EXPECT_EQ(1, curve.AddKey(FloatKey(0.5f, 3.0f)));
    EXPECT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), curve.GetRange());
    // The empty range is inverted, which makes it neutral when ranges are merged by minimum and
    // maximum.
    EXPECT_EQ(std::make_pair(kCurveInf, -kCurveInf), AnimationCurve<float>().GetRange());
}

TEST(AnimationCurveEditing, MoveKeyNearAnotherKeepsItsOldTime)
{
    AnimationCurve<float> curve = CurveOf({FloatKey(0.0f, 0.0f), FloatKey(1.0f, 1.0f), FloatKey(2.0f, 2.0f)});
    // 1.999995 is 0.000005 from the key at 2, inside the 0.00001 limit. The key stays at time 1
    // but still takes the new value.
    EXPECT_EQ(1, curve.MoveKey(1, FloatKey(1.999995f, 8.0f)));
    EXPECT_EQ(1.0f, curve.GetKey(1).time);
    EXPECT_EQ(8.0f, curve.GetKey(1).value);
    // Moving key 0 to 1.5 carries it past the key at 1, so the two swap places and the returned
    // index is 1.
    EXPECT_EQ(1, curve.MoveKey(0, FloatKey(1.5f, 6.0f)));
    EXPECT_EQ(1.5f, curve.GetKey(1).time);
    EXPECT_EQ(1.0f, curve.GetKey(0).time);
    AnimationCurve<float> single = CurveOf({FloatKey(0.0f, 0.0f)});
    EXPECT_EQ(0, single.MoveKey(0, FloatKey(4.0f, 1.0f)));
    EXPECT_EQ(4.0f, single.GetKey(0).time);
}

TEST(AnimationCurveEditing, SegmentIndexSearches)
{
    AnimationCurve<float> curve;
    for (int i = 0; i < 10; ++i)
        curve.AddKey(FloatKey(static_cast<float>(i), 0.0f));
    EXPECT_EQ(-1, curve.FindSegmentIndex(0.0f));
    EXPECT_EQ(-1, curve.FindSegmentIndex(9.0f));
    EXPECT_EQ(4, curve.FindSegmentIndex(4.5f));
    // A time exactly on an inner key belongs to the segment that ends there, so 4.0 gives 3. The
    // evaluation cache differs: its segments include their start.
    EXPECT_EQ(3, curve.FindSegmentIndex(4.0f));
    // 9 and −1 are outside the valid left keys 0 to 8. The hint may change where the search starts
    // but not what it finds.
    for (int hint : {0, 2, 5, 9, -1})
    {
        // The expected index is ceil(t) − 1 limited to 0…8: 3.2 gives 3, 8.5 gives 8, 12 is held
        // at 8 and −1 at 0.
        for (float t : {-1.0f, 0.5f, 3.2f, 7.9f, 8.5f, 12.0f})
            EXPECT_EQ(std::min(std::max(static_cast<int>(std::ceil(t)) - 1, 0), 8), curve.FindSegmentIndexNear(hint, t))
                << hint << " " << t;
    }
}

TEST(AnimationCurveKeys, BorrowedKeysBecomeOwnedOnGrowthAndTheImageIsUntouched)
{
    Keyframe<float> image[2] = {FloatKey(0.0f, 1.0f), FloatKey(1.0f, 2.0f)};
    // A copy of the image bytes taken before borrowing. Inserting at 0.5 has to shift the second
    // key, and the comparison later shows that this happened in owned storage.
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(image),
                                      reinterpret_cast<uint8_t*>(image) + sizeof image);
    AnimationCurve<float> curve;
    // The image is an array on the stack, so passing it to free would be an error; the curve must
    // let go of it when it grows.
    curve.m_Curve.Adopt(image, 2);
    EXPECT_TRUE(curve.m_Curve.IsBorrowed());
    EXPECT_EQ(2.0f, curve.Evaluate(1.0f));
    AnimationCurve<float> copy = curve;
    EXPECT_FALSE(copy.m_Curve.IsBorrowed());
    EXPECT_EQ(1, curve.AddKey(FloatKey(0.5f, 7.0f)));
    EXPECT_FALSE(curve.m_Curve.IsBorrowed());
    EXPECT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(0, std::memcmp(before.data(), image, sizeof image));
    // By now the curve owns three keys, so borrowing again first releases that allocation.
    curve.m_Curve.Adopt(image, 2);
    curve.m_Curve.FreeStorage(); // lets go without freeing
    EXPECT_EQ(0, curve.GetKeyCount());
}

TEST(AnimationCurveSerialize, RoundTripsAndCountsAreCheckedAgainstTheData)
{
    AnimationCurve<float> curve = CurveOf({FloatKey(0.0f, 1.0f, 2.0f, 3.0f), FloatKey(1.0f, 4.0f, 5.0f, 6.0f)}, 0, 1);
    std::vector<uint8_t> bytes = WriteCurve(curve);
    // 4 bytes of key count, two keys of 16 bytes, and two 4-byte infinity codes: 44 bytes.
    ASSERT_EQ(4u + 2 * 16 + 8, bytes.size());

    AnimationCurve<float> read = CurveOf({FloatKey(0.0f, 9.0f), FloatKey(1.0f, 9.0f)});
    // Caches the segment from 0 to 1 with the value 9. The same time is evaluated after the read,
    // where a surviving cache would still answer 9.
    EXPECT_EQ(9.0f, read.Evaluate(0.25f)); // this cache must not survive the read
    {
        MemoryCacher cache(bytes, static_cast<int>(bytes.size()));
        BinaryReadTransfer reader;
        reader.SetupReading(cache, 0, static_cast<int>(bytes.size()));
        read.Transfer(reader);
        // The read has to consume exactly what was written; a difference would mean that the two
        // directions disagree about the layout.
        EXPECT_EQ(static_cast<int>(bytes.size()), reader.EndReading());
    }
    EXPECT_EQ(bytes, WriteCurve(read));
    EXPECT_EQ(curve.Evaluate(0.25f), read.Evaluate(0.25f));

    // A forged key count reads as no keys instead of sizing gigabytes.
    bytes[0] = 0xff;
    // Read as little-endian, the four bytes are 0x0fffffff, or 268,435,455 keys, nearly 4 GiB at
    // 16 bytes each. The count is positive, so a check for negative sizes alone would let it pass.
    bytes[1] = 0xff;
    bytes[2] = 0xff;
    bytes[3] = 0x0f;
    // The capture has to exist before the read, because the message is logged while reading.
    LogCapture log;
    AnimationCurve<float> forged;
    MemoryCacher cache(bytes, static_cast<int>(bytes.size()));
    BinaryReadTransfer reader;
    reader.SetupReading(cache, 0, static_cast<int>(bytes.size()));
    forged.Transfer(reader);
    EXPECT_EQ(0, forged.GetKeyCount());
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.EndReading();
    const std::vector<std::string> lines = log.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines[0].find("is corrupted!"));
}

TEST(AnimationCurveSerialize, KeyTypeTreeHasRecordSizesAndVectorFlags)
{
    TypeTree tree;
    AnimationCurve<Quaternionf> curve;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginTransfer("Base", AnimationCurve<Quaternionf>::GetTypeString(), &curve, kNoTransferFlags);
    curve.Transfer(transfer);
    transfer.EndTransfer();
    const TypeTree* key = FindTypeTreeChildByPath(tree, "m_Curve.Array.data");
    ASSERT_NE(nullptr, key);
    // 4 bytes of time plus three quaternions of 16 bytes; the size in the tree must match the raw
    // record for keys to be copied as bytes.
    EXPECT_EQ(52, key->m_ByteSize);
    const TypeTree* value = FindTypeTreeChildByPath(tree, "m_Curve.Array.data.value");
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(std::string("Quaternionf"), value->m_Type);
    // The mask tests a single flag, so other bits on the node do not affect the result.
    EXPECT_EQ(0x2000u, value->m_MetaFlag.GetBits() & 0x2000u);
    EXPECT_EQ(2, tree.m_Version);
}

TEST(CurveTangents, AddKeyByValueSmoothsItsNeighbours)
{
    AnimationCurve<float> curve;
    // A lone key has no neighbour to take a slope from, so both its slopes stay 0.
    EXPECT_EQ(0, curve.AddKey(0.0f, 1.0f));
    EXPECT_EQ(0.0f, curve.GetKey(0).inSlope);
    EXPECT_EQ(0.0f, curve.GetKey(0).outSlope);
    EXPECT_EQ(1, curve.AddKey(2.0f, 5.0f));
    for (int i = 0; i < 2; ++i)
    {
        // The slope is (5 − 1) / (2 − 0) = 2. Key 0 has it too, which shows that adding a key
        // smooths its neighbour again.
        EXPECT_EQ(2.0f, curve.GetKey(i).inSlope);
        EXPECT_EQ(2.0f, curve.GetKey(i).outSlope);
    }
    EXPECT_EQ(-1, curve.AddKey(2.0f, 0.0f));
}

TEST(CurveTangents, SmoothKeySlopeBiasAndEnds)
{
    struct Case
    {
        int index;
        float bias;
        float slope;
    } cases[] = {{1, 0.0f, 0.0f}, {1, 1.0f, 1.0f}, {1, -1.0f, -1.0f}, {0, 1.0f, 1.0f}, {2, -1.0f, -1.0f}};
    // The middle key has slope 1 on its left and −1 on its right, so the biases 0, 1 and −1 give
    // 0, 1 and −1. An end key has one side and uses it whatever the bias: key 0 gets 1 with a bias
    // that asks for the left.
    for (const Case& c : cases)
    {
        AnimationCurve<float> curve = CurveOf({FloatKey(0, 0), FloatKey(1, 1), FloatKey(2, 0)});
        curve.SmoothKeySlope(c.index, c.bias);
        EXPECT_EQ(c.slope, curve.GetKey(c.index).inSlope) << c.index << " " << c.bias;
        EXPECT_EQ(c.slope, curve.GetKey(c.index).outSlope) << c.index << " " << c.bias;
    }
    // Looped: across the seam the negative time difference is kept.
    AnimationCurve<float> loop = CurveOf({FloatKey(0, 0), FloatKey(1, 1), FloatKey(2, 0)});
    loop.SmoothKeySlopeLooped(0, 0.0f);
    // Key 2 repeats key 0, so the left neighbour of key 0 is key 1. Its term is (0 − 1) / (0 − 1)
    // = 1, the right side is also 1, and the average is 1.
    EXPECT_EQ((0.0f - 1.0f) / (0.0f - 1.0f) * 0.5f + 1.0f * 0.5f, loop.GetKey(0).outSlope);
}

TEST(CurveTangents, InterpolateKeyCases)
{
    const Keyframe<float> left = FloatKey(1.0f, 2.0f, 0.0f, 3.0f), right = FloatKey(2.0f, 4.0f, -1.0f, 0.0f);
    // At the left key's own time both slopes come from its leaving slope, 3; its arriving slope,
    // 0, is not used.
    const Keyframe<float> atLeft = InterpolateKey(left, right, 1.0f);
    EXPECT_EQ(2.0f, atLeft.value);
    EXPECT_EQ(3.0f, atLeft.outSlope);
    EXPECT_EQ(3.0f, atLeft.inSlope);
    // Outside the segment the nearer key's value is held with a flat slope, while the new key
    // keeps the requested time of 0.9.
    const Keyframe<float> before = InterpolateKey(left, right, 0.9f);
    EXPECT_EQ(2.0f, before.value);
    EXPECT_EQ(0.0f, before.outSlope);
    EXPECT_EQ(0.9f, before.time);
    const Keyframe<float> after = InterpolateKey(left, right, 2.5f);
    EXPECT_EQ(4.0f, after.value);
    // 1.1920929e-7 is the float step above 1, so the keys sit at neighbouring floats and no time
    // lies between them; adding half a step rounds back to 1. The slopes must still come out
    // finite.
    const Keyframe<Vector3f> tinyLeft(1.0f, Vector3f(0, 0, 0)), tinyRight(1.0f + 1.1920929e-7f, Vector3f(1, 1, 1));
    const Keyframe<Vector3f> tiny = InterpolateKey(tinyLeft, tinyRight, 1.0f + 5.9604645e-8f);
    EXPECT_EQ(5729578.0f, tiny.inSlope.x);
    EXPECT_EQ(5729578.0f, tiny.outSlope.z);
}

TEST(CurveTangents, QuaternionContinuityFollowsTheLastKey)
{
    const Quaternionf q(0.5f, 0.5f, 0.5f, 0.5f);
    AnimationCurve<Quaternionf> curve;
    curve.AddKey(Keyframe<Quaternionf>(0.0f, q));
    curve.AddKey(Keyframe<Quaternionf>(1.0f, -q));
    curve.AddKey(Keyframe<Quaternionf>(2.0f, q));
    // The first key already agrees with the last, the second is negated to match the first, and
    // the third then agrees. All three values become q, so smoothing leaves zero slopes; a sign
    // left unflipped would not.
    EnsureQuaternionContinuity(curve);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(q.x, curve.GetKey(i).value.x);
        EXPECT_EQ(q.w, curve.GetKey(i).value.w);
        EXPECT_EQ(0.0f, curve.GetKey(i).outSlope.y);
    }
    curve.GetKey(2).value = -q;
    EnsureLastKeyContinuity(curve);
    EXPECT_EQ(q.w, curve.GetKey(2).value.w);
}

namespace
{
// Each key's value is its frame number and the smoothing overload is used, so the curve is close
// to a straight line and its value at any time inside the range is about the frame there.
AnimationCurve<float> FrameCurve(std::vector<int> frames, float rate)
{
    AnimationCurve<float> curve;
    for (int frame : frames)
        curve.AddKey(static_cast<float>(frame) / rate, static_cast<float>(frame));
    return curve;
}
} // namespace

TEST(CurveCrop, KeepsTheFrameRangeMovedToZero)
{
    std::vector<int> every;
    for (int f = 0; f <= 30; ++f)
        every.push_back(f);
    AnimationCurve<float> dense = FrameCurve(every, 30.0f);
    ASSERT_TRUE(dense.CropToFrames(10, 20, 30.0f));
    ASSERT_EQ(11, dense.GetKeyCount());
    EXPECT_EQ(0.0f, dense.GetKey(0).time);
    EXPECT_EQ(10.0f, dense.GetKey(0).value);
    EXPECT_EQ(20.0f, dense.GetKey(10).value);

    AnimationCurve<float> sparse = FrameCurve({0, 10, 20}, 10.0f);
    // Sampled before cropping, because the crop rewrites the curve. There are no keys at frames 5
    // and 15, so the new end keys have to take their values from the curve's shape.
    const float at5 = sparse.Evaluate(0.5f), at15 = sparse.Evaluate(1.5f);
    ASSERT_TRUE(sparse.CropToFrames(5, 15, 10.0f));
    ASSERT_EQ(2, sparse.GetKeyCount());
    EXPECT_EQ(0.0f, sparse.GetKey(0).time);
    EXPECT_EQ(1.0f, sparse.GetKey(1).time);
    EXPECT_NEAR(at5, sparse.GetKey(0).value, 1e-5f);
    EXPECT_NEAR(at15, sparse.GetKey(1).value, 1e-5f);

    AnimationCurve<float> early = FrameCurve({0, 10, 20}, 10.0f);
    // The range starts ten frames before the first key. That key moves to (0 + 10) / 10 = 1 s, and
    // no key is made at the new time 0.
    ASSERT_TRUE(early.CropToFrames(-10, 5, 10.0f));
    EXPECT_EQ(1.0f, early.GetKey(0).time);

    AnimationCurve<float> single = FrameCurve({0, 10, 20}, 10.0f);
    EXPECT_FALSE(single.CropToFrames(25, 40, 10.0f));
    EXPECT_EQ(0, single.GetKeyCount());
    // The lone key at frame 3 is inside the range, yet the result is false and the caller is to
    // drop the curve.
    AnimationCurve<float> one = FrameCurve({3}, 10.0f);
    EXPECT_FALSE(one.CropToFrames(0, 10, 10.0f));
}

TEST(CurveCrop, ARateThatIsNotPositiveEmptiesTheCurve)
{
    // NaN compares false with everything, so a check written as rate ≤ 0 would let it through; the
    // rate has to be proven positive.
    for (float rate : {0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        AnimationCurve<float> curve = FrameCurve({0, 10, 20}, 10.0f);
        EXPECT_FALSE(curve.CropToFrames(0, 15, rate)) << rate;
        EXPECT_EQ(0, curve.GetKeyCount());
    }
    // Converting NaN or an out-of-range float to int is undefined in C++, so these results depend
    // on explicit handling. Halves go up for negative numbers too: −0.5 gives 0 and −0.6 gives −1.
    EXPECT_EQ(INT_MIN, RoundHalfUp(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(INT_MAX, RoundHalfUp(1e20f));
    EXPECT_EQ(-1, RoundHalfUp(-1.0f));
    EXPECT_EQ(-1, RoundHalfUp(-0.6f));
    EXPECT_EQ(0, RoundHalfUp(-0.5f));
    EXPECT_EQ(3, RoundHalfUp(2.5f));
}

TEST(CurveCrop, LoopFrameRepeatsTheFirstKeyAndResmoothsWhenRefused)
{
    AnimationCurve<float> curve = FrameCurve({0, 10, 20}, 10.0f);
    curve.AddLoopFrame(30, 10.0f);
    ASSERT_EQ(4, curve.GetKeyCount());
    EXPECT_EQ(3.0f, curve.GetKey(3).time);
    EXPECT_EQ(0.0f, curve.GetKey(3).value);

    AnimationCurve<float> refused = FrameCurve({0, 10, 20}, 10.0f);
    // 99 is a marker. Frame 20 is already keyed at 2 s, so no key is added, and the marker's
    // disappearance shows that the ends were smoothed anyway.
    refused.GetKey(0).outSlope = 99.0f;
    refused.AddLoopFrame(20, 10.0f);
    EXPECT_EQ(3, refused.GetKeyCount());
    EXPECT_NE(99.0f, refused.GetKey(0).outSlope);
}

TEST(CurveComponents, QuaternionComponentsMergeKeyTimes)
{
    AnimationCurve<float> x = CurveOf({FloatKey(0.0f, 0.25f, 1.0f, 1.0f), FloatKey(1.0f, 0.5f)}, 0, 0);
    // The two codes are made different, so that checking the target's pre-infinity shows it was
    // taken from the source.
    x.m_PreInfinity = 1;
    AnimationCurve<Quaternionf> rotation;
    SetQuaternionComponentCurve(x, 0, rotation);
    ASSERT_EQ(2, rotation.GetKeyCount());
    EXPECT_EQ(0.25f, rotation.GetKey(0).value.x);
    EXPECT_EQ(0.0f, rotation.GetKey(0).value.w);
    EXPECT_EQ(1.0f, rotation.GetKey(0).inSlope.x);
    EXPECT_EQ(1, rotation.m_PreInfinity);

    AnimationCurve<float> w = CurveOf({FloatKey(0.5f, 1.0f)});
    // The w curve has one key at 0.5, between the existing two. The rotation gains a key there,
    // and its x must be what the curve already gave at that time, so that setting w does not bend
    // x.
    SetQuaternionComponentCurve(w, 3, rotation);
    ASSERT_EQ(3, rotation.GetKeyCount());
    EXPECT_EQ(0.5f, rotation.GetKey(1).time);
    EXPECT_NEAR(x.Evaluate(0.5f), rotation.GetKey(1).value.x, 1e-6f);
    for (int i = 0; i < 3; ++i)
    {
        // A one-key source is constant, so the keys at 0 and 1, where it has none, also receive w
        // = 1 with a flat slope.
        EXPECT_EQ(1.0f, rotation.GetKey(i).value.w);
        EXPECT_EQ(0.0f, rotation.GetKey(i).outSlope.w);
    }

    AnimationCurve<Vector3f> position;
    // Starting from an empty target, the source's single key time becomes the target's single key,
    // and component 2 lands in z.
    SetVector3ComponentCurve(w, 2, position);
    ASSERT_EQ(1, position.GetKeyCount());
    EXPECT_EQ(1.0f, position.GetKey(0).value.z);
}
