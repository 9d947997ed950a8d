// The long jump's touch input: the start swipe while the athlete waits, run strokes while it sets
// off (past SetOffReading) and runs up, and the take-off swipe: a stroke with a fast upward frame
// that went up by more than TakeOffRise and right by more than TakeOffReach pixels in all, whose
// angle above the horizontal is the take-off angle. The controller decides whether a gesture
// counts. Main thread only: the controller's handlers run inside this component's update.
using System;

namespace LongjumpEvent
{
    public class LongjumpInputManager : RunningInputManager, ILongjumpInput
    {
        public const float TakeOffRise = 192.0f;
        public const float TakeOffReach = 170.4f;
        public const float SetOffReading = 0.6f;
        const double kDegreesPerRadian = 57.2957764;

        public ILongjumpController controller;

        protected override void FindController()
        {
            controller = LongjumpLocator.FindController();
            StartSwiped -= OnStartSwipe;
            StrokeMeasured -= OnStroke;
            StartSwiped += OnStartSwipe;
            StrokeMeasured += OnStroke;
        }

        void OnStartSwipe()
        {
            if (controller != null)
                controller.StartRun();
        }

        void OnStroke(float length, float seconds)
        {
            if (controller != null)
                controller.AddStroke(length, seconds);
        }

        protected override int AthleteState()
        {
            return controller != null ? (int)controller.State : -1;
        }

        public override void HandleActionInput()
        {
            if (controller == null)
                return;
            switch (controller.State)
            {
            case PlayerStateEnum.Ready:
                TrackTouches();
                break;
            case PlayerStateEnum.RunUp:
                UpdateStrokes();
                break;
            case PlayerStateEnum.SetOff:
                if (controller.Progress > SetOffReading)
                    UpdateStrokes();
                break;
            }
        }

        // Movements are summed negated: up and right make both sums negative.
        protected override void OnJumpStroke(Stroke stroke)
        {
            float rise = -stroke.distance;
            float reach = -stroke.lateral;
            if (rise > TakeOffRise && reach > TakeOffReach && controller != null)
                controller.JumpSwipe((float)(Math.Atan(rise / reach) * kDegreesPerRadian));
        }
    }
}
