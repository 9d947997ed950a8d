// A screen resolution.

namespace OrvikEngine
{
    public struct Resolution
    {
    }
}
