// What a spin throw's presentation component hears: the discipline's controller, whose state
// changes it passes on by number, and the spin input, whose phase changes it passes on. A new
// Hear lets go of the last pair. Main thread only.
using System;

public sealed class SpinThrowHearing<TState, TOutcome>
    where TState : struct
    where TOutcome : struct
{
    readonly Action<int> m_OnState;
    readonly Action<SpinInputPhase> m_OnPhase;
    ISpinThrowController<TState, TOutcome> m_Controller;
    ISpinInput m_Input;

    // Without onPhase the input's phases are not heard.
    public SpinThrowHearing(Action<int> onState, Action<SpinInputPhase> onPhase)
    {
        m_OnState = onState;
        m_OnPhase = onPhase;
    }

    public ISpinThrowController<TState, TOutcome> Controller { get { return m_Controller; } }
    public ISpinInput Input { get { return m_Input; } }

    // The controller's state by number; Idle without one.
    public int State { get { return m_Controller == null ? ThrowStates.Idle : m_Controller.StateNumber; } }

    public void Hear(ISpinThrowController<TState, TOutcome> controller, ISpinInput input)
    {
        if (m_Controller != null)
            m_Controller.StateChanged -= OnStateChanged;
        if (m_Input != null && m_OnPhase != null)
            m_Input.PhaseChanged -= m_OnPhase;
        m_Controller = controller;
        m_Input = input;
        if (m_Controller != null)
            m_Controller.StateChanged += OnStateChanged;
        if (m_Input != null && m_OnPhase != null)
            m_Input.PhaseChanged += m_OnPhase;
    }

    // Once a state change: the enumeration's number, as every spin throw numbers it.
    void OnStateChanged(TState state)
    {
        m_OnState(Convert.ToInt32(state));
    }
}
