// The shot put's spin input: a lift in Turn4 is too early, but the turn goes on to its end (the
// controller then drops the shot); a lift in the release window records where the finger left the
// screen and puts. Main thread only.
namespace ShotputEvent
{
    public class ShotputInputManager : SpinInputManager, IShotputInput
    {
        IShotputController m_Controller;

        public IShotputController Controller { get { return m_Controller; } }

        protected override void FindController()
        {
            SetController(ShotputLocator.FindController());
        }

        // Tests give their own controller.
        public void SetController(IShotputController controller)
        {
            if (m_Controller != null)
                m_Controller.StateChanged -= OnControllerState;
            m_Controller = controller;
            if (m_Controller != null)
                m_Controller.StateChanged += OnControllerState;
        }

        public override void OnDestroy()
        {
            SetController(null);
            base.OnDestroy();
        }

        void OnControllerState(PlayerStateEnum state)
        {
            OnAthleteState((int)state);
        }

        protected override int AthleteState()
        {
            return m_Controller == null ? -1 : (int)m_Controller.State;
        }

        protected override void BeginSpin()
        {
            m_Controller.SetState(PlayerStateEnum.Spin);
        }

        protected override void Lift(SpinInputPhase phase, float x, float y)
        {
            if (phase == SpinInputPhase.Turn4)
            {
                m_Controller.SetOutcome(ThrowOutcome.EarlyLift);
            }
            else if (phase == SpinInputPhase.ReleaseWindow)
            {
                RecordReleasePoint(x, y);
                m_Controller.SetOutcome(ThrowOutcome.Lifted);
                m_Controller.SetState(PlayerStateEnum.Release);
            }
        }
    }
}
