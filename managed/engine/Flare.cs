// A lens flare asset: the elements a light or lens flare draws.

namespace OrvikEngine
{
    public sealed class Flare : Object
    {
        public Flare()
        {
        }
    }
}
