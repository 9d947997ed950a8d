// The discipline's flythroughs: the presentation's and the set position's. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresFlythroughs : RunningFlythroughs
    {
    }
}
