// The shot put's touch HUD: the spin throws' HUD hearing the shot put controller. Main thread only.
namespace ShotputEvent
{
    public class ShotputHud : SpinThrowHud
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public ShotputHud()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, null);
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear ? ShotputLocator.FindController() : null, null);
        }
    }
}
