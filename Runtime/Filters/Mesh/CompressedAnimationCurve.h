// CompressedAnimationCurve: the packed form of one rotation curve, as compressed animation clips
// store it. Key times in centisecond steps (differences, integer vector), key rotations in 32
// bits each (quaternion vector), tangents as 6-bit floats (4 per key when every in-slope equals
// its out-slope, else 8). The codec works on plain key lists; the clip converts its curves.
// Plain value type; any thread.
#pragma once

#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/SerializedInt.h"

#include <string>
#include <type_traits>
#include <vector>

// One rotation key: time, value and the slopes arriving at and leaving it (52 bytes, the layout
// of the clip's quaternion key).
struct RotationKey
{
    float time;
    Quaternionf value;
    Quaternionf inSlope;
    Quaternionf outSlope;
};
static_assert(sizeof(RotationKey) == 52 && std::is_trivially_copyable<RotationKey>::value,
              "RotationKey is a float and three quaternions");

// A rotation curve as a key list: the keys in time order, the infinity codes, the bone path.
struct RotationCurveKeys
{
    std::vector<RotationKey> keys;
    int preInfinity = 0;
    int postInfinity = 0;
    std::string path;
};

class CompressedAnimationCurve
{
public:
    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        TransferAsInt(transfer, m_PreInfinity, "m_PreInfinity");
        TransferAsInt(transfer, m_PostInfinity, "m_PostInfinity");
    }

    // Fills the record from the curve. Times are measured from the earlier of 0 and the first
    // key, so keys before 0 come back shifted to start at 0.
    void EncodeRotationCurve(const RotationCurveKeys& curve);
    // Rebuilds the keys; false, with no keys, when the record's counts disagree (values not one
    // per time, slopes not 4 or 8 per time), a bit size is over 32 or the data is short. The
    // infinity codes and the path are copied either way.
    bool DecodeRotationCurve(RotationCurveKeys& curve) const;
};
