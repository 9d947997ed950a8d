// A colour of four floats.

namespace OrvikEngine
{
    public struct Color
    {
    }
}
