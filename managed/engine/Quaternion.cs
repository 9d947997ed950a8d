// A rotation.

namespace OrvikEngine
{
    public struct Quaternion
    {
    }
}
