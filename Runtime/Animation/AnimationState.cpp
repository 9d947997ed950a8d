// AnimationState: stepping, wrapping, event windows, fading. Main thread only.
#include "Runtime/Animation/AnimationState.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

#include <cmath>
#include <limits>

namespace
{
// floor for the ping-pong segment index: negative values step down by truncation.
int SegmentFloor(float x)
{
    // Adding almost one before truncating makes negative values round down: -0.5 becomes about
    // -1.5 and then -1, where a plain cast would give 0 and merge the segments on both sides of
    // the start.
    return x < 0.0f ? int(x - 0.99999994f) : int(x);
}

double RepeatTime(double t, double start, double end)
{
    // Works in double because it is fed the unwrapped play time. For a range of 1 to 3 and t = 6,
    // x is 5, two whole lengths come off and the result is 2. Flooring also lifts times before the
    // start: t = 0 gives 2 as well.
    const double length = end - start;
    if (!(length > 0.0))
        return start; // an empty range stays at its start
    const double x = t - start;
    return start + (x - std::floor(x / length) * length);
}

} // namespace

double CurrentAnimationTime()
{
    return GetManagerFromContext(ManagerContext::kTimeManager) != nullptr ? GetTimeManager().GetCurTime() : 0.0;
}

// The range is half open, so t equal to end goes through the switch: a clamped mode then holds
// end. Modes not listed return t unwrapped, which may lie outside the range. An empty range yields
// its start when looping or ping-ponging.
float WrapAnimationTime(float t, float start, float end, int wrapMode)
{
    if (start <= t && t < end)
        return t;
    const float length = end - start;
    switch (wrapMode)
    {
    case kCurveWrapLoop:
        return length > 0.0f ? start + WrapRepeat(t - start, length) : start;
    // Times inside the range have already returned, so only the two outer sides are left here.
    case kCurveWrapOnce:
    case kCurveWrapClampForever:
        return t >= end ? end : start;
    case kCurveWrapPingPong:
        return length > 0.0f ? start + WrapPingPong(t - start, length) : start;
    default:
        return t;
    }
}

AnimationState::AnimationState()
    : m_Curves(nullptr), m_Weight(0.0f), m_WrappedTime(0.0f), m_Time(0.0),
      m_LastGlobalTime(0.0), m_Layer(0), m_Speed(1.0f), m_PlaybackSpeed(1.0f), m_StopTime(0.0f),
      m_FadeOutLength(0.0f), m_FadeTarget(0.0f), m_FadeSpeed(0.0f), m_Flags(0), m_QueuedClone(false),
      m_NextEventIndex(kEventSearchAgain), m_DirtyBits(0), m_WrapMode(0), m_BlendMode(kBlend),
      m_StoppedWrappedTime(0.0f), m_SavedWeight(0.0f), m_RangeStart(0.0f), m_RangeEnd(0.0f), m_Clip(nullptr),
      m_ClipUserNode(this)
{
}

AnimationState::~AnimationState()
{
    // Unlinks this state from the clip's user list, which DidModifyClip walks to reach its owners.
    ReleaseClip();
    m_MixingTransforms.clear();
    m_Name.clear();
    ReleaseCurves();
    ReleaseScriptingWrapper();
}

void AnimationState::ReleaseClip()
{
    m_Clip = nullptr;
    m_ClipUserNode.RemoveFromList();
}

// Resets the state for a new clip but keeps its curve array. The range and speed must be in place
// before SetWrapMode and SetTime, which derive the stop time and wrapped time from them. With a
// null clip the earlier name and range stay.
void AnimationState::Init(const std::string& name, AnimationClip* clip, double now, int wrapMode, bool queuedClone)
{
    m_QueuedClone = queuedClone;
    ReleaseClip();
    m_Clip = clip;
    m_Flags &= ~kClipHasEvents;
    if (clip != nullptr)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_RangeStart = range.first;
        m_RangeEnd = range.second;
        clip->GetUserList().PushBack(m_ClipUserNode);
        m_Name = name;
        if (!clip->GetEvents().empty())
            m_Flags |= kClipHasEvents;
    }
    m_BlendMode = kBlend;
    m_NextEventIndex = kEventSearchAgain;
    m_Layer = 0;
    m_Time = 0.0;
    m_Weight = 0.0f;
    m_LastGlobalTime = now;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_Speed = 1.0f;
    m_PlaybackSpeed = 1.0f;
    // Drops enabled, fading and stop flags. The ownership bit has to survive, or ReleaseCurves
    // would no longer delete the array that is still held.
    m_Flags &= kOwnsCurves | kClipHasEvents;
    SetWrapMode(wrapMode);
    SetTime(0.0);
    m_DirtyBits = kRebindDirty | kSortDirty;
}

// Takes unwrapped time. Resetting the event index makes the next FireEvents search from the new
// position, and also tells a FireEvents already on the stack that its callback moved the state.
void AnimationState::SetTime(double time)
{
    m_Time = time;
    m_WrappedTime = WrapAnimationTime(float(time), m_RangeStart, m_RangeEnd, m_WrapMode);
    m_NextEventIndex = kEventSearchAgain;
}

void AnimationState::SetWrapMode(int wrapMode)
{
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapAnimationTime(float(m_Time), m_RangeStart, m_RangeEnd, wrapMode);
    UpdateStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    // Only a change between positive and non-positive speed invalidates the event index. A change
    // from 1 to 2 keeps it, so a running event pass carries on.
    const bool wasForward = m_Speed > 0.0f;
    m_Speed = m_PlaybackSpeed = speed;
    if ((speed > 0.0f) != wasForward)
        m_NextEventIndex = kEventSearchAgain;
    UpdateStopTime();
}

// Depends on wrap mode, speed sign and range. With a range of 0 to 2, a once state stops at 2 when
// playing forward and at 0 when playing backward; speed zero counts as forward. Looping, ping-pong
// and clamp-forever states get an infinite stop time.
void AnimationState::UpdateStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kCurveWrapDefault || m_WrapMode == kCurveWrapOnce)
        m_StopTime = forward ? m_RangeEnd : m_RangeStart;
    else
        m_StopTime = forward ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void AnimationState::SetEnabled(bool enabled)
{
    // Restarts the clock on the switch from disabled to enabled, so the time spent disabled is not
    // played. Enabled at 9 and updated at 9.02, the state advances by 0.02 however long it was
    // off.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = CurrentAnimationTime();
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= ~kEnabled;
}

// Advances time, fires the events passed on the way, then fades. True means the fade ended and
// stopped the state; false also covers an owner destroyed by a callback, after which no member may
// be touched.
bool AnimationState::UpdateAnimation(double now, Animation& owner)
{
    const float elapsed = float(now - m_LastGlobalTime);
    m_LastGlobalTime = now;
    // Playback speed scales time only. Fading receives the unscaled elapsed time, so a state at
    // speed zero still fades.
    const float delta = elapsed * m_PlaybackSpeed;
    if (delta != 0.0f)
    {
        const float start = m_RangeStart;
        const float end = m_RangeEnd;
        const float oldWrapped = m_WrappedTime;
        const double oldTime = m_Time;
        const float candidate = oldWrapped + delta;
        m_Time += delta;
        const bool forward = m_PlaybackSpeed >= 0.0f;
        const bool events = (m_Flags & kClipHasEvents) != 0 && m_Clip != nullptr;
        const int eventCount = m_Clip != nullptr ? int(m_Clip->GetEvents().size()) : 0;
        // A callback may destroy the component, and this state with it.
        const int ownerID = owner.GetInstanceID();
        Animation* const ownerPtr = &owner;
        // Captures the ID and pointer by value, not this, so the check still works after the state
        // has been freed.
        auto ownerAlive = [ownerID, ownerPtr]() { return LookupObjectByInstanceIdNoLock(ownerID) == ownerPtr; };
        float newWrapped = candidate;
        // A pass ties a wrapped time to the unwrapped time of the same moment, so an event's time
        // can be turned back into play time. The flag says whether both run the same way, which
        // fails in odd ping-pong segments.
        const Pass continuing = {oldWrapped, oldTime, true};

        if (m_WrapMode == kCurveWrapLoop)
        {
            if (candidate >= end)
            {
                // Computed before any callback can change m_Time. With a range of 0 to 2, going
                // from 1.9 by 0.3 fires up to 2, then restarts at the first event and fires up to
                // 0.2. The second pass begins 0.1 after the old time.
                newWrapped = float(RepeatTime(m_Time, start, end));
                if (events && FireEvents(end, true, owner, continuing) && ownerAlive())
                {
                    m_NextEventIndex = 0;
                    const Pass next = {start, oldTime + (double(end) - oldWrapped), true};
                    FireEvents(newWrapped, true, owner, next);
                }
            }
            else if (candidate < start)
            {
                // The mirror case for backward play: fire down to the start, then continue from
                // the last event down to the new position.
                newWrapped = float(RepeatTime(m_Time, start, end));
                if (events && FireEvents(start, false, owner, continuing) && ownerAlive())
                {
                    m_NextEventIndex = eventCount - 1;
                    const Pass next = {end, oldTime - (double(oldWrapped) - start), true};
                    FireEvents(newWrapped, false, owner, next);
                }
            }
            else if (events)
                FireEvents(newWrapped, forward, owner, continuing);
        }
        else if (m_WrapMode == kCurveWrapOnce || m_WrapMode == kCurveWrapClampForever)
        {
            const float t = float(m_Time);
            newWrapped = m_Time < start ? start : (m_Time > end ? end : t);
            // The window ends at the unclamped time while the stored position is clamped. Later
            // updates do not repeat an event at the end, because the index has moved past it.
            if (events)
                FireEvents(t, forward, owner, continuing);
        }
        else if (m_WrapMode == kCurveWrapDefault)
        {
            // This mode does not wrap: the position runs on past the range, and UpdateFading ends
            // the state.
            if (events)
                FireEvents(newWrapped, forward, owner, continuing);
        }
        else
        {
            const float length = end - start;
            newWrapped = length > 0.0f ? start + WrapPingPong(float(m_Time) - start, length) : start;
            const int a = length > 0.0f ? SegmentFloor((float(oldTime) - start) / length) : 0;
            const int b = length > 0.0f ? SegmentFloor((float(m_Time) - start) / length) : 0;
            const bool bOdd = (b & 1) != 0;
            // Odd segments run the wrapped time against the playback direction. Over a range of 0
            // to 2, moving from 1.8 to 2.5 goes from segment 0 to 1, so the wrapped time climbs to
            // 2, turns at time 2 and then falls.
            const bool newForward = forward != bOdd;
            if (events)
            {
                const Pass old = {oldWrapped, oldTime, (a & 1) == 0};
                if (a == b)
                    FireEvents(newWrapped, newForward, owner, old);
                else
                {
                    // The time at which the pass entered segment b.
                    const double turn = double(start) + double(length) * (forward ? b : b + 1);
                    const AnimationClip::Events* list = &m_Clip->GetEvents();
                    if (newForward)
                    {
                        if (FireEvents(start, false, owner, old) && ownerAlive() && m_Clip != nullptr)
                        {
                            // Fetched again because a callback in the first window may have
                            // replaced the clip's events.
                            list = &m_Clip->GetEvents();
                            // The first window includes its end, so an event exactly on the
                            // turning point has already fired and is skipped here.
                            m_NextEventIndex = !list->empty() && (*list)[0].time == start ? 1 : 0;
                            FireEvents(newWrapped, true, owner, Pass{start, turn, !bOdd});
                        }
                    }
                    else
                    {
                        if (FireEvents(end, true, owner, old) && ownerAlive() && m_Clip != nullptr)
                        {
                            list = &m_Clip->GetEvents();
                            const int count = int(list->size());
                            // Same rule at the far end: with three events, the last one at the
                            // end, the way back begins at index 1.
                            m_NextEventIndex = count > 0 && (*list)[count - 1].time == end ? count - 2 : count - 1;
                            FireEvents(newWrapped, false, owner, Pass{end, turn, !bOdd});
                        }
                    }
                }
            }
        }
        if (events && !ownerAlive())
            return false;
        // Stores the new position only if no callback moved the state; otherwise the callback's
        // time wins.
        if (m_WrappedTime == oldWrapped)
            m_WrappedTime = newWrapped;
    }
    return UpdateFading(elapsed);
}

// Fires events from the next index up to and including windowEnd. Returns true when the window was
// finished undisturbed, so the caller may start the next one, and false when the owner or clip
// went away or a callback changed time or direction.
bool AnimationState::FireEvents(float windowEnd, bool forward, Animation& owner, const Pass& pass)
{
    if (m_Clip == nullptr)
        return false;
    if (m_NextEventIndex == kEventSearchAgain)
    {
        // The search relies on events sorted by time and includes one at the current position.
        // With events at 0.5, 1 and 1.5 and a position of 1, both directions pick index 1.
        const AnimationClip::Events& events = m_Clip->GetEvents();
        const int count = int(events.size());
        m_NextEventIndex = kNoEventAhead;
        if (forward)
        {
            for (int i = 0; i < count; ++i)
                if (events[i].time >= m_WrappedTime)
                {
                    m_NextEventIndex = i;
                    break;
                }
        }
        else
        {
            for (int i = count - 1; i >= 0; --i)
                if (events[i].time <= m_WrappedTime)
                {
                    m_NextEventIndex = i;
                    break;
                }
        }
    }
    const float p0 = m_PlaybackSpeed;
    const float w0 = m_WrappedTime;
    const int ownerID = owner.GetInstanceID();
    Animation* const ownerPtr = &owner;
    while (m_Clip != nullptr && m_NextEventIndex >= 0 && m_NextEventIndex < int(m_Clip->GetEvents().size()))
    {
        const int index = m_NextEventIndex;
        const AnimationEvent& event = m_Clip->GetEvents()[index];
        // Copied before the call, since a callback may change the event list and leave the
        // reference dangling.
        const float g = event.time;
        // The index stays on this event, so the next update resumes with it.
        if (forward ? g > windowEnd : g < windowEnd)
            return true;
        owner.FireEvent(event, *this);
        if (LookupObjectByInstanceIdNoLock(ownerID) != ownerPtr)
            return false; // the component went away with this state
        // A non-negative index means the callback neither set the time nor changed direction, so
        // the walk goes on.
        if (m_NextEventIndex >= 0)
        {
            m_NextEventIndex = forward ? index + 1 : index - 1;
            continue;
        }
        // The callback changed the state: its time or its direction.
        if ((p0 > 0.0f) != (m_PlaybackSpeed > 0.0f) && m_WrappedTime == w0)
        {
            // The callback reversed or halted playback without setting the time, so the state is
            // placed on the event itself. If event 2 at 1.2 reverses forward play, the position
            // becomes 1.2 and event 1 is next, which keeps event 2 from firing again at once.
            m_WrappedTime = g;
            m_Time = pass.TimeAt(g);
            if (m_PlaybackSpeed != 0.0f)
                m_NextEventIndex = forward ? index - 1 : index + 1;
        }
        return false;
    }
    return m_Clip != nullptr;
}

void AnimationState::SetWeightTarget(float target, float length, bool stopWhenFaded)
{
    // Weight change per second: from 1 to 0 over 0.5 gives -2. Very short lengths use a factor of
    // 1000 instead of dividing by almost zero.
    const float candidate = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * 1000.0f;
    // A faster fade already heading for the same target is kept, so repeating the request with a
    // longer length does not slow it down.
    const bool keepRunning =
        IsFading() && std::fabs(m_FadeTarget - target) < 1e-4f && std::fabs(m_FadeSpeed) > std::fabs(candidate);
    if (!keepRunning)
        m_FadeSpeed = candidate;
    m_Flags |= kFading;
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    else
        m_Flags &= ~kStopWhenFaded;
    m_Flags &= ~kAutoFadeOutBegun;
    m_FadeTarget = target;
    // A state already at its target would have speed zero and not finish. This speed makes the
    // next step with elapsed time overshoot, which completes the fade and any stop tied to it.
    if (std::fabs(m_FadeSpeed) < 1e-4f)
        m_FadeSpeed = 1000.0f;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    else
        m_Flags &= ~kStopWhenFaded;
    m_Flags &= ~(kFading | kAutoFadeOutBegun);
}

bool AnimationState::UpdateFading(float elapsed)
{
    if ((m_Flags & kAutoFadeOutBegun) == 0 && (m_WrapMode == kCurveWrapDefault || m_WrapMode == kCurveWrapOnce))
    {
        // With a stop time of 2 and a fade length of 0.5, the fade begins once time passes 1.5.
        // Backward play mirrors this from the range start.
        if ((m_Speed >= 0.0f && m_Time > double(m_StopTime - m_FadeOutLength)) ||
            (m_Speed < 0.0f && m_Time < double(m_StopTime + m_FadeOutLength)))
        {
            SetWeightTarget(0.0f, m_FadeOutLength, true);
            // Must follow SetWeightTarget, which clears this flag; without it the fade would be
            // requested again on each update.
            m_Flags |= kAutoFadeOutBegun;
        }
    }
    if (IsFading())
    {
        m_Weight += elapsed * m_FadeSpeed;
        if ((m_FadeSpeed > 0.0f && m_Weight > m_FadeTarget) || (m_FadeSpeed <= 0.0f && m_Weight < m_FadeTarget))
        {
            m_Weight = m_FadeTarget;
            m_Flags &= ~(kFading | kAutoFadeOutBegun);
            if (m_Flags & kStopWhenFaded)
            {
                // Saved before Stop rewinds to zero, so that BeginStoppedSample can bring the
                // final position back.
                m_StoppedWrappedTime = m_WrappedTime;
                Stop();
                return true;
            }
        }
    }
    return false;
}

void AnimationState::Stop()
{
    // Tested before the enabled bit is cleared: only a state that was running is marked for
    // destruction, not one already stopped.
    if ((m_Flags & kEnabled) && (m_Flags & kDestroyWhenStopped))
        m_Flags |= kDestroyNow;
    m_Flags &= ~kEnabled;
    SetTime(0.0);
    m_Flags &= ~(kFading | kStopWhenFaded);
}

void AnimationState::AddMixingTransform(Transform* transform, bool recursive)
{
    // Holds an instance ID, not a pointer, so a transform destroyed later just fails the lookup in
    // ShouldMixTransform. Null is stored as ID 0.
    m_MixingTransforms.insert(std::make_pair(transform != nullptr ? transform->GetInstanceID() : 0, recursive));
    m_DirtyBits = kRebindDirty;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    // No mixing transforms means no restriction. Otherwise one matching entry is enough: recursive
    // entries test the hierarchy, the others need the exact transform.
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& entry : m_MixingTransforms)
    {
        if (entry.second)
        {
            Transform* mix = dynamic_cast<Transform*>(LookupObjectByInstanceIdNoLock(entry.first));
            if (mix != nullptr && transform.IsChildOf(*mix))
                return true;
        }
        else if (entry.first == transform.GetInstanceID())
            return true;
    }
    return false;
}

void AnimationState::AllocateCurves(int count)
{
    ReleaseCurves();
    // Entries start out null, and a count of zero or less still allocates one.
    m_Curves = new CurvePtr[count > 0 ? count : 1]();
    m_Flags |= kOwnsCurves;
}

void AnimationState::ReleaseCurves()
{
    if (m_Flags & kOwnsCurves)
        delete[] m_Curves;
    m_Curves = nullptr;
    m_Flags &= ~kOwnsCurves;
}

// Borrows the array without taking ownership, so this state will not delete it. The source must
// keep its array for as long as it is used here.
void AnimationState::ShareCurves(const AnimationState& source)
{
    ReleaseCurves();
    m_Curves = source.m_Curves;
}

// Temporarily enables a stopped state at its saved final position with a tiny weight. Each call
// needs a matching EndStoppedSample before the next, or the saved weight is overwritten. Setting
// the flag directly leaves the last global time alone.
void AnimationState::BeginStoppedSample()
{
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 1.001e-4f;
    m_Flags |= kEnabled;
}

void AnimationState::EndStoppedSample()
{
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}

// Refreshes what each user caches from the clip, or detaches the users when clip is null.
void AnimationState::DidModifyClip(AnimationClip* clip, AnimationClip::UserList& users)
{
    for (ListNode<AnimationState>* node = users.GetFirst(); node != nullptr; node = users.GetNextOf(*node))
    {
        AnimationState& state = *node->GetOwner();
        if (clip != nullptr)
        {
            const std::pair<float, float> range = clip->GetRange();
            state.m_RangeStart = range.first;
            state.m_RangeEnd = range.second;
            if (!clip->GetEvents().empty())
                state.m_Flags |= kClipHasEvents;
            else
                state.m_Flags &= ~kClipHasEvents;
        }
        else
        {
            state.m_Clip = nullptr;
            state.m_Flags &= ~kClipHasEvents;
        }
        state.m_DirtyBits |= kRebindDirty;
    }
    // Unlinking waits until the walk is over, because the loop needs each node's link to find the
    // next.
    if (clip == nullptr)
        users.Clear();
}
