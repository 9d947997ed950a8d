// The pole vault's touch input: the start swipe while the athlete is ready, run strokes in the
// run-up's three sections and the plant, an upward flick of more than 80 pixels in all. The
// gestures go straight to the controller. Main thread only.
namespace PolevaultEvent
{
    public class PolevaultInputManager : VerticalStrokeInput
    {
        public const float PlantNetLength = 80.0f;

        public IPolevaultController controller;

        protected override float JumpNet { get { return PlantNetLength; } }

        public override void Start()
        {
            base.Start();
            StartSwiped += OnStartSwiped;
            StrokeMeasured += OnStroke;
            JumpSwiped += OnPlant;
        }

        protected override void FindController()
        {
            controller = PolevaultLocator.FindController();
        }

        protected override int AthleteState()
        {
            return controller != null ? (int)controller.State : -1;
        }

        protected override bool ReadsStartSwipe(int athleteState)
        {
            return athleteState == (int)PlayerStateEnum.Ready;
        }

        protected override bool ReadsStrokes(int athleteState)
        {
            return athleteState == (int)PlayerStateEnum.RunUp || athleteState == (int)PlayerStateEnum.PoleShift ||
                   athleteState == (int)PlayerStateEnum.PlantWindow;
        }

        void OnStartSwiped()
        {
            if (controller != null)
                controller.StartRun();
        }

        void OnStroke(float length, float duration)
        {
            if (controller != null)
                controller.AddStroke(length, duration);
        }

        void OnPlant()
        {
            if (controller != null)
                controller.PlantSwipe();
        }
    }
}
