// Animation: the component that plays clips on its game object's hierarchy. It owns one
// AnimationState per clip it holds plus queued clones, binds the clips' curves to transforms,
// component fields and materials, and blends the states by layer and weight into them once per
// frame (or per fixed step with m_AnimatePhysics) when the AnimationManager steps it. With
// m_AnimateOnlyIfVisible it leaves the manager while no renderer of its hierarchy is visible.
//
// Event callbacks run inside UpdateAnimation and may play, stop, add or remove states or destroy
// the component: states removed during a step wait for the walk (destroy-now), and a component
// destroyed by a callback ends its step at once.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"

#include <set>
#include <string>
#include <vector>

class AnimationState;
class Renderer;
class Transform;

enum PlayMode
{
    kStopSameLayer = 0,
    kPlayQueuedMode = 1, // Play with this mode queues
    kStopAll = 4,
};

class Animation : public Behaviour
{
    ORVIK_DECLARE_OBJECT(Animation, Behaviour)

    PPtr<AnimationClip> m_Animation;                // the default clip
    std::vector<PPtr<AnimationClip>> m_Animations;  // the clips held
    int m_WrapMode;                                 // for clips whose own mode is 0
    bool m_PlayAutomatically;
    bool m_AnimatePhysics;
    bool m_AnimateOnlyIfVisible;
    ORVIK_DECLARE_TRANSFER(Animation) // version 2; aligned after the three bools

public:
    enum DirtyBits
    {
        kRebindDirty = 1,
        kSortDirty = 2,
    };
    enum
    {
        kMaxActiveStates = 32,
    };
    typedef std::vector<AnimationState*> States;

    Animation(BaseAllocator* allocator, ObjectCreationMode mode);

    // Behaviour's step; culling set up when states exist; the default clip plays (all layers)
    // for modes with bit 1, 4 or 8 when m_PlayAutomatically and active.
    void AfterLoad(AfterLoadMode mode) override;
    // Mode 1 keeps everything; otherwise stops all states and clears the bindings.
    void Deactivate(DeactivateMode mode) override;
    void Reset() override;

    // States.
    void BuildAnimationStates();
    AnimationState* GetState(const std::string& name);
    AnimationState* FindState(AnimationState* state);
    AnimationState* FindStateByClip(AnimationClip* clip);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index); // null out of range
    const States& GetStatesInternal() const { return m_States; }
    void SortStates();

    // Clips.
    void AddClip(AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame);
    void AddClip(AnimationClip& clip) { AddClip(clip, clip.GetName(), INT32_MIN, INT32_MAX, false); }
    void RemoveClip(AnimationClip& clip);
    void RemoveClip2(const std::string& name);
    void SetClip(AnimationClip* clip) { m_Animation = clip; }
    void SetClipReference(int instanceID) { m_Animation.SetInstanceID(instanceID); }
    AnimationClip* GetClip() const { return m_Animation; }
    int GetClipCount() const { return int(m_Animations.size()); }
    const std::vector<PPtr<AnimationClip>>& GetClips() const { return m_Animations; }

    // Playing.
    bool Play(const std::string& name, int playMode);
    bool PlayState(AnimationState& state, int playMode);
    bool PlayDefaultAnimation(int playMode);
    void CrossFade(AnimationState& state, float fadeLength, int playMode, bool dropQueued);
    void CrossFadeByName(const std::string& name, float fadeLength, int playMode);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFadeByName(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void Stop();
    void StopByName(const std::string& name);
    void StopState(AnimationState& state);
    void Rewind();
    void RewindByName(const std::string& name);
    bool IsAnyStatePlaying();
    bool IsPlaying(const std::string& name);
    bool IsPlayingLayer(int layer);
    void SyncLayer(int layer) { m_SyncedLayers.insert(layer); }
    // Samples the states at their current times (no time advance, no events).
    void Sample();
    // One step to `now`: layers synchronized, states stepped, queues started, blend written.
    void UpdateAnimation(double now);
    // Dispatches a clip event of `state` to the scripts of this game object.
    void FireEvent(const AnimationEvent& event, AnimationState& state);

    // Settings.
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool value) { m_PlayAutomatically = value; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool value);
    bool GetAnimateOnlyIfVisible() const { return m_AnimateOnlyIfVisible; }
    void SetAnimateOnlyIfVisible(bool value);

    // Culling; renderers call these about the animation that claimed them.
    void SetupCulling();
    void CheckRendererVisibleState();
    void SetVisibleInternal(bool visible);
    void RemoveContainedRenderer(Renderer* renderer);
    bool IsVisible() const { return m_Visible; }

    // Binding.
    void RebuildBindings();
    void ClearBindings();
    const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const std::vector<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    TransformChangeMask GetTransformChangeMask() const { return m_TransformChangeMask; }

    // The manager list node.
    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }

    static void InitializeClass();
    static void CleanupClass();

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
    ~Animation() override;

private:
    struct QueuedAnimation
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };

    AnimationState* CloneAnimationState(AnimationState& state);
    void DestroyState(size_t index);
    void DropQueuedPlaysOf(AnimationState& state);
    void LogMissingState(const std::string& name);
    void ReleaseCulling();
    void CollectStateDirtyBits();
    bool SomeStateContributes() const;

    // Blending.
    void SampleInternal();
    bool BuildActiveStates();
    void BlendMasked();
    void BlendUnmasked();
    void BlendAdditive();
    void SyncLayerTimes(int layer);
    void SendTransformChanged();

    bool m_Visible;
    std::vector<Transform*> m_AnimatedTransforms;
    TransformChangeMask m_TransformChangeMask;
    std::vector<Renderer*> m_CullingRenderers;
    std::vector<BoundCurve> m_BoundCurves;
    std::vector<MaterialSlot> m_MaterialSlots;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates];
    int m_ActiveStateCount;
    uint32_t m_DirtyBits;
    ListNode<Animation> m_ManagerNode;
    std::set<int> m_SyncedLayers;
    std::vector<QueuedAnimation> m_Queued;
    int m_UpdateDepth; // > 0 while UpdateAnimation walks the states
    bool m_NotificationsRegistered;
};
