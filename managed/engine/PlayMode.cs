// Which other states a play stops: those of the same layer, or all.
namespace OrvikEngine
{
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4,
    }
}
