// A four-component vector.

namespace OrvikEngine
{
    public struct Vector4
    {
    }
}
