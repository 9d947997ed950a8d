// The shot put's touch HUD: the spin throws' HUD hearing the shot put controller. Main thread only.
namespace ShotputEvent
{
    public class ShotputHud : SpinThrowHud
    {
        IShotputController m_Controller;

        protected override void HearController(bool hear)
        {
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            m_Controller = hear ? ShotputLocator.FindController() : null;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }
    }
}
