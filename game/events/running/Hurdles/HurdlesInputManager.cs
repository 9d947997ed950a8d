// The hurdles touch input: start swipe and running strokes as in the sprints, and the jump
// swipe, a stroke flicked upwards that ends more than 120 pixels up and 106.5 pixels right of
// where it began, which makes the athlete jump. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesInputManager : RunningInputManager, IHurdlesInput
    {
        public const float JumpRise = 120.0f;
        public const float JumpReach = 106.5f;

        public IHurdlesController Controller { get; set; }

        protected override void FindController()
        {
            Controller = HurdlesLocator.FindController();
        }

        protected override int AthleteState()
        {
            return Controller != null ? (int)Controller.GetPlayerState() : -1;
        }

        protected override void OnJumpStroke(Stroke stroke)
        {
            if (Controller != null && -stroke.distance > JumpRise && -stroke.lateral > JumpReach)
                Controller.Jump();
        }
    }
}
