// Object names of the four running scenes beyond those every discipline shares
// (DisciplineSceneTags).
public static class RunningSceneTags
{
    public const string RacePath = "RacePath";
    public const string RunOutPath = "RunOutPath";
    public const string TrackCentre = "TrackCentre";
    // The athlete's marker the camera follows.
    public const string ContactBone = ContentNames.CameraTarget;
    // The parents of the presentation's and the set position's flythroughs.
    public const string PresentationFlythrough = ContentNames.PresentationFlythrough;
    public const string SetFlythrough = ContentNames.SetFlythrough;
}
