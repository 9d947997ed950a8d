// How free one axis of a configurable joint is.

namespace OrvikEngine
{
    public enum ConfigurableJointMotion
    {
        Locked = 0,
        Limited = 1,
        Free = 2,
    }
}
