// The discipline's game flow over the running events' shared flow; a touch that moves the game
// on also holds the recently-advanced flag for a moment. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesFlow : RunningFlow<IHurdlesController, PlayerStateEnum>
    {
        // True for 0.2 s after a touch moved the game on.
        public bool RecentlyAdvanced { get; set; }

        protected override IHurdlesController FindController() { return HurdlesLocator.FindController(); }
        protected override IEventHud FindHud() { return HurdlesLocator.FindHud(); }

        protected override void OnAdvancedByTouch()
        {
            GameClock.Current.StartRoutine(this, new HurdlesAdvanceHold(this));
        }
    }
}
