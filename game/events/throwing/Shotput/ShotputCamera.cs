// The shot put camera: the spin throws' camera, above and behind the circle in the action.
// Main thread only.
using OrvikEngine;

namespace ShotputEvent
{
    public class ShotputCamera : SpinThrowCamera
    {
        readonly SpinThrowHearing<PlayerStateEnum, ThrowOutcome> m_Hearing;

        public ShotputCamera()
        {
            m_Hearing = new SpinThrowHearing<PlayerStateEnum, ThrowOutcome>(OnAthleteState, null);
        }

        protected override Vector3 CircleOffset { get { return new Vector3(0.0f, 4.0f, -1.0f); } }

        protected override ISpinThrowAttempt FindAttempt()
        {
            return ShotputLocator.FindController() as ISpinThrowAttempt;
        }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear ? ShotputLocator.FindController() : null, null);
        }

        public void OnStateChanged(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }
    }
}
