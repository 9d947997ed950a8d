// The shot put's overlay: the spin throws' overlay with the shot put's icon; the last hint page
// comes with the release window. Main thread only.
namespace ShotputEvent
{
    public class ShotputResultsGui : SpinThrowResultsGui
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public ShotputResultsGui()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, OnPhaseChanged);
        }

        protected override string AttemptIconPath { get { return "Overlay/ShotputIcon"; } }
        protected override SpinInputPhase LastPagePhase { get { return SpinInputPhase.ReleaseWindow; } }

        protected override string CurrentResultText
        {
            get
            {
                ISpinThrowRelease attempt = m_Hearing.Controller as ISpinThrowRelease;
                return attempt == null ? string.Empty : attempt.ResultText;
            }
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear ? ShotputLocator.FindController() : null, hear ? ShotputLocator.FindInput() : null);
        }
    }
}
