// When sources and listeners measure and send their velocity: resolved from the rigid bodies above them, in fixed steps, or every frame.
namespace OrvikEngine
{
    public enum AudioVelocityUpdateMode
    {
        Automatic = 0,
        Fixed = 1,
        Dynamic = 2,
    }
}
