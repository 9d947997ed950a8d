// A spin throw's relay with the controller's side filled in over the discipline's state and
// outcome enumerations: the state by number and by name, the distance, a peer's drop (the early
// lift's outcome, then the drop) and release. A discipline gives its channel, its early lift and
// its scene's controller. Main thread only.
public abstract class SpinThrowControllerRelay<TState, TOutcome> : SpinThrowStateMachine, ISpinThrowRelay<TState>
    where TState : struct
    where TOutcome : struct
{
    readonly TOutcome m_EarlyLift;

    protected SpinThrowControllerRelay(TOutcome earlyLift)
    {
        m_EarlyLift = earlyLift;
    }

    public ISpinThrowController<TState, TOutcome> Controller { get; set; }

    // The scene's controller, found at start.
    protected abstract ISpinThrowController<TState, TOutcome> LocateController();

    ISpinThrowRelease Attempt { get { return Controller as ISpinThrowRelease; } }

    public override void Start()
    {
        base.Start();
        Controller = LocateController();
    }

    public void SendPlayerState(TState state)
    {
        SendPlayerStateName(state.ToString());
    }

    protected override int ControllerState { get { return Controller.StateNumber; } }

    protected override void SetControllerState(string name)
    {
        Controller.SetState(Name<TState>(name));
    }

    protected override void SetControllerDistance(float distance)
    {
        if (Attempt != null)
            Attempt.SetDistance(distance);
    }

    protected override void ReplayDrop(float power)
    {
        Controller.SetOutcome(m_EarlyLift);
        if (Attempt != null)
            Attempt.Drop(power);
    }

    protected override void ReplayRelease(float angle, float power)
    {
        if (Attempt != null)
            Attempt.Release(angle, power);
    }
}
