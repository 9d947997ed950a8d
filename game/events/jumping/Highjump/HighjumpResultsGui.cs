// The high jump's overlay over the bar jumps' one: the start swipe's, the strokes' and the jump's
// help follow the athlete's states, the jump's also the run-up's last part and the run-out's
// jump window. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpResultsGui : BarJumpResultsGui<PlayerStateEnum>
    {
        // The jump window's help: from this run-up progress to its end, and in the run-out's window.
        public const float JumpHelpFrom = 0.85f;
        public const float RunOutHelpWindow = 0.15f;
        public const int PanelCount = 6;
        public static readonly BarJumpHelpLayout HelpPlaces = new BarJumpHelpLayout(0f, UILayout.Entry16);

        public IHighjumpController controller;

        protected override BarJumpHelpLayout Layout { get { return HelpPlaces; } }

        protected override IJumpBar FindBar()
        {
            return HighjumpLocator.FindBar();
        }

        protected override IDisciplineController<PlayerStateEnum> FindController()
        {
            controller = HighjumpLocator.FindController();
            return controller;
        }

        // The jump help follows the run-up's last part and the run-out's jump window.
        public override void OnUpdate()
        {
            if (Flow == null || controller == null || Flow.CurrentState != GameState.InAction)
                return;
            float progress = controller.Progress;
            if (controller.State == PlayerStateEnum.RunUp)
            {
                if (progress >= JumpHelpFrom && progress <= 1.0f && helpPanel != 5)
                    SetHelpPanel(5);
            }
            else if (controller.State == PlayerStateEnum.RunOut)
            {
                float scaled = progress * JumpHelpFrom;
                int panel = scaled >= 0.0f && scaled <= RunOutHelpWindow ? 5 : 0;
                if (panel != helpPanel)
                    SetHelpPanel(panel);
            }
        }

        public override void OnAthleteStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.WaitingForStart:
                SetHelpPanel(3);
                break;
            case PlayerStateEnum.GetSet:
                SetHelpPanel(4);
                break;
            case PlayerStateEnum.TakeOff:
            case PlayerStateEnum.Balk:
                SetHelpPanel(0);
                break;
            }
        }
    }
}
