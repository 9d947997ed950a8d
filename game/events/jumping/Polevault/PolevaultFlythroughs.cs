// The pole vault scene's flythroughs: the presentation's and the set position's, registered by
// the names of their parents. Main thread only.
namespace PolevaultEvent
{
    public class PolevaultFlythroughs : FlythroughCameraManager
    {
        protected override void RegisterFlythroughs()
        {
            RegisterFlythroughsByParent();
        }
    }
}
