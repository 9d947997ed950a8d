// Moves the high jump bar for the HUD's buttons and the keyboard: steps only while the athlete
// walks to the start, the confirmation in any state. Main thread only.
using Common.InGame;

namespace HighjumpEvent
{
    public class HighjumpBarAdjuster : GameBehaviour, IBarHeightStepper
    {
        public IGameFlow flow;
        public IJumpBar bar;

        public void Start()
        {
            flow = SceneLocator.FindGameFlow();
            bar = HighjumpLocator.FindBar();
        }

        public void Adjust(bool up, int steps)
        {
            if (flow != null && bar != null && flow.CurrentState == GameState.AttemptStart)
                bar.MoveBar(up, steps);
        }

        public void Confirm()
        {
            if (flow != null)
                flow.AdvanceGameState();
        }
    }
}
