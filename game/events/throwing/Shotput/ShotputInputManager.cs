// The shot put's spin input: a lift in Turn4 is too early, but the turn goes on to its end (the
// controller then drops the shot); a lift in the release window records where the finger left the
// screen and puts. Main thread only.
namespace ShotputEvent
{
    public class ShotputInputManager : SpinThrowInputManager<PlayerStateEnum, ThrowOutcome>, IShotputInput
    {
        protected override ISpinThrowController<PlayerStateEnum, ThrowOutcome> LocateController()
        {
            return ShotputLocator.FindController();
        }

        protected override PlayerStateEnum SpinningState { get { return PlayerStateEnum.Spin; } }

        protected override void Lift(SpinInputPhase phase, float x, float y)
        {
            if (phase == SpinInputPhase.Turn4)
            {
                Controller.SetOutcome(ThrowOutcome.EarlyLift);
            }
            else if (phase == SpinInputPhase.ReleaseWindow)
            {
                RecordReleasePoint(x, y);
                Controller.SetOutcome(ThrowOutcome.Lifted);
                Controller.SetState(PlayerStateEnum.Release);
            }
        }
    }
}
