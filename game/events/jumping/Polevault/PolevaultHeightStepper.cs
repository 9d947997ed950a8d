// Moves the pole vault bar; a confirmation right after a game state change (a tap meant for the
// previous page) is ignored. Main thread only.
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
            return !flow.Settling;
        }
    }
}
