// A 4x4 matrix.

namespace OrvikEngine
{
    public struct Matrix4x4
    {
    }
}
