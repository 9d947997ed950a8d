// The discus camera: the spin throws' camera, above and beside the circle in the action.
// Main thread only.
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusCamera : SpinThrowCamera
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public DiscusCamera()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, null);
        }

        protected override Vector3 CircleOffset { get { return new Vector3(1.0f, 3.0f, 0.0f); } }

        protected override ISpinThrowAttempt FindAttempt()
        {
            return DiscusLocator.FindController();
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear ? DiscusLocator.FindController() : null, null);
        }

        public void OnStateChanged(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }
    }
}
