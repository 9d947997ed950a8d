// The 100 m touch input: start swipe and running strokes, reported to the controller through
// IHundredMetresInput. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresInputManager : RunningInputManager, IHundredMetresInput
    {
        public IHundredMetresController Controller { get; set; }

        protected override void FindController()
        {
            Controller = HundredMetresLocator.FindController();
        }

        protected override int AthleteState()
        {
            return Controller != null ? (int)Controller.GetPlayerState() : -1;
        }
    }
}
