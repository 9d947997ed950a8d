// Two numbers of the javelin that live with the running events: the camera's wait on the landing
// view in seconds, and the run-up progress from which a release counts as early.
public static class JavelinConstants
{
    public static readonly float LandingViewWait;
    public static readonly float EarlyReleaseProgress;

    static JavelinConstants()
    {
        LandingViewWait = 1.0f;
        EarlyReleaseProgress = 0.4f;
    }
}
