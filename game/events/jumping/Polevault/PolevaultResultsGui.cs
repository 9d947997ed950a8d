// The pole vault's overlay over the bar jumps' one: the start swipe's help while the athlete is
// ready, the strokes' through the run-up, and the plant's from the point of the plant window at
// which a plant is valid; any other step of the vault hides the help. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultResultsGui : BarJumpResultsGui<PlayerStateEnum>
    {
        public const int PlantPanel = 5;
        public static readonly BarJumpHelpLayout HelpPlaces = new BarJumpHelpLayout(200f, UILayout.Entry15);

        public IPolevaultController controller;

        protected override BarJumpHelpLayout Layout { get { return HelpPlaces; } }

        protected override IJumpBar FindBar()
        {
            return PolevaultLocator.FindBar();
        }

        protected override IDisciplineController<PlayerStateEnum> FindController()
        {
            controller = PolevaultLocator.FindController();
            return controller;
        }

        public override void OnUpdate()
        {
            if (Flow == null || controller == null || Flow.CurrentState != GameState.InAction ||
                controller.State != PlayerStateEnum.PlantWindow || helpPanel == PlantPanel)
                return;
            float progress = controller.Progress;
            if (progress >= PolevaultController.EarliestPlant && progress <= 1.0f)
                SetHelpPanel(PlantPanel);
        }

        public override void OnAthleteStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Ready:
                SetHelpPanel(3);
                break;
            case PlayerStateEnum.RunUp:
                SetHelpPanel(4);
                break;
            case PlayerStateEnum.SetOff:
            case PlayerStateEnum.PoleShift:
            case PlayerStateEnum.EarlyPlant:
            case PlayerStateEnum.RunThrough:
            case PlayerStateEnum.Swing:
            case PlayerStateEnum.BarFlight:
            case PlayerStateEnum.Cleared:
            case PlayerStateEnum.Failed:
                SetHelpPanel(0);
                break;
            }
        }
    }
}
