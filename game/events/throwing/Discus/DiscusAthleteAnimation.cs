// The discus thrower's clips: the spin throwers' animation over the discus source. Main thread only.
namespace DiscusEvent
{
    public class DiscusAthleteAnimation : SpinThrowAthleteAnimation
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public DiscusAthleteAnimation()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, OnPhaseChanged);
        }

        protected override string[] SourceClips { get { return ContentNames.DiscusClips; } }
        protected override int CurrentState { get { return m_Hearing.State; } }
        protected override SpinInputPhase CurrentPhase
        {
            get { return m_Hearing.Input == null ? SpinInputPhase.WaitingForZone : m_Hearing.Input.Phase; }
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear ? DiscusLocator.FindController() : null, hear ? DiscusLocator.FindInput() : null);
        }
    }
}
