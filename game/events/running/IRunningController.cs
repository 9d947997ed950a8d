// A running discipline's controller as the scene's other components reach it (flow, animation,
// camera, HUD, overlay, audio, input and the peer relay), over the discipline's athlete states.
// The state-change event comes first (IDisciplineController). Main thread only.
using OrvikEngine;

public interface IRunningController<TState> : IDisciplineController<TState> where TState : struct
{
    // The local athlete's state.
    TState GetPlayerState();
    // Raises PlayerStateChanged when the state changes.
    void SetPlayerState(TState state);
    // The controller's own transform, which carries the athlete.
    Transform GetAthleteTransform();
    // The marker on the athlete that the event camera follows; null before the first spawn.
    Transform GetCameraTarget();
    // Progress through the current state's phase.
    float GetProgress();
    // Seconds left of the start countdown.
    float GetCountdown();
    void SetCountdown(float seconds);
    // The race clock in game seconds.
    float GetClock();
    void SetClock(float seconds);
    // The race clock or the finish time as shown on screen.
    string GetTimeText();
    // False while the controller has no athlete.
    bool IsSetSequenceDone();
    // The finish time in game seconds.
    float GetResult();
    // The two devices' hand-shake after the reactions.
    bool IsLocalFinished();
    void SetLocalFinished(bool finished);
    bool IsPeerFinished();
    void SetPeerFinished(bool finished);
    // The peer athlete's finish time; 0 while none has arrived.
    float GetOtherResult();
    void SetOtherResult(float seconds);
}
