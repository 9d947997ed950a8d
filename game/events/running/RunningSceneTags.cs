// Object names of the four running scenes beyond those every discipline shares
// (DisciplineSceneTags).
public static class RunningSceneTags
{
    public const string RacePath = ContentNames.RacePath;
    public const string RunOutPath = ContentNames.RunOutPath;
    public const string TrackCentre = ContentNames.TrackCentre;
    // The athlete's marker the camera follows.
    public const string ContactBone = ContentNames.CameraTarget;
    // The parents of the presentation's and the set position's flythroughs.
    public const string PresentationFlythrough = ContentNames.PresentationFlythrough;
    public const string SetFlythrough = ContentNames.SetFlythrough;
}
