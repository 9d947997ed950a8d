// A running scene's flythroughs: the presentation's and the set position's, registered by the
// names of their parents. Main thread only.
public class RunningFlythroughs : FlythroughCameraManager
{
    protected override void RegisterFlythroughs()
    {
        RegisterFlythroughsByParent();
    }
}
