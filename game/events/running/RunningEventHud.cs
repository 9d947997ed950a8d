// The HUD base of the four running events: the shared widgets and the scene's results.
// Main thread only.
public class RunningEventHud : EventHudBase
{
    public IEventResults EventResults;

    public override void Start()
    {
        base.Start();
        EventResults = SceneLocator.FindEventResults();
    }

    public override void SetVisible(bool paused)
    {
        base.SetVisible(paused);
    }

    public override void BuildWidgets()
    {
        base.BuildWidgets();
    }
}
