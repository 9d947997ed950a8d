// The spin-throw input: one finger goes down on the athlete (the start zone), slides up into the
// spin zone and circles the screen centre; lifting it late in the turn throws. The input follows
// that finger once a fixed step, turns its position into an angle about the centre, holds the
// phase and records where the finger was lifted. The controller's spin step moves the phase
// through the sections; a discipline supplies its controller and what a lift tells it.
//
// Only the acting device reads touches: on the watching device of a two-device game the athlete
// state arrives from the peer. Main thread only; the tracking runs at the fixed steps while the
// controller reads Phase and FingerAngle once a frame.
using System;
using System.Collections;
using OrvikEngine;

public abstract class SpinInputManager : TouchInputBase
{
    // The controller's athlete states the input reacts to; every spin discipline numbers them so.
    public const int ReadyState = 1;
    public const int SpinState = 2;
    public const int ReleaseState = 3;

    // Bumped to end the running tracking routine: the clock that resumes it cannot stop it.
    int m_TrackingRun;

    public event Action<SpinInputPhase> PhaseChanged;

    public SpinInputPhase Phase { get; private set; }
    // Degrees, 0 ≤ angle < 360, clockwise from straight above the centre.
    public float FingerAngle { get; private set; }
    // The last lift inside the release zone in this attempt; (0, 0) before one.
    public float ReleaseX { get; private set; }
    public float ReleaseY { get; private set; }
    // The finger that started the spin.
    public int FingerId { get; private set; }
    public bool Tracking { get; private set; }

    public virtual void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        if (Flow != null)
            Flow.GameStateChanged += OnGameStateChanged;
        FindController();
    }

    public virtual void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnGameStateChanged;
    }

    // Looks up the controller and subscribes OnAthleteState to its state changes; without one
    // the input stays idle.
    protected abstract void FindController();
    // The athlete's state as a number; -1 without a controller.
    protected abstract int AthleteState();
    // The finger went down in the start zone.
    protected abstract void BeginSpin();
    // The tracked finger was lifted (or cancelled) at (x, y) in the given phase.
    protected abstract void Lift(SpinInputPhase phase, float x, float y);

    public void SetPhase(SpinInputPhase phase)
    {
        if (phase == Phase)
            return;
        Phase = phase;
        Action<SpinInputPhase> handler = PhaseChanged;
        if (handler != null)
            handler(phase);
    }

    public float AngleOfPoint(float x, float y)
    {
        return SpinZone.AngleOfPoint(x, y);
    }

    // A new attempt: a lift below the release zone must not throw at an earlier attempt's angle,
    // so the release point starts again at (0, 0), which lies outside the sector.
    public void OnGameStateChanged(Common.InGame.GameState state)
    {
        if (state != Common.InGame.GameState.AttemptStart)
            return;
        FingerAngle = 0.0f;
        ReleaseX = 0.0f;
        ReleaseY = 0.0f;
        SetPhase(SpinInputPhase.WaitingForZone);
    }

    // The controller's state changes: the release ends the tracking at once.
    public void OnAthleteState(int state)
    {
        if (state == ReleaseState)
            StopTracking();
    }

    public void StopTracking()
    {
        ++m_TrackingRun;
        Tracking = false;
    }

    public override void HandleActionInput()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && Flow != null && !Flow.IsLocalTurn())
            return;
        int state = AthleteState();
        if (state == ReadyState)
            BeginTracking(true);
        else if (state == SpinState)
            BeginTracking(false);
    }

    // The first touch that began this frame starts the tracking: while Ready only inside the
    // start zone; during the spin anywhere, still following the finger that started it.
    public void BeginTracking(bool inStartZone)
    {
        if (Tracking)
            return;
        TouchSample[] touches = TouchSource.Current.GetTouches();
        for (int i = 0; i < touches.Length; ++i)
        {
            TouchSample touch = touches[i];
            if (touch.Phase != TouchPhase.Began)
                continue;
            if (inStartZone)
            {
                if (!SpinZone.Start.Contains(touch.X, touch.Y))
                    continue;
                BeginSpin();
                FingerId = touch.FingerId;
            }
            StartTracking();
            return;
        }
    }

    void StartTracking()
    {
        Tracking = true;
        GameClock.Current.StartRoutine(this, TrackFinger(++m_TrackingRun));
    }

    // One pass a fixed step until the finger is no longer down.
    IEnumerator TrackFinger(int run)
    {
        bool keepGoing = true;
        while (keepGoing)
        {
            keepGoing = false;
            TouchSample[] touches = TouchSource.Current.GetTouches();
            for (int i = 0; i < touches.Length; ++i)
            {
                TouchSample touch = touches[i];
                if (touch.FingerId != FingerId)
                    continue;
                if (touch.Phase == TouchPhase.Ended || touch.Phase == TouchPhase.Canceled)
                {
                    Lift(Phase, touch.X, touch.Y);
                    if (run != m_TrackingRun)
                        yield break;
                    continue;
                }
                keepGoing = true;
                ProcessTouch(touch);
                break;
            }
            yield return GameClock.Current.WaitFixedStep();
            if (run != m_TrackingRun)
                yield break;
        }
        Tracking = false;
    }

    void ProcessTouch(TouchSample touch)
    {
        switch (Phase)
        {
        case SpinInputPhase.WaitingForZone:
            if (SpinZone.Spin.Contains(touch.X, touch.Y))
                SetPhase(SpinInputPhase.Turn1);
            break;
        case SpinInputPhase.Completed:
            break;
        default:
            FingerAngle = SpinZone.AngleOfPoint(touch.X, touch.Y);
            break;
        }
    }

    // Only a lift inside the release zone moves the release point.
    protected void RecordReleasePoint(float x, float y)
    {
        if (!SpinZone.Release.Contains(x, y))
            return;
        ReleaseX = x;
        ReleaseY = y;
    }
}
