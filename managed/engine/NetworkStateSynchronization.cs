// How a network view sends the state of its observed component: not at all, reliably with only
// the changed values, or unreliably in whole.
namespace OrvikEngine
{
    public enum NetworkStateSynchronization
    {
        Off = 0,
        ReliableDeltaCompressed = 1,
        Unreliable = 2,
    }
}
