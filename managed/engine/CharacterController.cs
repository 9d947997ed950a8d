// A physics component; its members come with the physics bindings.

namespace OrvikEngine
{
    public class CharacterController : Collider
    {
    }
}
