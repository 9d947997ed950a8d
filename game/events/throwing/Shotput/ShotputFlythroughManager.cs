// The shot put's flythroughs: the presentation's and the set position's, by their parents' names.
// Main thread only.
namespace ShotputEvent
{
    public class ShotputFlythroughManager : FlythroughCameraManager
    {
        protected override void RegisterFlythroughs()
        {
            RegisterFlythroughsByParent();
        }
    }
}
