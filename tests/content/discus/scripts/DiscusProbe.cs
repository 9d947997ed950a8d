// The spin throws' probe beside the discus's controller.
using DiscusEvent;

namespace ContentTestScripts
{
    public class DiscusProbe : SpinThrowProbe
    {
        protected override string Label { get { return "Discus"; } }
        protected override EventEnum Event { get { return EventEnum.Discus; } }
        protected override float PointsA { get { return 12.91f; } }
        protected override float PointsB { get { return 4.0f; } }
        protected override float PointsC { get { return 1.1f; } }
        protected override SpinPerformanceModel Model { get { return DiscusPerformanceModel.Instance; } }
        protected override ISpinInput FindInput() { return DiscusLocator.FindInput(); }

        protected override ISpinThrowRelease HearController()
        {
            IDiscusController controller = DiscusLocator.FindController();
            if (controller != null)
                controller.StateChanged += state => OnStateChanged(state.ToString());
            return controller;
        }
    }
}
