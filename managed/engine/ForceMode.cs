// How a force call changes a body's motion: over the step scaled by the inverse mass (Force),
// at once scaled by it (Impulse), at once ignoring the mass (VelocityChange), smoothed over the
// step, or over the step ignoring the mass (Acceleration).
namespace OrvikEngine
{
    public enum ForceMode
    {
        Force = 0,
        Impulse = 1,
        VelocityChange = 2,
        SmoothImpulse = 3,
        SmoothVelocityChange = 4,
        Acceleration = 5,
    }
}
