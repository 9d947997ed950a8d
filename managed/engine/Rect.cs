// A rectangle.

namespace OrvikEngine
{
    public struct Rect
    {
    }
}
