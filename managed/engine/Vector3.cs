// A three-component vector.

namespace OrvikEngine
{
    public struct Vector3
    {
    }
}
