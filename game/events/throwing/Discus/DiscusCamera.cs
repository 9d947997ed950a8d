// The discus camera: the spin throws' camera, above and beside the circle in the action.
// Main thread only.
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusCamera : SpinThrowCamera
    {
        IDiscusController m_Controller;

        protected override Vector3 CircleOffset { get { return new Vector3(1.0f, 3.0f, 0.0f); } }

        protected override ISpinThrowAttempt FindAttempt()
        {
            return DiscusLocator.FindController();
        }

        protected override void HearController(bool hear)
        {
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            m_Controller = hear ? DiscusLocator.FindController() : null;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
        }

        public void OnStateChanged(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }
    }
}
