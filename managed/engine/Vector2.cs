// A two-component vector.

namespace OrvikEngine
{
    public struct Vector2
    {
    }
}
