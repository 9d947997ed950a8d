// The shot put camera: the spin throws' camera, above and behind the circle in the action.
// Main thread only.
using OrvikEngine;

namespace ShotputEvent
{
    public class ShotputCamera : SpinThrowCamera
    {
        IShotputController m_Controller;

        protected override Vector3 CircleOffset { get { return new Vector3(0.0f, 4.0f, -1.0f); } }

        protected override ISpinThrowAttempt FindAttempt()
        {
            return ShotputLocator.FindController() as ISpinThrowAttempt;
        }

        protected override void HearController(bool hear)
        {
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            m_Controller = hear ? ShotputLocator.FindController() : null;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
        }

        public void OnStateChanged(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }
    }
}
