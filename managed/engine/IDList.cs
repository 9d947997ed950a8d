// The control IDs of one immediate-mode GUI pass.

namespace OrvikEngine
{
    public sealed class IDList
    {
    }
}
