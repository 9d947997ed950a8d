// The HUD base of the four running events: the shared widgets and the scene's results.
// Main thread only.
using OrvikEngine;

public class RunningEventHud : EventHudBase
{
    // The dark plate the race clock is drawn on.
    public static readonly Rect ClockPlateRect = new Rect(824f, 40f, 200f, 66f);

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
