// A 100 m controller whose athlete state the test sets.
namespace RunningInputScoringTests
{
    public class SprintControllerDouble : ControllerDouble<HundredMetresEvent.PlayerStateEnum>,
        HundredMetresEvent.IHundredMetresController
    {
    }
}
