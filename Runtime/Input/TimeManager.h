// TimeManager: the global game clock (slot 7). It owns the frame clock (delta and smoothed delta),
// the fixed-step clock that drives FixedUpdate and physics, the time scale, the frame counters
// and the time since start-up and since the last level load. The player loop calls Update once
// per frame and StepFixedTime until it refuses.
// Game time runs on the high-resolution clock GetElapsedTimeInSeconds.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/ElapsedTime.h" // the clock game time is measured with

// One clock. Times are doubles in seconds; deltas are floats. In the fixed record the smoothed
// slot holds a copy of the fixed delta, so the active record reads alike whichever clock it copies.
struct TimeRecord
{
    double m_CurTime;
    double m_LastTime;
    float m_DeltaTime;
    float m_SmoothDeltaTime;
    float m_InvDeltaTime;
};

class TimeManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(TimeManager, GlobalGameManager)

    // Serialized after the GlobalGameManager part, in this order, each with meta flag 2048:
    // "Fixed Timestep" (m_FixedTime.m_DeltaTime), "Maximum Allowed Timestep", "m_TimeScale".
    TimeRecord m_FixedTime;
    float m_MaximumTimestep; // seconds; never below the fixed delta
    float m_TimeScale;
    ORVIK_DECLARE_TRANSFER(TimeManager)

public:
    TimeManager(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override; // refreshes the fixed delta copy and its inverse
    // Fixed delta into [0.0001, 10], maximum step into [fixed delta, 10]; a time scale the
    // setter would refuse (NaN included) logs its error and becomes 1.
    void CheckConsistency() override;

    // Frame stepping (player loop).
    void Update();        // once per frame: advances the frame clock
    bool StepFixedTime(); // true while another fixed step is due; the active record follows
    void ResetTime();     // game time back to 0 (construction, and once the first level is loaded)
    void SetTime(double time);
    void SkipMeasuredFrame(); // the next Update advances by 0.02 x time scale instead of measuring
    void SetLevelLoadTime();  // time since level load restarts at 0

    // Settings.
    void SetFixedDeltaTime(float fixedDeltaTime); // clamped into [0.0001, 10]
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    void SetMaximumDeltaTime(float maximumDeltaTime); // into [fixed delta, 10]; NaN gives the fixed delta
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    // Accepts [0, 100); anything else logs "Time.timeScale is out of range..." and keeps the old scale.
    void SetTimeScale(float timeScale);
    float GetTimeScale() const { return m_TimeScale; }
    // Frames per second of game time regardless of real time; 0 measures real time.
    void SetCaptureFramerate(int framerate) { m_CaptureFramerate = framerate; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }

    // What scripts read: the active record (the fixed record during a fixed step).
    double GetCurTime() const { return m_ActiveTime.m_CurTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.m_CurTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurTime + m_LevelLoadOffset; }
    double GetRealtimeSinceStartup() const;
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    bool IsInFixedStep() const { return m_InFixedStep; }

    // The player loop's frame index: 0 at construction, never reset.
    int GetFrameIndex() const { return m_FrameIndex; }
    void IncrementFrameIndex() { ++m_FrameIndex; }

protected:
    ~TimeManager() override {}

private:
    void UpdateInverseAndSmoothDelta();

    TimeRecord m_DynamicTime; // the frame clock
    TimeRecord m_ActiveTime;  // copy of the frame or the fixed record

    bool m_FirstFrameAfterReset; // the first Update after a reset leaves time where it is
    bool m_SkipMeasuredFrame;
    bool m_FirstFixedStepPending; // the first fixed step after a reset runs without advancing

    int m_FrameCount;
    int m_RenderedFrameCount;
    int m_FrameIndex;
    int m_CaptureFramerate;

    // Clock readings (GetElapsedTimeInSeconds) and offsets, seconds.
    double m_ZeroTime;    // the clock reading at game time 0
    double m_StartupTime; // the clock reading at the last reset
    double m_LevelLoadOffset;
    double m_LastMeasuredRealTime;

    bool m_InFixedStep;
};

TimeManager& GetTimeManager(); // slot 7; callers run only while it is filled
