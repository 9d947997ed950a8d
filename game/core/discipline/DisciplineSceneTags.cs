// Tags and object names that every discipline's scene shares. The flow object, the audio object,
// the flythroughs and the interpolation use the game core's tags (SceneLocator); the flythroughs'
// parents are named in ContentNames.
public static class DisciplineSceneTags
{
    public const string Controller = "EventController";
    public const string Hud = "EventHud";
    public const string Camera = "EventCamera";
    public const string Trajectory = "Trajectory";
    // Also the suffix of the remote athletes' object names.
    public const string AthleteSetup = "AthleteSetup";
}
