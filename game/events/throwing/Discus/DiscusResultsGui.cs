// The discus's overlay: the spin throws' overlay with the discus's icon; the last hint page comes
// with the last turn. Main thread only.
namespace DiscusEvent
{
    public class DiscusResultsGui : SpinThrowResultsGui
    {
        IDiscusController m_Controller;
        IDiscusInput m_Input;

        protected override string AttemptIconPath { get { return "Overlay/DiscusIcon"; } }
        protected override SpinInputPhase LastPagePhase { get { return SpinInputPhase.Turn4; } }
        protected override string CurrentResultText { get { return m_Controller == null ? string.Empty : m_Controller.ResultText; } }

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
