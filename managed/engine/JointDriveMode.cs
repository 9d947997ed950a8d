// Which drives of a JointDrive are on (bit 0 position, bit 1 velocity).

namespace OrvikEngine
{
    public enum JointDriveMode
    {
        None = 0,
        Position = 1,
        Velocity = 2,
        PositionAndVelocity = 3,
    }
}
