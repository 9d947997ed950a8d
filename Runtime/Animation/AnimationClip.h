// AnimationClip: the asset that holds one animation. Rotation, position and scale curves of the
// transforms found by path below the animated object, curves of single float properties of
// components and scripts, the sample rate and wrap mode, and a time-sorted list of events.
// Curves in memory are always plain; with m_Compressed set, the serialized form stores the
// rotation curves packed (lossy), so in-memory copies of such a clip go through the packing too.
//
// The states that play a clip link themselves into its user list; every change of the clip
// reaches them through the process-wide clip-changed hook, which the Animation class installs
// before any clip exists.
//
// Threads: main thread, like every object.
#pragma once

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <string>
#include <utility>
#include <vector>

class AnimationState;
class MonoScript;
class CompressedAnimationCurve;

typedef AnimationCurve<float> AnimationCurveFloat;
typedef AnimationCurve<Vector3f> AnimationCurveVec3;
typedef AnimationCurve<Quaternionf> AnimationCurveQuat;

// A script method called when a playing state passes `time`.
struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data; // the string parameter (the managed stringParameter and data)
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    int messageOptions = 0;

    AnimationState* sendingState = nullptr; // set while the state fires the event; not serialized

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class AnimationClip : public NamedObject
{
    ORVIK_DECLARE_OBJECT(AnimationClip, NamedObject)

public:
    struct QuaternionCurve
    {
        AnimationCurveQuat curve;
        std::string path;
        int bindingHash = 0; // the binding's cache; 0 = not computed; not serialized

        static const char* GetTypeString() { return "QuaternionCurve"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    struct Vector3Curve
    {
        AnimationCurveVec3 curve;
        std::string path;
        int bindingHash = 0;

        static const char* GetTypeString() { return "Vector3Curve"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    struct FloatCurve
    {
        AnimationCurveFloat curve;
        std::string attribute; // the animated property
        std::string path;
        int classID = 0;         // of the animated component; 114 for scripts
        PPtr<MonoScript> script; // the animated script when classID is 114
        int bindingHash = 0;

        static const char* GetTypeString() { return "FloatCurve"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };

    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<AnimationEvent> Events;
    typedef IntrusiveList<AnimationState> UserList;

private:
    bool m_Compressed; // rotation curves stored packed; in memory they are always plain
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    float m_SampleRate; // frames per second of the source; turns frames into times
    int m_WrapMode;     // WrapMode; 0: the playing component's
    Events m_Events;    // ascending time
    ORVIK_DECLARE_TRANSFER(AnimationClip)

public:
    AnimationClip(BaseAllocator* allocator, ObjectCreationMode mode);

    // Marks the range stale and tells the users.
    void AfterLoad(AfterLoadMode mode) override;
    int GetMemoryFootprint() const override { return static_cast<int>(sizeof(AnimationClip)); }

    // The range stale, then the hook with this clip and its users.
    void NotifyChanged();
    // (start, end) over every curve and the first and last event; (0, 1) when there is nothing.
    std::pair<float, float> GetRange();
    // What scripts read as the length: the end of the range.
    float GetLength() { return GetRange().second; }

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    // Set without notifying anyone.
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int wrapMode) { m_WrapMode = wrapMode; }

    // Sets or, without a curve, removes the curve of one property. classID −1: the type is not
    // a component; script: a MonoScript's instance ID or 0. Transform rotation, position and
    // scale attributes write one component of the transform curve ("localRotation.x", ...).
    void SetCurve(const std::string& path, int classID, int script, const std::string& attribute,
                  const AnimationCurveFloat* curve);
    // Inserted before the events of equal time.
    void AddEvent(const AnimationEvent& event);
    // Removes every curve; events, rates and flags stay.
    void ClearCurves();
    // Puts every rotation curve's keys in one hemisphere; calls the hook directly.
    void EnsureQuaternionContinuity();
    // Keeps frames [min, max] of every curve, moved to start at 0, clamped at both ends;
    // curves left without keys are removed. Notifies nobody.
    void CropToFrameRange(int firstFrame, int lastFrame, bool addLoopFrame);

    // The packed records of the rotation curves (logs once when one starts before 0), and the
    // rotation curves rebuilt from such records.
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& output);
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& input);

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    const Events& GetEvents() const { return m_Events; }
    UserList& GetUserList() { return m_UserList; }

protected:
    ~AnimationClip() override;

private:
    UserList m_UserList; // the states that play this clip; the nodes are theirs
    std::pair<float, float> m_CachedRange;
};

// Called with (clip, its users) when a clip changes and with (null, users) when it goes away.
typedef void (*AnimationClipChangedHook)(AnimationClip* clip, AnimationClip::UserList& users);
// Installed once, before clips exist.
void SetAnimationClipChangedHook(AnimationClipChangedHook hook);
