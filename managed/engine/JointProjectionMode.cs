// Projection of a configurable joint back onto its constraints: 0 is none; other values pass to
// the physics kit as they are.

namespace OrvikEngine
{
    public enum JointProjectionMode
    {
        None = 0,
    }
}
