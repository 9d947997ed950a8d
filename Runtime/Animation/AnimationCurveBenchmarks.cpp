// Clip sampling and clip loading, each beside its anchor in the same run:
// - EvaluateClamped over 1,000 rotation curves of 60 keys sampled at 60 Hz, against a plain
//   binary search and Hermite evaluation of the same keys (goal: at most 0.8 of the anchor);
// - reading 500 plain clips, against copying their key bytes (goal: at most 2 times);
// - decoding the packed rotation curves of compressed clips (reported).
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
const int kBenchCurves = 1000;
// At 0.05 s apart, 60 keys end at 2.95 s, about 177 frames of 1/60 s. Roughly three frames fall in
// each segment, so a cached segment serves about two hits for each miss.
const int kBenchKeys = 60;
const float kBenchFrame = 1.0f / 60.0f;

// Keys every 0.05 s with smooth random rotations and slopes.
std::vector<AnimationCurveQuat> MakeRotationCurves(int count, int keys, unsigned seed)
{
    // A fixed seed gives both rotation benchmarks, which pass seed 1, the same keys to evaluate,
    // so their times can be compared.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<AnimationCurveQuat> curves(static_cast<size_t>(count));
    for (AnimationCurveQuat& curve : curves)
    {
        for (int k = 0; k < keys; ++k)
        {
            // The w of 2 before normalising keeps the length at 2 or more, so the division is well
            // conditioned. It also makes the dot product of two unnormalised rotations at least 4
            // − 3 = 1, so neighbours start out in one hemisphere.
            Keyframe<Quaternionf> key(0.05f * static_cast<float>(k),
                                      Normalize(Quaternionf(unit(random), unit(random), unit(random), 2.0f)));
            curve.AddKey(key);
        }
        // The keys were added with zero slopes and no smoothing; this call gives them their
        // slopes.
        EnsureQuaternionContinuity(curve);
    }
    return curves;
}

// The anchor: upper-bound search and the Hermite basis per component, no cache.
Quaternionf PlainEvaluate(const Keyframe<Quaternionf>* keys, int count, float t)
{
    // These two exits also guard the search: past them keys[0].time < t < keys[count − 1].time, so
    // the search ends with first between 1 and count − 1 and both neighbours exist.
    if (t <= keys[0].time)
        return keys[0].value;
    if (t >= keys[count - 1].time)
        return keys[count - 1].value;
    // Finds the first key later than t. With times 0, 0.05, 0.10 and t = 0.05, half = 1 is not
    // later, so first = 2 and length = 1; key 2 is later, length becomes 0, and the segment runs
    // from key 1 to key 2.
    int first = 0, length = count;
    while (length > 0)
    {
        const int half = length / 2;
        if (t < keys[first + half].time)
            length = half;
        else
        {
            first += half + 1;
            length -= half + 1;
        }
    }
    const Keyframe<Quaternionf>& l = keys[first - 1];
    const Keyframe<Quaternionf>& r = keys[first];
    const float dx = r.time - l.time;
    const float u = (t - l.time) / dx;
    const float u2 = u * u, u3 = u2 * u;
    // h01 weights the arriving slope and h11 the right value. At u = 0.5 the four are 0.5, 0.125,
    // −0.125 and 0.5.
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = u3 - u2, h11 = -2 * u3 + 3 * u2;
    Quaternionf result;
    // The basis works in u, so slopes per second are scaled by dx. The result is not normalised.
    for (int c = 0; c < 4; ++c)
        result[c] = l.value[c] * h00 + l.outSlope[c] * dx * h10 + r.inSlope[c] * dx * h01 + r.value[c] * h11;
    return result;
}

// Adds eight curves of 60 keys; at 52 bytes a key that is 24,960 key bytes per clip.
void AddClipCurves(AnimationClip& clip, unsigned seed)
{
    std::vector<AnimationCurveQuat> rotations = MakeRotationCurves(8, kBenchKeys, seed);
    for (size_t i = 0; i < rotations.size(); ++i)
    {
        clip.GetRotationCurves().push_back(AnimationClip::QuaternionCurve());
        clip.GetRotationCurves().back().curve = rotations[i];
        clip.GetRotationCurves().back().path = "bone" + std::to_string(i);
    }
}
} // namespace

static void BM_EvaluateClampedRotationCurves(benchmark::State& state)
{
    std::vector<AnimationCurveQuat> curves = MakeRotationCurves(kBenchCurves, kBenchKeys, 1);
    // One length serves the whole set, because every curve has the same key times.
    const float length = curves[0].GetRange().second;
    float time = 0.0f;
    for (auto _ : state)
    {
        Quaternionf sum(0, 0, 0, 0);
        // The reference must not be const: EvaluateClamped writes the curve's cache, which has to
        // survive to the next frame for the benchmark to measure hits.
        for (AnimationCurveQuat& curve : curves)
        {
            const Quaternionf q = curve.EvaluateClamped(time);
            sum.x += q.x;
        }
        benchmark::DoNotOptimize(sum);
        time += kBenchFrame;
        if (time > length)
            time = 0.0f;
    }
    state.counters["curves/frame"] = kBenchCurves;
}
BENCHMARK(BM_EvaluateClampedRotationCurves);

static void BM_PlainHermiteRotationCurves(benchmark::State& state)
{
    std::vector<AnimationCurveQuat> curves = MakeRotationCurves(kBenchCurves, kBenchKeys, 1);
    const float length = curves[0].GetRange().second;
    float time = 0.0f;
    for (auto _ : state)
    {
        Quaternionf sum(0, 0, 0, 0);
        for (const AnimationCurveQuat& curve : curves)
        {
            const Quaternionf q = PlainEvaluate(curve.GetKeys(), curve.GetKeyCount(), time);
            sum.x += q.x;
        }
        benchmark::DoNotOptimize(sum);
        time += kBenchFrame;
        if (time > length)
            time = 0.0f;
    }
}
BENCHMARK(BM_PlainHermiteRotationCurves);

namespace
{
const int kBenchClips = 500;

// Entry i of m_Bytes is the serialized form of m_Clips[i]. The struct owns the clips through raw
// pointers and destroys them at the end, so an instance must not be copied.
struct ClipBenchData
{
    std::vector<std::vector<uint8_t>> m_Bytes;
    std::vector<AnimationClip*> m_Clips;

    explicit ClipBenchData(bool compressed)
    {
        RegisterEngineClassesForTests();
        for (int i = 0; i < kBenchClips; ++i)
        {
            AnimationClip* clip = static_cast<AnimationClip*>(
                CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
            clip->SetName("clip");
            clip->SetCompressed(compressed);
            AddClipCurves(*clip, static_cast<unsigned>(i));
            m_Bytes.emplace_back();
            WriteObjectToBuffer(*clip, m_Bytes.back());
            // The curves are dropped once written, so the first read starts from a clip without
            // any.
            clip->GetRotationCurves().clear();
            m_Clips.push_back(clip);
        }
    }
    ~ClipBenchData()
    {
        for (AnimationClip* clip : m_Clips)
            DestroyEngineObject(clip);
    }
};
} // namespace

static void BM_ReadPlainClips(benchmark::State& state)
{
    ClipBenchData data(false);
    for (auto _ : state)
    {
        for (int i = 0; i < kBenchClips; ++i)
            ReadObjectFromBuffer(*data.m_Clips[i], data.m_Bytes[i]);
        benchmark::DoNotOptimize(data.m_Clips[0]->GetRotationCurves().data());
    }
}
BENCHMARK(BM_ReadPlainClips);

// The anchor: the same key bytes copied into key arrays the clips already own.
static void BM_CopyPlainClipKeyBytes(benchmark::State& state)
{
    ClipBenchData data(false);
    // This untimed read gives the clips the records and key arrays which the timed loop then
    // refills.
    for (int i = 0; i < kBenchClips; ++i)
        ReadObjectFromBuffer(*data.m_Clips[i], data.m_Bytes[i]);
    // Filled clip by clip and record by record; the timed loop takes entries by a running index,
    // so it must walk in the same order.
    std::vector<std::vector<uint8_t>> keyBytes;
    for (AnimationClip* clip : data.m_Clips)
    {
        for (const AnimationClip::QuaternionCurve& record : clip->GetRotationCurves())
        {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(record.curve.GetKeys());
            keyBytes.emplace_back(bytes, bytes + sizeof(Keyframe<Quaternionf>) * record.curve.GetKeyCount());
        }
    }
    for (auto _ : state)
    {
        size_t next = 0;
        for (AnimationClip* clip : data.m_Clips)
        {
            for (AnimationClip::QuaternionCurve& record : clip->GetRotationCurves())
            {
                const std::vector<uint8_t>& bytes = keyBytes[next++];
                // Freeing first makes each pass pay for an allocation. Without it Resize would
                // find enough capacity and the anchor would time the copy alone.
                record.curve.m_Curve.FreeStorage();
                // 3,120 bytes over 52 gives back the 60 keys.
                record.curve.m_Curve.Resize(static_cast<int>(bytes.size() / sizeof(Keyframe<Quaternionf>)));
                std::memcpy(record.curve.m_Curve.data(), bytes.data(), bytes.size());
            }
        }
        benchmark::DoNotOptimize(data.m_Clips[0]->GetRotationCurves().data());
    }
}
BENCHMARK(BM_CopyPlainClipKeyBytes);

static void BM_ReadCompressedClips(benchmark::State& state)
{
    ClipBenchData data(true);
    for (auto _ : state)
    {
        for (int i = 0; i < kBenchClips; ++i)
            ReadObjectFromBuffer(*data.m_Clips[i], data.m_Bytes[i]);
        benchmark::DoNotOptimize(data.m_Clips[0]->GetRotationCurves().data());
    }
}
BENCHMARK(BM_ReadCompressedClips);
