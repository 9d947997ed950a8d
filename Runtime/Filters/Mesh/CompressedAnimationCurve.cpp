// The rotation-curve codec over packed vectors.
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Truncates to unsigned, saturating where a plain conversion is undefined: NaN and negative
// values give 0, values from 2^32 up give 2^32 − 1.
uint32_t TruncateToUInt32(float value)
{
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also
    // returns 0.
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

bool SameSlopes(const RotationKey& key)
{
    return key.inSlope == key.outSlope;
}
} // namespace

void CompressedAnimationCurve::EncodeRotationCurve(const RotationCurveKeys& curve)
{
    const std::vector<RotationKey>& keys = curve.keys;
    const uint32_t count = static_cast<uint32_t>(keys.size());

    // Starting from 0 means only negative times move the origin: keys from 0.5 onward keep their
    // offset.
    float base = 0.0f;
    for (const RotationKey& key : keys)
        base = std::min(base, key.time);
    std::vector<uint32_t> steps(count);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Times are cut to whole hundredths before differencing, so errors do not build up: 0, 0.5
        // and 1.25 become 0, 50 and 125, stored as 0, 50 and 75.
        const uint32_t centiseconds = TruncateToUInt32((keys[i].time - base) * 100.0f);
        steps[i] = centiseconds - previous; // unsigned: keys are in time order
        previous = centiseconds;
    }
    m_Times.EncodeInts(steps.data(), count);

    std::vector<Quaternionf> values(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = keys[i].value;
    m_Values.EncodeQuaternions(values.data(), count);

    // When every key has equal slopes one set is stored, and the decoder tells the cases apart by
    // the count, four or eight floats per key.
    const bool shared = std::all_of(keys.begin(), keys.end(), SameSlopes);
    std::vector<float> slopes;
    slopes.reserve(static_cast<size_t>(count) * (shared ? 4 : 8));
    for (const RotationKey& key : keys)
        slopes.insert(slopes.end(), &key.inSlope.x, &key.inSlope.x + 4);
    if (!shared)
    {
        // All out slopes follow all in slopes, which the decoder relies on to find them at count *
        // 4.
        for (const RotationKey& key : keys)
            slopes.insert(slopes.end(), &key.outSlope.x, &key.outSlope.x + 4);
    }
    m_Slopes.EncodeFloats(slopes.data(), static_cast<uint32_t>(slopes.size()), 6, false);

    m_PreInfinity = curve.preInfinity;
    m_PostInfinity = curve.postInfinity;
    m_Path = curve.path;
}

bool CompressedAnimationCurve::DecodeRotationCurve(RotationCurveKeys& curve) const
{
    // Cleared first, so a failed decode returns no keys, though the infinities and path are
    // already set.
    curve.keys.clear();
    curve.preInfinity = m_PreInfinity;
    curve.postInfinity = m_PostInfinity;
    curve.path = m_Path;

    const uint64_t count = m_Times.m_NumItems;
    const uint64_t slopeCount = m_Slopes.m_NumItems;
    if (!m_Times.IsConsistent() || !m_Values.IsConsistent() || !m_Slopes.IsConsistent() ||
        m_Values.m_NumItems != count || (slopeCount != count * 4 && slopeCount != count * 8))
        return false;

    std::vector<uint32_t> steps(count);
    m_Times.DecodeInts(steps.data());
    std::vector<Quaternionf> values(count);
    m_Values.DecodeQuaternions(values.data());
    std::vector<float> slopes(slopeCount);
    m_Slopes.DecodeFloats(slopes.data());

    const bool separateOutSlopes = slopeCount == count * 8;
    curve.keys.resize(count);
    uint32_t sum = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        RotationKey& key = curve.keys[i];
        sum += steps[i];
        // The sum stays an integer and is scaled once per key, so 50 + 75 gives 1.25 without
        // accumulated rounding.
        key.time = static_cast<float>(sum * 0.01);
        key.value = values[i];
        const float* in = &slopes[i * 4];
        // With three keys and separate sets, key 1 has its in slopes at 4 to 7 and its out slopes
        // at 16 to 19.
        const float* out = separateOutSlopes ? &slopes[count * 4 + i * 4] : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    return true;
}
