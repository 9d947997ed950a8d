// A flow with no reactions of its own, so that nothing subscribes to its state changes.
namespace GameCoreTests
{
    public class BareFlow : GameFlowController
    {
        public override void RequestAdvance()
        {
        }
    }
}
