// The discus's overlay: the spin throws' overlay with the discus's icon; the last hint page comes
// with the last turn. Main thread only.
namespace DiscusEvent
{
    public class DiscusResultsGui : SpinThrowResultsGui
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public DiscusResultsGui()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, OnPhaseChanged);
        }

        protected override string AttemptIconPath { get { return "Overlay/DiscusIcon"; } }
        protected override SpinInputPhase LastPagePhase { get { return SpinInputPhase.Turn4; } }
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
            m_Hearing.Hear(hear ? DiscusLocator.FindController() : null, hear ? DiscusLocator.FindInput() : null);
        }
    }
}
