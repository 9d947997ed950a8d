// The javelin's flythroughs: the presentation's and the set position's, by their parents' names.
// Main thread only.
namespace JavelinEvent
{
    public class JavelinFlythroughManager : FlythroughCameraManager
    {
        protected override void RegisterFlythroughs()
        {
            RegisterFlythroughsByParent();
        }
    }
}
