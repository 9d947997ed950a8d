// The high jump's touch HUD: the label goes at the set position and comes back once the jump is
// decided; a run-out past its jump window brings the rows back. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpHud : BarJumpHud
    {
        // Once the run-out has passed this progress without a jump, the rows come back.
        public const float RunOutJumpWindow = 0.15f;

        public IHighjumpController controller;
        public HighjumpPerformanceModel performance;

        protected override float Rating()
        {
            return performance != null ? performance.Rating : RunningPerformanceModel.MinRating;
        }

        protected override IBarHeightStepper FindStepper()
        {
            return HighjumpLocator.FindBarAdjuster();
        }

        protected override void HearController(bool hear)
        {
            if (hear)
            {
                controller = HighjumpLocator.FindController();
                performance = HighjumpPerformanceModel.Instance;
                if (controller != null)
                    controller.PlayerStateChanged += OnPlayerStateChanged;
                else
                    GameLog.Print("HUD: the scene has no high jump controller");
            }
            else if (controller != null)
            {
                controller.PlayerStateChanged -= OnPlayerStateChanged;
            }
        }

        // The jump window of the run-out has closed: the attempt's rows come back.
        protected override void OnActionFrame()
        {
            if (controller != null && controller.State == PlayerStateEnum.RunOut &&
                controller.Progress > RunOutJumpWindow && !BarShownUnpaused)
            {
                ShowBar();
                ShowRows();
            }
        }

        public void OnPlayerStateChanged(PlayerStateEnum state)
        {
            if (!Built)
                return;
            switch (state)
            {
            case PlayerStateEnum.GetSet:
                ShowLabel(false);
                break;
            case PlayerStateEnum.Balk:
            case PlayerStateEnum.Knocked:
            case PlayerStateEnum.Cleared:
                ShowLabel(true);
                UpdateAttemptMarks();
                ShowBar();
                ShowRows();
                break;
            case PlayerStateEnum.AttemptOver:
                UpdateAttemptMarks();
                break;
            }
        }
    }
}
