// AnimationState: the playing state of one clip inside one Animation component: its unwrapped
// and wrapped time, speed, weight and fade, layer, wrap and blend modes, mixing transforms and
// the cursor into the clip's events. A plain record owned by its Animation (no instance ID,
// never serialized); scripts reach it through a managed wrapper held by a weak handle.
//
// Event callbacks run inside UpdateAnimation and may change the state re-entrantly: the next
// event index and the test for an unchanged wrapped time are how a step notices that.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <cstdint>
#include <map>
#include <string>

class Animation;
class Transform;

// Maps t into [start, end) (or [start, end] for the clamping modes) by an AnimationState wrap mode.
float WrapAnimationTime(float t, float start, float end, int wrapMode);
// The clock animations play on: the time manager's current time, 0 while there is none.
double CurrentAnimationTime();

// The tracked-reference base holds the managed wrapper's handle; the wrapper points at it, which
// is this state's address.
class AnimationState : public TrackedReference
{
public:
    enum Flags
    {
        kFading = 1,
        kEnabled = 2,
        kStopWhenFaded = 4,
        kDestroyWhenStopped = 8,
        kOwnsCurves = 16,
        kAutoFadeOutBegun = 32,
        kDestroyNow = 64,
        kClipHasEvents = 128,
    };
    enum DirtyBits
    {
        kRebindDirty = 1,
        kSortDirty = 2,
    };
    enum
    {
        kEventSearchAgain = -10,
        kNoEventAhead = -20,
    };
    enum BlendMode
    {
        kBlend = 0,
        kAdditive = 1,
    };

    // One clip curve per bound curve of the owner, or null; indexed by bound-curve index.
    typedef void* CurvePtr;

    AnimationState();
    ~AnimationState(); // releases the curve table, the clip link and the managed wrapper
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool queuedClone);

    // One step to `now`; true when the fade of this step stopped the state.
    bool UpdateAnimation(double now, Animation& owner);
    // True when the fade stopped the state.
    bool UpdateFading(float elapsed);

    void SetTime(double time);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetWrapMode(int wrapMode);
    int GetWrapMode() const { return m_WrapMode; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    float GetPlaybackSpeed() const { return m_PlaybackSpeed; }
    void SetPlaybackSpeed(float speed) { m_PlaybackSpeed = speed; }
    // The managed normalized setters: in units of the range end.
    void SetNormalizedTime(float n) { SetTime(double(n * m_RangeEnd)); }
    float GetNormalizedTime() const { return float(m_Time / m_RangeEnd); }
    void SetNormalizedSpeed(float n) { m_Speed = m_PlaybackSpeed = n * m_RangeEnd; }
    float GetNormalizedSpeed() const { return m_Speed / m_RangeEnd; }
    float GetLength() const { return m_RangeEnd; }

    // Enabling a disabled state restarts its elapsed-time clock at the time manager's now.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetFadeTarget() const { return m_FadeTarget; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetWeightTarget(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    // Disabled, time 0, fade dropped; the weight stays. An enabled state to be destroyed when
    // stopped is marked destroy-now.
    void Stop();

    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_DirtyBits |= kSortDirty;
    }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    bool IsQueuedClone() const { return m_QueuedClone; }
    AnimationClip* GetClip() const { return m_Clip; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeEnd() const { return m_RangeEnd; }

    uint8_t GetFlags() const { return m_Flags; }
    void AddFlags(uint8_t flags) { m_Flags |= flags; }
    bool ShouldDestroyNow() const { return (m_Flags & kDestroyNow) != 0; }
    // Whether blending counts this state: a clip, enabled and weight above 1e-4.
    bool Contributes() const { return m_Clip != nullptr && IsEnabled() && m_Weight > 1e-4f; }

    uint32_t GetDirtyBits() const { return m_DirtyBits; }
    void ClearDirtyBits() { m_DirtyBits = 0; }
    int GetNextEventIndex() const { return m_NextEventIndex; }

    // Mixing transforms: with none, every transform mixes.
    void AddMixingTransform(Transform* transform, bool recursive);
    bool ShouldMixTransform(Transform& transform) const;

    // The curve table.
    void AllocateCurves(int count);
    void ReleaseCurves();
    void ShareCurves(const AnimationState& source);
    CurvePtr* GetCurves() const { return m_Curves; }

    // Applies the pose at which a fade stopped the state once more (the blend sees it enabled
    // with a weight just above the contribution threshold), then restores.
    void BeginStoppedSample();
    void EndStoppedSample();

    // The clip-changed hook: (clip, users) after a change, (null, users) when it goes away.
    static void DidModifyClip(AnimationClip* clip, AnimationClip::UserList& users);

    // Cuts the managed wrapper off this state and frees the handle.
    void ReleaseScriptingWrapper() { ReleaseTrackedReference(this); }

    // Steps exposed for the owner's layer synchronization.
    void SetTimeForSync(double time) { SetTime(time); }

private:
    // One pass's relation between time and the wrapped positions of an event window: at
    // boundary `boundary` the unwrapped time is `timeAtBoundary`; wrapped positions move away
    // from it in the window's direction (`grows`: the wrapped time grows with time).
    struct Pass
    {
        float boundary;
        double timeAtBoundary;
        bool grows;
        double TimeAt(float wrapped) const
        {
            return timeAtBoundary + (grows ? double(wrapped) - boundary : double(boundary) - wrapped);
        }
    };
    bool FireEvents(float windowEnd, bool forward, Animation& owner, const Pass& pass);
    void UpdateStopTime();
    void ReleaseClip();

    CurvePtr* m_Curves;
    float m_Weight;
    float m_WrappedTime;
    double m_Time;
    double m_LastGlobalTime;
    int m_Layer;
    float m_Speed;
    float m_PlaybackSpeed;
    float m_StopTime;
    float m_FadeOutLength;
    float m_FadeTarget;
    float m_FadeSpeed;
    uint8_t m_Flags;
    bool m_QueuedClone;
    int m_NextEventIndex;
    uint32_t m_DirtyBits;
    int m_WrapMode;
    int m_BlendMode;
    float m_StoppedWrappedTime;
    float m_SavedWeight;
    float m_RangeStart;
    float m_RangeEnd;
    AnimationClip* m_Clip;
    ListNode<AnimationState> m_ClipUserNode;
    std::string m_Name;
    std::string m_ParentName;
    std::map<int, bool> m_MixingTransforms; // transform instance ID -> recursive
};
