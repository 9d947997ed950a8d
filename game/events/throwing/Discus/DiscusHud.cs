// The discus's touch HUD: the spin throws' HUD hearing the discus controller. Main thread only.
namespace DiscusEvent
{
    public class DiscusHud : SpinThrowHud
    {
        IDiscusController m_Controller;

        protected override void HearController(bool hear)
        {
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            m_Controller = hear ? DiscusLocator.FindController() : null;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }
    }
}
