// Moves a jump bar for the HUD's buttons and the keyboard: steps only while the athlete walks to
// the start; the confirmation advances the game state when the discipline allows it. Main thread
// only.
using Common.InGame;

public abstract class BarHeightStepper : GameBehaviour, IBarHeightStepper
{
    public IGameFlow flow;
    public IJumpBar bar;

    protected abstract IJumpBar FindBar();

    public void Start()
    {
        flow = SceneLocator.FindGameFlow();
        bar = FindBar();
    }

    public void Adjust(bool up, int steps)
    {
        if (flow != null && bar != null && flow.CurrentState == GameState.AttemptStart)
            bar.MoveBar(up, steps);
    }

    public void Confirm()
    {
        if (flow != null && CanConfirm())
            flow.AdvanceGameState();
    }

    protected virtual bool CanConfirm()
    {
        return true;
    }
}
