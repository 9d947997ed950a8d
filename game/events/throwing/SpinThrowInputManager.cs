// The spin input of one spin-throw discipline: it follows the discipline's controller, starts
// its spin and tells it of a lifted finger; the discipline says what a lift in each phase means.
// Main thread only.
public abstract class SpinThrowInputManager<TState, TOutcome> : SpinInputManager
    where TState : struct
    where TOutcome : struct
{
    ISpinThrowController<TState, TOutcome> m_Controller;

    public ISpinThrowController<TState, TOutcome> Controller { get { return m_Controller; } }

    // The discipline's controller in the scene.
    protected abstract ISpinThrowController<TState, TOutcome> LocateController();
    // The discipline's Spin state.
    protected abstract TState SpinningState { get; }

    protected override void FindController()
    {
        SetController(LocateController());
    }

    // Tests give their own controller.
    public void SetController(ISpinThrowController<TState, TOutcome> controller)
    {
        if (m_Controller != null)
            m_Controller.StateChanged -= OnControllerState;
        m_Controller = controller;
        if (m_Controller != null)
            m_Controller.StateChanged += OnControllerState;
    }

    public override void OnDestroy()
    {
        SetController(null);
        base.OnDestroy();
    }

    // Once a state change: the enumeration's number, as every spin throw numbers it.
    void OnControllerState(TState state)
    {
        OnAthleteState(System.Convert.ToInt32(state));
    }

    protected override int AthleteState()
    {
        return m_Controller == null ? -1 : m_Controller.StateNumber;
    }

    protected override void BeginSpin()
    {
        m_Controller.SetState(SpinningState);
    }
}
