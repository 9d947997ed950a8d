// The shot put's sounds: the spin throws' sounds hearing the shot put controller; the landing
// logs a line before its sound. Main thread only.
namespace ShotputEvent
{
    public class ShotputAudio : SpinThrowAudio, IShotputAudio
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public ShotputAudio()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, null);
        }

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
            m_Hearing.Hear(hear ? ShotputLocator.FindController() : null, null);
        }
    }
}
