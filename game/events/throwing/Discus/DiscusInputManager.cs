// The discus's spin input: a lift in Turn4 drops the discus; a lift in the release window records
// where the finger left the screen and throws. Main thread only.
namespace DiscusEvent
{
    public class DiscusInputManager : SpinThrowInputManager<PlayerStateEnum, ThrowOutcome>, IDiscusInput
    {
        protected override ISpinThrowController<PlayerStateEnum, ThrowOutcome> LocateController()
        {
            return DiscusLocator.FindController();
        }

        protected override PlayerStateEnum SpinningState { get { return PlayerStateEnum.Spin; } }

        protected override void Lift(SpinInputPhase phase, float x, float y)
        {
            if (phase == SpinInputPhase.Turn4)
            {
                Controller.SetState(PlayerStateEnum.Dropped);
            }
            else if (phase == SpinInputPhase.ReleaseWindow)
            {
                RecordReleasePoint(x, y);
                Controller.SetState(PlayerStateEnum.Release);
            }
        }
    }
}
