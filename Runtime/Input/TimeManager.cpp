// TimeManager. Main thread only.
#include "Runtime/Input/TimeManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>

ORVIK_IMPLEMENT_CLASS(TimeManager);

namespace
{
const float kDefaultFixedDeltaTime = 0.02f;
const float kDefaultMaximumTimestep = 1.0f / 3.0f; // 0.33333334f
const float kMinFixedDeltaTime = 0.0001f;
const float kMaxFixedDeltaTime = 10.0f;
const float kMaxTimeScale = 100.0f;
const float kUnmeasuredFrameDelta = 0.02f; // the step of a frame whose real duration is not used
const double kMinFrameStep = 0.00001;

const char* const kTimeScaleOutOfRange = "Time.timeScale is out of range. Needs to be between 0.01 and 100.";

float ClampFixedDeltaTime(float value)
{
    // Written so that NaN lands on the lower bound too.
    if (!(value >= kMinFixedDeltaTime))
        return kMinFixedDeltaTime;
    return value > kMaxFixedDeltaTime ? kMaxFixedDeltaTime : value;
}

// Never below the fixed delta (NaN included), never above the largest fixed delta: one frame
// then runs at most maximum step x time scale / fixed delta fixed steps.
float ClampMaximumTimestep(float value, float fixedDeltaTime)
{
    if (!(value >= fixedDeltaTime))
        return fixedDeltaTime;
    return value > kMaxFixedDeltaTime ? kMaxFixedDeltaTime : value;
}

// 0 freezes game time (the player loop then runs the zero-length physics step); a negative
// scale would run time backwards and is refused like a too large one, and so is NaN.
bool IsAcceptedTimeScale(float timeScale)
{
    return timeScale >= 0.0f && timeScale < kMaxTimeScale;
}
} // namespace

TimeManager::TimeManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_FixedTime(), m_MaximumTimestep(kDefaultMaximumTimestep), m_TimeScale(1.0f),
      m_DynamicTime(), m_ActiveTime(), m_FirstFrameAfterReset(false), m_SkipMeasuredFrame(false),
      m_FirstFixedStepPending(false), m_FrameCount(0), m_RenderedFrameCount(0), m_FrameIndex(0), m_CaptureFramerate(0),
      m_ZeroTime(0.0), m_StartupTime(0.0), m_LevelLoadOffset(0.0), m_LastMeasuredRealTime(0.0), m_InFixedStep(false)
{
    m_FixedTime.m_DeltaTime = kDefaultFixedDeltaTime;
    m_FixedTime.m_SmoothDeltaTime = kDefaultFixedDeltaTime;
    ResetTime();
}

template <class TransferFunction> void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep", kMetaFlagSetting);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kMetaFlagSetting);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kMetaFlagSetting);
}
ORVIK_IMPLEMENT_TRANSFER(TimeManager);

void TimeManager::AfterLoad(AfterLoadMode mode)
{
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    m_FixedTime.m_DeltaTime = ClampFixedDeltaTime(m_FixedTime.m_DeltaTime);
    m_MaximumTimestep = ClampMaximumTimestep(m_MaximumTimestep, m_FixedTime.m_DeltaTime);
    // The transfer bypasses the setter's range; a scale it would refuse is refused here alike,
    // against the default. NaN would stop game time from ever comparing past the fixed clock.
    if (!IsAcceptedTimeScale(m_TimeScale))
    {
        ErrorString(kTimeScaleOutOfRange);
        m_TimeScale = 1.0f;
    }
}

void TimeManager::ResetTime()
{
    m_DynamicTime.m_CurTime = 0.0;
    m_DynamicTime.m_LastTime = 0.0;
    m_FixedTime.m_CurTime = 0.0;
    m_FixedTime.m_LastTime = 0.0;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;
    m_DynamicTime.m_SmoothDeltaTime = 0.0f;
    m_CaptureFramerate = 0;
    m_LevelLoadOffset = 0.0;
    m_LastMeasuredRealTime = 0.0;

    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
    m_DynamicTime.m_DeltaTime = kUnmeasuredFrameDelta;
    m_DynamicTime.m_InvDeltaTime = 1.0f / kUnmeasuredFrameDelta;

    m_ActiveTime = m_DynamicTime;
    m_FirstFrameAfterReset = true;
    m_SkipMeasuredFrame = true;
    m_FirstFixedStepPending = true;

    m_ZeroTime = GetElapsedTimeInSeconds();
    m_StartupTime = m_ZeroTime;
}

void TimeManager::UpdateInverseAndSmoothDelta()
{
    TimeRecord& frame = m_DynamicTime;
    frame.m_InvDeltaTime = frame.m_DeltaTime > 0.00001f ? 1.0f / frame.m_DeltaTime : 1.0f;
    if (frame.m_SmoothDeltaTime == 0.0f)
        frame.m_SmoothDeltaTime = frame.m_DeltaTime;
    else
        frame.m_SmoothDeltaTime = 0.2f * frame.m_DeltaTime + 0.8f * frame.m_SmoothDeltaTime;
}

void TimeManager::SetTime(double time)
{
    m_DynamicTime.m_LastTime = m_DynamicTime.m_CurTime;
    m_DynamicTime.m_CurTime = time;
    // Exactly 0 is the time of a reset: the frame before it counts as an unmeasured one.
    m_DynamicTime.m_DeltaTime =
        time == 0.0 ? kUnmeasuredFrameDelta : static_cast<float>(time - m_DynamicTime.m_LastTime);
    UpdateInverseAndSmoothDelta();
    m_ActiveTime = m_DynamicTime;
    // Re-base, so that the next measurement counts real time from this game time on.
    m_ZeroTime = GetElapsedTimeInSeconds() - time;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderedFrameCount;

    const double time = m_DynamicTime.m_CurTime;
    // The scaled steps are products in float added to the double time.
    if (m_CaptureFramerate > 0)
    {
        SetTime(time + m_TimeScale * (1.0f / static_cast<float>(m_CaptureFramerate)));
        return;
    }
    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }
    if (m_SkipMeasuredFrame)
    {
        m_SkipMeasuredFrame = false;
        SetTime(time + m_TimeScale * kUnmeasuredFrameDelta);
        return;
    }

    const double realTime = GetElapsedTimeInSeconds() - m_ZeroTime;
    m_LastMeasuredRealTime = realTime;
    const double elapsed = realTime - time;
    if (elapsed > m_MaximumTimestep)
    {
        SetTime(time + m_MaximumTimestep * m_TimeScale);
    }
    else if (elapsed < kMinFrameStep)
    {
        SetTime(time + kMinFrameStep);
    }
    else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f)
    {
        // Unscaled: game time follows real time, and the zero time stays where it is.
        m_DynamicTime.m_LastTime = time;
        m_DynamicTime.m_CurTime = realTime;
        m_DynamicTime.m_DeltaTime = static_cast<float>(elapsed);
        UpdateInverseAndSmoothDelta();
        m_ActiveTime = m_DynamicTime;
    }
    else
    {
        SetTime(time + static_cast<float>(elapsed) * m_TimeScale);
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.m_CurTime + static_cast<double>(m_FixedTime.m_DeltaTime);
    // Refuses as well when game time is not a number or the step no longer moves the fixed
    // clock (a delta below the double's resolution at this time), so the loop always ends.
    const bool due = next <= m_DynamicTime.m_CurTime && next > m_FixedTime.m_CurTime;
    if (!due && !m_FirstFixedStepPending)
    {
        m_InFixedStep = false;
        m_ActiveTime = m_DynamicTime;
        return false;
    }
    m_FixedTime.m_LastTime = m_FixedTime.m_CurTime;
    if (!m_FirstFixedStepPending)
        m_FixedTime.m_CurTime = next;
    m_ActiveTime = m_FixedTime;
    m_FirstFixedStepPending = false;
    m_InFixedStep = true;
    return true;
}

void TimeManager::SkipMeasuredFrame()
{
    m_SkipMeasuredFrame = true;
}

void TimeManager::SetLevelLoadTime()
{
    m_LevelLoadOffset = -m_DynamicTime.m_CurTime;
}

void TimeManager::SetFixedDeltaTime(float fixedDeltaTime)
{
    const float value = ClampFixedDeltaTime(fixedDeltaTime);
    m_FixedTime.m_DeltaTime = value;
    m_FixedTime.m_SmoothDeltaTime = value;
    m_FixedTime.m_InvDeltaTime = 1.0f / value;
    if (m_MaximumTimestep < value)
        m_MaximumTimestep = value;
}

void TimeManager::SetMaximumDeltaTime(float maximumDeltaTime)
{
    m_MaximumTimestep = ClampMaximumTimestep(maximumDeltaTime, m_FixedTime.m_DeltaTime);
}

void TimeManager::SetTimeScale(float timeScale)
{
    if (IsAcceptedTimeScale(timeScale))
        m_TimeScale = timeScale;
    else
        ErrorString(kTimeScaleOutOfRange);
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetElapsedTimeInSeconds() - m_StartupTime;
}

TimeManager& GetTimeManager()
{
    return *static_cast<TimeManager*>(GetManagerFromContext(ManagerContext::kTimeManager));
}
