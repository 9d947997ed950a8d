// AnimationCurve<T>: key storage, evaluation, key editing, tangents, frame cropping and
// component curves, built for float, Vector3f and Quaternionf. Threads: see the header.
//
// The arithmetic runs component by component in single precision, in the order written here:
// cached segments, key slopes and frame numbers must come out the same to the last bit.
#include "Runtime/Animation/AnimationCurve.h"

#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Plays three parts below: the slope value that marks a stepped side of a key, the open end of a
// clamped segment, and, with its negative, the range of a curve without keys.
const float kInfinity = std::numeric_limits<float>::infinity();

// Gives one float pointer for any of the value types, so the component loops below are written
// once and index from 0 to kComponents − 1.
template <class T> float* Components(T& value)
{
    return CurveValueTraits<T>::Get(value);
}
template <class T> const float* Components(const T& value)
{
    return CurveValueTraits<T>::Get(value);
}

// A segment is stepped in a component when its left key leaves or its right key arrives with a
// slope of exactly +infinity.
template <class T> bool IsSteppedComponent(const Keyframe<T>& left, const Keyframe<T>& right, int c)
{
    // The test is for equality with +infinity, so a slope of −infinity or NaN does not step and
    // goes through the cubic arithmetic like a finite one.
    return Components(left.outSlope)[c] == kInfinity || Components(right.inSlope)[c] == kInfinity;
}

// One stepped component is enough here. Quaternions need this form: holding some components while
// others move would mix two different rotations.
template <class T> bool IsSteppedAnywhere(const Keyframe<T>& left, const Keyframe<T>& right)
{
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
    {
        if (IsSteppedComponent(left, right, c))
            return true;
    }
    return false;
}

// A stepped segment holds the left key's value: per component, or the whole quaternion.
template <class T> void ApplyStepToSegment(T* coefficients, const Keyframe<T>& left, const Keyframe<T>& right)
{
    const int count = CurveValueTraits<T>::kComponents;
    // With kWholeValueStep a single stepped component freezes the entire value; otherwise the
    // stepped components are replaced one by one and the others keep their cubic.
    if (CurveValueTraits<T>::kWholeValueStep)
    {
        if (!IsSteppedAnywhere(left, right))
            return;
        // Coefficients 0 to 2 multiply the cubed, squared and linear time and 3 is the constant
        // term. Zeroing the first three leaves the left value for the whole segment and wipes out
        // the infinities or NaNs that the infinite slope put there.
        for (int i = 0; i < 3; ++i)
            coefficients[i] = CurveValueTraits<T>::Zero();
        coefficients[3] = left.value;
        return;
    }
    for (int c = 0; c < count; ++c)
    {
        if (!IsSteppedComponent(left, right, c))
            continue;
        for (int i = 0; i < 3; ++i)
            Components(coefficients[i])[c] = 0.0f;
        Components(coefficients[3])[c] = Components(left.value)[c];
    }
}

// Runs after the Hermite sum and overwrites it, because an infinite slope times a zero weight is
// NaN. A stepped component holds the left value right up to the segment's end, so at u = 1 the
// result is still the left key's.
template <class T> void ApplyStepToValue(T& value, const Keyframe<T>& left, const Keyframe<T>& right)
{
    if (CurveValueTraits<T>::kWholeValueStep)
    {
        if (IsSteppedAnywhere(left, right))
            value = left.value;
        return;
    }
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
    {
        if (IsSteppedComponent(left, right, c))
            Components(value)[c] = Components(left.value)[c];
    }
}

// Slopes step per component for every value type.
template <class T> void ApplyStepToSlope(T& slope, const Keyframe<T>& left, const Keyframe<T>& right)
{
    // Writing +infinity back means that a key cut out of a stepped segment carries the step marker
    // itself, and both halves of the split stay stepped.
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
    {
        if (IsSteppedComponent(left, right, c))
            Components(slope)[c] = kInfinity;
    }
}

// Summed from component 0 upwards. The quaternion functions below use just the sign of the result,
// to tell whether two neighbours lie in opposite hemispheres.
template <class T> float Dot(const T& a, const T& b)
{
    float sum = 0.0f;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        sum += Components(a)[c] * Components(b)[c];
    return sum;
}

// For a quaternion this changes the numbers but not the rotation, since q and −q describe the same
// one.
template <class T> void Negate(T& value)
{
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        Components(value)[c] = -Components(value)[c];
}

// a·wa + b·wb componentwise.
template <class T> T WeightedSum(const T& a, float wa, const T& b, float wb)
{
    T result;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        Components(result)[c] = Components(a)[c] * wa + Components(b)[c] * wb;
    return result;
}

template <class T> T Difference(const T& a, const T& b)
{
    T result;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        Components(result)[c] = Components(a)[c] - Components(b)[c];
    return result;
}

// d / dt componentwise, without a guard.
template <class T> T Quotient(const T& delta, float dt)
{
    // A dt of zero gives an infinity or NaN here; DivideOrZero is the form that tests dt first.
    T result;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        Components(result)[c] = Components(delta)[c] / dt;
    return result;
}

// If high lies below low, high wins. With a low of 0 and a high of n − 2, a caller must therefore
// know that there are two keys, or raise high to 0 first as FindSegmentIndexNear does.
int ClampInt(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}
} // namespace

// Keys are visited as a "vector" of "Keyframe". Reading takes the count (checked against the
// bytes left) and copies the records in one block, or borrows them from the active resource
// image; writing visits them field by field, with the same bytes.
template <class T> struct MinimumSerializedSizeOf<Keyframe<T>>
{
    // A stored key takes exactly sizeof bytes, the same assumption that lets ReadKeys copy or
    // borrow whole records without decoding fields.
    static constexpr int value = static_cast<int>(sizeof(Keyframe<T>));
};

template <class T> struct SerializeTraits<KeyframeArray<T>>
{
    static const char* GetTypeString() { return "vector"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction> static void Transfer(KeyframeArray<T>& data, TransferFunction& transfer)
    {
        // Chosen at compile time, so ReadKeys, which accepts just a BinaryReadTransfer, is not
        // compiled for the other transfer types.
        if constexpr (TransferFunction::IsReading())
            ReadKeys(data, transfer);
        else if constexpr (TransferFunction::IsRemapPPtr())
            return; // keys hold no references
        else
            transfer.TransferSTLStyleArray(data, kNoTransferFlags);
    }
    static void ReadKeys(KeyframeArray<T>& data, BinaryReadTransfer& reader)
    {
        typedef Keyframe<T> Key;
        if (reader.HasActiveResourceImage())
        {
            // Emptied before the image is asked for bytes, so that the early return below leaves
            // an empty array and not the keys of an earlier load.
            data.FreeStorage();
            uint32_t count = 0;
            const uint8_t* bytes = reader.ReadResourceImageArray(static_cast<int>(sizeof(Key)), count);
            // Sizes are kept as int and the top bit of the capacity marks borrowed storage, so a
            // count above INT32_MAX cannot be represented and is treated like no keys.
            if (bytes == nullptr || count == 0 || count > INT32_MAX)
                return;
            // Borrowing needs bytes aligned for Key, because the keys are then used in place.
            // Misaligned bytes go through Assign, whose memmove puts them into storage of the
            // array's own.
            if (reinterpret_cast<uintptr_t>(bytes) % alignof(Key) == 0)
                data.Adopt(reinterpret_cast<Key*>(const_cast<uint8_t*>(bytes)), static_cast<int>(count));
            else
                data.Assign(reinterpret_cast<const Key*>(bytes), reinterpret_cast<const Key*>(bytes) + count);
            return;
        }
        const int32_t count = reader.ReadArrayCount(static_cast<int>(sizeof(Key)));
        // Owned storage of exactly the stored size is read into again (a reloaded clip keeps its
        // arrays); borrowed bytes belong to the image and are never written.
        if (data.IsBorrowed() || data.GetCapacity() != count)
            data.FreeStorage();
        data.Resize(count);
        if (count != 0)
            reader.ReadDirect(data.data(), count * static_cast<int>(sizeof(Key)));
    }
};

// Any mode other than loop and ping-pong becomes clamp, so converting to an infinity code and back
// does not restore it: InfinityToWrapMode answers kCurveWrapClampForever for it.
int WrapModeToInfinity(int wrapMode)
{
    if (wrapMode == kCurveWrapLoop)
        return kInfinityRepeat;
    if (wrapMode == kCurveWrapPingPong)
        return kInfinityPingPong;
    return kInfinityClamp;
}

int InfinityToWrapMode(int infinity)
{
    if (infinity == kInfinityPingPong)
        return kCurveWrapPingPong;
    if (infinity == kInfinityRepeat)
        return kCurveWrapLoop;
    return kCurveWrapClampForever;
}

int RoundHalfUp(float x)
{
    // Adding one half turns rounding into a floor: 2.5 becomes 3.0 and gives 3. The limit tests
    // are written negated so that NaN fails the first one and gives INT_MIN. The largest float
    // below 2147483648 is 2147483520, which still fits an int.
    const float y = x + 0.5f;
    // Saturate where a plain conversion would be undefined.
    if (!(y > -2147483648.0f))
        return INT_MIN;
    if (!(y < 2147483648.0f))
        return INT_MAX;
    if (y >= 0.0f)
        return static_cast<int>(y);
    // A conversion to int truncates towards zero, so a negative y is first moved down by almost
    // one to act as a floor: x = −2.7 gives y = −2.2, then about −3.2, then −3.
    return static_cast<int>(y - 0.99999994f);
}

float WrapRepeat(float t, float length)
{
    return t - length * std::floor(t / length);
}

// Wraps over a double period and folds the second half back. With length 2, t = 3 stays 3 within
// the period of 4 and folds to 2 − |3 − 2| = 1; t = 5 wraps to 1 and also gives 1, on the way up
// again.
float WrapPingPong(float t, float length)
{
    return length - std::fabs(WrapRepeat(t, length + length) - length);
}

// The magnitude of dt is tested, so negative differences, as across a loop seam, are divided
// normally. Keys 0.00001 or less apart get a zero slope instead of a huge one, and a NaN dt gives
// zero too.
template <class T> T DivideOrZero(const T& delta, float dt)
{
    if (std::fabs(dt) > 0.00001f)
        return Quotient(delta, dt);
    return CurveValueTraits<T>::Zero();
}

// Cubic through p0 at u = 0 and p1 at u = 1. The tangents m0 and m1 are per unit of u, so callers
// multiply the key slopes by the segment's length first. Mind the pairing: h01 weights m1 and h11
// weights p1. At u = 0.5 the weights are 0.5 for both values, 0.125 for m0 and −0.125 for m1.
template <class T> T HermiteValue(float u, const T& p0, const T& m0, const T& m1, const T& p1)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = u3 - u2;
    const float h11 = -2.0f * u3 + 3.0f * u2;
    T result;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
    {
        Components(result)[c] =
            Components(p0)[c] * h00 + Components(m0)[c] * h10 + Components(m1)[c] * h01 + Components(p1)[c] * h11;
    }
    return result;
}

// Derivative of HermiteValue by u, not by time; it gives m0 at u = 0 and m1 at u = 1.
// InterpolateKey divides by the segment's length to get back to a slope per second.
template <class T> T HermiteSlope(float u, const T& p0, const T& m0, const T& m1, const T& p1)
{
    const float u2 = u * u;
    const float d00 = 6.0f * u2 - 6.0f * u;
    const float d10 = 3.0f * u2 - 4.0f * u + 1.0f;
    const float d01 = 3.0f * u2 - 2.0f * u;
    const float d11 = -6.0f * u2 + 6.0f * u;
    T result;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        Components(result)[c] =
            Components(p0)[c] * d00 + Components(m0)[c] * d10 + Components(m1)[c] * d01 + Components(p1)[c] * d11;
    return result;
}

// Builds the key that lies on the curve at the given time. A cubic is fixed by its end values and
// slopes, so inserting this key splits the segment without changing its shape beyond rounding.
template <class T> Keyframe<T> InterpolateKey(const Keyframe<T>& left, const Keyframe<T>& right, float time)
{
    // u is the position within the segment, 0 at the left key and 1 at the right. The small
    // tolerance in the test below lets a time that misses an end by rounding still take the cubic
    // path and get a real slope instead of a flat key.
    const float dt = right.time - left.time;
    const float u = (time - left.time) / dt;
    // Outside the segment: the nearer end key, flat.
    if (u < -0.00001f || u > 1.00001f)
    {
        Keyframe<T> key(time, u < -0.00001f ? left.value : right.value);
        return key;
    }
    T m0, m1;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
    {
        // Slopes per second become tangents per unit of u: a slope of 3 on a segment of 0.5
        // seconds gives 1.5.
        Components(m0)[c] = dt * Components(left.outSlope)[c];
        Components(m1)[c] = dt * Components(right.inSlope)[c];
    }
    // HermiteSlope answers per unit of u, hence the division by dt. A segment too short for that
    // gets a fixed large slope, which is finite and so cannot be mistaken for the step marker.
    T slope;
    if (dt > 1.7453293e-7f)
        slope = Quotient(HermiteSlope(u, left.value, m0, m1, right.value), dt);
    else
    {
        for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
            Components(slope)[c] = 5729578.0f;
    }
    // The step corrections come after the slope and value sums, since a stepped component reaches
    // this point as an infinity or NaN and has to be replaced.
    ApplyStepToSlope(slope, left, right);
    T value = HermiteValue(u, left.value, m0, m1, right.value);
    ApplyStepToValue(value, left, right);

    Keyframe<T> key;
    key.time = time;
    key.value = value;
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

// The copy owns storage of exactly the source's size, even when the source borrows its keys, so it
// does not depend on the resource image. Copying an empty array allocates nothing.
template <class T> KeyframeArray<T>::KeyframeArray(const KeyframeArray& other) : KeyframeArray()
{
    if (other.m_Size == 0)
        return;
    m_Data = static_cast<value_type*>(std::malloc(sizeof(value_type) * static_cast<size_t>(other.m_Size)));
    std::memcpy(m_Data, other.m_Data, sizeof(value_type) * static_cast<size_t>(other.m_Size));
    m_Size = other.m_Size;
    m_Capacity = other.m_Size;
}

// Borrowed keys belong to the image and must not reach free. Resetting the capacity to 0 also
// drops the borrowed mark.
template <class T> void KeyframeArray<T>::FreeStorage()
{
    if (!IsBorrowed())
        std::free(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

// Takes the pointer without copying, so the bytes must stay valid while the array refers to them.
// The top bit of m_Capacity marks the storage as borrowed and the lower 31 bits hold the count: 5
// keys are stored as 0x80000005.
template <class T> void KeyframeArray<T>::Adopt(value_type* data, int count)
{
    FreeStorage();
    m_Data = data;
    m_Size = count;
    m_Capacity = static_cast<int32_t>(static_cast<uint32_t>(count) | 0x80000000u);
}

// Grows to exactly n and does not shrink. The spare room for repeated appends comes from PushBack.
template <class T> void KeyframeArray<T>::Reserve(int n)
{
    if (GetCapacity() >= n)
        return;
    // Image memory did not come from malloc and cannot be handed to realloc, so its keys are
    // copied into a fresh block and the image's bytes are left alone.
    if (IsBorrowed())
    {
        value_type* owned = static_cast<value_type*>(std::malloc(sizeof(value_type) * static_cast<size_t>(n)));
        if (m_Size != 0)
            std::memcpy(owned, m_Data, sizeof(value_type) * static_cast<size_t>(m_Size));
        m_Data = owned;
    }
    else
        m_Data = static_cast<value_type*>(std::realloc(m_Data, sizeof(value_type) * static_cast<size_t>(n)));
    // n is stored without the top bit, which turns formerly borrowed storage into owned storage
    // that FreeStorage will free.
    m_Capacity = n;
}

template <class T> void KeyframeArray<T>::PushBack(const value_type& key)
{
    if (m_Size == GetCapacity())
    {
        // The key may live in this array: copy it before the storage moves.
        const value_type copy = key;
        // Doubling keeps appending cheap on average: from empty the capacity runs 1, 2, 4, 8. The
        // case for size 0 is needed because twice zero would not grow.
        Reserve(m_Size == 0 ? 1 : m_Size * 2);
        m_Data[m_Size++] = copy;
        return;
    }
    m_Data[m_Size++] = key;
}

// The source range must lie outside this array: Reserve can move the storage and the memmove
// shifts the tail before the source is read. pos runs from 0 to m_Size, where m_Size appends.
template <class T> void KeyframeArray<T>::InsertRange(int pos, const value_type* first, const value_type* last)
{
    const int count = static_cast<int>(last - first);
    if (count <= 0)
        return;
    Reserve(m_Size + count);
    std::memmove(m_Data + pos + count, m_Data + pos, sizeof(value_type) * static_cast<size_t>(m_Size - pos));
    std::memcpy(m_Data + pos, first, sizeof(value_type) * static_cast<size_t>(count));
    m_Size += count;
}

// Removes the half-open range from first up to but not including last, and closes the gap. The
// capacity is unchanged, and an empty or reversed range does nothing.
template <class T> void KeyframeArray<T>::Erase(int first, int last)
{
    if (last <= first)
        return;
    std::memmove(m_Data + first, m_Data + last, sizeof(value_type) * static_cast<size_t>(m_Size - last));
    m_Size -= last - first;
}

template <class T> void KeyframeArray<T>::Assign(const value_type* first, const value_type* last)
{
    const int count = static_cast<int>(last - first);
    m_Size = count;
    Reserve(count);
    if (count > 0)
        std::memmove(m_Data, first, sizeof(value_type) * static_cast<size_t>(count));
}

// The binary searches rely on ascending times, hence the sort. It is stable, so keys with equal
// times keep the order they were given in; unlike AddKey, this path does not drop them.
template <class T> void AnimationCurve<T>::SetKeys(const Key* keys, int count)
{
    if (keys == nullptr || count <= 0)
        m_Curve.Resize(0);
    else
    {
        m_Curve.Assign(keys, keys + count);
        std::stable_sort(m_Curve.begin(), m_Curve.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    }
    InvalidateCache();
}

// Takes a wrap mode and stores an infinity code. The cached segment may cover times before the
// first key under the old mode, so it has to go.
template <class T> void AnimationCurve<T>::SetPreInfinity(int wrapMode)
{
    m_PreInfinity = WrapModeToInfinity(wrapMode);
    InvalidateCache();
}

template <class T> void AnimationCurve<T>::SetPostInfinity(int wrapMode)
{
    m_PostInfinity = WrapModeToInfinity(wrapMode);
    InvalidateCache();
}

// A curve without keys gives an inverted range, so merging it into another range with min and max
// leaves the other one unchanged.
template <class T> std::pair<float, float> AnimationCurve<T>::GetRange() const
{
    const int n = m_Curve.size();
    if (n == 0)
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve[0].time, m_Curve[n - 1].time);
}

// Index of the first key at or after t, or the number of keys when all lie before t. The times
// must be ascending.
template <class T> int AnimationCurve<T>::LowerBound(float t) const
{
    const Key* found =
        std::lower_bound(m_Curve.begin(), m_Curve.end(), t, [](const Key& key, float time) { return key.time < time; });
    return static_cast<int>(found - m_Curve.begin());
}

// Inline: on the sampling path every third frame or so crosses a key, and the calls cost more
// than the search.
template <class T>
inline std::pair<int, int> AnimationCurve<T>::FindSegment(const Cache& cache, float t) const
{
    // Returns the last key at or before t and the key after it. With keys at 0, 1, 2 and 5, t =
    // 1.5 gives (1, 2). At or past the end both are the last key, so t = 5 gives (3, 3); before
    // the start the left index is −1, so t = −1 gives (−1, 0).
    const int n = m_Curve.size();
    const int i = cache.segmentIndex;
    // An index past the keys (a cache the caller did not reset) searches from scratch.
    if (i >= 0 && i < n)
    {
        if (m_Curve[i].time < t)
        {
            // Playback mostly moves on by a little, so the three keys after the cached one are
            // tried first. As the times ascend, the first key later than t closes the segment.
            for (int j = i + 1; j <= i + 3; ++j)
            {
                if (j < n && t < m_Curve[j].time)
                    return std::make_pair(j - 1, j);
            }
        }
        else
        {
            // Covers t at or before the cached key: that key itself, then the two before it. A
            // miss falls through to the binary search.
            for (int j = i; j >= i - 2; --j)
            {
                if (j >= 0 && t >= m_Curve[j].time)
                    return std::make_pair(j, std::min(j + 1, n - 1));
            }
        }
    }
    // Upper bound: the number of keys with time ≤ t.
    int first = 0;
    // While the loop runs, the keys before first have time ≤ t and the keys from first + count on
    // have time > t. When count reaches 0, first is the number sought.
    int count = n;
    while (count > 0)
    {
        const int half = count / 2;
        if (t < m_Curve[first + half].time)
            count = half;
        else
        {
            first += half + 1;
            count -= half + 1;
        }
    }
    return std::make_pair(first - 1, std::min(first, n - 1));
}

template <class T>
inline void AnimationCurve<T>::FillSegmentCache(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    // lhs is −1 only for a t below the first key, which the callers send elsewhere; a NaN
    // repeat period can still get here, and then the first key stands for the segment.
    if (lhs < 0)
        lhs = rhs;
    const Key& left = m_Curve[lhs];
    const Key& right = m_Curve[rhs];
    // The index is kept without regard to timeOffset. It is the starting point of the next
    // FindSegment, which searches in the keys' own time.
    cache.segmentIndex = lhs;
    cache.segmentStart = left.time + timeOffset;
    cache.segmentEnd = right.time + timeOffset;

    // The lower limit keeps the divisions finite when both indices name the same key, as at the
    // last one, or when two keys share a time.
    float dx = right.time - left.time;
    if (dx < 0.0001f)
        dx = 0.0001f;
    const float inverseSquare = 1.0f / (dx * dx);
    // Computed into locals first: the cache may not alias the keys, and the components then
    // run side by side.
    const int count = CurveValueTraits<T>::kComponents;
    const float* leftValue = Components(left.value);
    const float* rightValue = Components(right.value);
    const float* leftOut = Components(left.outSlope);
    const float* rightIn = Components(right.inSlope);
    float c0[count], c1[count], c2[count], c3[count];
    for (int c = 0; c < count; ++c)
    {
        // Cubic in seconds from the left key, not in a 0 to 1 position, so that evaluating needs
        // no division. Example: from 0 to 1 over dx = 2 with flat slopes gives c0 = −0.25, c1 =
        // 0.75, c2 = 0 and c3 = 0; one second in, that is −0.25 + 0.75 = 0.5.
        const float dy = rightValue[c] - leftValue[c];
        const float m1 = leftOut[c];
        const float m2 = rightIn[c];
        const float d1 = m1 * dx;
        const float d2 = m2 * dx;
        c0[c] = ((d1 + d2 - dy - dy) * inverseSquare) / dx;
        c1[c] = (dy + dy + dy - d1 - d1 - d2) * inverseSquare;
        c2[c] = m1;
        c3[c] = leftValue[c];
    }
    for (int c = 0; c < count; ++c)
    {
        Components(cache.coefficients[0])[c] = c0[c];
        Components(cache.coefficients[1])[c] = c1[c];
        Components(cache.coefficients[2])[c] = c2[c];
        Components(cache.coefficients[3])[c] = c3[c];
    }
    // Must follow the cubic terms, because infinite slopes have just filled them with infinities
    // or NaNs that the step replaces.
    if (IsSteppedAnywhere(left, right))
        ApplyStepToSegment(cache.coefficients, left, right);
}

template <class T>
void AnimationCurve<T>::SetConstantSegment(Cache& cache, float start, float end, const T& value) const
{
    // Leaves segmentIndex as it was, so a search after the clamped stretch can still start from
    // the last real segment.
    cache.segmentStart = start;
    cache.segmentEnd = end;
    for (int i = 0; i < 3; ++i)
        cache.coefficients[i] = CurveValueTraits<T>::Zero();
    cache.coefficients[3] = value;
}

template <class T> T AnimationCurve<T>::Evaluate(float t)
{
    // The cache is asked before the keys are looked at, so a key change that does not clear it
    // would go on returning the old curve. Code that writes through GetKey has to call
    // InvalidateCache itself or call something that does.
    if (m_EvalCache.Contains(t))
        return m_EvalCache.Evaluate(t);
    const int n = m_Curve.size();
    if (n == 0)
        return CurveValueTraits<T>::Zero();
    if (n == 1)
        return m_Curve[0].value;

    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    int code;
    bool after;
    // A time equal to the last key already counts as after the curve. Under repeat it wraps to the
    // start: with keys from 0 to 2, t = 2 gives the first key's value.
    if (t >= last)
    {
        code = m_PostInfinity;
        after = true;
    }
    else if (t < first)
    {
        code = m_PreInfinity;
        after = false;
    }
    else
    {
        const std::pair<int, int> segment = FindSegment(m_EvalCache, t);
        FillSegmentCache(m_EvalCache, segment.first, segment.second, 0.0f);
        return m_EvalCache.Evaluate(t);
    }

    // Clamp and repeat can be expressed as a segment shifted in time and are cached. Ping-pong
    // runs every second pass backwards, which a shifted segment cannot express, so it goes through
    // EvaluateUncached.
    if (code == kInfinityClamp)
    {
        if (after)
            SetConstantSegment(m_EvalCache, last, kInfinity, m_Curve[n - 1].value);
        else
            // Only times within 1000 seconds below t reuse it.
            SetConstantSegment(m_EvalCache, t - 1000.0f, first, m_Curve[0].value);
    }
    else if (code == kInfinityRepeat)
    {
        // The segment is cached in the period that holds t.
        const float wrapped = first + WrapRepeat(t - first, last - first);
        const std::pair<int, int> segment = FindSegment(m_EvalCache, wrapped);
        // The offset moves the segment into the caller's time. With keys at 0 and 2, t = 5 wraps
        // to 1 and the offset is 4, so the cached segment covers 4 to 6 and serves later samples
        // in that period.
        FillSegmentCache(m_EvalCache, segment.first, segment.second, t - wrapped);
    }
    else
        return EvaluateUncached(t);
    return m_EvalCache.Evaluate(t);
}

// Needs at least one key. Unlike in Evaluate, a time equal to the last key is returned unchanged.
// A code that is neither clamp nor ping-pong repeats.
template <class T> float AnimationCurve<T>::WrapCurveTime(float t) const
{
    const int n = m_Curve.size();
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    int code;
    if (t < first)
        code = m_PreInfinity;
    else if (t > last)
        code = m_PostInfinity;
    else
        return t;
    if (code == kInfinityClamp)
        return t < first ? first : last;
    if (code == kInfinityPingPong)
        return first + WrapPingPong(t - first, last - first);
    return first + WrapRepeat(t - first, last - first);
}

// Evaluates straight from the keys. m_EvalCache just supplies the search's starting index and is
// not filled, so the next call at the same time computes everything again.
template <class T> T AnimationCurve<T>::EvaluateUncached(float t)
{
    const float wrapped = WrapCurveTime(t);
    std::pair<int, int> segment = FindSegment(m_EvalCache, wrapped);
    if (segment.first < 0)
        segment.first = segment.second;
    const Key& left = m_Curve[segment.first];
    const Key& right = m_Curve[segment.second];
    // Both indices name the same key when the wrapped time is the last key's. dx is then 0, and
    // leaving u and the tangents at zero gives that key's value without a division.
    const float dx = right.time - left.time;
    float u = 0.0f;
    T m0 = CurveValueTraits<T>::Zero();
    T m1 = CurveValueTraits<T>::Zero();
    if (dx != 0.0f)
    {
        u = (wrapped - left.time) / dx;
        for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        {
            Components(m0)[c] = dx * Components(left.outSlope)[c];
            Components(m1)[c] = dx * Components(right.inSlope)[c];
        }
    }
    T result = HermiteValue(u, left.value, m0, m1, right.value);
    ApplyStepToValue(result, left, right);
    return result;
}

// Works like Evaluate with clamping on both sides, whatever the infinity codes say, and fills a
// cache of its own so that the two kinds of sampling do not evict each other. Returns false for a
// curve without keys, leaving the cache as it was.
template <class T> bool AnimationCurve<T>::FillClampedCache(float t)
{
    const int n = m_Curve.size();
    ORVIK_ASSERT(n > 0);
    if (n == 0)
        return false;
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    if (t > last)
        SetConstantSegment(m_ClampedEvalCache, last, kInfinity, m_Curve[n - 1].value);
    else if (t < first)
        SetConstantSegment(m_ClampedEvalCache, t - 1000.0f, first, m_Curve[0].value);
    else
    {
        const std::pair<int, int> segment = FindSegment(m_ClampedEvalCache, t);
        FillSegmentCache(m_ClampedEvalCache, segment.first, segment.second, 0.0f);
    }
    return true;
}

// Inserts in time order, so the curve stays sorted without a new sort. A key at exactly the same
// time as an existing one is refused with −1 and the existing key stays as it was.
template <class T> int AnimationCurve<T>::AddKey(const Key& key)
{
    InvalidateCache();
    const int index = LowerBound(key.time);
    if (index == m_Curve.size() || m_Curve[index].time > key.time)
    {
        const Key copy = key; // the key may live in this curve
        m_Curve.InsertRange(index, &copy, &copy + 1);
        return index;
    }
    return -1;
}

template <class T> int AnimationCurve<T>::AddKey(float time, const T& value)
{
    const int index = AddKey(Key(time, value));
    if (index == -1)
        return -1;
    // The neighbours' slopes depend on the new key as well, so up to three keys are smoothed. This
    // also replaces slopes that were set by hand or marked as steps on them.
    if (index > 0)
        SmoothKeySlope(index - 1, 0.0f);
    SmoothKeySlope(index, 0.0f);
    if (index + 1 < m_Curve.size())
        SmoothKeySlope(index + 1, 0.0f);
    return index;
}

// The key is taken by value because it may be a copy of, or a reference to, the one removed here.
// The returned index can differ from the one passed in when the key moves past others.
template <class T> int AnimationCurve<T>::MoveKey(int index, Key key)
{
    const float oldTime = m_Curve[index].time;
    RemoveKeyRange(index, index + 1);
    const int n = m_Curve.size();
    if (n > 0)
    {
        const int s = FindSegmentIndex(key.time);
        // Candidates for a clash are the keys around the new time. Outside the key range s is −1
        // and the first three entries clamp to 0, which leaves the first key and, through the
        // fourth entry, the last.
        const int near[4] = {ClampInt(s - 1, 0, n - 1), ClampInt(s, 0, n - 1), ClampInt(s + 1, 0, n - 1), n - 1};
        for (int j : near)
        {
            if (std::fabs(key.time - m_Curve[j].time) < 0.00001f)
            {
                // Too close to another key, the move in time is given up, but the new value and
                // slopes are kept.
                key.time = oldTime;
                break;
            }
        }
    }
    return AddKey(key);
}

// Half-open range: (index, index + 1) removes a single key.
template <class T> void AnimationCurve<T>::RemoveKeyRange(int first, int last)
{
    InvalidateCache();
    m_Curve.Erase(first, last);
}

// Exchanges the arrays without sorting, so the keys handed in must already ascend in time. The
// caller gets the old keys back.
template <class T> void AnimationCurve<T>::SwapKeys(Keys& keys)
{
    m_Curve.Swap(keys);
    InvalidateCache();
}

template <class T> int AnimationCurve<T>::FindSegmentIndex(float t) const
{
    // Written negated, so that a NaN t also gives −1, as do times at or beyond either end. Inside,
    // a t that equals a key's time gives the segment ending there: with keys at 0, 1 and 2, t = 1
    // gives 0.
    const int n = m_Curve.size();
    if (n == 0 || !(t > m_Curve[0].time && t < m_Curve[n - 1].time))
        return -1;
    return ClampInt(LowerBound(t) - 1, 0, n - 2);
}

// For two or more keys the result is a left index whose right neighbour exists; times outside the
// curve get the first or last segment. When t equals a key's time, the hint decides whether the
// segment before or after it is returned, so callers compare t with both ends.
template <class T> int AnimationCurve<T>::FindSegmentIndexNear(int hint, float t) const
{
    const int n = m_Curve.size();
    const int i = hint;
    if (i >= 0 && i < n)
    {
        // Requiring i + 3 < n keeps the three reads ahead in range. Near the end of the curve the
        // search below takes over.
        if (m_Curve[i].time < t && i + 3 < n)
        {
            for (int j = 0; j < 3; ++j)
            {
                if (t < m_Curve[i + 1 + j].time)
                    return i + j;
            }
        }
        if (m_Curve[i].time >= t && i >= 3)
        {
            for (int j = 1; j <= 3; ++j)
            {
                if (t > m_Curve[i - j].time)
                    return i - j;
            }
        }
    }
    return ClampInt(LowerBound(t) - 1, 0, std::max(n - 2, 0));
}

// Sets both slopes of an inner key to a weighted mean of the slopes towards its neighbours. With a
// bias of 0, neighbouring slopes of 2 and 4 give 3; a bias of 1 takes just the one before. Step
// markers on the key are overwritten.
template <class T> void AnimationCurve<T>::SmoothKeySlope(int index, float bias)
{
    const int n = m_Curve.size();
    if (n < 2)
        return;
    T slope;
    // The ends take the plain quotient of their one segment; the bias plays no part.
    if (index == 0)
        slope = Quotient(Difference(m_Curve[1].value, m_Curve[0].value), m_Curve[1].time - m_Curve[0].time);
    else if (index == n - 1)
        slope =
            Quotient(Difference(m_Curve[n - 1].value, m_Curve[n - 2].value), m_Curve[n - 1].time - m_Curve[n - 2].time);
    else
    {
        const Key& previous = m_Curve[index - 1];
        const Key& key = m_Curve[index];
        const Key& next = m_Curve[index + 1];
        slope = WeightedSum(DivideOrZero(Difference(key.value, previous.value), key.time - previous.time),
                            (1.0f + bias) * 0.5f, DivideOrZero(Difference(next.value, key.value), next.time - key.time),
                            (1.0f - bias) * 0.5f);
    }
    m_Curve[index].inSlope = slope;
    m_Curve[index].outSlope = slope;
    InvalidateCache();
}

template <class T> void AnimationCurve<T>::SmoothKeySlopeLooped(int index, float bias)
{
    const int n = m_Curve.size();
    if (n < 2)
        return;
    // The first and last keys are taken as the same point of the loop, so the neighbour across the
    // seam is the second key from the other end. With two keys that neighbour is the key itself;
    // its zero time difference contributes a zero slope.
    const int previousIndex = index == 0 ? n - 2 : index - 1;
    const int nextIndex = (index == n - 1 && index != 0) ? 1 : index + 1;
    const Key& previous = m_Curve[previousIndex];
    const Key& key = m_Curve[index];
    const Key& next = m_Curve[nextIndex];
    // Across the loop seam the time differences are negative; no period is added.
    const T slope =
        WeightedSum(DivideOrZero(Difference(key.value, previous.value), key.time - previous.time), (1.0f + bias) * 0.5f,
                    DivideOrZero(Difference(next.value, key.value), next.time - key.time), (1.0f - bias) * 0.5f);
    m_Curve[index].inSlope = slope;
    m_Curve[index].outSlope = slope;
    InvalidateCache();
}

// Samples without regard to the infinity codes: times outside the keys get the end key's value.
// Curves with fewer than two keys have no segment to interpolate and are answered first.
template <class T> Keyframe<T> AnimationCurve<T>::MakeKeyAtTime(float t) const
{
    const int n = m_Curve.size();
    if (n == 0)
        return Key(t, CurveValueTraits<T>::Zero());
    if (n == 1)
        return Key(t, m_Curve[0].value);
    int i = FindSegmentIndex(t);
    // Outside the open key range: the nearer end segment, which gives the end key, flat.
    if (i < 0)
        i = t <= m_Curve[0].time ? 0 : n - 2;
    return InterpolateKey(m_Curve[i], m_Curve[i + 1], t);
}

// Keys count by their nearest frame, not by exact time: at a rate of 30, a key at 0.34 seconds is
// 10.2 and belongs to frame 10.
template <class T> int AnimationCurve<T>::KeyFrame(int index, float sampleRate) const
{
    return RoundHalfUp(sampleRate * m_Curve[index].time);
}

template <class T> int AnimationCurve<T>::LastKeyAtOrBeforeFrame(int frame, float sampleRate) const
{
    const int n = m_Curve.size();
    if (n == 0)
        return -1;
    // The search by time finds the first key at or after the frame's time. That key may still
    // round down to the frame, so it is tested by frame number before the one in front of it.
    const int j = LowerBound(static_cast<float>(frame) / sampleRate);
    if (j == n)
        return KeyFrame(n - 1, sampleRate) <= frame ? n - 1 : -1;
    if (KeyFrame(j, sampleRate) <= frame)
        return j;
    const int before = std::max(j - 1, 0);
    return KeyFrame(before, sampleRate) <= frame ? before : -1;
}

template <class T> int AnimationCurve<T>::FirstKeyAtOrAfterFrame(int frame, float sampleRate) const
{
    const int n = m_Curve.size();
    if (n == 0)
        return -1;
    // If all keys lie before the frame's time, the last may still round up to it: at a rate of 30,
    // a key at 0.33 seconds is 9.9 and counts as frame 10.
    const int j = LowerBound(static_cast<float>(frame) / sampleRate);
    if (j == n)
        return KeyFrame(n - 1, sampleRate) >= frame ? n - 1 : -1;
    if (KeyFrame(j, sampleRate) >= frame)
        return j;
    const int before = std::max(j - 1, 0);
    return KeyFrame(before, sampleRate) >= frame ? before : -1;
}

// Keeps the part of the curve between two frames and moves it to start from zero. When nothing is
// left to keep, the curve ends up empty and the result is false.
template <class T> bool AnimationCurve<T>::CropToFrames(int startFrame, int endFrame, float sampleRate)
{
    const int n = m_Curve.size();
    // A rate that is not a positive number (from a damaged file) has no frames to keep.
    if (n < 2 || !(sampleRate > 0.0f))
    {
        m_Curve.Resize(0);
        InvalidateCache();
        return false;
    }
    const std::pair<float, float> range = GetRange();
    const int firstFrame = RoundHalfUp(sampleRate * range.first);
    const int lastFrame = RoundHalfUp(sampleRate * range.second);
    // Limits the wanted frames to those the curve covers. If both land on the same frame, the
    // request lies outside the curve or spans no time, and the curve is emptied.
    const int s = std::min(std::max(startFrame, firstFrame), lastFrame);
    const int e = std::min(std::max(endFrame, firstFrame), lastFrame);
    const int l = s == e ? -1 : FirstKeyAtOrAfterFrame(s, sampleRate);
    const int m = s == e ? -1 : LastKeyAtOrBeforeFrame(e, sampleRate);
    if (l == -1 || m == -1)
    {
        m_Curve.Resize(0);
        InvalidateCache();
        return false;
    }

    // Collected apart from m_Curve, because MakeKeyAtTime still has to read the original keys;
    // SwapKeys puts the result in place at the end.
    Keys cropped;
    cropped.Reserve(std::max(m - l, 0) + 3);
    if (KeyFrame(l, sampleRate) != s && l > 0)
        cropped.PushBack(MakeKeyAtTime(static_cast<float>(s) / sampleRate));
    else
        cropped.PushBack(m_Curve[l]);
    for (int i = l + 1; i < m; ++i)
        cropped.PushBack(m_Curve[i]);
    if (KeyFrame(m, sampleRate) != e)
        cropped.PushBack(MakeKeyAtTime(static_cast<float>(e) / sampleRate));
    else
        cropped.PushBack(m_Curve[m]);

    // Every curve of a clip moves by the same amount: the start as given, not as limited.
    const float shift = static_cast<float>(startFrame) / sampleRate;
    // With a start of 30 at a rate of 30 the shift is one second, so a key at frame 40 ends up a
    // third of a second in and keeps its place relative to the clip's other curves.
    for (Key& key : cropped)
        key.time -= shift;
    SwapKeys(cropped);
    return true;
}

template <class T> void AnimationCurve<T>::AddLoopFrame(int frame, float sampleRate)
{
    if (m_Curve.size() < 2)
        return;
    // Copies the first key's value to the given frame so that the loop closes on it. If a key
    // already sits at exactly that time, AddKey refuses the copy and just the smoothing below
    // takes effect.
    Key key;
    key.time = static_cast<float>(frame) / sampleRate;
    key.value = m_Curve[0].value;
    key.inSlope = m_Curve[0].outSlope;
    key.outSlope = m_Curve[0].outSlope;
    AddKey(key);
    // Runs after the insertion, as the new key is part of the seam and the end keys' slopes are
    // taken from across it.
    SmoothKeySlopeLooped(0, 0.0f);
    SmoothKeySlopeLooped(m_Curve.size() - 1, 0.0f);
}

void EnsureQuaternionContinuity(AnimationCurve<Quaternionf>& curve)
{
    const int n = curve.GetKeyCount();
    if (n < 2)
        return;
    // Starting from the last key brings the first key into the last one's hemisphere, for the sake
    // of looping. From there each key is compared with its predecessor in its final sign.
    Quaternionf reference = curve.GetKey(n - 1).value;
    for (int i = 0; i < n; ++i)
    {
        Quaternionf& value = curve.GetKey(i).value;
        // A negative dot product means that interpolating the components would take the long way
        // round; flipping the sign keeps the rotation and shortens the path.
        if (Dot(reference, value) < 0.0f)
            Negate(value);
        reference = value;
    }
    // A second pass, because a slope needs the final signs of both neighbours. It also clears the
    // cache after the direct writes above.
    for (int i = 0; i < n; ++i)
        curve.SmoothKeySlope(i, 0.0f);
}

void EnsureLastKeyContinuity(AnimationCurve<Quaternionf>& curve)
{
    const int n = curve.GetKeyCount();
    if (n < 2)
        return;
    // Changes just the last key, matching it to the one before, as after a loop key has been
    // added. The smoothing that follows refreshes its slope and clears the cache.
    if (Dot(curve.GetKey(n - 2).value, curve.GetKey(n - 1).value) < 0.0f)
        Negate(curve.GetKey(n - 1).value);
    curve.SmoothKeySlopeLooped(n - 1, 0.0f);
}

namespace
{
// Keys closer than this in time count as the same key when curves are merged.
const float kComponentKeyTolerance = 0.000002f;

// Writes one float curve into one component of dst. Since the components share their keys, dst
// first gains keys at the times of src, and then each dst key takes its component from src; the
// other components keep their shape.
template <class T> void SetComponentCurve(const AnimationCurve<float>& src, int component, AnimationCurve<T>& dst)
{
    typedef Keyframe<T> Key;
    // The components share one pair of infinity codes, and those of component 0 decide.
    if (component == 0)
    {
        dst.SetPreInfinity(src.GetPreInfinity());
        dst.SetPostInfinity(src.GetPostInfinity());
    }
    const int srcCount = src.GetKeyCount();
    if (dst.GetKeyCount() == 0)
    {
        // The first component to arrive sets the key times. The other components stay at zero
        // until their own curves are merged in.
        dst.m_Curve.Resize(srcCount);
        for (int i = 0; i < srcCount; ++i)
        {
            const Keyframe<float>& from = src.GetKey(i);
            Key& to = dst.GetKey(i);
            to = Key(from.time, CurveValueTraits<T>::Zero());
            Components(to.value)[component] = from.value;
            Components(to.inSlope)[component] = from.inSlope;
            Components(to.outSlope)[component] = from.outSlope;
        }
        dst.InvalidateCache();
        return;
    }

    // A dst key at every src time.
    int hint = 0;
    for (int i = 0; i < srcCount; ++i)
    {
        const float t = src.GetKey(i).time;
        if (dst.GetKeyCount() < 2)
        {
            // A single key has no segment to interpolate, so it is repeated at t, which keeps the
            // other components constant. If t is that key's own time, AddKey refuses it and dst
            // stays as it is.
            Key key = dst.GetKey(0);
            key.time = t;
            dst.AddKey(key);
            hint = 0;
            continue;
        }
        const int a = dst.FindSegmentIndexNear(hint, t);
        hint = a;
        if (std::fabs(t - dst.GetKey(a).time) < kComponentKeyTolerance ||
            std::fabs(t - dst.GetKey(a + 1).time) < kComponentKeyTolerance)
            continue;
        // The inserted key lies on the present curve in all components, so the ones not being
        // written keep their course.
        dst.AddKey(InterpolateKey(dst.GetKey(a), dst.GetKey(a + 1), t));
        hint = 0;
    }

    // The component of every dst key from src at its time.
    int srcHint = 0;
    for (int i = 0; i < dst.GetKeyCount(); ++i)
    {
        Key& key = dst.GetKey(i);
        // The default is value 0 with no slope taken from src, which is what remains if src has no
        // keys. A src with one key contributes just its value.
        Keyframe<float> from(key.time, 0.0f);
        if (srcCount >= 2)
        {
            const int g = src.FindSegmentIndexNear(srcHint, key.time);
            srcHint = g;
            // A matching src key is taken as it stands, because its in and out slopes may differ
            // or mark a step on one side, while InterpolateKey would give both sides the same
            // slope.
            if (std::fabs(src.GetKey(g).time - key.time) < kComponentKeyTolerance)
                from = src.GetKey(g);
            else if (std::fabs(src.GetKey(g + 1).time - key.time) < kComponentKeyTolerance)
                from = src.GetKey(g + 1);
            else
                from = InterpolateKey(src.GetKey(g), src.GetKey(g + 1), key.time);
        }
        else if (srcCount == 1)
            from.value = src.GetKey(0).value;
        Components(key.value)[component] = from.value;
        Components(key.inSlope)[component] = from.inSlope;
        Components(key.outSlope)[component] = from.outSlope;
    }
    // The components were written straight into the keys, past the editing methods that clear the
    // cache.
    dst.InvalidateCache();
}
} // namespace

// The component index runs from 0 to 2, in the order of the value's floats.
void SetVector3ComponentCurve(const AnimationCurve<float>& src, int component, AnimationCurve<Vector3f>& dst)
{
    SetComponentCurve(src, component, dst);
}

// The component index runs from 0 to 3. Merging them one at a time does not align signs between
// neighbouring keys; EnsureQuaternionContinuity does that.
void SetQuaternionComponentCurve(const AnimationCurve<float>& src, int component, AnimationCurve<Quaternionf>& dst)
{
    SetComponentCurve(src, component, dst);
}

template <class T> template <class TransferFunction> void AnimationCurve<T>::Transfer(TransferFunction& transfer)
{
    // The version, the field names and the order of the calls below make up the stored layout, so
    // a change to any of them affects data already written.
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kMetaFlagHidden);
    // Stored as "int" fields holding the infinity codes.
    SerializedInt preInfinity = {m_PreInfinity};
    SerializedInt postInfinity = {m_PostInfinity};
    transfer.Transfer(preInfinity, "m_PreInfinity", kMetaFlagHidden);
    transfer.Transfer(postInfinity, "m_PostInfinity", kMetaFlagHidden);
    // Codes go back as they were read, without WrapModeToInfinity. For a writing transfer this
    // assigns the same values again.
    m_PreInfinity = preInfinity.m_Value;
    m_PostInfinity = postInfinity.m_Value;
    // After a read the cached segment would still describe the previous keys.
    if constexpr (TransferFunction::IsReading())
        InvalidateCache();
}

// The template bodies live in this source file, so each value type must be instantiated here to be
// linkable elsewhere, and a new transfer type needs its own Transfer line. The last line has no
// semicolon; the uses below supply it.
#define ORVIK_INSTANTIATE_CURVE(T)                                                                                     \
    template class KeyframeArray<T>;                                                                                   \
    template class AnimationCurve<T>;                                                                                  \
    template void AnimationCurve<T>::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);                                    \
    template void AnimationCurve<T>::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);                              \
    template void AnimationCurve<T>::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);                                \
    template void AnimationCurve<T>::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);                                  \
    template T DivideOrZero<T>(const T&, float);                                                                       \
    template T HermiteValue<T>(float, const T&, const T&, const T&, const T&);                                         \
    template T HermiteSlope<T>(float, const T&, const T&, const T&, const T&);                                         \
    template Keyframe<T> InterpolateKey<T>(const Keyframe<T>&, const Keyframe<T>&, float)

ORVIK_INSTANTIATE_CURVE(float);
ORVIK_INSTANTIATE_CURVE(Vector3f);
ORVIK_INSTANTIATE_CURVE(Quaternionf);
