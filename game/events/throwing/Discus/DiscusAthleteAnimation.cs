// The discus thrower's clips: the spin throwers' animation over the discus source. Main thread only.
namespace DiscusEvent
{
    public class DiscusAthleteAnimation : SpinThrowAthleteAnimation
    {
        IDiscusController m_Controller;
        IDiscusInput m_Input;

        protected override string[] SourceClips { get { return ContentNames.DiscusClips; } }
        protected override int CurrentState { get { return m_Controller == null ? ThrowStates.Idle : (int)m_Controller.State; } }
        protected override SpinInputPhase CurrentPhase
        {
            get { return m_Input == null ? SpinInputPhase.WaitingForZone : m_Input.Phase; }
        }

        protected override void HearController(bool hear)
        {
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            if (m_Input != null)
                m_Input.PhaseChanged -= OnPhaseChanged;
            m_Controller = hear ? DiscusLocator.FindController() : null;
            m_Input = hear ? DiscusLocator.FindInput() : null;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
            if (m_Input != null)
                m_Input.PhaseChanged += OnPhaseChanged;
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }
    }
}
