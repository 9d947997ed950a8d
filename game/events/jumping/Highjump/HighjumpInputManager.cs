// The high jump's touch input: the start swipe while the athlete waits, run-up strokes and the
// jump swipe during the run-up and the run-out. Main thread only.
namespace HighjumpEvent
{
    public class HighjumpInputManager : VerticalStrokeInput, IHighjumpInput
    {
        public IHighjumpController controller;

        protected override void FindController()
        {
            controller = HighjumpLocator.FindController();
        }

        protected override int AthleteState()
        {
            return controller != null ? (int)controller.State : -1;
        }

        protected override bool ReadsStartSwipe(int athleteState)
        {
            return athleteState == (int)PlayerStateEnum.WaitingForStart;
        }

        protected override bool ReadsStrokes(int athleteState)
        {
            return athleteState == (int)PlayerStateEnum.RunUp || athleteState == (int)PlayerStateEnum.RunOut;
        }
    }
}
