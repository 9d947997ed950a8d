// The shot put's sounds: the spin throws' sounds hearing the shot put controller; the landing
// logs a line before its sound. Main thread only.
namespace ShotputEvent
{
    public class ShotputAudio : SpinThrowAudio, IShotputAudio
    {
        IShotputController m_Controller;

        public void UpdateSounds(float progress, PlayerStateEnum state)
        {
            UpdateSoundsFor(progress, (int)state);
        }

        protected override void BeforeLanding()
        {
            GameLog.Print("Shot put: the shot is down");
        }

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
