// AnimationCurve<T>: the engine's keyframe curve for float, Vector3f and Quaternionf values. A
// time-sorted array of keys (time, value, in- and out-slope) evaluated as a cubic Hermite spline
// between neighbouring keys; before the first and after the last key the infinity codes clamp,
// repeat or ping-pong the curve. Two evaluations, each with its own one-segment cache:
// Evaluate (float only; wraps by the infinity codes: script curves, audio) and EvaluateClamped
// (all three; holds the end values: clip sampling).
//
// Keys live in a KeyframeArray: plain malloc'd records, or bytes borrowed from a loaded file's
// resource image, which are never freed nor grown in place (growth first makes them owned).
//
// Threads: a curve belongs to its owner and is used on one thread at a time (both evaluations
// write their cache, without a lock); the managed finalizer may free a script curve on the
// runtime's finalizer thread once nothing else can reach it.
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/TransferMetaFlags.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

// The managed WrapMode values the infinity setters take and the getters report.
enum CurveWrapMode
{
    kCurveWrapDefault = 0,
    kCurveWrapOnce = 1,
    kCurveWrapLoop = 2,
    kCurveWrapPingPong = 4,
    kCurveWrapClampForever = 8,
};

// What a curve does before its first and after its last key. Other stored values (only from
// data files) repeat, without caching.
enum CurveInfinity
{
    kInfinityPingPong = 0,
    kInfinityRepeat = 1,
    kInfinityClamp = 2,
};

// Loop → repeat, ping-pong → ping-pong, anything else → clamp.
int WrapModeToInfinity(int wrapMode);
// Ping-pong → 4, repeat → 2, anything else (clamp and unknown codes) → 8.
int InfinityToWrapMode(int infinity);

// Per-component access to the three value types, for the componentwise arithmetic of curves.
template <class T> struct CurveValueTraits;
template <> struct CurveValueTraits<float>
{
    static constexpr int kComponents = 1;
    static constexpr bool kWholeValueStep = false; // the step rule holds per component
    static float* Get(float& v) { return &v; }
    static const float* Get(const float& v) { return &v; }
    static float Zero() { return 0.0f; }
};
template <> struct CurveValueTraits<Vector3f>
{
    static constexpr int kComponents = 3;
    static constexpr bool kWholeValueStep = false;
    static float* Get(Vector3f& v) { return v.GetPtr(); }
    static const float* Get(const Vector3f& v) { return v.GetPtr(); }
    static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
};
template <> struct CurveValueTraits<Quaternionf>
{
    static constexpr int kComponents = 4;
    static constexpr bool kWholeValueStep = true; // any stepped component holds the whole quaternion
    static float* Get(Quaternionf& v) { return &v.x; }
    static const float* Get(const Quaternionf& v) { return &v.x; }
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
};

// One key. Its layout is that of the file record (and, for floats, of the managed
// OrvikEngine.Keyframe), so key arrays are copied as raw bytes.
template <class T> struct Keyframe
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    Keyframe() = default; // value-initialisation gives zeros
    // Both slopes 0.
    Keyframe(float inTime, const T& inValue)
        : time(inTime), value(inValue), inSlope(CurveValueTraits<T>::Zero()), outSlope(CurveValueTraits<T>::Zero())
    {
    }

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The vector and quaternion values of a key show as one value.
        const TransferMetaFlags valueFlags = std::is_same<T, float>::value ? kNoTransferFlags : kMetaFlagInlineValue;
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value", valueFlags);
        transfer.Transfer(inSlope, "inSlope", valueFlags);
        transfer.Transfer(outSlope, "outSlope", valueFlags);
    }
};

static_assert(sizeof(Keyframe<float>) == 16 && std::is_trivially_copyable<Keyframe<float>>::value,
              "a float key is the 16-byte file record");
static_assert(sizeof(Keyframe<Vector3f>) == 40 && std::is_trivially_copyable<Keyframe<Vector3f>>::value,
              "a Vector3f key is the 40-byte file record");
static_assert(sizeof(Keyframe<Quaternionf>) == 52 && std::is_trivially_copyable<Keyframe<Quaternionf>>::value,
              "a Quaternionf key is the 52-byte file record");

// Key storage: data, size and capacity; a negative capacity (top bit set) marks storage borrowed
// from a resource image.
template <class T> class KeyframeArray
{
public:
    typedef Keyframe<T> value_type;

    KeyframeArray() : m_Data(nullptr), m_Size(0), m_Capacity(0) {}
    // A copy owns exactly size keys (it never borrows).
    KeyframeArray(const KeyframeArray& other);
    KeyframeArray& operator=(const KeyframeArray& other)
    {
        KeyframeArray copy(other);
        Swap(copy);
        return *this;
    }
    ~KeyframeArray() { FreeStorage(); }

    // Frees owned storage (borrowed storage is only let go) and leaves the array empty.
    void FreeStorage();
    // Borrows `count` keys at `data`; the old storage is freed first.
    void Adopt(value_type* data, int count);

    // Grows to exactly n keys; borrowed storage becomes owned when n exceeds its count.
    void Reserve(int n);
    void Resize(int n)
    {
        Reserve(n);
        m_Size = n;
    }
    void PushBack(const value_type& key);
    // Inserts [first, last) before pos, growing to exactly the new size.
    void InsertRange(int pos, const value_type* first, const value_type* last);
    // Removes [first, last); order and storage kept.
    void Erase(int first, int last);
    void Assign(const value_type* first, const value_type* last);
    void Swap(KeyframeArray& other)
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    int size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    void resize(size_t n) { Resize(static_cast<int>(n)); }
    int GetCapacity() const { return m_Capacity & 0x7fffffff; }
    bool IsBorrowed() const { return m_Capacity < 0; }
    value_type* data() { return m_Data; }
    const value_type* data() const { return m_Data; }
    value_type& operator[](int i) { return m_Data[i]; }
    const value_type& operator[](int i) const { return m_Data[i]; }
    value_type* begin() { return m_Data; }
    value_type* end() { return m_Data + m_Size; }
    const value_type* begin() const { return m_Data; }
    const value_type* end() const { return m_Data + m_Size; }

private:
    value_type* m_Data;
    int32_t m_Size;
    int32_t m_Capacity;
};

// The cached cubic of one segment: value(t) = ((c0·x + c1)·x + c2)·x + c3 with
// x = t − segmentStart, for segmentStart ≤ t < segmentEnd.
template <class T> struct CurveSegmentCache
{
    int segmentIndex;   // left key of the segment; where the next search starts
    float segmentStart; // +infinity: invalid
    float segmentEnd;   // exclusive
    T coefficients[4];

    CurveSegmentCache() : segmentIndex(0), segmentStart(std::numeric_limits<float>::infinity()), segmentEnd(0.0f)
    {
        for (T& c : coefficients)
            c = CurveValueTraits<T>::Zero();
    }
    void Invalidate()
    {
        segmentIndex = 0;
        segmentStart = std::numeric_limits<float>::infinity();
    }
    bool Contains(float t) const { return segmentStart <= t && t < segmentEnd; }
    T Evaluate(float t) const
    {
        const float x = t - segmentStart;
        T result;
        float* r = CurveValueTraits<T>::Get(result);
        for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        {
            const float c0 = CurveValueTraits<T>::Get(coefficients[0])[c];
            const float c1 = CurveValueTraits<T>::Get(coefficients[1])[c];
            const float c2 = CurveValueTraits<T>::Get(coefficients[2])[c];
            const float c3 = CurveValueTraits<T>::Get(coefficients[3])[c];
            r[c] = ((c0 * x + c1) * x + c2) * x + c3;
        }
        return result;
    }
};

template <class T> class AnimationCurve
{
public:
    typedef Keyframe<T> Key;
    typedef KeyframeArray<T> Keys;
    typedef CurveSegmentCache<T> Cache;

    Keys m_Curve; // keys in ascending time
    int m_PreInfinity;
    int m_PostInfinity;

    static const char* GetTypeString() { return "AnimationCurve"; }
    // Version 2: the keys, then the two codes, each with meta flags 1. Reading resets the caches.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // No keys, both codes clamp, caches invalid. Copies copy keys (owned), codes and caches.
    AnimationCurve() : m_PreInfinity(kInfinityClamp), m_PostInfinity(kInfinityClamp) {}

    int GetKeyCount() const { return m_Curve.size(); }
    Key& GetKey(int index) { return m_Curve[index]; }
    const Key& GetKey(int index) const { return m_Curve[index]; }
    const Key* GetKeys() const { return m_Curve.data(); }
    // Replaces every key by the given ones, sorted by time (equal times keep their order).
    void SetKeys(const Key* keys, int count);

    void InvalidateCache()
    {
        m_EvalCache.Invalidate();
        m_ClampedEvalCache.Invalidate();
    }
    // Take and report managed WrapMode values; the curve stores infinity codes.
    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    int GetPreInfinity() const { return InfinityToWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return InfinityToWrapMode(m_PostInfinity); }
    // (first key time, last key time); (+infinity, −infinity) without keys.
    std::pair<float, float> GetRange() const;

    // Wraps by the infinity codes; 0 without keys, the value of a single key for every t.
    T Evaluate(float t);
    // Holds the end values; the curve must have at least one key.
    T EvaluateClamped(float t)
    {
        // The cubic is evaluated here on a miss too: the caller gets the value in registers
        // rather than through the out-of-line call's return.
        if (!m_ClampedEvalCache.Contains(t) && !FillClampedCache(t))
            return CurveValueTraits<T>::Zero();
        return m_ClampedEvalCache.Evaluate(t);
    }
    T EvaluateUncached(float t);
    float WrapCurveTime(float t) const;

    // Index of the inserted key, or −1 when a key of exactly that time exists. Resets the caches.
    int AddKey(const Key& key);
    // Inserts (time, value) and smooths it and its neighbours; −1 when refused.
    int AddKey(float time, const T& value);
    // Moves key `index` (valid) to the given key; a time within 0.00001 of another key's keeps
    // the old time. New index, or −1.
    int MoveKey(int index, Key key);
    void RemoveKeyRange(int first, int last);
    void SwapKeys(Keys& keys);

    // Segment search from the cache's index: (lhs, rhs = min(lhs + 1, n − 1)).
    std::pair<int, int> FindSegment(const Cache& cache, float t) const;
    void FillSegmentCache(Cache& cache, int lhs, int rhs, float timeOffset) const;
    // Left key of the segment holding t, or −1 when t ≤ first or t ≥ last.
    int FindSegmentIndex(float t) const;
    // As FindSegmentIndex but starting near `hint` and limited to [0, n − 2]; store it back.
    int FindSegmentIndexNear(int hint, float t) const;

    // Tangents: bias 0 averages the two sides, +1 takes the left, −1 the right.
    void SmoothKeySlope(int index, float bias);
    // Neighbours wrap around a curve whose last key repeats the first.
    void SmoothKeySlopeLooped(int index, float bias);
    // The key at t, strictly inside the key range, on the curve's shape.
    Key MakeKeyAtTime(float t) const;

    // Frame-range editing (a key's frame is RoundHalfUp(rate · time)).
    int FirstKeyAtOrAfterFrame(int frame, float sampleRate) const;
    int LastKeyAtOrBeforeFrame(int frame, float sampleRate) const;
    // Keeps [startFrame, endFrame] moved so startFrame is time 0; false: emptied, drop it.
    bool CropToFrames(int startFrame, int endFrame, float sampleRate);
    // Appends a key at frame / rate repeating key 0 and smooths both ends as a loop.
    void AddLoopFrame(int frame, float sampleRate);

private:
    // Caches the clamped segment holding t; false without keys.
    bool FillClampedCache(float t);
    int LowerBound(float t) const;
    int KeyFrame(int index, float sampleRate) const;
    void SetConstantSegment(Cache& cache, float start, float end, const T& value) const;

    Cache m_EvalCache;
    Cache m_ClampedEvalCache;
};

// Built once, in AnimationCurve.cpp, for the three value types.
extern template class KeyframeArray<float>;
extern template class KeyframeArray<Vector3f>;
extern template class KeyframeArray<Quaternionf>;
extern template class AnimationCurve<float>;
extern template class AnimationCurve<Vector3f>;
extern template class AnimationCurve<Quaternionf>;

// floor(x) as the frame rounding wants it, saturating outside the int range (NaN gives INT_MIN).
int RoundHalfUp(float x);
// t − L·floor(t/L) and L − |WrapRepeat(t, 2L) − L|.
float WrapRepeat(float t, float length);
float WrapPingPong(float t, float length);

// d / dt componentwise when |dt| > 0.00001, otherwise zero.
template <class T> T DivideOrZero(const T& delta, float dt);
template <class T> T HermiteValue(float u, const T& p0, const T& m0, const T& m1, const T& p1);
template <class T> T HermiteSlope(float u, const T& p0, const T& m0, const T& m1, const T& p1);
// The key at `time` on the segment from left to right.
template <class T> Keyframe<T> InterpolateKey(const Keyframe<T>& left, const Keyframe<T>& right, float time);

// Puts every key of a rotation curve in the hemisphere of the key before it (the first is
// compared with the last), then smooths every key.
void EnsureQuaternionContinuity(AnimationCurve<Quaternionf>& curve);
// Flips the last key into the hemisphere of the one before it and smooths it as a loop.
void EnsureLastKeyContinuity(AnimationCurve<Quaternionf>& curve);
// Makes one component (0 x … 3 w) of dst follow the float curve src, adding keys at src's times.
void SetVector3ComponentCurve(const AnimationCurve<float>& src, int component, AnimationCurve<Vector3f>& dst);
void SetQuaternionComponentCurve(const AnimationCurve<float>& src, int component, AnimationCurve<Quaternionf>& dst);
