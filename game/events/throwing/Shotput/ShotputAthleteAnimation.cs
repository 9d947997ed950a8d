// The shot putter's clips: the spin throwers' animation over the shot put source. Main thread only.
namespace ShotputEvent
{
    public class ShotputAthleteAnimation : SpinThrowAthleteAnimation
    {
        IShotputController m_Controller;
        IShotputInput m_Input;

        protected override string[] SourceClips { get { return ContentNames.ShotPutClips; } }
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
            m_Controller = hear ? ShotputLocator.FindController() : null;
            m_Input = hear ? ShotputLocator.FindInput() : null;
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
