// Tags and object names that every discipline's scene shares. The flow object, the audio object,
// the flythroughs and the interpolation use the game core's tags (SceneLocator); the flythroughs'
// parents are named in ContentNames.
public static class DisciplineSceneTags
{
    public const string Controller = ContentNames.ControllerTag;
    public const string Hud = ContentNames.HudTag;
    public const string Camera = ContentNames.CameraTag;
    public const string Trajectory = ContentNames.TrajectoryTag;
    // Also the suffix of the remote athletes' object names.
    public const string AthleteSetup = ContentNames.AthleteSetupTag;

    // The flythrough parents, one for each game state that has a flythrough.
    public const string PresentationFlythroughParent = ContentNames.PresentationFlythrough;
    public const string SetFlythroughParent = ContentNames.SetFlythrough;
}
