// Tags and object names shared by the four running scenes. The flow object, the audio object,
// the flythroughs and the interpolation use the game core's tags (SceneLocator).
public static class RunningSceneTags
{
    public const string Controller = "EventController";
    public const string Hud = "EventHud";
    public const string Camera = "EventCamera";
    // Also the high jump's trajectory tag.
    public const string Trajectory = "Trajectory";
    // Also the suffix of the remote athletes' object names.
    public const string AthleteSetup = "AthleteSetup";

    public const string PresentationFlythroughParent = "PresentationFlythrough";
    public const string SetFlythroughParent = "SetFlythrough";
    public const string RacePath = "RacePath";
    public const string RunOutPath = "RunOutPath";
    public const string TrackCentre = "TrackCentre";
    public const string ContactBone = "Bip01 R Foot";
}
