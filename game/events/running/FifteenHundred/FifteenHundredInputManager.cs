// The 1500 m touch input: start swipe and running strokes, reported to the controller through
// IFifteenHundredInput. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredInputManager : RunningInputManager, IFifteenHundredInput
    {
        public IFifteenHundredController Controller { get; set; }

        protected override void FindController()
        {
            Controller = FifteenHundredLocator.FindController();
        }

        protected override int AthleteState()
        {
            return Controller != null ? (int)Controller.GetPlayerState() : -1;
        }
    }
}
