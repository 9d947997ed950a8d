// The discus's sounds: the spin throws' sounds hearing the discus controller. Main thread only.
namespace DiscusEvent
{
    public class DiscusAudio : SpinThrowAudio, IDiscusAudio
    {
        IDiscusController m_Controller;

        public static ThrowSoundState SoundState(PlayerStateEnum state)
        {
            return SoundState((int)state);
        }

        public void UpdateSounds(float progress, PlayerStateEnum state)
        {
            UpdateSoundsFor(progress, (int)state);
        }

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
