// The discus's game flow: the spin throws' flow over the discus's controller and HUD. Main
// thread only.
namespace DiscusEvent
{
    public class DiscusFlow : SpinThrowFlow<IDiscusController, PlayerStateEnum>
    {
        protected override IDiscusController FindController() { return DiscusLocator.FindController(); }
        protected override IEventHud FindHud() { return DiscusLocator.FindHud(); }
    }
}
