// A 400 m controller whose athlete state the test sets.
namespace RunningInputScoringTests
{
    public class FourHundredControllerDouble : ControllerDouble<FourHundredEvent.PlayerStateEnum>,
        FourHundredEvent.IFourHundredController
    {
    }
}
