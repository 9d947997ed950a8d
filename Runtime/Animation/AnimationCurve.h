// AnimationCurve: a time-sorted array of float keys with the infinity settings before the first
// and after the last key. The native side of the managed OrvikEngine.AnimationCurve (whose
// object owns one curve) and of script curve fields, which serialize it through its Transfer.
// Evaluation arrives with the animation subsystem.
//
// Threads: a curve belongs to its owner; the managed finalizer may free one on the runtime's
// finalizer thread once nothing else can reach it.
#pragma once

#include <type_traits>
#include <vector>

// One key: time, value and the slopes arriving at and leaving it. Its layout is that of the
// managed OrvikEngine.Keyframe, so key arrays cross as raw copies.
struct Keyframe
{
    float time;
    float value;
    float inSlope;
    float outSlope;

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

static_assert(sizeof(Keyframe) == 16 && std::is_trivially_copyable<Keyframe>::value, "Keyframe is four floats");

class AnimationCurve
{
public:
    // Infinity codes: what the curve does before its first and after its last key.
    enum
    {
        kInfinityPingPong = 0,
        kInfinityRepeat = 1,
        kInfinityClamp = 2,
    };

    std::vector<Keyframe> m_Curve; // keys in ascending time
    int m_PreInfinity;
    int m_PostInfinity;

    static const char* GetTypeString() { return "AnimationCurve"; }
    // Version 2; the keys, then the two codes, each with meta flags 1.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    AnimationCurve() : m_PreInfinity(kInfinityClamp), m_PostInfinity(kInfinityClamp) {}

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe* GetKeys() const { return m_Curve.empty() ? nullptr : &m_Curve[0]; }
    // Replaces every key by the given ones, sorted by time (keys of equal time keep their order).
    void SetKeys(const Keyframe* keys, int count);
};
