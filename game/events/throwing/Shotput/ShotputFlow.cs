// The shot put's game flow: the spin throws' flow over the shot put's controller and HUD. Main
// thread only.
namespace ShotputEvent
{
    public class ShotputFlow : SpinThrowFlow<IShotputController, PlayerStateEnum>
    {
        protected override IShotputController FindController() { return ShotputLocator.FindController(); }
        protected override IEventHud FindHud() { return ShotputLocator.FindHud(); }
    }
}
