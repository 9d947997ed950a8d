// The shot put's overlay: the spin throws' overlay with the shot put's icon; the last hint page
// comes with the release window. Main thread only.
namespace ShotputEvent
{
    public class ShotputResultsGui : SpinThrowResultsGui
    {
        IShotputController m_Controller;
        IShotputInput m_Input;

        protected override string AttemptIconPath { get { return "Overlay/ShotputIcon"; } }
        protected override SpinInputPhase LastPagePhase { get { return SpinInputPhase.ReleaseWindow; } }

        protected override string CurrentResultText
        {
            get
            {
                IShotputAttempt attempt = m_Controller as IShotputAttempt;
                return attempt == null ? string.Empty : attempt.ResultText;
            }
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
