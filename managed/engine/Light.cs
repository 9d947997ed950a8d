// A light behaviour of the scene.

namespace OrvikEngine
{
    public sealed class Light : Behaviour
    {
        public Light()
        {
        }
    }
}
