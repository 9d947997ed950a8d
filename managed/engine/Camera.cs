// A camera.

namespace OrvikEngine
{
    public sealed class Camera : Behaviour
    {
    }
}
