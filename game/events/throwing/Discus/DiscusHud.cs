// The discus's touch HUD: the spin throws' HUD hearing the discus controller. Main thread only.
namespace DiscusEvent
{
    public class DiscusHud : SpinThrowHud
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public DiscusHud()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, null);
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear ? DiscusLocator.FindController() : null, null);
        }
    }
}
