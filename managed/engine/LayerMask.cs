// A set of layers.

namespace OrvikEngine
{
    public struct LayerMask
    {
    }
}
