// The discus's flythroughs: the presentation's and the set position's, by their parents' names.
// Main thread only.
namespace DiscusEvent
{
    public class DiscusFlythroughManager : FlythroughCameraManager
    {
        protected override void RegisterFlythroughs()
        {
            RegisterFlythroughsByParent();
        }
    }
}
