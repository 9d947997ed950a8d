// The pole vault's touch HUD: the label, bar and rows of the attempt's start stay until the athlete
// sets off and come back, with the attempt's marks, once the vault is decided. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultHud : BarJumpHud
    {
        public IPolevaultController controller;
        public PolevaultPerformanceModel model;

        protected override float Rating()
        {
            return model != null ? model.Rating : RunningPerformanceModel.MinRating;
        }

        protected override bool ResultUntilSetOff { get { return true; } }

        protected override IBarHeightStepper FindStepper()
        {
            return PolevaultLocator.FindHeightStepper();
        }

        protected override void HearController(bool hear)
        {
            if (hear)
            {
                controller = PolevaultLocator.FindController();
                model = PolevaultPerformanceModel.Instance;
                if (controller != null)
                    controller.PlayerStateChanged += OnPlayerStateChanged;
                else
                    GameLog.Print("HUD: the scene has no pole vault controller");
            }
            else if (controller != null)
            {
                controller.PlayerStateChanged -= OnPlayerStateChanged;
            }
        }

        public void OnPlayerStateChanged(PlayerStateEnum state)
        {
            if (!Built)
                return;
            switch (state)
            {
            case PlayerStateEnum.SetOff:
                HideResult();
                break;
            case PlayerStateEnum.EarlyPlant:
            case PlayerStateEnum.RunThrough:
            case PlayerStateEnum.Cleared:
            case PlayerStateEnum.Failed:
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
