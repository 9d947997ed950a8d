// Discrete tests at each step, continuous tests against static colliders, or continuous tests
// against moving bodies too.
namespace OrvikEngine
{
    public enum CollisionDetectionMode
    {
        Discrete = 0,
        Continuous = 1,
        ContinuousDynamic = 2,
    }
}
