// Moves the high jump bar; the confirmation in any state. Main thread only.
namespace HighjumpEvent
{
    public class HighjumpBarAdjuster : BarHeightStepper
    {
        protected override IJumpBar FindBar()
        {
            return HighjumpLocator.FindBar();
        }
    }
}
