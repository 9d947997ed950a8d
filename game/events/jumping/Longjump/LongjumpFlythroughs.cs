// The long jump scene's flythroughs: the presentation's and the set position's, registered by
// the names of their parents. Main thread only.
namespace LongjumpEvent
{
    public class LongjumpFlythroughs : FlythroughCameraManager
    {
        protected override void RegisterFlythroughs()
        {
            RegisterFlythroughsByParent();
        }
    }
}
