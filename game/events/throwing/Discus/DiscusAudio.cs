// The discus's sounds: the spin throws' sounds hearing the discus controller. Main thread only.
namespace DiscusEvent
{
    public class DiscusAudio : SpinThrowAudio, IDiscusAudio
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public DiscusAudio()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, null);
        }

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
            m_Hearing.Hear(hear ? DiscusLocator.FindController() : null, null);
        }
    }
}
