// The shot putter's clips: the spin throwers' animation over the shot put source. Main thread only.
namespace ShotputEvent
{
    public class ShotputAthleteAnimation : SpinThrowAthleteAnimation
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public ShotputAthleteAnimation()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, OnPhaseChanged);
        }

        protected override string[] SourceClips { get { return ContentNames.ShotPutClips; } }
        protected override int CurrentState { get { return m_Hearing.State; } }
        protected override SpinInputPhase CurrentPhase
        {
            get { return m_Hearing.Input == null ? SpinInputPhase.WaitingForZone : m_Hearing.Input.Phase; }
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear ? ShotputLocator.FindController() : null, hear ? ShotputLocator.FindInput() : null);
        }
    }
}
