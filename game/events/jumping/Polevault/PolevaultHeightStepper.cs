// Moves the pole vault bar; the confirmation only while the bar is set (a key in the attempt
// would end it), and not right after a game state change (a tap meant for the previous page).
// Main thread only.
namespace PolevaultEvent
{
    public class PolevaultHeightStepper : BarHeightStepper
    {
        protected override IJumpBar FindBar()
        {
            return PolevaultLocator.FindBar();
        }

        protected override bool CanConfirm()
        {
            return !flow.Settling && flow.CurrentState == Common.InGame.GameState.AttemptStart;
        }
    }
}
