// How a body's rendered pose is smoothed between fixed steps.
namespace OrvikEngine
{
    public enum RigidbodyInterpolation
    {
        None = 0,
        Interpolate = 1,
        Extrapolate = 2,
    }
}
