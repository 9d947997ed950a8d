// Animation: states, playing, binding and blending. Main thread only.
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>

ORVIK_IMPLEMENT_CLASS(Animation);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(Animation, &Animation::InitializeClass, &Animation::CleanupClass);

namespace
{
// Below this the summed weight counts as nothing: ComputeGroupWeights then gives every state 0
// instead of dividing by a tiny number, and BlendUnmasked drops single weights this small.
const float kContributionWeight = 1e-4f;
// A clone of "run" is named "run - Queued Clone", so a search for "run" finds the original. The
// link back is the clone's parent name.
const char kQueuedCloneSuffix[] = " - Queued Clone";

// Compares addresses only and never reads through `animation`, so it can be asked after the
// component may have been deleted. The id has to be saved beforehand.
bool IsAlive(int instanceID, const Animation* animation)
{
    return LookupObjectByInstanceIdNoLock(instanceID) == animation;
}

std::string Format(const char* format, const std::string& a, const std::string& b = std::string())
{
    // The first pass only measures; the second writes into a string of that size. The extra 1 is
    // the terminator, for which std::string already has room. A format with a single %s ignores
    // `b`.
    const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string text(size_t(size > 0 ? size : 0), '\0');
    std::snprintf(&text[0], text.size() + 1, format, a.c_str(), b.c_str());
    return text;
}

// Weights of `count` states by layer groups: within a group (consecutive states of one layer)
// by their weights, the groups cascading from the first (the highest layer) down, then
// normalized. States not counted get 0.
void ComputeGroupWeights(AnimationState* const* states, const bool* counted, int count, float* weights,
                         float* groupSums, int* groups, float* factors)
{
    // Groups are numbered as they appear, so the states must come sorted by layer, as SortStates
    // leaves them. Two runs of the same layer would count as separate groups.
    int g = -1;
    int previousLayer = 0;
    for (int i = 0; i < count; ++i)
    {
        if (!counted[i])
        {
            weights[i] = 0.0f;
            groups[i] = -1;
            continue;
        }
        const AnimationState& state = *states[i];
        // `previousLayer` follows counted states only, so an uncounted state in between does not
        // split a group.
        if (g < 0 || state.GetLayer() != previousLayer)
        {
            ++g;
            groupSums[g] = 0.0f;
            previousLayer = state.GetLayer();
        }
        groupSums[g] += state.GetWeight();
        weights[i] = state.GetWeight();
        groups[i] = g;
    }
    // Each group takes its share of what the groups above left over. With weight 0.25 on the top
    // layer and 1 below, the factors are 1 and 0.75, giving 0.25 and 0.75. A top group summing to
    // 1.5 is scaled by 1/1.5 and leaves 0, so lower layers get nothing.
    float remaining = 1.0f;
    for (int k = 0; k <= g; ++k)
    {
        factors[k] = remaining * (1.0f / std::max(groupSums[k], 1.0f));
        remaining = std::max(0.0f, remaining - remaining * groupSums[k]);
    }
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        if (groups[i] < 0)
            continue;
        weights[i] *= factors[groups[i]];
        total += weights[i];
    }
    // Normalizing makes the weights sum to 1. A lone state at weight 0.5 is scaled by 2 and sets
    // the full pose, so fading a single state in does not shrink its values.
    const float scale = total > kContributionWeight ? 1.0f / total : 0.0f;
    for (int i = 0; i < count; ++i)
        weights[i] *= scale;
}

// The weighted blend of one bound curve over `count` states (weights given; states without a
// curve or with weight 0 are skipped); false when no state had a curve.
template <class Evaluate, class Add>
bool BlendStates(AnimationState* const* states, const float* weights, int count, int k, Evaluate evaluate, Add add)
{
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        if (weights[i] == 0.0f)
            continue;
        AnimationState::CurvePtr* curves = states[i]->GetCurves();
        if (curves == nullptr || curves[k] == nullptr)
            continue;
        add(evaluate(curves[k], states[i]->GetWrappedTime()), weights[i]);
        any = true;
    }
    return any;
}

// Writes one bound curve's blend into its target. `afterLoadTarget` remembers the float target
// whose after-load call is pending.
void BlendCurve(const BoundCurve& bound, int k, AnimationState* const* states, const float* weights, int count,
                const std::vector<MaterialSlot>& slots, Object*& afterLoadTarget)
{
    switch (bound.type)
    {
    case kBindTransformRotation:
    {
        // q and -q are the same rotation but would cancel in a sum, so each sample is flipped to
        // the side of the running sum. The first meets a zero sum, has dot product 0 and is kept
        // as it is. The result is not of unit length and must be normalized before it is stored.
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        const bool any = BlendStates(
            states, weights, count, k,
            [](void* c, float t) { return static_cast<AnimationCurveQuat*>(c)->EvaluateClamped(t); },
            [&sum](const Quaternionf& q, float w) { sum = sum + (Dot(sum, q) >= 0.0f ? q : -q) * w; });
        if (any)
            *static_cast<Quaternionf*>(bound.target) = NormalizeSafe(sum);
        return;
    }
    case kBindTransformPosition:
    case kBindTransformScale:
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        const bool any = BlendStates(
            states, weights, count, k,
            [](void* c, float t) { return static_cast<AnimationCurveVec3*>(c)->EvaluateClamped(t); },
            [&sum](const Vector3f& v, float w) { sum = sum + v * w; });
        if (!any)
            return;
        *static_cast<Vector3f*>(bound.target) = sum;
        // The scale was written straight through a pointer, so the transform has to be told to
        // work out its type again.
        if (bound.type == kBindTransformScale)
            static_cast<Transform*>(bound.targetObject)->RecalculateTransformType();
        return;
    }
    default:
    {
        float sum = 0.0f;
        const bool any = BlendStates(
            states, weights, count, k,
            [](void* c, float t) { return static_cast<AnimationCurveFloat*>(c)->EvaluateClamped(t); },
            [&sum](float v, float w) { sum += v * w; });
        if (!any)
            return;
        // Floats and bools are written into the bound object's memory; the other kinds left for
        // this case are material properties and go through their slot, unless the slot index is
        // out of range.
        if (bound.type == kBindFloat || bound.type == kBindBool)
        {
            if (bound.type == kBindFloat)
                *static_cast<float*>(bound.target) = sum;
            else
                *static_cast<uint8_t*>(bound.target) = AnimatedBoolValue(sum);
            // AfterLoad is held back while consecutive curves share a target. For targets A, A, B
            // the call for A comes when B is reached, and the caller makes the one for B after its
            // loop.
            if (bound.targetObject != afterLoadTarget)
            {
                if (afterLoadTarget != nullptr)
                    afterLoadTarget->AfterLoad(kAfterLoadDefault);
                afterLoadTarget = bound.targetObject;
            }
        }
        else if (bound.materialSlot < int(slots.size()))
            WriteMaterialProperty(slots[size_t(bound.materialSlot)], bound.type, bound.propertyID, bound.component, sum);
        return;
    }
    }
}
} // namespace

Animation::Animation(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_WrapMode(0), m_PlayAutomatically(true), m_AnimatePhysics(false),
      m_AnimateOnlyIfVisible(false), m_Visible(false), m_TransformChangeMask(), m_ActiveStates(), m_ActiveStateCount(0),
      m_DirtyBits(0), m_ManagerNode(this), m_UpdateDepth(0), m_NotificationsRegistered(false)
{
}

// Renderers hold a pointer to this component, so they are released first. Queued entries point at
// clones that also stand in m_States, so the states are deleted once and the queue is just
// cleared.
Animation::~Animation()
{
    ReleaseCulling();
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_Queued.clear();
    ClearBindings();
    // ClearBindings returns early when nothing is bound, so the observer is checked here once
    // more; a notification must not reach a deleted component.
    if (m_NotificationsRegistered)
        if (NotificationManager* notifications = GetNotificationManager())
            notifications->RemoveObserver(kOnDestroyedComponent, this);
    m_ManagerNode.RemoveFromList();
}

template <class TransferFunction> void Animation::Transfer(TransferFunction& transfer)
{
    // Only settings are transferred. States, queue and bindings are runtime data that
    // BuildAnimationStates and RebuildBindings make when needed.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Animation, "m_Animation", kMetaFlagSetting);
    transfer.Transfer(m_Animations, "m_Animations", kMetaFlagSetting);
    TransferAsInt(transfer, m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kMetaFlagSetting);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Transfer(m_AnimateOnlyIfVisible, "m_AnimateOnlyIfVisible");
    transfer.Align();
}
ORVIK_IMPLEMENT_TRANSFER(Animation);

void Animation::InitializeClass()
{
    SetAnimationClipChangedHook(&AnimationState::DidModifyClip);
    // One visible renderer is enough to show the animation, so the first hook passes true
    // directly. The second has to ask all claimed renderers again, because one going out of sight
    // does not mean the others did.
    Renderer::SetAnimationCullingHooks(
        [](Object& animation) { static_cast<Animation&>(animation).SetVisibleInternal(true); },
        [](Object& animation) { static_cast<Animation&>(animation).CheckRendererVisibleState(); },
        [](Object& animation, Renderer& renderer) {
            static_cast<Animation&>(animation).RemoveContainedRenderer(&renderer);
        });
}

void Animation::CleanupClass()
{
    // Clearing the hooks keeps clips and renderers from calling into this class after its cleanup.
    SetAnimationClipChangedHook(nullptr);
    Renderer::SetAnimationCullingHooks(nullptr, nullptr, nullptr);
    AnimationBinder::Destroy();
}

void Animation::Reset()
{
    Super::Reset();
    m_WrapMode = 0;
    m_PlayAutomatically = true;
    m_AnimatePhysics = false;
    m_AnimateOnlyIfVisible = false;
}

// ---- states

void Animation::BuildAnimationStates()
{
    // States are made on first use and only once. Later changes to m_Animations do not pass
    // through here, so AddClip and RemoveClip have to keep m_States in step themselves.
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double now = CurrentAnimationTime();
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* clip = entry;
        if (clip == nullptr)
            continue;
        AnimationState* state = new AnimationState();
        // The clip's own wrap mode wins; 0 in the clip means the component's mode is used.
        state->Init(clip->GetName(), clip, now, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
        m_States.push_back(state);
    }
    if (m_States.empty())
        return;
    SetupCulling();
    m_DirtyBits |= kRebindDirty;
    // Must come after the list is filled, since AddToManager refuses a component without states.
    AddToManager();
}

// States marked for destruction are passed over, so after AddClip replaces a clip during a step
// the name already leads to the new state. With equal names the first in list order wins.
AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (!state->ShouldDestroyNow() && state->GetName() == name)
            return state;
    return nullptr;
}

// Compares addresses without reading the argument, which makes it a membership test for pointers
// from outside. A state marked for destruction still counts as present.
AnimationState* Animation::FindState(AnimationState* state)
{
    BuildAnimationStates();
    for (AnimationState* candidate : m_States)
        if (candidate == state)
            return candidate;
    return nullptr;
}

AnimationState* Animation::FindStateByClip(AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (!state->ShouldDestroyNow() && state->GetClip() == clip)
            return state;
    return nullptr;
}

// The count covers queued clones and states waiting for destruction, so it can exceed the number
// of clips.
int Animation::GetStateCount()
{
    BuildAnimationStates();
    return int(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return index >= 0 && index < int(m_States.size()) ? m_States[size_t(index)] : nullptr;
}

// Highest layer first is the order ComputeGroupWeights needs for its groups. Within a layer names
// run in descending order, and the stable sort keeps equal names as they were.
void Animation::SortStates()
{
    std::stable_sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() > b->GetName();
    });
    m_DirtyBits &= ~uint32_t(kSortDirty);
    // The bits in each curve's stateMask stand for positions in m_ActiveStates. After a reorder
    // they would point at the wrong states, so the cached set is dropped and BuildActiveStates
    // makes it again.
    m_ActiveStateCount = 0;
}

// The queue holds plain pointers, so entries for a state must go before the state is deleted.
void Animation::DropQueuedPlaysOf(AnimationState& state)
{
    m_Queued.erase(std::remove_if(m_Queued.begin(), m_Queued.end(),
                                  [&state](const QueuedAnimation& q) { return q.state == &state; }),
                   m_Queued.end());
}

// Deletes at once outside a step and only marks during one. A real deletion moves later states
// down by one index, so callers walk backwards, leave the loop, or stay on the same index.
void Animation::DestroyState(size_t index)
{
    AnimationState* state = m_States[index];
    if (m_UpdateDepth > 0)
    {
        // The step walking the states may hold it: it goes when the walk reaches it.
        state->Stop();
        state->AddFlags(AnimationState::kDestroyNow);
        DropQueuedPlaysOf(*state);
        return;
    }
    DropQueuedPlaysOf(*state);
    if (state->GetFlags() & AnimationState::kOwnsCurves)
        m_DirtyBits |= kRebindDirty; // clones may share its table
    for (int i = 0; i < m_ActiveStateCount; ++i)
        if (m_ActiveStates[i] == state)
            m_ActiveStateCount = 0;
    m_States.erase(m_States.begin() + std::ptrdiff_t(index));
    delete state;
    m_DirtyBits |= kSortDirty;
    // m_ActiveStates may still hold the deleted pointer, and a count of 0 keeps it from being
    // used.
    m_ActiveStateCount = 0;
}

// ---- clips

void Animation::AddClip(AnimationClip& source, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame)
{
    // The source itself is attached only when nothing about it has to change. A new name, a frame
    // range or a loop frame needs a copy, so that other users of the source clip are not affected.
    // The pair INT_MIN and INT_MAX stands for the whole clip.
    AnimationClip* clip = &source;
    const bool whole = firstFrame == INT_MIN && lastFrame == INT_MAX;
    if (addLoopFrame || !whole || name != source.GetName())
    {
        clip = static_cast<AnimationClip*>(CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
        if (clip == nullptr)
            return;
        CopySerialized(source, *clip);
        clip->SetName(name.c_str());
        if (addLoopFrame || !whole)
            clip->CropToFrameRange(firstFrame, lastFrame, addLoopFrame);
    }
    // A clip of the same name is replaced in its place, which keeps its index; a new name goes to
    // the end.
    bool replaced = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* existing = entry;
        if (existing != nullptr && name == existing->GetName())
        {
            entry = clip;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(clip));
    // With no states built yet nothing needs matching up: BuildAnimationStates will read the new
    // list.
    if (m_States.empty())
        return;
    m_DirtyBits |= kRebindDirty;
    for (size_t i = 0; i < m_States.size(); ++i)
        if (!m_States[i]->ShouldDestroyNow() && m_States[i]->GetName() == name)
        {
            // During a step this only marks the old state, so for a while two states share the
            // name; lookups skip the marked one.
            DestroyState(i);
            break;
        }
    AnimationState* state = new AnimationState();
    state->Init(name, clip, CurrentAnimationTime(), clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
    m_States.push_back(state);
}

void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    // Walking from the end keeps the remaining indexes valid after an erase, and every entry of
    // this clip is removed, not just the first.
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        if (m_Animations[i].GetInstanceID() == clip.GetInstanceID())
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    // Matching by clip takes queued clones along, because a clone plays the same clip as its
    // source.
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetClip() == &clip && !m_States[i]->ShouldDestroyNow())
            DestroyState(i);
    m_DirtyBits |= kRebindDirty;
}

void Animation::RemoveClip2(const std::string& name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* clip = m_Animations[i];
        if (clip != nullptr && name == clip->GetName())
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    // The match is on the state's own name here, where RemoveClip goes by the clip.
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetName() == name && !m_States[i]->ShouldDestroyNow())
            DestroyState(i);
    m_DirtyBits |= kRebindDirty;
}

// ---- playing

void Animation::LogMissingState(const std::string& name)
{
    ErrorStringObject(Format("The animation state %s could not be played because it couldn't be found!\nPlease "
                             "attach an animation clip with the name '%s' or call this function only for existing "
                             "animations.",
                             name, name),
                      GetInstanceID());
}

bool Animation::Play(const std::string& name, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogMissingState(name);
        return true;
    }
    return PlayState(*state, playMode);
}

bool Animation::PlayState(AnimationState& state, int playMode)
{
    // A queued play is a queued cross-fade of length 0 in the state's own layer. Any other mode is
    // a cross-fade of length 0, which CrossFade carries out as an immediate switch.
    if (playMode == kPlayQueuedMode)
        QueueCrossFade(state, 0.0f, 0, kStopSameLayer);
    else
        CrossFade(state, 0.0f, playMode, true);
    return true;
}

bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    // The default clip is looked up by clip and not by name, so it must also be in the list of
    // attached clips; if it is not, the call logs and returns false.
    AnimationState* state = FindStateByClip(clip);
    if (state == nullptr)
    {
        ORVIK_LOG_AT("Default clip could not be found in attached animations list.", kLogModeLog, GetInstanceID());
        return false;
    }
    return PlayState(*state, playMode);
}

// Brings the target to weight 1 and every other state in reach to 0. Reach is the target's layer,
// or all layers with kStopAll. A fade of 0.001 seconds or less switches at once: the others are
// stopped and get weight 0 directly.
void Animation::CrossFade(AnimationState& target, float fadeLength, int playMode, bool dropQueued)
{
    const bool allLayers = (playMode & kStopAll) != 0;
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            found = true;
            state->SetEnabled(true);
            if (fadeLength > 0.001f)
                state->SetWeightTarget(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > 0.001f)
            state->SetWeightTarget(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    // Plays still waiting in the affected layers are cancelled, as a new request replaces them.
    // UpdateAnimation passes false when it starts a queued play, so the rest of the queue
    // survives.
    if (dropQueued)
    {
        for (size_t i = 0; i < m_Queued.size();)
        {
            AnimationState* clone = m_Queued[i].state;
            if (allLayers || clone->GetLayer() == target.GetLayer())
            {
                m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(i));
                clone->Stop();
                // The clone is flagged and not deleted here, because an event callback may have
                // led here while UpdateAnimation walks m_States. The walk frees it.
                clone->AddFlags(AnimationState::kDestroyWhenStopped | AnimationState::kDestroyNow);
            }
            else
                ++i;
        }
    }
    if (!found && std::find(m_States.begin(), m_States.end(), &target) == m_States.end())
        ErrorStringObject(Format("The animation state %s could not be played because it is not attached to the "
                                 "animation component!\nYou have to provide an animation state that is attached to "
                                 "the same animation component.",
                                 target.GetName()),
                          GetInstanceID());
}

void Animation::CrossFadeByName(const std::string& name, float fadeLength, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogMissingState(name);
        return;
    }
    CrossFade(*state, fadeLength, playMode, true);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogMissingState(name);
        return;
    }
    BlendState(*state, targetWeight, fadeLength);
}

// Touches this one state only. Other states of the layer keep their weights and playback, which is
// the difference from CrossFade.
void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength)
{
    state.SetEnabled(true);
    state.SetWeightTarget(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

AnimationState* Animation::QueueCrossFadeByName(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogMissingState(name);
        return nullptr;
    }
    return QueueCrossFade(*state, fadeLength, queueMode, playMode);
}

// Makes a second, independent playback of the same clip, so the source may go on playing while its
// clone waits or runs. A state of another component gives null.
AnimationState* Animation::CloneAnimationState(AnimationState& source)
{
    if (FindState(&source) == nullptr)
        return nullptr;
    AnimationState* clone = new AnimationState();
    clone->Init(source.GetName() + kQueuedCloneSuffix, source.GetClip(), CurrentAnimationTime(), source.GetWrapMode(),
                true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    // The clone uses the source's curve table, which is already bound. Clearing its dirty bits
    // afterwards keeps whatever the setup calls marked from being collected, so the list only
    // needs sorting and not a full rebind.
    clone->ShareCurves(source);
    clone->ClearDirtyBits();
    m_States.push_back(clone);
    m_DirtyBits |= kSortDirty;
    return clone;
}

// With queueMode 0 the clone waits in m_Queued until UpdateAnimation finds its layer, or the whole
// component, idle; any other value starts it now. The component owns the returned clone and
// destroys it once it has stopped, so the pointer must not be kept past that.
AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneAnimationState(state);
    if (clone == nullptr)
    {
        ErrorStringObject(Format("The animation state %s could not be played because it is not attached to the "
                                 "animation component!\nYou have to provide an animation state that is attached to "
                                 "the same animation component.",
                                 state.GetName()),
                          GetInstanceID());
        return nullptr;
    }
    clone->AddFlags(AnimationState::kDestroyWhenStopped);
    if (queueMode != 0)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queued.push_back(QueuedAnimation{playMode, fadeLength, clone});
    return clone;
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // Waiting clones are flagged as well, since they would otherwise stay in m_States without a
    // queue entry to start them. Their memory is freed by the next step.
    for (QueuedAnimation& queued : m_Queued)
    {
        queued.state->Stop();
        queued.state->AddFlags(AnimationState::kDestroyWhenStopped | AnimationState::kDestroyNow);
    }
    m_Queued.clear();
}

void Animation::StopByName(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
    {
        // A clone answers to its parent's name, so stopping "run" also stops a running "run -
        // Queued Clone".
        if (state->IsQueuedClone() ? state->GetParentName() == name : state->GetName() == name)
            state->Stop();
    }
    // Clones of this name that have not started yet are cancelled too, or they would begin as soon
    // as the layer falls idle. The index stays put after an erase, because the next entry has
    // moved into its place.
    for (size_t i = 0; i < m_Queued.size();)
    {
        AnimationState* clone = m_Queued[i].state;
        if (clone->GetParentName() == name)
        {
            m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(i));
            clone->Stop();
            clone->AddFlags(AnimationState::kDestroyWhenStopped | AnimationState::kDestroyNow);
        }
        else
            ++i;
    }
}

void Animation::StopState(AnimationState& state)
{
    state.Stop();
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0);
}

void Animation::RewindByName(const std::string& name)
{
    if (AnimationState* state = GetState(name))
        state->SetTime(0.0);
}

bool Animation::IsAnyStatePlaying()
{
    for (AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name)
{
    AnimationState* state = GetState(name);
    if (state != nullptr && state->IsEnabled())
        return true;
    // The original may be idle while a queued clone of it runs; that still counts as playing under
    // the original's name.
    for (AnimationState* candidate : m_States)
        if (candidate->IsQueuedClone() && candidate->IsEnabled() && candidate->GetParentName() == name)
            return true;
    return false;
}

bool Animation::IsPlayingLayer(int layer)
{
    for (AnimationState* state : m_States)
        if (state->IsEnabled() && state->GetLayer() == layer)
            return true;
    return false;
}

// Sets the mode on every existing state, even where BuildAnimationStates had preferred the clip's
// own mode.
void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

void Animation::SetAnimatePhysics(bool value)
{
    m_AnimatePhysics = value;
    // The manager is told about m_AnimatePhysics only when the component is added, so a listed one
    // has to be added again. An unlisted one picks up the value the next time it is listed.
    if (m_ManagerNode.IsInList())
        AddToManager();
}

void Animation::SetAnimateOnlyIfVisible(bool value)
{
    m_AnimateOnlyIfVisible = value;
    // Without states there is nothing to cull yet; BuildAnimationStates sets culling up when it
    // makes them.
    if (!m_States.empty())
        SetupCulling();
}

// ---- manager and culling

void Animation::AddToManager()
{
    // Unlinking first makes the call repeatable: the component is never listed twice, and failing
    // a condition below leaves it out of the list. Callers can therefore use this after any change
    // that affects listing.
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr || !GetEnabled() || (m_AnimateOnlyIfVisible && !m_Visible) || !IsActive() || m_States.empty())
        return;
    manager->AddAnimation(*this, m_AnimatePhysics);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::ReleaseCulling()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->SetCullingAnimation(nullptr);
    m_CullingRenderers.clear();
}

namespace
{
// Claims the first renderer of each game object below `transform`, depth first; false when one is
// claimed by another animation.
bool ClaimRenderers(Transform& transform, Animation& animation, std::vector<Renderer*>& claimed)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject != nullptr)
    {
        if (Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(kClassIDRenderer)))
        {
            Object* owner = renderer->GetCullingAnimation();
            // Returning here leaves the claims made so far in place. They are recorded in
            // `claimed`, and the caller has to release them.
            if (owner != nullptr && owner != &animation)
                return false;
            renderer->SetCullingAnimation(&animation);
            claimed.push_back(renderer);
        }
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            if (!ClaimRenderers(*child, animation, claimed))
                return false;
    return true;
}
} // namespace

void Animation::SetupCulling()
{
    // Old claims are given back first, so renderers that left the hierarchy since the last setup
    // do not keep pointing here.
    ReleaseCulling();
    if (!m_AnimateOnlyIfVisible)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root =
        gameObject != nullptr ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform)) : nullptr;
    // Success with no renderer claimed means nothing can be visible, so the component stays out of
    // the manager's list while culling is on.
    if (root == nullptr || ClaimRenderers(*root, *this, m_CullingRenderers))
    {
        CheckRendererVisibleState();
        return;
    }
    // One renderer can serve only one culling animation. On a conflict this component gives up
    // culling and its partial claims, and AddToManager can then list it whatever m_Visible says.
    m_AnimateOnlyIfVisible = false;
    ReleaseCulling();
    ORVIK_LOG_AT(Format("Multiple visibility culling animations in the same hierarchy, animation culling for animation "
                        "component in %s will be turned off.",
                        GetName()),
                 kLogModeLog, GetInstanceID());
    AddToManager();
}

void Animation::CheckRendererVisibleState()
{
    bool visible = false;
    for (Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisibleInScene())
            visible = true;
    SetVisibleInternal(visible);
}

void Animation::SetVisibleInternal(bool visible)
{
    m_Visible = visible;
    const bool wasListed = m_ManagerNode.IsInList();
    AddToManager();
    // A component that was unlisted while hidden still shows an old pose. Updating as soon as it
    // is listed brings the pose up to date. This has to stay the last statement, as an event
    // callback in the update may destroy the component.
    if (!wasListed && m_ManagerNode.IsInList())
        UpdateAnimation(CurrentAnimationTime());
}

// The order of the claimed renderers does not matter, so the last one fills the gap and nothing
// else has to move.
void Animation::RemoveContainedRenderer(Renderer* renderer)
{
    auto it = std::find(m_CullingRenderers.begin(), m_CullingRenderers.end(), renderer);
    if (it == m_CullingRenderers.end())
        return;
    *it = m_CullingRenderers.back();
    m_CullingRenderers.pop_back();
}

// ---- lifecycle

void Animation::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (!m_States.empty())
        SetupCulling();
    // Only these three load modes start the default clip, and only on an active object; any other
    // AfterLoad call leaves playback alone.
    if (m_PlayAutomatically && (mode & (kAfterLoadFromFile | kAfterLoadMadeByCode | kAfterLoadJoiningActive)) &&
        IsActive())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    // A temporary deactivation keeps playback and bindings, so the animation can go on where it
    // was. Any other kind stops all states and lets go of the bound objects.
    if (mode == DeactivateMode::kTemporarily)
        return;
    Stop();
    ClearBindings();
}

// ---- binding

namespace
{
// Runs when a bound object is destroyed. Bound curves hold raw pointers into their targets, so the
// whole binding is dropped before the next sample could write through one.
void ClearBindingsCallback(Object*, void* userData)
{
    static_cast<Animation*>(userData)->ClearBindings();
}
} // namespace

void Animation::ClearBindings()
{
    if (m_BoundCurves.empty())
        return;
    if (m_NotificationsRegistered)
    {
        if (NotificationManager* notifications = GetNotificationManager())
            notifications->RemoveObserver(kOnDestroyedComponent, this);
        m_NotificationsRegistered = false;
    }
    m_BoundCurves.clear();
    m_MaterialSlots.clear();
    m_AnimatedTransforms.clear();
    // The next SampleInternal sees this bit and binds again, without the objects that are gone.
    m_DirtyBits |= kRebindDirty;
}

// Works in three steps: number every distinct curve of all clips, let the binder turn them into
// target pointers, then fill each state's table so that slot k holds its curve for bound curve k,
// or null.
void Animation::RebuildBindings()
{
    CurveIDSet set;
    set.reserve(1024);
    NotificationManager* notifications = GetNotificationManager();
    if (m_NotificationsRegistered && notifications != nullptr)
        notifications->RemoveObserver(kOnDestroyedComponent, this);
    m_NotificationsRegistered = false;
    m_BoundCurves.clear();
    m_MaterialSlots.clear();
    m_AnimatedTransforms.clear();
    m_TransformChangeMask = TransformChangeMask();

    GameObject* gameObject = GetGameObjectPtr();
    Transform* root =
        gameObject != nullptr ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform)) : nullptr;
    if (root != nullptr)
    {
        // An id gets the count of ids before it, and a repeated id adds nothing: for A, B, A the
        // numbers are 0 and 1. They stay without gaps, because they serve as indexes into
        // m_BoundCurves and the curve tables.
        auto insert = [&set](const CurveID& id) { set.emplace(id, int(set.size())); };
        for (AnimationState* state : m_States)
        {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            for (AnimationClip::QuaternionCurve& curve : clip->GetRotationCurves())
                insert(MakeRotationCurveID(curve));
            for (AnimationClip::Vector3Curve& curve : clip->GetPositionCurves())
                insert(MakePositionCurveID(curve));
            for (AnimationClip::Vector3Curve& curve : clip->GetScaleCurves())
                insert(MakeScaleCurveID(curve));
            for (AnimationClip::FloatCurve& curve : clip->GetFloatCurves())
                insert(MakeFloatCurveID(curve));
        }
        AnimationBinder::Get().BindCurves(*root, set, m_BoundCurves, m_MaterialSlots, m_AnimatedTransforms,
                                          m_TransformChangeMask);
        if (notifications != nullptr)
        {
            // Several curves often share one object, so the set makes sure each object is observed
            // once.
            std::set<Object*> watched;
            for (const BoundCurve& bound : m_BoundCurves)
                if (bound.targetObject != nullptr && watched.insert(bound.targetObject).second)
                    notifications->AddObserver(kOnDestroyedComponent, &ClearBindingsCallback, this, bound.targetObject);
            m_NotificationsRegistered = !watched.empty();
        }
    }
    else
        set.clear();

    const int count = int(m_BoundCurves.size());
    for (AnimationState* state : m_States)
    {
        // Every state gets a table of the new size, even one without a clip; the blend code
        // indexes it by bound curve, and an old table would no longer match.
        state->AllocateCurves(count);
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr || count == 0)
            continue;
        AnimationState::CurvePtr* table = state->GetCurves();
        auto assign = [&](const CurveID& id, void* curve, int keys) {
            // A curve with fewer than two keys is left out, so the state counts as having no curve
            // there. It also means that each curve in a table has the first key BlendAdditive
            // reads.
            if (keys < 2)
                return;
            auto found = set.find(id);
            if (found == set.end())
                return;
            const BoundCurve& bound = m_BoundCurves[size_t(found->second)];
            // The mixing filter applies to transform curves only. The range test relies on
            // rotation being the lowest and scale the highest of the transform kinds in the enum.
            if (bound.type >= kBindTransformRotation && bound.type <= kBindTransformScale &&
                !state->ShouldMixTransform(*static_cast<Transform*>(bound.targetObject)))
                return;
            table[found->second] = curve;
        };
        for (AnimationClip::QuaternionCurve& curve : clip->GetRotationCurves())
            assign(MakeRotationCurveID(curve), &curve.curve, curve.curve.GetKeyCount());
        for (AnimationClip::Vector3Curve& curve : clip->GetPositionCurves())
            assign(MakePositionCurveID(curve), &curve.curve, curve.curve.GetKeyCount());
        for (AnimationClip::Vector3Curve& curve : clip->GetScaleCurves())
            assign(MakeScaleCurveID(curve), &curve.curve, curve.curve.GetKeyCount());
        for (AnimationClip::FloatCurve& curve : clip->GetFloatCurves())
            assign(MakeFloatCurveID(curve), &curve.curve, curve.curve.GetKeyCount());
    }
    // The new bound curves carry no state masks yet. A count of 0 makes BuildActiveStates compute
    // them as soon as a state is active.
    m_ActiveStateCount = 0;
    m_DirtyBits &= ~uint32_t(kRebindDirty);
}

// ---- update and blending

void Animation::CollectStateDirtyBits()
{
    for (AnimationState* state : m_States)
    {
        m_DirtyBits |= state->GetDirtyBits();
        state->ClearDirtyBits();
    }
}

bool Animation::SomeStateContributes() const
{
    for (const AnimationState* state : m_States)
        if (state->Contributes())
            return true;
    return false;
}

// Applies the current times and weights without advancing them. The dirty bits are collected here
// because UpdateAnimation, which normally does it, is not involved.
void Animation::Sample()
{
    BuildAnimationStates();
    CollectStateDirtyBits();
    if (SomeStateContributes())
        SampleInternal();
}

void Animation::FireEvent(const AnimationEvent& event, AnimationState& state)
{
    FireAnimationEvent(const_cast<AnimationEvent&>(event), state, *this);
}

void Animation::UpdateAnimation(double now)
{
    // Saved in a local, because the member cannot be read once a callback has destroyed the
    // component.
    const int instanceID = GetInstanceID();
    // While this is above 0, DestroyState only marks states, which keeps the pointers held by the
    // walk below valid.
    ++m_UpdateDepth;
    for (int layer : m_SyncedLayers)
        SyncLayerTimes(layer);

    std::vector<AnimationState*> justStopped;
    bool contributes = false;
    // Walks by index and reads the size each time, since an event callback can add states and make
    // the vector move its storage.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled())
        {
            // Only event callbacks can destroy this component during the step.
            const bool hasEvents = (state->GetFlags() & AnimationState::kClipHasEvents) != 0;
            const bool stopped = state->UpdateAnimation(now, *this);
            // After this check fails no member may be touched, not even to lower m_UpdateDepth, so
            // the step simply ends.
            if (hasEvents && !IsAlive(instanceID, this))
                return;
            if (stopped && !state->ShouldDestroyNow())
                justStopped.push_back(state);
        }
        if (state->Contributes())
            contributes = true;
        m_DirtyBits |= state->GetDirtyBits();
        state->ClearDirtyBits();
        if (state->ShouldDestroyNow())
        {
            // The state is about to be deleted, and the final sample below must not visit it.
            justStopped.erase(std::remove(justStopped.begin(), justStopped.end(), state), justStopped.end());
            --m_UpdateDepth;
            DestroyState(i);
            ++m_UpdateDepth;
            continue;
        }
        ++i;
    }
    --m_UpdateDepth;
    // States a callback removed behind the walk.
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_UpdateDepth == 0 && m_States[i]->ShouldDestroyNow())
        {
            justStopped.erase(std::remove(justStopped.begin(), justStopped.end(), m_States[i]), justStopped.end());
            DestroyState(i);
        }

    for (size_t i = 0; i < m_Queued.size();)
    {
        // Copied because the entry is erased before it is used.
        const QueuedAnimation queued = m_Queued[i];
        // With kStopAll the play waits until no state runs at all, otherwise only for its own
        // layer. A play started here is enabled at once, so the next one queued for the same layer
        // waits for it and the queue runs in order.
        const bool wait =
            (queued.playMode & kStopAll) != 0 ? IsAnyStatePlaying() : IsPlayingLayer(queued.state->GetLayer());
        if (wait)
        {
            ++i;
            continue;
        }
        m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(i));
        CrossFade(*queued.state, queued.fadeLength, queued.playMode, false);
        contributes = true;
    }

    // A state that ended in this step takes part in one more sample, so its last pose reaches the
    // targets even though it no longer plays.
    if (!justStopped.empty())
    {
        for (AnimationState* state : justStopped)
            state->BeginStoppedSample();
        SampleInternal();
        for (AnimationState* state : justStopped)
            state->EndStoppedSample();
    }
    else if (contributes)
        SampleInternal();
}

// Rebinding and sorting come before BuildActiveStates, because the masks depend on curve numbers
// as well as state order. Additive states come after the normal blend, because they add to the
// values it wrote.
void Animation::SampleInternal()
{
    if (m_DirtyBits & kRebindDirty)
        RebuildBindings();
    if (m_DirtyBits & kSortDirty)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    // False means there are too many states for a mask, so the slower path runs. True with a count
    // of 0 means no normally blended state contributes, and the targets keep their values for the
    // additive pass.
    if (!BuildActiveStates())
        BlendUnmasked();
    else if (m_ActiveStateCount != 0)
        BlendMasked();
    BlendAdditive();
    SendTransformChanged();
}

// Lists the contributing kBlend states and gives each bound curve a mask in which bit i is set
// when m_ActiveStates[i] has that curve. A mask is 32 bits wide, so kMaxActiveStates must not
// exceed 32.
bool Animation::BuildActiveStates()
{
    int count = 0;
    bool changed = false;
    for (AnimationState* state : m_States)
    {
        // The test comes before the state is looked at, so with a full list any further state,
        // contributing or not, leads to the unmasked path. The count goes to 0 because the array
        // has been partly overwritten and must not pass for the cached set.
        if (count == kMaxActiveStates)
        {
            m_ActiveStateCount = 0;
            return false;
        }
        if (state->Contributes() && state->GetBlendMode() == AnimationState::kBlend)
        {
            if (m_ActiveStates[count] != state)
                changed = true;
            m_ActiveStates[count++] = state;
        }
    }
    // The same states in the same places mean the masks still hold, so the loop over all curves is
    // saved in most steps of steady playback.
    if (count == m_ActiveStateCount && !changed)
        return true;
    m_ActiveStateCount = count;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        uint32_t mask = 0;
        for (int i = 0; i < count; ++i)
        {
            AnimationState::CurvePtr* curves = m_ActiveStates[i]->GetCurves();
            if (curves != nullptr && curves[k] != nullptr)
                mask |= 1u << i;
        }
        m_BoundCurves[k].stateMask = mask;
    }
    return true;
}

void Animation::BlendMasked()
{
    const int count = m_ActiveStateCount;
    float weights[kMaxActiveStates];
    float sums[kMaxActiveStates];
    float factors[kMaxActiveStates];
    int groups[kMaxActiveStates];
    bool counted[kMaxActiveStates];
    uint32_t previousMask = 0;
    bool haveWeights = false;
    Object* afterLoadTarget = nullptr;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const BoundCurve& bound = m_BoundCurves[k];
        const uint32_t mask = bound.stateMask;
        // Weights depend only on which states have the curve, so neighbouring curves with equal
        // masks share them: masks 3, 3, 1 need two computations. The flag is there for the first
        // curve, whose mask may equal the initial 0.
        if (!haveWeights || mask != previousMask)
        {
            for (int i = 0; i < count; ++i)
                counted[i] = (mask & (1u << i)) != 0;
            ComputeGroupWeights(m_ActiveStates, counted, count, weights, sums, groups, factors);
            previousMask = mask;
            haveWeights = true;
        }
        // No active state has this curve, so its target keeps the value it has.
        if (mask == 0)
            continue;
        BlendCurve(bound, int(k), m_ActiveStates, weights, count, m_MaterialSlots, afterLoadTarget);
    }
    if (afterLoadTarget != nullptr)
        afterLoadTarget->AfterLoad(kAfterLoadDefault);
}

// Does the same blend without masks and so without a limit on states. It pays by testing every
// state and computing the weights anew for each curve.
void Animation::BlendUnmasked()
{
    const int count = int(m_States.size());
    std::vector<float> weights(static_cast<size_t>(count)), sums(static_cast<size_t>(count)),
        factors(static_cast<size_t>(count));
    std::vector<int> groups(static_cast<size_t>(count));
    std::unique_ptr<bool[]> counted(new bool[size_t(count)]);
    Object* afterLoadTarget = nullptr;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        for (int i = 0; i < count; ++i)
        {
            const AnimationState& state = *m_States[size_t(i)];
            AnimationState::CurvePtr* curves = state.GetCurves();
            counted[size_t(i)] = state.Contributes() && state.GetBlendMode() == AnimationState::kBlend &&
                                 curves != nullptr && curves[k] != nullptr;
        }
        ComputeGroupWeights(m_States.data(), counted.get(), count, weights.data(), sums.data(), groups.data(),
                            factors.data());
        // A weight of exactly 0 is what BlendStates skips, so tiny ones are rounded down to save
        // evaluating their curves.
        for (float& weight : weights)
            if (weight <= kContributionWeight)
                weight = 0.0f;
        BlendCurve(m_BoundCurves[k], int(k), m_States.data(), weights.data(), count, m_MaterialSlots, afterLoadTarget);
    }
    if (afterLoadTarget != nullptr)
        afterLoadTarget->AfterLoad(kAfterLoadDefault);
}

void Animation::BlendAdditive()
{
    std::vector<AnimationState*> additive;
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == AnimationState::kAdditive && state->Contributes())
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t k = 0; k < m_BoundCurves.size(); ++k)
    {
        const BoundCurve& bound = m_BoundCurves[k];
        // Only rotations, positions and scales have an additive part; float, bool and material
        // curves are passed over in this pass.
        if (bound.type == kBindTransformRotation)
        {
            Quaternionf value = *static_cast<Quaternionf*>(bound.target);
            bool any = false;
            for (AnimationState* state : additive)
            {
                AnimationState::CurvePtr* curves = state->GetCurves();
                if (curves == nullptr || curves[k] == nullptr)
                    continue;
                AnimationCurveQuat& curve = *static_cast<AnimationCurveQuat*>(curves[k]);
                const float a = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
                // What is added is the rotation since the first key, not the rotation itself, so a
                // state standing on its first key changes nothing. Flipping a negative w picks the
                // shorter of the two ways round.
                Quaternionf d = Inverse(curve.GetKey(0).value) * curve.EvaluateClamped(state->GetWrappedTime());
                if (d.w < 0.0f)
                    d = -d;
                const Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
                // Goes from no rotation towards `d` by the weight and restores unit length. Weight
                // 0 gives the identity, weight 1 all of `d`. Multiplying on the right applies it
                // in the frame of the value so far.
                value = value * Normalize(identity + (d - identity) * a);
                any = true;
            }
            if (any)
                *static_cast<Quaternionf*>(bound.target) = NormalizeSafe(value);
        }
        else if (bound.type == kBindTransformPosition || bound.type == kBindTransformScale)
        {
            Vector3f value = *static_cast<Vector3f*>(bound.target);
            bool any = false;
            for (AnimationState* state : additive)
            {
                AnimationState::CurvePtr* curves = state->GetCurves();
                if (curves == nullptr || curves[k] == nullptr)
                    continue;
                AnimationCurveVec3& curve = *static_cast<AnimationCurveVec3*>(curves[k]);
                const float a = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
                // Again only the change since the first key counts: with a first key of 1, a
                // current value of 1.5 and weight 0.5, the target gains 0.25.
                value = value + (curve.EvaluateClamped(state->GetWrappedTime()) - curve.GetKey(0).value) * a;
                any = true;
            }
            if (!any)
                continue;
            *static_cast<Vector3f*>(bound.target) = value;
            if (bound.type == kBindTransformScale)
                static_cast<Transform*>(bound.targetObject)->RecalculateTransformType();
        }
    }
}

// Keeps the enabled states of a layer at the same fraction of their length. Take two states of
// weight 1 and speed 1, 1 and 2 seconds long, at 0.5 and 1.5: the fractions 0.5 and 0.75 average
// to 0.625, so the times become 0.625 and 1.25, and the playback speeds 0.75 and 1.5.
void Animation::SyncLayerTimes(int layer)
{
    double totalWeight = 0.0, speedSum = 0.0, timeSum = 0.0;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float w = std::max(state->GetWeight(), 0.0f);
        totalWeight += w;
        // Averages GetSpeed but writes the result with SetPlaybackSpeed below, so the speed a user
        // set stays the input for the next step.
        speedSum += w * state->GetSpeed() / state->GetRangeEnd();
        timeSum += w * state->GetTime() / state->GetRangeEnd();
    }
    // Without any real weight there is no average to divide out. Written as a negated comparison,
    // the test also returns for NaN.
    if (!(totalWeight > 1e-4))
        return;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        state->SetPlaybackSpeed(float(speedSum / totalWeight * state->GetRangeEnd()));
        state->SetTime(timeSum / totalWeight * state->GetRangeEnd());
    }
}

// Sent once per transform after all curves are written, so receivers see the finished pose instead
// of a half-updated one. With m_AnimatePhysics the mask also carries kAnimatedChanged.
void Animation::SendTransformChanged()
{
    const TransformChangeMask mask =
        m_TransformChangeMask | (m_AnimatePhysics ? Transform::kAnimatedChanged : TransformChangeMask());
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}
