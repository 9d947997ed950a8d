// The discus's spin input: a lift in Turn4 drops the discus; a lift in the release window records
// where the finger left the screen and throws. Main thread only.
namespace DiscusEvent
{
    public class DiscusInputManager : SpinInputManager, IDiscusInput
    {
        IDiscusController m_Controller;

        public IDiscusController Controller { get { return m_Controller; } }

        protected override void FindController()
        {
            SetController(DiscusLocator.FindController());
        }

        // Tests give their own controller.
        public void SetController(IDiscusController controller)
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
                m_Controller.SetState(PlayerStateEnum.Dropped);
            }
            else if (phase == SpinInputPhase.ReleaseWindow)
            {
                RecordReleasePoint(x, y);
                m_Controller.SetState(PlayerStateEnum.Release);
            }
        }
    }
}
