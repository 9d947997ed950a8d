// The spin throws' probe beside the shot put's controller.
using ShotputEvent;

namespace ContentTestScripts
{
    public class ShotputProbe : SpinThrowProbe
    {
        protected override string Label { get { return "Shot put"; } }
        protected override EventEnum Event { get { return EventEnum.Shotput; } }
        protected override float PointsA { get { return 51.39f; } }
        protected override float PointsB { get { return 1.5f; } }
        protected override float PointsC { get { return 1.05f; } }
        protected override SpinPerformanceModel Model { get { return ShotputPerformanceModel.Instance; } }
        protected override ISpinInput FindInput() { return ShotputLocator.FindInput(); }

        protected override ISpinThrowRelease HearController()
        {
            IShotputController controller = ShotputLocator.FindController();
            if (controller != null)
                controller.StateChanged += state => OnStateChanged(state.ToString());
            return controller as IShotputAttempt;
        }
    }
}
