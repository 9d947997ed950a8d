// The 400 m touch input: start swipe and running strokes, reported to the controller through
// IFourHundredInput. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredInputManager : RunningInputManager, IFourHundredInput
    {
        public IFourHundredController Controller { get; set; }

        protected override void FindController()
        {
            Controller = FourHundredLocator.FindController();
        }

        protected override int AthleteState()
        {
            return Controller != null ? (int)Controller.GetPlayerState() : -1;
        }
    }
}
